// Reading an INI file and replacing it whole, never leaving a half-written one behind.
#pragma once

#include <string>
#include <string_view>

namespace inifile {

struct FileContents {
    enum class Status { Read, Missing, Unreadable } status;
    std::string bytes;
};
FileContents ReadFileContents(const std::string& path);

// Where writes to path go: the file a symbolic link points to, else path itself.
std::string WriteTarget(const std::string& path);

// Whether the file may be replaced: absent, or a regular file with a write permission bit
// set that this process may write. The bits are checked on their own because root may
// write anything, yet a file nobody may write is meant to stay as it is.
bool MayReplace(const std::string& path);

// Writes bytes to a new file in the same folder, then renames it over path, so a reader
// sees the old contents or the new, never part. Keeps an existing file's permission bits.
// False on any failure; the old file is untouched then.
bool ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace inifile
