/*
 * Takes the bytes one at a time: real-time bytes go out at once, system exclusive data is passed
 * on in runs, and the rest builds up short messages in pending_. Short messages are copied there,
 * so one split between packets is completed by a later Feed, while system exclusive chunks point
 * straight into the caller's packet. Because this state carries over, the packets of one stream
 * must arrive in order.
 */
#include "StreamParser.h"

#include "MidiStatus.h"

namespace midi {

namespace {

void EmitMessage(const uint8_t* bytes, size_t size, const StreamParser::Callback& emit)
{
    emit(StreamEvent{StreamEvent::Kind::Message, {bytes, size}});
}

}  // namespace

void StreamParser::Feed(const uint8_t* data, size_t size, const Callback& emit)
{
    // A system exclusive run is emitted as one chunk per packet, split only where a
    // real-time byte has to go out between its bytes.
    size_t runStart = 0;
    bool runHasStart = false;
    auto emitRun = [&](size_t end, bool ends) {
        // An empty run is skipped unless it ends the message, since the callback still has to
        // learn of the end.
        if (end > runStart || ends)
            emit(StreamEvent{StreamEvent::Kind::SysexChunk, {data + runStart, end - runStart},
                             runHasStart, ends});
        runHasStart = false;
    };

    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        if (IsRealTime(byte)) {
            if (inSysex_) emitRun(i, false);
            EmitMessage(&byte, 1, emit);
            // The run resumes after the real-time byte. A short message half collected in pending_
            // is left as it was.
            runStart = i + 1;
            continue;
        }
        if (inSysex_) {
            if (!IsStatus(byte)) continue;
            const bool endMark = byte == status::SysexEnd;
            // F7 belongs to the chunk; any other status byte stays out of it and is handled below
            // as the start of something new.
            emitRun(endMark ? i + 1 : i, true);
            inSysex_ = false;
            if (endMark) continue;
        }
        if (byte == status::SysexStart) {
            inSysex_ = true;
            runningStatus_ = 0;
            pendingCount_ = 0;
            runStart = i;
            runHasStart = true;
            continue;
        }
        if (IsStatus(byte))
            FeedStatus(byte, emit);
        else
            FeedData(byte, emit);
    }
    if (inSysex_) emitRun(size, false);
}

void StreamParser::FeedStatus(uint8_t byte, const Callback& emit)
{
    pendingCount_ = 0;
    // Channel messages set running status; system common messages cancel it.
    runningStatus_ = IsChannelStatus(byte) ? byte : 0;
    expected_ = MessageLength(byte);
    if (expected_ == 1) {
        EmitMessage(&byte, 1, emit);
        return;
    }
    pending_[pendingCount_++] = byte;
}

void StreamParser::FeedData(uint8_t byte, const Callback& emit)
{
    if (pendingCount_ == 0) {
        if (runningStatus_ == 0) return;  // no status to belong to
        // Running status: 90 3C 40 3E 40 gives 90 3C 40, then 90 3E 40 with its status put back
        // here.
        pending_[pendingCount_++] = runningStatus_;
        expected_ = MessageLength(runningStatus_);
    }
    pending_[pendingCount_++] = byte;
    if (pendingCount_ == expected_) {
        EmitMessage(pending_, pendingCount_, emit);
        pendingCount_ = 0;
    }
}

}  // namespace midi
