// The memo's text as the program sees it: blocks split at line breaks, changed only
// through edits, so that the widget can repeat each edit instead of reloading the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::memo {

// A place in the text: a block and a byte offset inside it.
struct TextPoint {
    size_t block = 0;
    size_t column = 0;
    bool operator==(const TextPoint&) const = default;
};

// Replace the text between two places; `inserted` separates its blocks with LF.
struct TextEdit {
    TextPoint from;
    TextPoint to;
    std::string inserted;
};

// The blocks are what a text editor shows as paragraphs: "a\r\nb" is two, "a\r\n" is
// also two (the second empty), "" is one. Windows counts lines the same way except that
// an empty last block does not count, which Count() follows.
class MemoText {
public:
    MemoText() : blocks_(1) {}

    int Count() const;
    size_t BlockCount() const { return blocks_.size(); }
    const std::string& Block(size_t index) const { return blocks_[index]; }
    std::string Text() const;  // blocks joined by CR LF
    TextPoint End() const { return {blocks_.size() - 1, blocks_.back().size()}; }

    // The edits of the line-list operations; indexes are checked by the caller.
    TextEdit AddEdit(std::string_view line) const;
    TextEdit InsertEdit(int index, std::string_view line) const;
    TextEdit DeleteEdit(int index) const;
    TextEdit PutEdit(int index, std::string_view line) const;
    TextEdit ReplaceAllEdit(std::string_view text) const;
    bool IsAppend(const TextEdit& edit) const { return edit.from == End() && edit.to == End(); }

    void Apply(const TextEdit& edit);
    std::string Between(TextPoint from, TextPoint to) const;  // blocks separated by LF

    // The widget counts in UTF-16 units and one unit per block break.
    size_t Utf16Column(TextPoint point) const;
    TextPoint PointAtUtf16(size_t block, size_t utf16Column) const;
    TextPoint Advance(TextPoint from, size_t utf16Units) const;

private:
    std::vector<std::string> blocks_;
};

// CR LF, CR alone and LF alone all become LF.
std::string ToLf(std::string_view text);

}  // namespace vcl::memo
