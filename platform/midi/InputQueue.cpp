/*
 * Turns raw MIDI bytes into TMyMidiEvent objects on the system's thread and announces them on the
 * user-interface thread. Receive feeds the parser, whose units pass through Take and Push into the
 * event deque, with a notice counted for each; one post then runs DeliverNotices, and events are
 * fetched with Pop. The queue must be owned by a shared_ptr, because the post holds it through
 * shared_from_this.
 */
#include "InputQueue.h"

#include <algorithm>
#include <utility>

#include "MidiStatus.h"
#include "platform/vcl/Dispatch.h"

namespace midi {

InputQueue::InputQueue(std::function<void()> queued, std::function<void()> lost)
    : queued_(std::move(queued)), lost_(std::move(lost))
{
}

void InputQueue::Start() { started_ = true; }

void InputQueue::Receive(const uint8_t* data, size_t size)
{
    if (!started_ || closed_) return;
    {
        std::lock_guard lock(mutex_);
        parser_.Feed(data, size, [this](const StreamEvent& unit) { Take(unit); });
    }
    PostIfNeeded();
}

void InputQueue::ReceiveOverrun()
{
    if (!started_ || closed_) return;
    {
        std::lock_guard lock(mutex_);
        Note(true);
    }
    PostIfNeeded();
}

void InputQueue::Take(const StreamEvent& unit)
{
    if (unit.kind == StreamEvent::Kind::Message) {
        const uint8_t first = unit.bytes[0];
        if (first == status::TimingClock || first == status::ActiveSensing) return;
        auto event = std::make_unique<TMyMidiEvent>();
        event->StatusByte = first;
        if (unit.bytes.size() > 1) event->DataByte1 = unit.bytes[1];
        if (unit.bytes.size() > 2) event->DataByte2 = unit.bytes[2];
        Push(std::move(event));
        return;
    }
    // The block outlives the call, so chunks of one message share it. A first chunk of 5000 bytes
    // queues a block of 4096 and leaves 904 waiting for more data or the end.
    for (size_t offset = 0; offset < unit.bytes.size();) {
        if (!sysexBlock_) {
            sysexBlock_ = std::make_unique<TMyMidiEvent>();
            sysexBlock_->StatusByte = status::SysexStart;
            sysexBlock_->Sysex.reserve(SysexBlockBytes);
        }
        auto& block = sysexBlock_->Sysex;
        const size_t take = std::min(SysexBlockBytes - block.size(), unit.bytes.size() - offset);
        block.insert(block.end(), unit.bytes.begin() + offset, unit.bytes.begin() + offset + take);
        offset += take;
        if (block.size() == SysexBlockBytes) Push(std::move(sysexBlock_));
    }
    // Push has taken the block if it was just filled, so a message ending exactly on a block
    // boundary adds no empty one.
    if (unit.sysexEnd && sysexBlock_) Push(std::move(sysexBlock_));
}

void InputQueue::Push(std::unique_ptr<TMyMidiEvent> event)
{
    // When full, the newest event is dropped and those already waiting stay.
    if (events_.size() >= Capacity) {
        Note(true);
        return;
    }
    events_.push_back(std::move(event));
    Note(false);
}

void InputQueue::Note(bool lost)
{
    // Three events queued, one lost and one queued make three runs: 3, 1, 1.
    if (!notices_.empty() && notices_.back().lost == lost) ++notices_.back().count;
    else notices_.push_back({lost, 1});
}

void InputQueue::PostIfNeeded()
{
    {
        std::lock_guard lock(mutex_);
        if (posted_ || notices_.empty()) return;
        // Set under the lock, so two threads cannot both post.
        posted_ = true;
    }
    // Posted outside the lock: the user-interface thread may be waiting for it in Pop().
    vcl::PostToMainThread([self = shared_from_this()] { self->DeliverNotices(); });
}

void InputQueue::DeliverNotices()
{
    // Taken out first so that handlers run without mutex_, which Pop locks itself.
    std::deque<NoticeRun> runs;
    {
        std::lock_guard lock(mutex_);
        runs.swap(notices_);
        posted_ = false;  // what comes from now on needs a post of its own
    }
    // Each notice guarded on its own, so that a failing handler does not swallow the others.
    // A handler may run a message box's loop, in which later notices are delivered first.
    for (const NoticeRun& run : runs)
        for (size_t i = 0; i < run.count && !closed_; ++i) vcl::RunGuarded(run.lost ? lost_ : queued_);
}

std::unique_ptr<TMyMidiEvent> InputQueue::Pop()
{
    std::lock_guard lock(mutex_);
    if (events_.empty()) return nullptr;
    auto event = std::move(events_.front());
    events_.pop_front();
    return event;
}

void InputQueue::Close()
{
    // Set before waiting for the lock, so that a delivery under way stops at its next notice.
    closed_ = true;
    std::lock_guard lock(mutex_);
    events_.clear();
    sysexBlock_.reset();
    notices_.clear();
}

}  // namespace midi
