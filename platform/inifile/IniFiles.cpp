#include "IniFiles.h"

#include "IniDocument.h"
#include "IniInteger.h"
#include "IniStorage.h"

namespace {
constexpr size_t MaxStringBytes = 2047;  // what the profile functions' buffer holds
}

struct TIniFile::ParsedFile {
    std::string bytes;
    inifile::IniDocument document;
};

TIniFile::TIniFile(const std::string& fileName) : fileName_(fileName) {}

std::shared_ptr<const TIniFile::ParsedFile> TIniFile::Parsed(std::string bytes) const
{
    if (!parsed_ || parsed_->bytes != bytes) {
        auto document = inifile::IniDocument::Parse(bytes);
        parsed_ = std::make_shared<const ParsedFile>(ParsedFile{std::move(bytes), std::move(document)});
    }
    return parsed_;
}

// A file that is missing or can't be read holds nothing, so every read gives its default.
std::shared_ptr<const TIniFile::ParsedFile> TIniFile::ReadFile() const
{
    return Parsed(inifile::ReadFileContents(fileName_).bytes);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const
{
    const auto file = ReadFile();
    const inifile::IniLine* entry = file->document.FindEntry(section, key);
    return entry ? inifile::CutUtf8(entry->value, MaxStringBytes) : defaultValue;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    const auto file = ReadFile();
    const inifile::IniLine* entry = file->document.FindEntry(section, key);
    return entry ? inifile::ParseIniInteger(entry->value).value_or(defaultValue) : defaultValue;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    const auto refuse = [this] { throw EIniFileException(fileName_ + " に書き込めません"); };
    const std::string target = inifile::WriteTarget(fileName_);
    if (!inifile::MayReplace(target)) refuse();
    auto contents = inifile::ReadFileContents(target);
    // Writing over a file we could not read would lose everything else in it.
    if (contents.status == inifile::FileContents::Status::Unreadable) refuse();

    inifile::IniDocument changed = Parsed(contents.bytes)->document;
    // A value that would break its line is not written: the key keeps what it holds.
    if (!changed.SetValue(section, key, value)) return;
    std::string bytes = changed.Bytes();
    if (contents.status == inifile::FileContents::Status::Read && bytes == contents.bytes) return;
    if (!inifile::ReplaceFile(target, bytes)) refuse();
    parsed_ = std::make_shared<const ParsedFile>(ParsedFile{std::move(bytes), std::move(changed)});
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::ReadSections(TStrings* sections) const
{
    const auto file = ReadFile();
    sections->Clear();
    for (const std::string& name : file->document.SectionNames()) sections->Add(name);
}

void TIniFile::ReadSection(const std::string& section, TStrings* keys) const
{
    const auto file = ReadFile();
    keys->Clear();
    for (const inifile::IniLine* entry : file->document.Entries(section)) keys->Add(entry->name);
}

void TIniFile::ReadSectionValues(const std::string& section, TStrings* lines) const
{
    const auto file = ReadFile();
    lines->Clear();
    for (const inifile::IniLine* entry : file->document.Entries(section))
        lines->Add(entry->name + "=" + inifile::CutUtf8(entry->value, MaxStringBytes));
}
