#include "MemoText.h"

#include <algorithm>
#include <iterator>

namespace vcl::memo {

namespace {

// A lead byte starts a character; a four-byte character is a surrogate pair in UTF-16.
size_t Utf16Units(unsigned char byte)
{
    if ((byte & 0xC0) == 0x80) return 0;
    return byte >= 0xF0 ? 2 : 1;
}

size_t Utf16Length(std::string_view text)
{
    size_t units = 0;
    for (char c : text) units += Utf16Units(static_cast<unsigned char>(c));
    return units;
}

// The byte offset where `utf16Column` units into the text end, or npos past its end.
size_t ByteOffsetAtUtf16(std::string_view text, size_t utf16Column)
{
    size_t units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t width = Utf16Units(static_cast<unsigned char>(text[i]));
        if (width == 0) continue;
        if (units >= utf16Column) return i;
        units += width;
    }
    return units >= utf16Column ? text.size() : std::string_view::npos;
}

std::vector<std::string> SplitAtLf(std::string_view text)
{
    std::vector<std::string> newBlocks;
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) break;
        newBlocks.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    newBlocks.emplace_back(text.substr(start));
    return newBlocks;
}

}  // namespace

std::string ToLf(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            result += text[i];
            continue;
        }
        result += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return result;
}

int MemoText::Count() const
{
    return int(blocks_.size()) - (blocks_.back().empty() ? 1 : 0);
}

std::string MemoText::Text() const
{
    size_t size = 0;
    for (const std::string& block : blocks_) size += block.size() + 2;
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < blocks_.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += blocks_[i];
    }
    return text;
}

// Every added line ends with a line break; one that follows a line without a break
// first gets that break, so "ab" plus "c" reads "ab\r\nc\r\n".
TextEdit MemoText::AddEdit(std::string_view line) const
{
    std::string inserted = blocks_.back().empty() ? "" : "\n";
    inserted += ToLf(line);
    inserted += '\n';
    return {End(), End(), std::move(inserted)};
}

TextEdit MemoText::InsertEdit(int index, std::string_view line) const
{
    if (index >= Count()) return AddEdit(line);
    TextPoint start{size_t(index), 0};
    return {start, start, ToLf(line) + '\n'};
}

// A line goes with the break after it; the last line has none, so only its text goes.
TextEdit MemoText::DeleteEdit(int index) const
{
    size_t block = size_t(index);
    if (block + 1 < blocks_.size()) return {{block, 0}, {block + 1, 0}, ""};
    return {{block, 0}, {block, blocks_[block].size()}, ""};
}

TextEdit MemoText::PutEdit(int index, std::string_view line) const
{
    size_t block = size_t(index);
    return {{block, 0}, {block, blocks_[block].size()}, ToLf(line)};
}

TextEdit MemoText::ReplaceAllEdit(std::string_view text) const
{
    return {{0, 0}, End(), ToLf(text)};
}

void MemoText::Apply(const TextEdit& edit)
{
    const TextPoint& from = edit.from;
    const TextPoint& to = edit.to;
    std::vector<std::string> newBlocks = SplitAtLf(edit.inserted);
    if (newBlocks.size() == 1 && from.block == to.block) {
        // Typing inside one block: change it in place.
        blocks_[from.block].replace(from.column, to.column - from.column, newBlocks.front());
        return;
    }
    newBlocks.front().insert(0, blocks_[from.block], 0, from.column);
    newBlocks.back().append(blocks_[to.block], to.column);

    size_t replaced = to.block - from.block + 1;
    size_t reused = std::min(replaced, newBlocks.size());
    auto first = blocks_.begin() + std::ptrdiff_t(from.block);
    for (size_t i = 0; i < reused; ++i) first[std::ptrdiff_t(i)] = std::move(newBlocks[i]);
    if (newBlocks.size() > replaced)
        blocks_.insert(first + std::ptrdiff_t(reused),
                       std::make_move_iterator(newBlocks.begin() + std::ptrdiff_t(reused)),
                       std::make_move_iterator(newBlocks.end()));
    else
        blocks_.erase(first + std::ptrdiff_t(reused), first + std::ptrdiff_t(replaced));
}

std::string MemoText::Between(TextPoint from, TextPoint to) const
{
    if (from.block == to.block) return blocks_[from.block].substr(from.column, to.column - from.column);
    std::string text = blocks_[from.block].substr(from.column);
    for (size_t block = from.block + 1; block < to.block; ++block) text += '\n' + blocks_[block];
    text += '\n';
    text.append(blocks_[to.block], 0, to.column);
    return text;
}

size_t MemoText::Utf16Column(TextPoint point) const
{
    return Utf16Length(std::string_view(blocks_[point.block]).substr(0, point.column));
}

TextPoint MemoText::PointAtUtf16(size_t block, size_t utf16Column) const
{
    size_t offset = ByteOffsetAtUtf16(blocks_[block], utf16Column);
    return {block, offset == std::string_view::npos ? blocks_[block].size() : offset};
}

TextPoint MemoText::Advance(TextPoint from, size_t utf16Units) const
{
    TextPoint point = from;
    for (;;) {
        std::string_view rest = std::string_view(blocks_[point.block]).substr(point.column);
        size_t offset = ByteOffsetAtUtf16(rest, utf16Units);
        if (offset != std::string_view::npos) return {point.block, point.column + offset};
        if (point.block + 1 == blocks_.size()) return End();
        utf16Units -= Utf16Length(rest) + 1;  // the rest of the block and its break
        point = {point.block + 1, 0};
    }
}

}  // namespace vcl::memo
