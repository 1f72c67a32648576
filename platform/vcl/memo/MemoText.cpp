#include "MemoText.h"

#include <algorithm>
#include <cstring>

#include "Characters.h"

namespace vcl::memo {

namespace {
constexpr std::string_view CrLf = "\r\n";

bool IsCrLfAt(std::string_view text, size_t at)
{
    return at + 1 < text.size() && text[at] == '\r' && text[at + 1] == '\n';
}

// Calls `opened` with the offset of the line that each LF of `inserted` opens.
template <class Opened>
void ForEachOpenedLine(std::string_view inserted, Opened opened)
{
    const char* const begin = inserted.data();
    const char* const end = begin + inserted.size();
    for (const char* lf = begin; (lf = static_cast<const char*>(std::memchr(lf, '\n', size_t(end - lf))));)
        opened(size_t(++lf - begin));
}
}  // namespace

size_t MemoText::LineEnd(size_t line) const
{
    return line + 1 < starts_.size() ? starts_[line + 1] - CrLf.size() : text_.size();
}

std::string_view MemoText::Line(size_t line) const
{
    return std::string_view(text_).substr(starts_[line], LineEnd(line) - starts_[line]);
}

size_t MemoText::LineOf(size_t offset) const
{
    return size_t(std::upper_bound(starts_.begin(), starts_.end(), offset) - starts_.begin()) - 1;
}

int MemoText::Count() const
{
    return int(starts_.size()) - (starts_.back() == text_.size() ? 1 : 0);
}

size_t MemoText::Next(size_t offset) const
{
    if (offset >= text_.size()) return text_.size();
    if (IsCrLfAt(text_, offset)) return offset + CrLf.size();
    return offset + CharLength(text_, offset);
}

size_t MemoText::Previous(size_t offset) const
{
    if (offset == 0) return 0;
    if (offset >= 2 && IsCrLfAt(text_, offset - 2)) return offset - CrLf.size();
    return CharStartBefore(text_, offset);
}

size_t MemoText::PlaceAtOrBefore(size_t offset) const
{
    if (offset >= text_.size()) return text_.size();
    if (offset > 0 && IsCrLfAt(text_, offset - 1)) return offset - 1;
    return CharBoundaryAtOrBefore(text_, offset);
}

// Every added line ends with a line break; one that follows a line without a break
// first gets that break, so "ab" plus "c" reads "ab\r\nc\r\n".
TextEdit MemoText::AddEdit(std::string_view line) const
{
    std::string inserted = starts_.back() == text_.size() ? "" : std::string(CrLf);
    inserted += WithCrLf(std::string(line));
    inserted += CrLf;
    return {text_.size(), text_.size(), std::move(inserted)};
}

TextEdit MemoText::InsertEdit(int index, std::string_view line) const
{
    if (index >= Count()) return AddEdit(line);
    const size_t start = starts_[size_t(index)];
    return {start, start, WithCrLf(std::string(line)) + std::string(CrLf)};
}

// A line goes with the break after it; the last line has none, so only its text goes.
TextEdit MemoText::DeleteEdit(int index) const
{
    const size_t line = size_t(index);
    if (line + 1 < starts_.size()) return {starts_[line], starts_[line + 1], ""};
    return {starts_[line], text_.size(), ""};
}

TextEdit MemoText::PutEdit(int index, std::string_view line) const
{
    const size_t at = size_t(index);
    return {starts_[at], LineEnd(at), WithCrLf(std::string(line))};
}

TextEdit MemoText::ReplaceAllEdit(std::string text) const
{
    return {0, text_.size(), WithCrLf(std::move(text))};
}

// The starts inside the replaced bytes go, those of the inserted breaks come, and the
// ones behind move by the change in length: an append touches only the end.
LineChange MemoText::Apply(TextEdit edit)
{
    const size_t first = LineOf(edit.from);
    const size_t last = LineOf(edit.to);
    const size_t removed = last - first;
    size_t opened = 0;
    ForEachOpenedLine(edit.inserted, [&](size_t) { ++opened; });

    const auto slots = starts_.begin() + std::ptrdiff_t(first + 1);
    if (opened > removed)
        starts_.insert(slots + std::ptrdiff_t(removed), opened - removed, 0);
    else
        starts_.erase(slots + std::ptrdiff_t(opened), slots + std::ptrdiff_t(removed));
    size_t slot = first + 1;
    ForEachOpenedLine(edit.inserted, [&](size_t offset) { starts_[slot++] = edit.from + offset; });
    const size_t oldLength = edit.to - edit.from;
    for (size_t i = slot; i < starts_.size(); ++i) starts_[i] = starts_[i] - oldLength + edit.inserted.size();

    if (edit.from == 0 && edit.to == text_.size()) {
        // A whole new text gets room to grow, so that the first key typed into a loaded
        // file does not copy all of it.
        text_ = std::move(edit.inserted);
        text_.reserve(text_.size() + std::max<size_t>(4096, text_.size() / 16));
    } else {
        text_.replace(edit.from, oldLength, edit.inserted);
    }
    return {first, removed + 1, opened + 1};
}

}  // namespace vcl::memo
