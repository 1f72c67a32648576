// The lines of one INI file, understood as sections and entries, kept as the file has them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "IniEncoding.h"

namespace inifile {

// Lookups take the first section of a name and the first entry of a key in it, letter
// case aside, as the Windows profile functions do. Lines that are not touched by
// SetValue come back out of Bytes() exactly as they went in.
//
// Reading costs time in proportion to the file: every line lies once in one buffer, and
// names are found through tables made while parsing (sections) or at the first lookup in
// a section (its keys).
class IniDocument {
public:
    // A file with a UTF-8 byte-order mark is UTF-8; any other is in the encoding its
    // bytes show (DetectEncoding). Each line is decoded on its own, so a byte that does
    // not decode touches only its line.
    static IniDocument Parse(std::string fileBytes);
    std::string Bytes() const;
    bool HasBytes(std::string_view fileBytes) const;  // whether Bytes() would give these
    TextEncoding Encoding() const { return encoding_; }

    struct Entry {
        std::string_view key, value;  // UTF-8, valid while the document is unchanged
    };
    std::vector<std::string> SectionNames() const;              // each name once, in file order
    std::vector<Entry> Entries(std::string_view section) const;  // each key once, in file order
    std::optional<std::string_view> Value(std::string_view section, std::string_view key) const;

    // Replaces an existing entry's value in place; a new key goes after the last line of
    // its section that is not blank, a new section to the end of the file. A line break
    // in any of the three would make lines of its own: then nothing changes and the
    // answer is false.
    //
    // What is set reads back exactly from Bytes(), which parse again in the document's
    // encoding. A CP932 file turns into UTF-8 when it cannot hold a name or value as it
    // is, or when its bytes would then pass for UTF-8; a UTF-8 file gets a byte-order mark
    // when its stray bytes would make it pass for CP932.
    bool SetValue(const std::string& section, const std::string& key, const std::string& value);

private:
    enum class Kind : uint8_t { Other, Section, Entry };  // Other: blank, comment or anything else
    enum class Ending : uint8_t { None, CrLf, Lf, Cr };   // None only on a last line
    // Offsets of 32 bits: the storage refuses files of 1 GiB or more, and their UTF-8 text
    // is at most three times as long. A million lines take some 30 MB.
    struct Line {
        uint32_t raw = 0, rawLength = 0;  // the line's bytes in raw_, in the file's encoding
        // In Text(): a section's name, or an entry's key and value, without blanks.
        uint32_t name = 0, nameLength = 0, value = 0, valueLength = 0;
        Kind kind = Kind::Other;
        Ending ending = Ending::None;
    };
    static constexpr size_t NoLine = size_t(-1);

    const std::string& Text() const { return encoding_ == TextEncoding::Utf8 ? raw_ : decoded_; }
    std::string_view RawOf(const Line& line) const { return std::string_view(raw_).substr(line.raw, line.rawLength); }
    std::string_view NameOf(const Line& line) const { return std::string_view(Text()).substr(line.name, line.nameLength); }
    std::string_view ValueOf(const Line& line) const
    {
        return std::string_view(Text()).substr(line.value, line.valueLength);
    }

    static IniDocument ParseAs(std::string fileBytes, TextEncoding encoding, size_t byteOrderMark);
    void SetEncodableValue(const std::string& section, const std::string& key, const std::string& value);
    void ConvertToUtf8();
    void KeepReadable();
    // Makes a line of raw bytes that stand at `raw` in raw_, decoding them as needed.
    Line MakeLine(const TextCodec& codec, size_t raw, size_t length, Ending ending);
    // Appends new bytes to raw_ and makes a line of them.
    Line AddedLine(const TextCodec& codec, std::string_view rawBytes, Ending ending);
    void IndexSections();
    size_t FindSection(std::string_view section) const;  // index of the header line
    size_t SectionEnd(size_t header) const;              // index after its last line
    size_t FindEntry(size_t header, std::string_view key) const;
    void InsertLine(size_t index, const TextCodec& codec, const std::string& rawText);

    std::string raw_;      // the file's bytes, then those of lines set since
    std::string decoded_;  // the lines' UTF-8 text, when the file is not UTF-8 itself
    size_t byteOrderMark_ = 0;  // length of the mark at the start of raw_
    TextEncoding encoding_ = TextEncoding::Utf8;
    bool contiguous_ = true;  // raw_ holds the lines one after the other, as Bytes() gives them
    std::vector<Line> lines_;
    std::unordered_map<std::string, size_t> sections_;  // upper-cased name: header of its first section
    // upper-cased key: its first entry, per section header; filled at the first lookup
    mutable std::unordered_map<size_t, std::unordered_map<std::string, size_t>> keys_;
};

}  // namespace inifile
