/*
 * Checks the translation between MIDI bytes and ALSA sequencer events in both directions. One
 * table is sent through AlsaEventFor and back through AppendMidiBytes, which must return the bytes
 * it started from. Separate tests look at the event's fields, since a mistake made the same way in
 * both directions would cancel out in the round trip. Events that AlsaEventFor is not shown to
 * build, such as 14-bit controllers, are filled in by hand and turned into bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/midi/AlsaEvents.h"

namespace {

using Bytes = std::vector<uint8_t>;

midi::StreamEvent Message(const Bytes& bytes) { return {midi::StreamEvent::Kind::Message, bytes}; }

struct EventCase {
    Bytes message;
    snd_seq_event_type_t type;
};

// Every message the program or a device may use, and the event the sequencer carries it as.
const EventCase EventCases[] = {
    {{0x80, 0x3C, 0x28}, SND_SEQ_EVENT_NOTEOFF},
    {{0x9F, 0x7F, 0x00}, SND_SEQ_EVENT_NOTEON},  // velocity 0 stays a note-on
    {{0xA1, 0x3C, 0x10}, SND_SEQ_EVENT_KEYPRESS},
    {{0xB2, 0x07, 0x64}, SND_SEQ_EVENT_CONTROLLER},
    {{0xC3, 0x05}, SND_SEQ_EVENT_PGMCHANGE},
    {{0xD4, 0x40}, SND_SEQ_EVENT_CHANPRESS},
    {{0xE5, 0x00, 0x40}, SND_SEQ_EVENT_PITCHBEND},
    {{0xE5, 0x7F, 0x7F}, SND_SEQ_EVENT_PITCHBEND},
    {{0xE5, 0x00, 0x00}, SND_SEQ_EVENT_PITCHBEND},
    {{0xF1, 0x35}, SND_SEQ_EVENT_QFRAME},
    {{0xF2, 0x01, 0x7F}, SND_SEQ_EVENT_SONGPOS},
    {{0xF3, 0x09}, SND_SEQ_EVENT_SONGSEL},
    {{0xF6}, SND_SEQ_EVENT_TUNE_REQUEST},
    {{0xF8}, SND_SEQ_EVENT_CLOCK},
    {{0xFA}, SND_SEQ_EVENT_START},
    {{0xFB}, SND_SEQ_EVENT_CONTINUE},
    {{0xFC}, SND_SEQ_EVENT_STOP},
    {{0xFE}, SND_SEQ_EVENT_SENSING},
    {{0xFF}, SND_SEQ_EVENT_RESET},
    // No event of their own: they travel as raw bytes.
    {{0xF4}, SND_SEQ_EVENT_SYSEX},
    {{0xF7}, SND_SEQ_EVENT_SYSEX},
    {{0xFD}, SND_SEQ_EVENT_SYSEX},
};

// Each row of EventCases runs as a test of its own, so one wrong message does not stop the others
// from being checked.
class AlsaEventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(AlsaEventTest, BuildsTheEventAndReadsTheSameBytesBack)
{
    const Bytes& message = GetParam().message;
    const snd_seq_event_t event = midi::AlsaEventFor(Message(message));
    EXPECT_EQ(event.type, GetParam().type);
    // AppendMidiBytes adds to what the vector holds, so it has to start empty for the comparison.
    Bytes back;
    midi::AppendMidiBytes(event, back);
    EXPECT_EQ(back, message);
}

INSTANTIATE_TEST_SUITE_P(Messages, AlsaEventTest, ::testing::ValuesIn(EventCases));

TEST(AlsaEvents, ChannelAndValuesSitWhereTheSequencerExpectsThem)
{
    const snd_seq_event_t note = midi::AlsaEventFor(Message({0x93, 0x3C, 0x64}));
    // The low four bits of the status byte are the channel, counted from 0: 0x93 is a note-on for
    // channel 3.
    EXPECT_EQ(note.data.note.channel, 3);
    EXPECT_EQ(note.data.note.note, 0x3C);
    EXPECT_EQ(note.data.note.velocity, 0x64);

    const snd_seq_event_t centre = midi::AlsaEventFor(Message({0xE0, 0x00, 0x40}));
    // The two data bytes carry seven bits each, low part first, and the event's value is signed
    // around the centre. Here (0x40 << 7) + 0x00 = 8192, less 8192 gives 0; both bytes zero give
    // -8192.
    EXPECT_EQ(centre.data.control.value, 0);
    const snd_seq_event_t lowest = midi::AlsaEventFor(Message({0xE0, 0x00, 0x00}));
    EXPECT_EQ(lowest.data.control.value, -8192);

    const snd_seq_event_t controller = midi::AlsaEventFor(Message({0xBF, 0x0A, 0x40}));
    EXPECT_EQ(controller.data.control.channel, 15);
    EXPECT_EQ(controller.data.control.param, 0x0Au);
    EXPECT_EQ(controller.data.control.value, 0x40);
}

TEST(AlsaEvents, SysexChunkIsAVariableEventOfExactlyItsBytes)
{
    const Bytes chunk = {0x41, 0x10, 0x42, 0x12};  // the middle of a message: no F0, no F7
    const snd_seq_event_t event =
        midi::AlsaEventFor({midi::StreamEvent::Kind::SysexChunk, chunk, false, false});
    EXPECT_EQ(event.type, SND_SEQ_EVENT_SYSEX);
    // Without the variable-length flag the sequencer would not treat data.ext as a pointer and a
    // length.
    EXPECT_EQ(event.flags & SND_SEQ_EVENT_LENGTH_MASK, SND_SEQ_EVENT_LENGTH_VARIABLE);
    EXPECT_EQ(event.data.ext.len, chunk.size());
    // The event points at the chunk's own bytes instead of a copy, so the chunk must outlive the
    // event.
    EXPECT_EQ(event.data.ext.ptr, chunk.data());
}

// A row's value is split into seven-bit halves. For controller 7 the value (100 << 7) | 5 gives
// 0x64 on controller 7 and 0x05 on controller 7 + 32 = 0x27. For NRPN and RPN the parameter number
// is split the same way and sent first, on 0x63 and 0x62 or on 0x65 and 0x64, followed by the
// value on 0x06 and 0x26.
struct ControllerSequenceCase {
    snd_seq_event_type_t type;
    unsigned param;
    int value;
    Bytes expected;
};

// What a peer's 14-bit controller, NRPN and RPN events are on the wire: controller messages.
const ControllerSequenceCase ControllerSequenceCases[] = {
    {SND_SEQ_EVENT_CONTROL14, 7, (100 << 7) | 5, {0xB3, 0x07, 0x64, 0xB3, 0x27, 0x05}},
    {SND_SEQ_EVENT_CONTROL14, 0, 16383, {0xB3, 0x00, 0x7F, 0xB3, 0x20, 0x7F}},
    {SND_SEQ_EVENT_CONTROL14, 64, 127, {0xB3, 0x40, 0x7F}},  // no pair above 31: one message
    {SND_SEQ_EVENT_NONREGPARAM, (1 << 7) | 8, (64 << 7) | 0,
     {0xB3, 0x63, 0x01, 0xB3, 0x62, 0x08, 0xB3, 0x06, 0x40, 0xB3, 0x26, 0x00}},
    {SND_SEQ_EVENT_REGPARAM, 0, (12 << 7) | 1,
     {0xB3, 0x65, 0x00, 0xB3, 0x64, 0x00, 0xB3, 0x06, 0x0C, 0xB3, 0x26, 0x01}},
    // Values beyond fourteen bits keep their low bits, as every other event's do.
    {SND_SEQ_EVENT_REGPARAM, 0xFFFFFFFF, -1,
     {0xB3, 0x65, 0x7F, 0xB3, 0x64, 0x7F, 0xB3, 0x06, 0x7F, 0xB3, 0x26, 0x7F}},
};

TEST(AlsaEvents, ControllerSequenceEventsArriveAsTheirControllerMessages)
{
    for (const ControllerSequenceCase& c : ControllerSequenceCases) {
        snd_seq_event_t event;
        // A local event starts with indeterminate contents, so it is cleared before the few fields
        // the conversion needs are set.
        snd_seq_ev_clear(&event);
        event.type = c.type;
        // Channel 3 is what makes each expected status byte 0xB3.
        event.data.control.channel = 3;
        event.data.control.param = c.param;
        event.data.control.value = c.value;
        Bytes bytes;
        midi::AppendMidiBytes(event, bytes);
        EXPECT_EQ(bytes, c.expected) << "event type " << int(c.type) << ", parameter " << c.param;
    }
}

TEST(AlsaEvents, EventsWithoutMidiAddNoBytes)
{
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // The sequencer uses this type to announce a connection between ports, so it has no
    // counterpart among MIDI messages.
    event.type = SND_SEQ_EVENT_PORT_SUBSCRIBED;
    Bytes bytes;
    midi::AppendMidiBytes(event, bytes);
    EXPECT_TRUE(bytes.empty());
}

}  // namespace
