#include "IniStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "../sysutils/SysUtils.h"

namespace inifile {
namespace {

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(size_t(written));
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

}  // namespace

FileContents ReadFileContents(const std::string& path)
{
    using Status = FileContents::Status;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {(errno == ENOENT || errno == ENOTDIR) ? Status::Missing : Status::Unreadable, {}};

    FileContents contents{Status::Read, {}};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) contents.status = Status::Unreadable;
    char buffer[65536];
    while (contents.status == Status::Read) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) contents.status = Status::Unreadable;
        if (count <= 0) break;
        contents.bytes.append(buffer, size_t(count));
    }
    ::close(fd);
    if (contents.status != Status::Read) contents.bytes.clear();
    return contents;
}

std::string WriteTarget(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) return path;
    const auto target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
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

    std::string temporaryPath;
    const int fd = CreateTemporaryBeside(path, temporaryPath);
    if (fd < 0) return false;
    // No fsync: it costs milliseconds per key and the program writes some sixty keys at
    // close. The rename alone keeps readers and a crashed program from a half file.
    bool ok = (!replacing || ::fchmod(fd, old.st_mode & 07777) == 0) && WriteAll(fd, bytes);
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporaryPath.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporaryPath.c_str());
    return ok;
}

}  // namespace inifile
