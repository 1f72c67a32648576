/*
 * Reads, writes and stamps whole files through POSIX calls. Each path checks that it has a regular
 * file before it moves any data, and both opens go through one helper that does not wait.
 * ReadRegularFile reports its outcome as a status, which ReadWholeFile turns into an exception;
 * WriteWholeFile throws by itself.
 */
#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

FileStamp StampOf(const struct stat& info)
{
    // Seconds and fraction become one number: 2 s and 5 ns give 2000000005.
    const auto nanoseconds = [](const timespec& t) { return int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
    return {uint64_t(info.st_dev), uint64_t(info.st_ino), uint64_t(info.st_size), nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

// O_NONBLOCK: a named pipe opens at once instead of waiting for its other end; on a
// regular file it changes nothing.
int OpenWithoutWaiting(const std::string& fileName, int flags)
{
    return ::open(fileName.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
}

bool IsRegular(int fd, struct stat& info) { return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode); }

}  // namespace

RegularFileContents ReadRegularFile(const std::string& fileName)
{
    using Status = RegularFileContents::Status;
    const int fd = OpenWithoutWaiting(fileName, O_RDONLY);
    // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either.
    if (fd < 0) return {(errno == ENOENT || errno == ENOTDIR) ? Status::Missing : Status::Refused, {}, {}};

    RegularFileContents contents{Status::Refused, {}, {}};
    struct stat info {};
    if (IsRegular(fd, info)) {
        contents.status = Status::Read;
        // Stamped before the first read and from the open descriptor, so it describes the very
        // file being read even if the name is given to another one meanwhile.
        contents.stamp = StampOf(info);
        // The size only saves reallocations; the loop below reads until end of file, whatever the
        // size was.
        contents.bytes.reserve(size_t(info.st_size));
    }
    char buffer[65536];
    while (contents.status == Status::Read) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) contents.status = Status::Refused;
        if (count <= 0) break;
        contents.bytes.append(buffer, size_t(count));
    }
    ::close(fd);
    // A read that fails halfway must not hand out the part already read.
    if (contents.status != Status::Read) contents.bytes.clear();
    return contents;
}

bool StampOfRegularFile(const std::string& fileName, FileStamp& stamp)
{
    struct stat info {};
    // stat follows symbolic links as the open in ReadRegularFile does, so stamps from both can be
    // compared.
    if (::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    stamp = StampOf(info);
    return true;
}

std::string ReadWholeFile(const std::string& fileName)
{
    RegularFileContents contents = ReadRegularFile(fileName);
    if (contents.status != RegularFileContents::Status::Read)
        throw EFOpenError("ファイル " + fileName + " は開けません");
    return std::move(contents.bytes);
}

void WriteWholeFile(const std::string& fileName, const std::string& bytes)
{
    const auto refuse = [&] { return EFCreateError("ファイル " + fileName + " を作成できません"); };
    // A pipe without a reader refuses the open; one with a reader opens and is refused here.
    const int fd = OpenWithoutWaiting(fileName, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) throw refuse();
    struct stat info {};
    bool ok = IsRegular(fd, info);
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // A write may take only part of the bytes, and the loop goes on from there. Zero counts as
        // failure, or the loop might never end.
        ok = written > 0;
        if (ok) done += size_t(written);
    }
    // close stands first so that it runs even after a failure; it can also report a write error
    // that came late.
    ok = (::close(fd) == 0) && ok;
    if (!ok) throw refuse();
}
