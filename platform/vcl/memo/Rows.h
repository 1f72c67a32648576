// The rows of a memo's text at the current wrapping: how many each line takes, which row
// of the whole text a line starts with, and where any row starts and ends. Counting costs
// a few bytes per line and a pass over the line's bytes when it changes. A very long line
// (a loaded SysEx file is one line of megabytes) is counted only as far as the view needs,
// with a mark every few rows; the rest of it is estimated until CountSome reaches it, so
// a key typed into it costs what it costs in a short line.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "MemoText.h"
#include "Wrapping.h"

namespace vcl::memo {

struct Row {
    size_t line = 0;
    size_t index = 0;  // among the rows of its line
    size_t start = 0;  // offsets in the text
    size_t end = 0;    // the next row's start, or the end of the line
    bool last = true;  // the last row of its line
};

class Rows {
public:
    Rows(const MemoText& text, const Wrapping& wrapping) : text_(text), wrapping_(wrapping) { Recount(); }

    // After a change of the wrapping, or of the whole text.
    void Recount();
    // After the text applied an edit that began at `editFrom`.
    void Update(const LineChange& change, size_t editFrom);

    uint64_t Total() const { return total_; }
    uint64_t FirstOf(size_t line) const;
    uint64_t IndexOf(const Row& row) const { return FirstOf(row.line) + row.index; }

    Row At(uint64_t index);      // past the end: the last row
    Row Holding(size_t offset);  // a caret place between two rows belongs to the lower one
    Row Next(const Row& row);    // the last row of the text is its own next
    Row Previous(const Row& row);
    Row LastOf(size_t line);

    // Counts further through long lines; false once every line is counted exactly.
    bool CountSome(size_t budgetBytes);
    bool AllCounted() const;

private:
    struct LongLine {
        std::vector<size_t> marks{0};  // starts of rows 0, RowsPerMark, 2 RowsPerMark..., in the line
        size_t rowsBehindLastMark = 0;
        bool complete = false;
    };

    std::string_view LineText(size_t line) const { return text_.Line(line); }
    bool IsLong(size_t line) const;
    size_t CountShort(size_t line) const;
    size_t RowsOf(size_t line, const LongLine& marks) const;
    size_t ExtendMarks(size_t line, LongLine& marks);  // one mark further; the bytes passed
    void RefreshCount(size_t line, const LongLine& marks);
    Row MakeRow(size_t line, size_t index, size_t startInLine) const;
    Row RowOfLine(size_t line, size_t index);
    Row Walk(Row row, size_t rows) const;  // `rows` rows further within the line
    void SetCount(size_t line, size_t rows);
    void RebuildBlocksFrom(size_t line);

    const MemoText& text_;
    const Wrapping& wrapping_;
    std::vector<uint32_t> counts_;      // rows of every line
    std::vector<uint64_t> blockFirst_;  // index of the first row of every block of lines
    uint64_t total_ = 0;
    std::map<size_t, LongLine> long_;   // by line
};

}  // namespace vcl::memo
