#include "IniFiles.h"

#include "IniDocument.h"
#include "IniInteger.h"

namespace {
constexpr size_t MaxStringBytes = 2047;  // what the profile functions' buffer holds
}

TIniFile::TIniFile(const std::string& fileName) : fileName_(fileName) {}

TIniFile::Document TIniFile::Parsed(std::string bytes) const
{
    if (!parsed_ || !parsed_->HasBytes(bytes))
        parsed_ = std::make_shared<const inifile::IniDocument>(inifile::IniDocument::Parse(std::move(bytes)));
    return parsed_;
}

// A file that is missing or can't be read holds nothing, so every read gives its default.
TIniFile::Document TIniFile::ReadFile() const
{
    if (parsed_ && inifile::Unchanged(fileName_, seen_)) return parsed_;
    auto contents = inifile::ReadFileContents(fileName_);
    seen_ = contents.version;
    return Parsed(std::move(contents.bytes));
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const
{
    const auto file = ReadFile();
    const auto value = file->Value(section, key);
    return value ? inifile::CutUtf8(*value, MaxStringBytes) : defaultValue;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int defaultValue) const
{
    const auto file = ReadFile();
    const auto value = file->Value(section, key);
    return value ? inifile::ParseIniInteger(*value).value_or(defaultValue) : defaultValue;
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

    inifile::IniDocument changed = *Parsed(contents.bytes);
    // A value that would break its line is not written: the key keeps what it holds.
    if (!changed.SetValue(section, key, value)) return;
    std::string bytes = changed.Bytes();
    if (contents.status == inifile::FileContents::Status::Read && bytes == contents.bytes) return;
    if (!inifile::ReplaceFile(target, bytes)) refuse();
    // Kept as the next reader parses it; the new file's stamp is not trusted yet.
    parsed_ = std::make_shared<const inifile::IniDocument>(inifile::IniDocument::Parse(std::move(bytes)));
    seen_ = {};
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
    for (const std::string& name : file->SectionNames()) sections->Add(name);
}

void TIniFile::ReadSection(const std::string& section, TStrings* keys) const
{
    const auto file = ReadFile();
    keys->Clear();
    for (const auto& entry : file->Entries(section)) keys->Add(std::string(entry.key));
}

void TIniFile::ReadSectionValues(const std::string& section, TStrings* lines) const
{
    const auto file = ReadFile();
    lines->Clear();
    for (const auto& entry : file->Entries(section))
        lines->Add(std::string(entry.key) + "=" + inifile::CutUtf8(entry.value, MaxStringBytes));
}
