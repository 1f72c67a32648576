/*
 * Finds rows of the wrapped text by number or by offset without storing each row. Every line has a
 * row count, and sums per block of lines lead from a row number to its line. Short lines are
 * walked from their start; long ones keep marks, the starts of every 64th row, added as far as a
 * lookup or CountSome needs them. Until a long line is counted through, its count is an estimate,
 * so a lookup can change the total. Recount fills the counts, and Update replaces those of edited
 * lines.
 */
#include "Rows.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vcl::memo {

namespace {
// Lines up to this length are counted whole when they change: the monitor's lines of a
// SysEx block of 4,096 bytes are 12,288 bytes long.
constexpr size_t LongLineBytes = 32 * 1024;
// Once the marks reach that far, a row inside a long line is at most 63 steps from one.
constexpr size_t RowsPerMark = 64;
constexpr size_t LinesPerBlock = 256;
}  // namespace

bool Rows::IsLong(size_t line) const { return text_.LineEnd(line) - text_.LineStart(line) > LongLineBytes; }

size_t Rows::CountShort(size_t line) const
{
    const std::string_view text = LineText(line);
    // An empty line still has one row. With rows starting at 0, 80 and 160 in 200 bytes, the loop
    // runs twice and gives 3.
    size_t rows = 1;
    for (size_t at = wrapping_.NextRow(text, 0); at < text.size(); at = wrapping_.NextRow(text, at)) ++rows;
    return rows;
}

// Until the line is counted through, the rows behind the last mark are guessed from the
// bytes per row counted so far.
size_t Rows::RowsOf(size_t line, const LongLine& marks) const
{
    // The first mark is the line's start, so three marks mean 128 counted rows. If the third is at
    // 12,800, a row takes 100 bytes on average, and 7,200 bytes left add 72 rows: 200 in all.
    const size_t counted = (marks.marks.size() - 1) * RowsPerMark;
    if (marks.complete) return counted + marks.rowsBehindLastMark;
    const size_t size = text_.LineEnd(line) - text_.LineStart(line);
    const size_t countedBytes = marks.marks.back();
    const double bytesPerRow = counted > 0 ? double(countedBytes) / double(counted) : wrapping_.BytesPerRowGuess();
    return counted + std::max<size_t>(1, size_t(std::ceil(double(size - countedBytes) / bytesPerRow)));
}

// Counts on from the last mark by up to 64 rows and returns the bytes passed. If the text ends
// within them, no mark is added and the number of rows, 1 to 64, is kept instead. The line's count
// is left to the caller to refresh.
size_t Rows::ExtendMarks(size_t line, LongLine& marks)
{
    const std::string_view text = LineText(line);
    const size_t from = marks.marks.back();
    size_t at = from;
    for (size_t rows = 1; rows <= RowsPerMark; ++rows) {
        const size_t next = wrapping_.NextRow(text, at);
        if (next >= text.size()) {
            marks.complete = true;
            marks.rowsBehindLastMark = rows;
            return text.size() - from;
        }
        at = next;
    }
    marks.marks.push_back(at);
    return at - from;
}

void Rows::RefreshCount(size_t line, const LongLine& marks) { SetCount(line, RowsOf(line, marks)); }

void Rows::Recount()
{
    // Marks hold only for the wrapping they were made with. Long lines start again from an
    // estimate, so they are not walked through here.
    long_.clear();
    counts_.resize(text_.LineCount());
    for (size_t line = 0; line < counts_.size(); ++line) {
        if (IsLong(line))
            counts_[line] = uint32_t(RowsOf(line, long_[line]));
        else
            counts_[line] = uint32_t(CountShort(line));
    }
    RebuildBlocksFrom(0);
}

