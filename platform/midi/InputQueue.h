// Received events waiting for the user-interface thread. The system's thread hands in raw
// bytes; the queue rebuilds messages, drops timing clock and active sensing, cuts system
// exclusive data into blocks and gives one notice per queued (or lost) event, and one per
// overrun of the system's own buffer. The notices wait in the queue, in the order the events
// came, and at most one post to the user-interface thread stands for them: a flood that
// outruns that thread adds to counts, never to its event queue.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "MidiIO.h"
#include "StreamParser.h"

namespace midi {

class InputQueue : public std::enable_shared_from_this<InputQueue> {
public:
    static constexpr size_t Capacity = 1024;
    static constexpr size_t SysexBlockBytes = 4096;

    // Both run on the user-interface thread, only while the queue is open:
    // `queued` once per event queued, `lost` once per event dropped because the queue was full.
    InputQueue(std::function<void()> queued, std::function<void()> lost);

    void Start();  // bytes received before are ignored
    // Any thread, as the system delivers: a whole event, a chunk of one or several.
    void Receive(const uint8_t* data, size_t size);
    // Any thread: the system's own buffer ahead of the queue overran and dropped events the
    // queue never saw. The system cannot say how many, so the user hears of it as of one
    // event the full queue refused: one `lost`, after the notices of what came before.
    void ReceiveOverrun();
    // User-interface thread: the oldest event, or none.
    std::unique_ptr<TMyMidiEvent> Pop();
    // User-interface thread: drops every queued event; notices already posted do nothing.
    void Close();

private:
    void Take(const StreamEvent& unit);
    void Push(std::unique_ptr<TMyMidiEvent> event);
    void Note(bool lost);  // with mutex_ held
    void PostIfNeeded();    // without it
    void DeliverNotices();  // user-interface thread

    // A run of notices of one kind, in arrival order; runs alternate, so that while the
    // user-interface thread lags they number at most about twice the queue's capacity.
    struct NoticeRun {
        bool lost;
        size_t count;
    };

    std::function<void()> queued_;
    std::function<void()> lost_;
    std::atomic<bool> started_{false};
    std::atomic<bool> closed_{false};

    std::mutex mutex_;  // guards everything below
    StreamParser parser_;
    std::unique_ptr<TMyMidiEvent> sysexBlock_;  // the block being filled
    std::deque<std::unique_ptr<TMyMidiEvent>> events_;
    std::deque<NoticeRun> notices_;
    bool posted_ = false;  // a post is waiting to deliver notices_
};

}  // namespace midi
