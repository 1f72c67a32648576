// The lines of one INI file, understood as sections and entries, kept as the file has them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "IniEncoding.h"

namespace inifile {

struct IniLine {
    enum class Kind { Other, Section, Entry };  // Other: blank, comment or anything else

    std::string raw;     // the line's bytes in the file's encoding, without its end
    std::string ending;  // "\r\n", "\n", "\r", or "" on a last line that has none
    Kind kind = Kind::Other;
    std::string name;    // section name or key, UTF-8, without surrounding blanks
    std::string value;   // an entry's value, UTF-8, without surrounding blanks
    std::string rawKey;  // an entry's key as the file spells it, in the file's encoding
};

// Lookups take the first section of a name and the first entry of a key in it, letter
// case aside, as the Windows profile functions do. Lines that are not touched by
// SetValue come back out of Bytes() exactly as they went in.
class IniDocument {
public:
    // A valid UTF-8 file (a byte-order mark allowed) is UTF-8; anything else is CP932.
    static IniDocument Parse(std::string_view fileBytes);
    std::string Bytes() const;
    TextEncoding Encoding() const { return encoding_; }

    std::vector<std::string> SectionNames() const;  // each name once, in file order
    std::vector<const IniLine*> Entries(const std::string& section) const;  // each key once
    const IniLine* FindEntry(const std::string& section, const std::string& key) const;

    // Replaces an existing entry's value in place; a new key goes after the last line of
    // its section that is not blank, a new section to the end of the file. A line break
    // in any of the three would make lines of its own: then nothing changes and the
    // answer is false.
    bool SetValue(const std::string& section, const std::string& key, const std::string& value);

private:
    static constexpr size_t NoLine = size_t(-1);
    size_t FindSection(const std::string& section) const;  // index of the header line
    size_t SectionEnd(size_t header) const;                // index after its last line
    void AddLine(size_t index, const TextCodec& codec, const std::string& utf8Text);

    std::string byteOrderMark_;
    TextEncoding encoding_ = TextEncoding::Utf8;
    std::vector<IniLine> lines_;
};

}  // namespace inifile