// The marks of the first line stand where the edit left the text before them alone: a
// row's start depends on the text up to the next row's start, so the mark before the edit
// goes too.
void Rows::Update(const LineChange& change, size_t editFrom)
{
    // The text must already hold the edit here, while counts and marks still describe the lines
    // before it.
    const size_t first = change.first;
    std::map<size_t, LongLine> moved;
    std::optional<LongLine> kept;
    for (auto it = long_.lower_bound(first); it != long_.end();) {
        if (it->first == first) {
            LongLine marks = std::move(it->second);
            const size_t edited = editFrom - text_.LineStart(first);
            const auto behind = std::upper_bound(marks.marks.begin(), marks.marks.end(), edited);
            // With marks at 0, 6400, 12800 and 19200 and an edit at 13000, the last two go. The
            // mark at 0 always stays.
            marks.marks.erase(std::max(marks.marks.begin() + 1, behind - 1), marks.marks.end());
            marks.complete = false;
            kept = std::move(marks);
        } else if (it->first >= first + change.removed) {
            // Lines behind the edit keep their marks under a new number, collected apart so that a
            // shifted key cannot meet an old one.
            moved.emplace(it->first + change.added - change.removed, std::move(it->second));
        }
        it = long_.erase(it);
    }
    long_.merge(moved);

    std::vector<uint32_t> added(change.added);
    for (size_t i = 0; i < change.added; ++i) {
        const size_t line = first + i;
        if (!IsLong(line)) {
            added[i] = uint32_t(CountShort(line));
            continue;
        }
        LongLine& marks = long_[line];
        if (i == 0 && kept) marks = std::move(*kept);
        added[i] = uint32_t(RowsOf(line, marks));
    }
    if (change.added == change.removed) {
        for (size_t i = 0; i < change.added; ++i) SetCount(first + i, added[i]);
        return;
    }
    const auto at = counts_.begin() + std::ptrdiff_t(first);
    counts_.erase(at, at + std::ptrdiff_t(change.removed));
    counts_.insert(counts_.begin() + std::ptrdiff_t(first), added.begin(), added.end());
    RebuildBlocksFrom(first);
}

void Rows::SetCount(size_t line, size_t rows)
{
    const int64_t delta = int64_t(rows) - int64_t(counts_[line]);
    if (delta == 0) return;
    counts_[line] = uint32_t(rows);
    for (size_t block = line / LinesPerBlock + 1; block < blockFirst_.size(); ++block)
        blockFirst_[block] = uint64_t(int64_t(blockFirst_[block]) + delta);
    total_ = uint64_t(int64_t(total_) + delta);
}

// The blocks before the one holding `line` are as they were, and so is where it starts.
void Rows::RebuildBlocksFrom(size_t line)
{
    const size_t blocks = (counts_.size() + LinesPerBlock - 1) / LinesPerBlock;
    size_t block = line / LinesPerBlock;
    uint64_t first = block < blockFirst_.size() ? blockFirst_[block] : 0;
    blockFirst_.resize(blocks);
    for (; block < blocks; ++block) {
        blockFirst_[block] = first;
        const size_t end = std::min(counts_.size(), (block + 1) * LinesPerBlock);
        for (size_t l = block * LinesPerBlock; l < end; ++l) first += counts_[l];
    }
    total_ = first;
}

uint64_t Rows::FirstOf(size_t line) const
{
    const size_t block = line / LinesPerBlock;
    uint64_t first = blockFirst_[block];
    for (size_t l = block * LinesPerBlock; l < line; ++l) first += counts_[l];
    return first;
}

// `startInLine` must be the start of a row. A row ends where the next one starts, which Walk and
// Holding rely on; the last ends with the line's text.
Row Rows::MakeRow(size_t line, size_t index, size_t startInLine) const
{
    const std::string_view text = LineText(line);
    const size_t lineStart = text_.LineStart(line);
    const size_t next = wrapping_.NextRow(text, startInLine);
    const bool last = next >= text.size();
    return {line, index, lineStart + startInLine, lineStart + (last ? text.size() : next), last};
}

Row Rows::Walk(Row row, size_t rows) const
{
    const size_t lineStart = text_.LineStart(row.line);
    for (; rows > 0 && !row.last; --rows) row = MakeRow(row.line, row.index + 1, row.end - lineStart);
    return row;
}

