// libjack locks the server's shared memory into every process that opens a client, the
// graph segment whole: for a server with room for many ports more than 100 MB, whose page
// tables take the kernel some 20 ms to fill, and meanwhile no other thread of the process may
// map memory (Qt starting, the fonts), so the window waits for it. This program's cycle
// touches a few MIDI buffers of it. So while our client opens, mlock locks each page when it
// is first touched (MLOCK_ONFAULT): what the client uses is locked as libjack wants, the rest
// costs nothing. Everywhere else mlock is the system's, untouched; the program defines it
// for the whole process, libjack's calls included, as the executable's symbols come first.
#include "JackMemoryLock.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace {
thread_local bool lockOnTouch = false;
}

extern "C" int mlock(const void* address, size_t length)
{
    if (lockOnTouch) {
        const int locked = mlock2(address, length, MLOCK_ONFAULT);
        if (locked == 0 || (errno != ENOSYS && errno != EINVAL)) return locked;  // else a kernel without it
    }
    return int(syscall(SYS_mlock, address, length));
}

namespace midi {

JackLocksOnTouch::JackLocksOnTouch() { lockOnTouch = true; }
JackLocksOnTouch::~JackLocksOnTouch() { lockOnTouch = false; }

}  // namespace midi
