#include "IniDocument.h"

#include <algorithm>

#include "../sysutils/SysUtils.h"

namespace inifile {
namespace {

constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view Blanks = " \t";
// CR LF, LF, or CR alone as old editors wrote it. Neither byte is ever part of a
// multi-byte character in CP932 or UTF-8.
constexpr std::string_view LineBreaks = "\r\n";
constexpr std::string_view EndingText[] = {"", "\r\n", "\n", "\r"};  // by Ending

struct Range {
    size_t begin, end;
};

Range Trimmed(std::string_view text, Range range)
{
    while (range.begin < range.end && Blanks.find(text[range.begin]) != std::string_view::npos) ++range.begin;
    while (range.end > range.begin && Blanks.find(text[range.end - 1]) != std::string_view::npos) --range.end;
    return range;
}

std::string_view Trim(std::string_view text)
{
    const Range range = Trimmed(text, {0, text.size()});
    return text.substr(range.begin, range.end - range.begin);
}

bool IsAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

std::string Upper(std::string_view name) { return UpperCase(std::string(name)); }

}  // namespace

IniDocument IniDocument::Parse(std::string fileBytes)
{
    // A byte-order mark says UTF-8 whatever follows.
    if (std::string_view(fileBytes).starts_with(Utf8ByteOrderMark))
        return ParseAs(std::move(fileBytes), TextEncoding::Utf8, Utf8ByteOrderMark.size());
    const TextEncoding encoding = DetectEncoding(fileBytes);
    return ParseAs(std::move(fileBytes), encoding, 0);
}

IniDocument IniDocument::ParseAs(std::string fileBytes, TextEncoding encoding, size_t byteOrderMark)
{
    IniDocument document;
    document.raw_ = std::move(fileBytes);
    document.encoding_ = encoding;
    document.byteOrderMark_ = byteOrderMark;
    const std::string_view bytes = document.raw_;

    const TextCodec codec(document.encoding_);
    if (document.encoding_ != TextEncoding::Utf8) document.decoded_.reserve(bytes.size() + bytes.size() / 2);
    // One allocation for all lines: at most one line per line break, and a last one.
    document.lines_.reserve(size_t(std::count(bytes.begin(), bytes.end(), '\n')) +
                            size_t(std::count(bytes.begin(), bytes.end(), '\r')) + 1);
    for (size_t start = document.byteOrderMark_; start < bytes.size();) {
        size_t end = bytes.find_first_of(LineBreaks, start);
        Ending ending = Ending::Lf;
        if (end == std::string_view::npos) {
            end = bytes.size();
            ending = Ending::None;
        } else if (bytes.substr(end).starts_with("\r\n")) {
            ending = Ending::CrLf;
        } else if (bytes[end] == '\r') {
            ending = Ending::Cr;
        }
        document.lines_.push_back(document.MakeLine(codec, start, end - start, ending));
        start = end + (ending == Ending::CrLf ? 2 : ending == Ending::None ? 0 : 1);
    }
    document.IndexSections();
    return document;
}

std::string IniDocument::Bytes() const
{
    std::string bytes = raw_.substr(0, byteOrderMark_);
    bytes.reserve(raw_.size());
    for (const Line& line : lines_) {
        bytes += RawOf(line);
        bytes += EndingText[size_t(line.ending)];
    }
    return bytes;
}

bool IniDocument::HasBytes(std::string_view fileBytes) const
{
    return contiguous_ ? raw_ == fileBytes : Bytes() == fileBytes;
}

std::vector<std::string> IniDocument::SectionNames() const
{
    std::vector<std::string> names;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section && FindSection(NameOf(lines_[i])) == i)
            names.emplace_back(NameOf(lines_[i]));
    return names;
}

std::vector<IniDocument::Entry> IniDocument::Entries(std::string_view section) const
{
    std::vector<Entry> entries;
    const size_t header = FindSection(section);
    if (header == NoLine) return entries;
    const size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        const Line& line = lines_[i];
        if (line.kind == Kind::Entry && FindEntry(header, NameOf(line)) == i)
            entries.push_back({NameOf(line), ValueOf(line)});
    }
    return entries;
}

std::optional<std::string_view> IniDocument::Value(std::string_view section, std::string_view key) const
{
    const size_t header = FindSection(section);
    if (header == NoLine) return std::nullopt;
    const size_t entry = FindEntry(header, key);
    if (entry == NoLine) return std::nullopt;
    return ValueOf(lines_[entry]);
}

bool IniDocument::SetValue(const std::string& section, const std::string& key, const std::string& value)
{
    for (const std::string* text : {&section, &key, &value})
        if (text->find_first_of(LineBreaks) != std::string::npos) return false;
    // Unchanged, the line stays as the file has it, bytes that do not decode included.
    if (Value(section, key) == value) return true;
    if (encoding_ == TextEncoding::Cp932) {
        // A name or value that CP932 would not give back as it is turns the file into UTF-8.
        const TextCodec cp932(encoding_);
        for (const std::string* text : {&section, &key, &value})
            if (!cp932.FromUtf8Exactly(*text)) ConvertToUtf8();
    }
    SetEncodableValue(section, key, value);
    KeepReadable();
    return true;
}

