#include "Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

std::string ReadWholeFile(const std::string& fileName)
{
    const auto refuse = [&] { return EFOpenError("ファイル " + fileName + " は開けません"); };
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw refuse();
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {  // a folder opens but does not read
            ::close(fd);
            throw refuse();
        }
        if (count == 0) break;
        bytes.append(buffer, size_t(count));
    }
    ::close(fd);
    return bytes;
}

void WriteWholeFile(const std::string& fileName, const std::string& bytes)
{
    const auto refuse = [&] { return EFCreateError("ファイル " + fileName + " を作成できません"); };
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw refuse();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            ::close(fd);
            throw refuse();
        }
        done += size_t(written);
    }
    if (::close(fd) != 0) throw refuse();
}
