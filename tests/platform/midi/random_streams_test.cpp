// Whatever a peer sends: seeded random byte streams through the receiving queue as JACK
// delivers them (events of any size), through the ALSA sequencer's events and back, and
// random sequencer events of every type. What comes out is what the plain model of a
// receiver says, and every event is well formed.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstring>

#include "platform/midi/AlsaEvents.h"
#include "platform/midi/Backend.h"
#include "platform/midi/InputQueue.h"
#include "support/MidiStreamModel.h"

namespace {

using midimodel::Bytes;
using midimodel::Event;

class ReceivedEvents {
public:
    ReceivedEvents() { queue_->Start(); }
    ~ReceivedEvents()
    {
        queue_->Close();
        QCoreApplication::processEvents();  // the notices posted meanwhile
    }

    void Receive(const uint8_t* data, size_t size)
    {
        queue_->Receive(data, size);
        // Taken at once, as the user-interface thread would, so the queue never fills.
        while (auto event = queue_->Pop()) {
            if (event->StatusByte == 0xF0)
                events_.push_back({true, event->Sysex});
            else
                events_.push_back({false, {event->StatusByte, event->DataByte1, event->DataByte2}});
        }
    }
    const std::vector<Event>& Events() const { return events_; }

private:
    std::shared_ptr<midi::InputQueue> queue_ = std::make_shared<midi::InputQueue>([] {}, [] {});
    std::vector<Event> events_;
};

void ExpectWellFormed(const std::vector<Event>& events)
{
    for (const Event& event : events) {
        if (event.sysex) {
            ASSERT_FALSE(event.bytes.empty());
            EXPECT_LE(event.bytes.size(), midi::InputQueue::SysexBlockBytes);
            for (size_t i = 1; i + 1 < event.bytes.size(); ++i) ASSERT_LT(event.bytes[i], 0x80) << i;
            continue;
        }
        ASSERT_EQ(event.bytes.size(), 3u);
        EXPECT_GE(event.bytes[0], 0x80);
        EXPECT_NE(event.bytes[0], 0xF0);
        EXPECT_NE(event.bytes[0], 0xF8);
        EXPECT_NE(event.bytes[0], 0xFE);
        EXPECT_LT(event.bytes[1], 0x80);
        EXPECT_LT(event.bytes[2], 0x80);
    }
}

constexpr int Streams = 300;

// The first place where two event lists part, for a readable failure.
std::string FirstDifference(const std::vector<Event>& got, const std::vector<Event>& want)
{
    const auto describe = [](const std::vector<Event>& events, size_t at) {
        if (at >= events.size()) return std::string("(none)");
        std::string text = events[at].sysex ? "block" : "short";
        char hex[4];
        for (size_t i = 0; i < std::min<size_t>(events[at].bytes.size(), 12); ++i) {
            std::snprintf(hex, sizeof hex, " %02X", events[at].bytes[i]);
            text += hex;
        }
        return text + " (" + std::to_string(events[at].bytes.size()) + " bytes)";
    };
    size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    if (at == got.size() && at == want.size()) return "";
    return "event " + std::to_string(at) + ": got " + describe(got, at) + ", expected " + describe(want, at);
}

// JACK hands each event of a cycle to the queue as it came: whole messages from a good
// peer, any cut of the stream from a bad one.
TEST(RandomStreams, ReachTheQueueAsTheModelSaysWhateverTheirCuts)
{
    for (int seed = 1; seed <= Streams; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random{unsigned(seed)};
        const Bytes stream = midimodel::RandomStream(random, std::uniform_int_distribution<size_t>(1, 3000)(random));
        ReceivedEvents received;
        for (const Bytes& packet : midimodel::RandomPackets(random, stream, seed % 2 ? 8 : 5000))
            received.Receive(packet.data(), packet.size());
        ExpectWellFormed(received.Events());
        ASSERT_EQ(FirstDifference(received.Events(), midimodel::Receive(stream)), "");
    }
}

// The ALSA road: the sender's units become sequencer events (system exclusive data in
// events of at most 4,096 bytes), each of which turns back into the unit's own bytes; the
// receiver gets what a receiver of those bytes would. (The sequencer carries messages,
// not the raw stream: a status byte that never completes its message does not cross, so
// the bytes that do are the reference.)
TEST(RandomStreams, CrossTheAlsaSequencerEventsUnchanged)
{
    for (int seed = 1; seed <= Streams; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random{unsigned(seed) + 1000};
        const Bytes stream = midimodel::RandomStream(random, std::uniform_int_distribution<size_t>(1, 3000)(random));
        midi::StreamParser sender;
        ReceivedEvents received;
        Bytes crossed, bytes;
        for (const Bytes& packet : midimodel::RandomPackets(random, stream, 64))
            sender.Feed(packet.data(), packet.size(), [&](const midi::StreamEvent& unit) {
                midi::ForEachOutgoingEvent(unit, [&](const midi::StreamEvent& part) {
                    bytes.clear();
                    midi::AppendMidiBytes(midi::AlsaEventFor(part), bytes);
                    ASSERT_EQ(bytes, Bytes(part.bytes.begin(), part.bytes.end()));
                    crossed.insert(crossed.end(), bytes.begin(), bytes.end());
                    received.Receive(bytes.data(), bytes.size());
                });
            });
        ExpectWellFormed(received.Events());
        ASSERT_EQ(FirstDifference(received.Events(), midimodel::Receive(crossed)), "");
    }
}

// A sequencer client may send any event with any values in it.
TEST(RandomStreams, AnySequencerEventGivesWellFormedInput)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    uint8_t payload[300];
    ReceivedEvents received;
    Bytes bytes;
    for (int i = 0; i < 20000; ++i) {
        snd_seq_event_t event;
        auto* raw = reinterpret_cast<uint8_t*>(&event);
        for (size_t b = 0; b < sizeof event; ++b) raw[b] = uint8_t(byte(random));
        event.type = snd_seq_event_type_t(i % 2 ? byte(random) : byte(random) % 16 + 5);
        if (i % 7 == 0) {
            // Extreme values where the sequencer keeps 32-bit numbers.
            const int32_t extremes[] = {INT32_MAX, INT32_MIN, -8193, 8192, 16384, -1};
            event.data.control.value = extremes[size_t(i / 7) % std::size(extremes)];
        }
        if (snd_seq_ev_is_variable_type(&event)) {
            for (uint8_t& b : payload) b = uint8_t(byte(random));
            event.type = SND_SEQ_EVENT_SYSEX;
            event.data.ext.len = unsigned(std::uniform_int_distribution<int>(0, int(sizeof payload))(random));
            event.data.ext.ptr = payload;
        }
        bytes.clear();
        midi::AppendMidiBytes(event, bytes);
        if (!bytes.empty()) received.Receive(bytes.data(), bytes.size());
    }
    ExpectWellFormed(received.Events());
    EXPECT_GT(received.Events().size(), 1000u);
}

}  // namespace