// A row past the line's last one gives the last.
Row Rows::RowOfLine(size_t line, size_t index)
{
    const auto found = long_.find(line);
    if (found == long_.end()) return Walk(MakeRow(line, 0, 0), index);
    LongLine& marks = found->second;
    while (!marks.complete && marks.marks.size() <= index / RowsPerMark) {
        ExtendMarks(line, marks);
        RefreshCount(line, marks);
    }
    // Row 130 is two rows behind mark 2. In a line counted through, the index may lie past the
    // marks, hence the min.
    const size_t mark = std::min(index / RowsPerMark, marks.marks.size() - 1);
    return Walk(MakeRow(line, mark * RowsPerMark, marks.marks[mark]), index - mark * RowsPerMark);
}

Row Rows::LastOf(size_t line)
{
    const auto found = long_.find(line);
    if (found != long_.end()) {
        while (!found->second.complete) ExtendMarks(line, found->second);
        RefreshCount(line, found->second);
    }
    return RowOfLine(line, counts_[line] - 1);
}

Row Rows::At(uint64_t index)
{
    index = std::min(index, total_ - 1);
    // Block sums of 0, 300 and 700 put row 300 in block 1, at its first line.
    const size_t block = size_t(std::upper_bound(blockFirst_.begin(), blockFirst_.end(), index) - blockFirst_.begin()) - 1;
    size_t line = block * LinesPerBlock;
    uint64_t first = blockFirst_[block];
    while (line + 1 < counts_.size() && first + counts_[line] <= index) first += counts_[line++];
    // The line was chosen by the counts as they stood; RowOfLine may correct an estimate, so the
    // row returned can end up with another number than `index`.
    return RowOfLine(line, size_t(index - first));
}

Row Rows::Holding(size_t offset)
{
    const size_t line = text_.LineOf(offset);
    const size_t inLine = offset - text_.LineStart(line);
    Row row;
    const auto found = long_.find(line);
    if (found == long_.end()) {
        row = MakeRow(line, 0, 0);
    } else {
        LongLine& marks = found->second;
        while (!marks.complete && marks.marks.back() <= inLine) {
            ExtendMarks(line, marks);
            RefreshCount(line, marks);
        }
        const size_t mark = size_t(std::upper_bound(marks.marks.begin(), marks.marks.end(), inLine) -
                                   marks.marks.begin()) - 1;
        row = MakeRow(line, mark * RowsPerMark, marks.marks[mark]);
    }
    // An offset where two rows meet belongs to the later one; the end of the line stays in its
    // last row.
    const size_t lineStart = text_.LineStart(line);
    while (!row.last && row.end <= offset) row = MakeRow(line, row.index + 1, row.end - lineStart);
    return row;
}

// The last row of the text comes back unchanged, which is how a caller can tell the end.
Row Rows::Next(const Row& row)
{
    if (!row.last) return Walk(row, 1);
    if (row.line + 1 < text_.LineCount()) return MakeRow(row.line + 1, 0, 0);
    return row;
}

Row Rows::Previous(const Row& row)
{
    if (row.index > 0) return RowOfLine(row.line, row.index - 1);
    if (row.line > 0) return LastOf(row.line - 1);
    return row;
}

bool Rows::CountSome(size_t budgetBytes)
{
    for (auto& [line, marks] : long_) {
        while (!marks.complete && budgetBytes > 0) {
            // The budget is checked between marks, so a pass can overrun it by the bytes of up to
            // 64 rows.
            budgetBytes -= std::min(budgetBytes, std::max<size_t>(1, ExtendMarks(line, marks)));
            RefreshCount(line, marks);
        }
        if (!marks.complete) return true;
    }
    return false;
}

bool Rows::AllCounted() const
{
    return std::all_of(long_.begin(), long_.end(), [](const auto& entry) { return entry.second.complete; });
}

}  // namespace vcl::memo
