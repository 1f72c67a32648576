// How libjack's locking of the server's shared memory is done while our client opens.
#pragma once

namespace midi {

// While one lives, memory that libjack locks from this thread is locked page by page as it is
// first touched rather than all at once (JackMemoryLock.cpp says why).
class JackLocksOnTouch {
public:
    JackLocksOnTouch();
    ~JackLocksOnTouch();
    JackLocksOnTouch(const JackLocksOnTouch&) = delete;
    JackLocksOnTouch& operator=(const JackLocksOnTouch&) = delete;
};

}  // namespace midi
