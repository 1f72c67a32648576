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
    size_t queued = 0;
    size_t lost = 0;
    {
        std::lock_guard lock(mutex_);
        parser_.Feed(data, size, [this](const StreamEvent& unit) { Take(unit); });
        queued = std::exchange(newlyQueued_, 0);
        lost = std::exchange(newlyLost_, 0);
    }
    // Posted outside the lock: the user-interface thread may be waiting for it in Pop().
    PostNotices(queued, lost);
}

void InputQueue::ReceiveOverrun()
{
    if (!started_ || closed_) return;
    PostNotices(0, 1);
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
    if (unit.sysexEnd && sysexBlock_) Push(std::move(sysexBlock_));
}

void InputQueue::Push(std::unique_ptr<TMyMidiEvent> event)
{
    if (events_.size() >= Capacity) {
        ++newlyLost_;
        return;
    }
    events_.push_back(std::move(event));
    ++newlyQueued_;
}

void InputQueue::PostNotices(size_t queued, size_t lost)
{
    if (queued == 0 && lost == 0) return;
    // One post carries every notice of this delivery, in the order the events came (the
    // events that fitted, then the ones lost after the queue filled), each notice guarded
    // on its own so that a failing handler does not swallow the others.
    vcl::PostToMainThread([self = shared_from_this(), queued, lost] {
        for (size_t i = 0; i < queued && !self->closed_; ++i) vcl::RunGuarded(self->queued_);
        for (size_t i = 0; i < lost && !self->closed_; ++i) vcl::RunGuarded(self->lost_);
    });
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
    closed_ = true;
    std::lock_guard lock(mutex_);
    events_.clear();
    sysexBlock_.reset();
}

}  // namespace midi