void IniDocument::SetEncodableValue(const std::string& section, const std::string& key, const std::string& value)
{
    const TextCodec codec(encoding_);
    const auto encoded = [&](const std::string& text) { return *codec.FromUtf8Exactly(text); };
    const size_t header = FindSection(section);
    if (header == NoLine) {
        InsertLine(lines_.size(), codec, encoded("[" + section + "]"));
        InsertLine(lines_.size(), codec, encoded(key + "=" + value));
        IndexSections();
        return;
    }

    const size_t entry = FindEntry(header, key);
    if (entry != NoLine) {
        // The key stays as the file spells it; the line keeps its place and its end.
        const std::string_view raw = RawOf(lines_[entry]);
        const std::string rawText = std::string(Trim(raw.substr(0, raw.find('=')))) + "=" + encoded(value);
        lines_[entry] = AddedLine(codec, rawText, lines_[entry].ending);
        return;
    }

    const size_t end = SectionEnd(header);
    size_t lastFilled = header;
    for (size_t i = header + 1; i < end; ++i)
        if (!Trim(RawOf(lines_[i])).empty()) lastFilled = i;
    InsertLine(lastFilled + 1, codec, encoded(key + "=" + value));
    IndexSections();
}

// Every line that decodes is written again in UTF-8; a line that does not keeps its bytes.
void IniDocument::ConvertToUtf8()
{
    const TextCodec cp932(TextEncoding::Cp932);
    std::string bytes;
    bytes.reserve(raw_.size() * 2);
    for (const Line& line : lines_) {
        const auto text = cp932.ToUtf8Exactly(RawOf(line));
        bytes += text ? std::string_view(*text) : RawOf(line);
        bytes += EndingText[size_t(line.ending)];
    }
    *this = ParseAs(std::move(bytes), TextEncoding::Utf8, 0);
}

// The file must read back in the encoding it was written in. A CP932 file whose bytes
// now pass for UTF-8 becomes UTF-8; a UTF-8 file whose stray bytes make it pass for CP932
// gets the byte-order mark that says UTF-8.
void IniDocument::KeepReadable()
{
    if (encoding_ == TextEncoding::Cp932 && DetectEncoding(Bytes()) != TextEncoding::Cp932) ConvertToUtf8();
    if (encoding_ != TextEncoding::Utf8 || byteOrderMark_ > 0) return;
    const std::string bytes = Bytes();
    if (DetectEncoding(bytes) != TextEncoding::Utf8)
        *this = ParseAs(std::string(Utf8ByteOrderMark) + bytes, TextEncoding::Utf8, Utf8ByteOrderMark.size());
}

IniDocument::Line IniDocument::MakeLine(const TextCodec& codec, size_t raw, size_t length, Ending ending)
{
    Line line;
    line.raw = uint32_t(raw);
    line.rawLength = uint32_t(length);
    line.ending = ending;
    size_t textStart = raw;
    if (encoding_ != TextEncoding::Utf8) {
        const std::string_view bytes = RawOf(line);
        textStart = decoded_.size();
        if (IsAscii(bytes))
            decoded_ += bytes;
        else
            decoded_ += codec.ToUtf8(bytes);
    }
    const std::string_view text =
        encoding_ == TextEncoding::Utf8 ? RawOf(line) : std::string_view(decoded_).substr(textStart);

    // '=' is never part of a multi-byte character in CP932 or UTF-8, so the first '=' of
    // the raw bytes is the first '=' of the text.
    const Range trimmed = Trimmed(text, {0, text.size()});
    Range name{0, 0}, value{0, 0};
    if (trimmed.begin < trimmed.end && text[trimmed.begin] == '[') {
        line.kind = Kind::Section;
        const size_t close = text.find(']', trimmed.begin);
        name = Trimmed(text, {trimmed.begin + 1, close == std::string_view::npos ? trimmed.end : close});
    } else if (trimmed.begin == trimmed.end || text[trimmed.begin] != ';') {
        const size_t equals = text.find('=');
        if (equals != std::string_view::npos) {
            line.kind = Kind::Entry;
            name = Trimmed(text, {0, equals});
            value = Trimmed(text, {equals + 1, text.size()});
        }
    }
    line.name = uint32_t(textStart + name.begin);
    line.nameLength = uint32_t(name.end - name.begin);
    line.value = uint32_t(textStart + value.begin);
    line.valueLength = uint32_t(value.end - value.begin);
    return line;
}

IniDocument::Line IniDocument::AddedLine(const TextCodec& codec, std::string_view rawBytes, Ending ending)
{
    const size_t raw = raw_.size();
    raw_ += rawBytes;
    contiguous_ = false;
    return MakeLine(codec, raw, rawBytes.size(), ending);
}

void IniDocument::IndexSections()
{
    sections_.clear();
    keys_.clear();
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == Kind::Section) sections_.try_emplace(Upper(NameOf(lines_[i])), i);
}

size_t IniDocument::FindSection(std::string_view section) const
{
    const auto found = sections_.find(Upper(section));
    return found == sections_.end() ? NoLine : found->second;
}

size_t IniDocument::SectionEnd(size_t header) const
{
    size_t end = header + 1;
    while (end < lines_.size() && lines_[end].kind != Kind::Section) ++end;
    return end;
}

size_t IniDocument::FindEntry(size_t header, std::string_view key) const
{
    auto [keys, fresh] = keys_.try_emplace(header);
    if (fresh) {
        const size_t end = SectionEnd(header);
        for (size_t i = header + 1; i < end; ++i)
            if (lines_[i].kind == Kind::Entry) keys->second.try_emplace(Upper(NameOf(lines_[i])), i);
    }
    const auto found = keys->second.find(Upper(key));
    return found == keys->second.end() ? NoLine : found->second;
}

void IniDocument::InsertLine(size_t index, const TextCodec& codec, const std::string& rawText)
{
    // The line before may be the file's last one, without an end of its own.
    if (index > 0 && lines_[index - 1].ending == Ending::None) lines_[index - 1].ending = Ending::CrLf;
    lines_.insert(lines_.begin() + std::ptrdiff_t(index), AddedLine(codec, rawText, Ending::CrLf));
}

}  // namespace inifile
