// program.ini beside the program: one section per name set, one entry per key=value line.
#pragma once

#include <string>

class TIniFile;
class TStrings;

std::string ProgramNamesFileName();

// The entries of one set as "key=value", in file order, in place of what the list held;
// an entry's position is its program.
void FillProgramNames(const TIniFile& programs, const std::string& set, TStrings& entries);
