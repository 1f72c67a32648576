// The fsync and rename calls of the code under test, in order. The test executable is
// linked with --wrap for both, so every call from the INI layer passes through here.
#pragma once

#include <string>
#include <vector>

namespace syncrecorder {

// Steps since the last Start(): "fsync <path of the descriptor>", "rename <from> <to>".
void Start();
std::vector<std::string> Steps();

}  // namespace syncrecorder
