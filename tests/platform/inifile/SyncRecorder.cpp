/*
 * Notes each fsync and rename in one list guarded by a mutex, then passes the call on to the real
 * function. A test empties the list with Start, runs the code and takes a copy of the list from
 * Steps.
 */
#include "SyncRecorder.h"

#include <unistd.h>

#include <climits>
#include <mutex>

// With --wrap the linker binds the __real_ names to the original functions; calling fsync by its
// plain name here would recurse.
extern "C" int __real_fsync(int fd);
extern "C" int __real_rename(const char* from, const char* to);

namespace {
std::mutex guard;
std::vector<std::string> steps;

void Record(std::string step)
{
    std::lock_guard<std::mutex> lock(guard);
    steps.push_back(std::move(step));
}

std::string PathOfDescriptor(int fd)
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    // readlink adds no terminating zero, so the length bounds the string.
    return length < 0 ? "?" : std::string(path, size_t(length));
}
}  // namespace

extern "C" int __wrap_fsync(int fd)
{
    Record("fsync " + PathOfDescriptor(fd));
    return __real_fsync(fd);
}

extern "C" int __wrap_rename(const char* from, const char* to)
{
    Record(std::string("rename ") + from + " " + to);
    return __real_rename(from, to);
}

namespace syncrecorder {

void Start()
{
    std::lock_guard<std::mutex> lock(guard);
    steps.clear();
}

std::vector<std::string> Steps()
{
    std::lock_guard<std::mutex> lock(guard);
    return steps;
}

}  // namespace syncrecorder
