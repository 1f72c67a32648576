// INI files as the Windows profile functions keep them.
#pragma once

#include <memory>
#include <string>

#include "../sysutils/Classes.h"
#include "../sysutils/SysUtils.h"
#include "IniStorage.h"

namespace inifile {
class IniDocument;
}

// Raised with "%s に書き込めません" when a write is refused.
class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// Section and key names compare without letter case. Integers are 32-bit signed, decimal
// or hexadecimal behind "$" or "0x"; anything else reads as the default. Strings read up
// to 2,047 bytes. Every write reaches the file at once, through a new file renamed over the
// old one. A file is read as UTF-8 or as Shift-JIS (CP932), as its bytes show, and written
// back in it; a new file is UTF-8. Whatever is written reads back exactly: a value CP932
// cannot hold turns the file into UTF-8. A value with a line break is not written.
class TIniFile {
public:
    explicit TIniFile(const std::string& fileName);
    const std::string& FileName() const { return fileName_; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    void ReadSections(TStrings* sections) const;                        // names in file order
    void ReadSection(const std::string& section, TStrings* keys) const;  // keys in file order
    // "key=value" lines of the section in file order; the list is cleared first.
    void ReadSectionValues(const std::string& section, TStrings* lines) const;

private:
    using Document = std::shared_ptr<const inifile::IniDocument>;
    Document Parsed(std::string bytes) const;
    Document ReadFile() const;

    std::string fileName_;
    // Every call sees the file as it is now, yet reads it again only when its stamp has
    // changed or cannot yet be trusted, and parses it again only when its bytes differ: a
    // drum set's 128 names, or a program set's 16,000 entries, cost one read of the file.
    mutable Document parsed_;
    mutable inifile::FileVersion seen_;
};
