#include "programlist/ProgramNames.h"

#include "platform/inifile/IniFiles.h"

std::string ProgramNamesFileName() { return ExtractFilePath(ParamStr(0)) + "program.ini"; }

void FillProgramNames(const TIniFile& programs, const std::string& set, TStrings& entries)
{
    TStringList keys;
    programs.ReadSection(set, &keys);
    for (int i = 0; i < keys.Count(); ++i)
        entries.Add(keys[i] + "=" + programs.ReadString(set, keys[i], ""));
}
