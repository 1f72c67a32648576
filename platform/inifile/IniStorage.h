// Reading an INI file and replacing it whole, never leaving a half-written one behind.
#pragma once

#include <string>
#include <string_view>

#include "../sysutils/Files.h"

namespace inifile {

// The version of a file that a read saw.
struct FileVersion {
    FileStamp stamp;
    // The file had not changed for a while when it was read, so any later change shows
    // in its stamp. A file changed just before might change again within one tick of
    // the file system's clock, unseen in the stamp.
    bool settled = false;
};

// Only a regular file holds settings: anything else at the path reads as a missing file.
// One of 1 GiB or more, which no settings file is, counts as unreadable.
struct FileContents {
    enum class Status { Read, Missing, Unreadable } status;
    std::string bytes;
    FileVersion version;  // settled only when Read
};
FileContents ReadFileContents(const std::string& path);

// Whether the file at path is certainly still the version a read saw.
bool Unchanged(const std::string& path, const FileVersion& seen);

// Where writes to path go: the file a symbolic link points to, also one not made yet,
// else path itself.
std::string WriteTarget(const std::string& path);

// Whether the file may be replaced: absent, or a regular file with a write permission bit
// set that this process may write. The bits are checked on their own because root may
// write anything, yet a file nobody may write is meant to stay as it is.
bool MayReplace(const std::string& path);

// Puts bytes in place of the file's contents, keeping its owner, group, permission bits
// and other names. Normally through a new file in the same folder, synced and renamed
// over path, so that even after a power cut the file holds the old contents or the new.
// A file with other names (hard links), or one whose owner or group a new file could not
// be given, is written in place instead. False on any failure.
bool ReplaceFile(const std::string& path, std::string_view bytes);

}  // namespace inifile
