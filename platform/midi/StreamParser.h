// Splits a raw MIDI byte stream into the units the system carries as separate events:
// complete short messages (running status expanded), chunks of system exclusive messages
// and real-time bytes. The same parser serves sending (packets from the program) and
// receiving (bytes from the system); its state carries over from one packet to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace midi {

struct StreamEvent {
    enum class Kind { Message, SysexChunk };
    Kind kind;
    // A message: its complete bytes, status first. A chunk: the system exclusive bytes of
    // this packet, F0 and F7 included where they fall. Valid only during the callback.
    std::span<const uint8_t> bytes;
    bool sysexStart = false;  // the chunk begins with F0
    bool sysexEnd = false;    // the message ends with this chunk (with F7, or cut short by
                              // a status byte; then the chunk may even be empty)
};

class StreamParser {
public:
    using Callback = std::function<void(const StreamEvent&)>;

    // Calls `emit` for each unit completed by these bytes, in stream order. Bytes of a
    // message that the packet leaves unfinished wait for the next call.
    void Feed(const uint8_t* data, size_t size, const Callback& emit);
    void Reset() { *this = StreamParser(); }

    bool InSysex() const { return inSysex_; }

private:
    void FeedStatus(uint8_t byte, const Callback& emit);
    void FeedData(uint8_t byte, const Callback& emit);

    uint8_t runningStatus_ = 0;  // 0: none, data bytes without a status are dropped
    uint8_t pending_[3] = {};
    size_t pendingCount_ = 0;
    size_t expected_ = 0;
    bool inSysex_ = false;
};

}  // namespace midi
