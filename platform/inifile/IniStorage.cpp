#include "IniStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>

#include "../sysutils/SysUtils.h"

namespace inifile {
namespace {

// Longer than any file system's clock tick: FAT keeps modification times in steps of two
// seconds, others in steps of the kernel's clock tick.
constexpr int64_t SettlingTime = 3'000'000'000;  // nanoseconds
// A document keeps its lines with 32-bit offsets.
constexpr uint64_t MaxFileSize = (uint64_t(1) << 30) - 1;

int64_t Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool WriteAll(int fd, std::string_view bytes, off_t offset)
{
    while (!bytes.empty()) {
        const ssize_t written = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(size_t(written));
        offset += written;
    }
    return true;
}

// A new, empty file beside path that nobody else has; -1 if the folder refuses one.
int CreateTemporaryBeside(const std::string& path, std::string& temporaryPath)
{
    static std::atomic<unsigned> serial{0};
    const std::string stem = ExtractFilePath(path) + "." + ExtractFileName(path) + "." +
                             std::to_string(::getpid()) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = stem + std::to_string(serial++) + ".tmp";
        // 0666 so a new settings file gets the permissions the umask allows.
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The new file takes the old one's owner, group and permission bits. Changing the owner
// first, as a change of owner clears the set-user-ID and set-group-ID bits.
bool TakeOver(int fd, const struct stat& old)
{
    struct stat fresh {};
    if (::fstat(fd, &fresh) != 0) return false;
    if ((fresh.st_uid != old.st_uid || fresh.st_gid != old.st_gid) && ::fchown(fd, old.st_uid, old.st_gid) != 0)
        return false;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

// The rename is on disk only once the folder is. Some file systems refuse to sync a
// folder; the rename has happened all the same, so that is no failure of the write.
void SyncFolderOf(const std::string& path)
{
    const std::string folder = ExtractFilePath(path);
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes over the old bytes before cutting off what is left of them, so the file is
// never empty on the way.
bool WriteInPlace(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && WriteAll(fd, bytes, 0) &&
              ::ftruncate(fd, off_t(bytes.size())) == 0 && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

enum class Outcome { Done, Failed, CannotKeepOwner };

Outcome ReplaceByRename(const std::string& path, std::string_view bytes, const struct stat* old)
{
    std::string temporaryPath;
    const int fd = CreateTemporaryBeside(path, temporaryPath);
    if (fd < 0) return Outcome::Failed;
    Outcome outcome = Outcome::Done;
    if (old && !TakeOver(fd, *old)) outcome = Outcome::CannotKeepOwner;
    if (outcome == Outcome::Done && !(WriteAll(fd, bytes, 0) && ::fsync(fd) == 0)) outcome = Outcome::Failed;
    if (::close(fd) != 0 && outcome == Outcome::Done) outcome = Outcome::Failed;
    if (outcome == Outcome::Done && ::rename(temporaryPath.c_str(), path.c_str()) != 0) outcome = Outcome::Failed;
    if (outcome != Outcome::Done) {
        ::unlink(temporaryPath.c_str());
        return outcome;
    }
    SyncFolderOf(path);
    return outcome;
}

}  // namespace

FileContents ReadFileContents(const std::string& path)
{
    using Status = FileContents::Status;
    FileStamp before;
    if (StampOfRegularFile(path, before) && before.size > MaxFileSize) return {Status::Unreadable, {}, {}};
    // Taken before the file is opened: a change after this moment gets a later time.
    const int64_t readAt = Now();
    RegularFileContents read = ReadRegularFile(path);
    FileContents contents{Status::Missing, std::move(read.bytes), {read.stamp, false}};
    if (read.status == RegularFileContents::Status::Read) {
        contents.status = contents.bytes.size() > MaxFileSize ? Status::Unreadable : Status::Read;
        contents.version.settled = std::max(read.stamp.modified, read.stamp.changed) < readAt - SettlingTime;
    } else if (read.status == RegularFileContents::Status::Refused) {
        // A regular file we may not read is there and must not be written over; anything
        // else stands where a file would be and reads as none.
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) contents.status = Status::Unreadable;
    }
    if (contents.status != Status::Read) contents = {contents.status, {}, {}};
    return contents;
}

bool Unchanged(const std::string& path, const FileVersion& seen)
{
    FileStamp now;
    return seen.settled && StampOfRegularFile(path, now) && now == seen.stamp;
}

// Follows the links one by one, so that a link whose file is not there yet leads to where
// the file is to be made. A relative link counts from the folder it stands in.
std::string WriteTarget(const std::string& path)
{
    constexpr int MaxLinks = 40;  // as the system follows at most, against loops
    std::filesystem::path target = path;
    std::error_code error;
    for (int i = 0; i < MaxLinks && std::filesystem::is_symlink(target, error); ++i) {
        const std::filesystem::path next = std::filesystem::read_symlink(target, error);
        if (error) return path;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    if (std::filesystem::is_symlink(target, error)) return path;
    const auto resolved = std::filesystem::weakly_canonical(target, error);
    return error ? path : resolved.string();
}

bool MayReplace(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR;
    return S_ISREG(info.st_mode) && (info.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool ReplaceFile(const std::string& path, std::string_view bytes)
{
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing && old.st_nlink > 1) return WriteInPlace(path, bytes);
    switch (ReplaceByRename(path, bytes, replacing ? &old : nullptr)) {
    case Outcome::Done: return true;
    case Outcome::CannotKeepOwner: return WriteInPlace(path, bytes);
    case Outcome::Failed: break;
    }
    return false;
}

}  // namespace inifile
