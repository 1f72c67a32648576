// Whole-file reading and writing with the platform's error messages. Only regular files
// are data files: a named pipe, a socket or a device is refused at once, never waited on.
#pragma once

#include <cstdint>
#include <string>

#include "SysUtils.h"

class EFOpenError : public Exception {  // "ファイル %s は開けません"
public:
    using Exception::Exception;
};
class EFCreateError : public Exception {  // "ファイル %s を作成できません"
public:
    using Exception::Exception;
};

std::string ReadWholeFile(const std::string& fileName);
// Creates the file, or empties an existing one, and writes the bytes.
void WriteWholeFile(const std::string& fileName, const std::string& bytes);

// One version of a file: a change to the file alters at least one of these, as far as the
// file system's clock can tell two moments apart.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modified = 0, changed = 0;  // nanoseconds since the epoch
    bool operator==(const FileStamp&) const = default;
};

struct RegularFileContents {
    enum class Status { Read, Missing, Refused } status;  // Refused: not regular, or unreadable
    std::string bytes;  // empty unless Read
    FileStamp stamp;    // of the file as it was opened, when Read
};
// Reads a regular file whole, following symbolic links.
RegularFileContents ReadRegularFile(const std::string& fileName);
// The stamp of the regular file at fileName; false when there is none.
bool StampOfRegularFile(const std::string& fileName, FileStamp& stamp);
