// Opening a file or a web address with the desktop's handler.
#pragma once

#include <functional>
#include <string>

// Above 32 on success, 32 or less on failure (a missing file fails). Does not wait.
int ShellOpen(const std::string& fileOrAddress);

namespace shell::testing {
// Replaces the desktop's handler; unset, the real one runs.
void SetShellOpenAnswerer(std::function<int(const std::string& fileOrAddress)> answer);
}  // namespace shell::testing
