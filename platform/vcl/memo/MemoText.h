// The memo's text as the program reads it, byte for byte: lines separated by CR LF, in one
// string, with the start of every line kept, so that a line, the length or the emptiness
// is there without building anything and a line added at the end costs the same however
// many came before. Lone CR and LF never stand in it: every edit brings them to CR LF.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vcl::memo {

// Replace the bytes [from, to) by `inserted` (its line breaks CR LF).
struct TextEdit {
    size_t from = 0;
    size_t to = 0;
    std::string inserted;
};

// Which lines an edit replaced: `removed` lines from `first` on became `added` lines.
struct LineChange {
    size_t first = 0;
    size_t removed = 1;
    size_t added = 1;
};

// The lines are what an editor shows as paragraphs: "a\r\nb" is two, "a\r\n" is also two
// (the second empty), "" is one. Windows counts lines the same way except that an empty
// last line does not count, which Count() follows.
class MemoText {
public:
    MemoText() : starts_{0} {}

    const std::string& Text() const { return text_; }
    size_t Size() const { return text_.size(); }
    size_t LineCount() const { return starts_.size(); }
    size_t LineStart(size_t line) const { return starts_[line]; }
    size_t LineEnd(size_t line) const;  // before its CR LF
    std::string_view Line(size_t line) const;
    size_t LineOf(size_t offset) const;
    int Count() const;

    // Caret places: between two characters, and never inside a CR LF.
    size_t Next(size_t offset) const;
    size_t Previous(size_t offset) const;
    size_t PlaceAtOrBefore(size_t offset) const;

    // The edits of the line-list operations; indexes are checked by the caller.
    TextEdit AddEdit(std::string_view line) const;
    TextEdit InsertEdit(int index, std::string_view line) const;
    TextEdit DeleteEdit(int index) const;
    TextEdit PutEdit(int index, std::string_view line) const;
    TextEdit ReplaceAllEdit(std::string text) const;

    // `from` and `to` are caret places; the inserted text holds only CR LF breaks.
    LineChange Apply(TextEdit edit);

private:
    std::string text_;
    std::vector<size_t> starts_;  // of every line; the first is 0
};

}  // namespace vcl::memo
