#include "programlist/ProgramNames.h"

#include "platform/inifile/IniFiles.h"

std::string ProgramNamesFileName() { return ExtractFilePath(ParamStr(0)) + "program.ini"; }

// Each key once with the value ReadString gives it, in file order: the whole section in
// one read of the file.
void FillProgramNames(const TIniFile& programs, const std::string& set, TStrings& entries)
{
    programs.ReadSectionValues(set, &entries);
}
