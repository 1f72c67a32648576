#include "IniDocument.h"

#include <unordered_set>

#include "../sysutils/SysUtils.h"

namespace inifile {
namespace {

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Blanks = " \t";
constexpr std::string_view NewLineEnding = "\r\n";  // what Windows writes
// CR LF, LF, or CR alone as old editors wrote it. Neither byte is ever part of a
// multi-byte character in CP932 or UTF-8.
constexpr std::string_view LineBreaks = "\r\n";

std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// '=' is never part of a multi-byte character in CP932 or UTF-8, so the first '=' of the
// raw bytes is the first '=' of the decoded text.
IniLine ParseLine(const TextCodec& codec, std::string raw, std::string ending)
{
    IniLine line;
    const std::string text = codec.ToUtf8(raw);
    const std::string_view trimmed = Trim(text);
    if (trimmed.starts_with('[')) {
        line.kind = IniLine::Kind::Section;
        line.name = Trim(trimmed.substr(1, trimmed.find(']') - 1));
    } else if (!trimmed.starts_with(';')) {
        const size_t equals = text.find('=');
        if (equals != std::string::npos) {
            line.kind = IniLine::Kind::Entry;
            line.name = Trim(std::string_view(text).substr(0, equals));
            line.value = Trim(std::string_view(text).substr(equals + 1));
            line.rawKey = Trim(std::string_view(raw).substr(0, raw.find('=')));
        }
    }
    line.raw = std::move(raw);
    line.ending = std::move(ending);
    return line;
}

}  // namespace

IniDocument IniDocument::Parse(std::string_view fileBytes)
{
    IniDocument document;
    if (fileBytes.starts_with(Utf8ByteOrderMark) && IsValidUtf8(fileBytes.substr(Utf8ByteOrderMark.size()))) {
        document.byteOrderMark_ = Utf8ByteOrderMark;
        fileBytes.remove_prefix(Utf8ByteOrderMark.size());
    } else if (!IsValidUtf8(fileBytes)) {
        document.encoding_ = TextEncoding::Cp932;
    }

    const TextCodec codec(document.encoding_);
    while (!fileBytes.empty()) {
        size_t end = fileBytes.find_first_of(LineBreaks);
        size_t endLength = 1;
        if (end == std::string_view::npos) {
            end = fileBytes.size();
            endLength = 0;
        } else if (fileBytes.substr(end).starts_with("\r\n")) {
            endLength = 2;
        }
        document.lines_.push_back(ParseLine(codec, std::string(fileBytes.substr(0, end)),
                                            std::string(fileBytes.substr(end, endLength))));
        fileBytes.remove_prefix(end + endLength);
    }
    return document;
}

std::string IniDocument::Bytes() const
{
    std::string bytes = byteOrderMark_;
    for (const IniLine& line : lines_) bytes += line.raw + line.ending;
    return bytes;
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const IniLine& line : lines_)
        if (line.kind == IniLine::Kind::Section && seen.insert(UpperCase(line.name)).second)
            names.push_back(line.name);
    return names;
}

std::vector<const IniLine*> IniDocument::Entries(const std::string& section) const
{
    std::vector<const IniLine*> entries;
    const size_t header = FindSection(section);
    if (header == NoLine) return entries;
    std::unordered_set<std::string> seen;
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        const IniLine& line = lines_[i];
        if (line.kind == IniLine::Kind::Entry && seen.insert(UpperCase(line.name)).second)
            entries.push_back(&line);
    }
    return entries;
}

const IniLine* IniDocument::FindEntry(const std::string& section, const std::string& key) const
{
    const size_t header = FindSection(section);
    if (header == NoLine) return nullptr;
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i)
        if (lines_[i].kind == IniLine::Kind::Entry && SameText(lines_[i].name, key)) return &lines_[i];
    return nullptr;
}

bool IniDocument::SetValue(const std::string& section, const std::string& key, const std::string& value)
{
    for (const std::string* text : {&section, &key, &value})
        if (text->find_first_of(LineBreaks) != std::string::npos) return false;
    const TextCodec codec(encoding_);
    const size_t header = FindSection(section);
    if (header == NoLine) {
        AddLine(lines_.size(), codec, "[" + section + "]");
        AddLine(lines_.size(), codec, key + "=" + value);
        return true;
    }

    const size_t end = SectionEnd(header);
    size_t lastFilled = header;
    for (size_t i = header + 1; i < end; ++i) {
        IniLine& line = lines_[i];
        if (line.kind == IniLine::Kind::Entry && SameText(line.name, key)) {
            line = ParseLine(codec, line.rawKey + "=" + codec.FromUtf8(value), line.ending);
            return true;
        }
        if (!Trim(line.raw).empty()) lastFilled = i;
    }
    AddLine(lastFilled + 1, codec, key + "=" + value);
    return true;
}

size_t IniDocument::FindSection(const std::string& section) const
{
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == IniLine::Kind::Section && SameText(lines_[i].name, section)) return i;
    return NoLine;
}

size_t IniDocument::SectionEnd(size_t header) const
{
    size_t end = header + 1;
    while (end < lines_.size() && lines_[end].kind != IniLine::Kind::Section) ++end;
    return end;
}

void IniDocument::AddLine(size_t index, const TextCodec& codec, const std::string& utf8Text)
{
    // The line before may be the file's last one, without an end of its own.
    if (index > 0 && lines_[index - 1].ending.empty()) lines_[index - 1].ending = NewLineEnding;
    lines_.insert(lines_.begin() + std::ptrdiff_t(index),
                  ParseLine(codec, codec.FromUtf8(utf8Text), std::string(NewLineEnding)));
}

}  // namespace inifile
