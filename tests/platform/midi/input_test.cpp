/*
 * Drives TMidiInput through a memory backend in place of the system's MIDI. Bytes are injected
 * from a second thread, cut into events and queued, and a notice for each event or loss runs later
 * on the thread that processes the Qt event loop. A test therefore opens and starts the device,
 * injects, and then has to run the event loop before it can see a handler called. The default
 * handler reads one event per notice into read_; tests of the queue itself switch that off and
 * read afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/midi/MemoryBackend.h"
#include "platform/midi/MidiIO.h"

namespace {

using Bytes = std::vector<uint8_t>;

// An event as the bytes it stands for: a short message's status and data, or a block.
Bytes BytesOf(const TMyMidiEvent& event)
{
    // A later block of a long SysEx message also carries the status 0xF0, although its data does
    // not begin with that byte. Short messages give three bytes whatever their length on the wire,
    // with 0 for data they lack: C3 05 becomes C3 05 00.
    if (event.StatusByte == 0xF0) return {event.SysexData(), event.SysexData() + event.SysexLength()};
    return {event.StatusByte, event.DataByte1, event.DataByte2};
}

class MidiInputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        system_->inputs = {{"keyboard:out"}, {"sequencer:out"}};
        // The backend must be in place before the component is made, because the constructor
        // already looks for a device and throws when there is none.
        midi::UseMemoryBackend(system_);
        input_ = std::make_unique<TMidiInput>(nullptr);
        input_->OnMidiInput = [this](TObject* sender) {
            EXPECT_EQ(sender, input_.get());
            EXPECT_EQ(std::this_thread::get_id(), uiThread_);
            ++notices_;
            if (readInHandler_)
                if (auto event = input_->ReadEvent()) read_.push_back(BytesOf(*event));
        };
        input_->OnOverflow = [this](TObject*) { ++overflows_; };
    }
    void TearDown() override
    {
        // The component goes first, while the backend it was made with is still the one in use.
        input_.reset();
        midi::UseSystemBackend();
    }

    void OpenAndStart(int device = 0)
    {
        input_->SetDeviceID(device);
        input_->OpenDevice();
        // A failed open does not throw, so the handle is what shows it. The assertion leaves just
        // this helper, not the test that called it.
        ASSERT_NE(input_->DeviceHandle(), 0u);
        input_->StartInput();
    }

    // Injects from a thread of its own, as the system delivers.
    void InjectFromSystem(const std::vector<Bytes>& deliveries, int device = 0)
    {
        std::thread system([&] {
            for (const auto& bytes : deliveries) system_->Inject(device, bytes);
        });
        // After the join the whole input has been delivered, but no notice has run yet, since this
        // thread has not processed its events. It also keeps the references captured by the lambda
        // valid.
        system.join();
    }

    // Runs the event loop until `done` or a generous timeout.
    template <typename Done>
    void ProcessUntil(Done done)
    {
        // Running out of time only ends the loop and reports nothing, so callers check the result
        // again afterwards.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < deadline) QCoreApplication::processEvents();
    }
    void ProcessPending()
    {
        // Used where nothing more should arrive: a few passes give an unwanted notice the chance
        // to show itself.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    std::vector<Bytes> ReadAll()
    {
        std::vector<Bytes> events;
        while (auto event = input_->ReadEvent()) events.push_back(BytesOf(*event));
        return events;
    }

    std::shared_ptr<midi::MemoryBackend> system_ = std::make_shared<midi::MemoryBackend>();
    std::unique_ptr<TMidiInput> input_;
    // Taken on the thread that builds the fixture, which is also the one running the tests and the
    // event loop.
    const std::thread::id uiThread_ = std::this_thread::get_id();
    bool readInHandler_ = true;
    int notices_ = 0;
    int overflows_ = 0;
    std::vector<Bytes> read_;
};

TEST(MidiInputCreation, FailsWithoutAnInputDevice)
{
    auto system = std::make_shared<midi::MemoryBackend>();
    // An output alone does not count, so the input list stays empty and the constructor has to
    // throw.
    system->outputs = {{"synth:in"}};
    midi::UseMemoryBackend(system);
    EXPECT_THROW(TMidiInput(nullptr), EMidiInputError);
    midi::UseSystemBackend();
}

TEST_F(MidiInputTest, CreationSelectsTheFirstDeviceAndOpensNothing)
{
    EXPECT_EQ(input_->DeviceCount(), 2);
    EXPECT_EQ(input_->DeviceID(), 0);
    EXPECT_EQ(input_->ProductName(), "keyboard:out");
    EXPECT_EQ(input_->DeviceHandle(), 0u);
    EXPECT_TRUE(system_->Events().empty());
}

TEST_F(MidiInputTest, DeviceIdRefusals)
{
    input_->SetDeviceID(1);
    EXPECT_EQ(input_->ProductName(), "sequencer:out");
    // With two devices the valid numbers are 0 and 1, so these are the nearest ones on either
    // side.
    for (int id : {-1, 2}) EXPECT_THROW(input_->SetDeviceID(id), EMidiInputError) << id;
    input_->OpenDevice();
    // Device 0 exists, but an open port refuses any change of number, and the selection stays at
    // 1.
    EXPECT_THROW(input_->SetDeviceID(0), EMidiInputError);
    EXPECT_EQ(input_->DeviceID(), 1);
}

TEST_F(MidiInputTest, FailedOpenLeavesTheHandleZeroAndRaisesNothing)
{
    system_->inputs[0].failsToOpen = true;
    input_->OpenDevice();
    EXPECT_EQ(input_->DeviceHandle(), 0u);
    input_->StartInput();  // nothing on a closed port
    EXPECT_EQ(input_->ReadEvent(), nullptr);
    EXPECT_TRUE(system_->Events().empty());
}

TEST_F(MidiInputTest, EventsArriveOnlyAfterStartInputAndInOrder)
{
    input_->OpenDevice();
    // Opened but not started, the port drops this message instead of keeping it for later; the
    // count of exactly five below depends on that.
    InjectFromSystem({{0x90, 0x3C, 0x40}});
    ProcessPending();
    EXPECT_EQ(notices_, 0);

    input_->StartInput();
    // The second note has no status byte and takes over 0x90 from the first. C3 and its data byte
    // come in separate deliveries and are joined, and the last delivery holds two messages. That
    // makes 2 + 1 + 2 = 5 events.
    InjectFromSystem({{0x90, 0x3C, 0x40, 0x3E, 0x41}, {0xC3}, {0x05}, {0xD0, 0x40, 0xE0, 0x00, 0x40}});
    ProcessUntil([&] { return notices_ == 5; });
    EXPECT_EQ(notices_, 5);
    EXPECT_EQ(read_, (std::vector<Bytes>{{0x90, 0x3C, 0x40}, {0x90, 0x3E, 0x41}, {0xC3, 0x05, 0x00},
                                         {0xD0, 0x40, 0x00}, {0xE0, 0x00, 0x40}}));
}

TEST_F(MidiInputTest, OnlyTheOpenDeviceIsHeard)
{
    OpenAndStart(1);
    InjectFromSystem({{0x90, 0x3C, 0x40}}, 0);
    InjectFromSystem({{0x80, 0x3C, 0x00}}, 1);
    ProcessUntil([&] { return notices_ == 1; });
    // The wait above ends at the first notice, so a stray one from device 0 gets time to arrive
    // before the check.
    ProcessPending();
    EXPECT_EQ(read_, (std::vector<Bytes>{{0x80, 0x3C, 0x00}}));
}

TEST_F(MidiInputTest, TimingClockAndActiveSensingAreDroppedOtherRealTimePasses)
{
    OpenAndStart();
    // F8 and FE vanish even when they share a delivery with FA, leaving three events: F1 12, FA
    // and FC.
    InjectFromSystem({{0xF8}, {0xFE}, {0xF1, 0x12}, {0xF8, 0xFA, 0xFE}, {0xFC}});
    ProcessUntil([&] { return notices_ == 3; });
    ProcessPending();
    EXPECT_EQ(read_, (std::vector<Bytes>{{0xF1, 0x12, 0x00}, {0xFA, 0x00, 0x00}, {0xFC, 0x00, 0x00}}));
}

TEST_F(MidiInputTest, LongSysexArrivesInBlocksOf4096)
{
    Bytes message(10000);
    // Data bytes must stay below 0x80, or they would be taken for status bytes and end the message
    // early.
    for (size_t i = 0; i < message.size(); ++i) message[i] = uint8_t(i % 128);
    message.front() = 0xF0;
    message.back() = 0xF7;
    std::vector<Bytes> packets;
    // The message comes in as ten packets, nine of 1024 bytes and one of 784. The block size is
    // thus the input's own and not that of the deliveries: 10000 - 2 * 4096 leaves 1808 for the
    // third block.
    for (size_t offset = 0; offset < message.size(); offset += 1024)
        packets.emplace_back(message.begin() + offset, message.begin() + std::min(offset + 1024, message.size()));

    OpenAndStart();
    InjectFromSystem(packets);
    ProcessUntil([&] { return notices_ == 3; });
    ASSERT_EQ(read_.size(), 3u);
    EXPECT_EQ(read_[0].size(), 4096u);
    EXPECT_EQ(read_[1].size(), 4096u);
    EXPECT_EQ(read_[2].size(), 1808u);
    Bytes joined;
    for (const auto& block : read_) joined.insert(joined.end(), block.begin(), block.end());
    EXPECT_EQ(joined, message);
}

TEST_F(MidiInputTest, RealTimeInsideSysexIsItsOwnEventAndTheMessageStaysWhole)
{
    OpenAndStart();
    InjectFromSystem({{0xF0, 0x41, 0x10, 0xFA, 0x42, 0xF7}, {0x90, 0x3C, 0x40}});
    ProcessUntil([&] { return notices_ == 3; });
    // FA comes out first although F0 was received before it, because the SysEx event is complete
    // only at its F7.
    EXPECT_EQ(read_, (std::vector<Bytes>{{0xFA, 0x00, 0x00}, {0xF0, 0x41, 0x10, 0x42, 0xF7}, {0x90, 0x3C, 0x40}}));
}

TEST_F(MidiInputTest, QueueHolds1024EventsAndEachLostOneIsReported)
{
    readInHandler_ = false;
    OpenAndStart();
    std::vector<Bytes> deliveries;
    // The two data bytes together make each message different, so the comparison below shows which
    // ones were kept. The last, i = 1029, has 1029 % 128 = 5 and 1029 / 128 + 1 = 9.
    for (int i = 0; i < 1030; ++i) deliveries.push_back({0x90, uint8_t(i % 128), uint8_t(i / 128 + 1)});
    InjectFromSystem(deliveries);  // the user-interface thread reads nothing meanwhile
    ProcessUntil([&] { return notices_ == 1024 && overflows_ == 6; });
    ProcessPending();
    EXPECT_EQ(notices_, 1024);
    EXPECT_EQ(overflows_, 6);
    const auto events = ReadAll();
    ASSERT_EQ(events.size(), 1024u);
    // The queue keeps the oldest 1024 and turns away the newcomers, here the last six.
    for (size_t i = 0; i < events.size(); ++i) ASSERT_EQ(events[i], deliveries[i]) << i;

    InjectFromSystem({{0x80, 0x01, 0x02}});  // room again
    ProcessUntil([&] { return notices_ == 1025; });
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{{0x80, 0x01, 0x02}}));
    EXPECT_EQ(overflows_, 6);
}

// Counts the calls posted to the application object, as the queue posts its notices.
class PostCounter : public QObject {
public:
    // Queued calls are delivered to the application object, so a filter on it sees each one.
    PostCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PostCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int posts = 0;

protected:
    bool eventFilter(QObject* target, QEvent* event) override
    {
        // Qt delivers a queued call as a MetaCall event. The count rises on delivery, so the event
        // loop must run before posts is checked, and returning false lets the call go on to its
        // target.
        if (target == QCoreApplication::instance() && event->type() == QEvent::MetaCall) ++posts;
        return false;
    }
};

// A flood that outruns the user-interface thread waits in the queue as counts: one post
// stands for all of it, however many deliveries came, and every notice still comes in order.
TEST_F(MidiInputTest, AFloodWhileTheInterfaceIsBusyWaitsAsOnePost)
{
    readInHandler_ = false;
    OpenAndStart();
    // Lets earlier posts run before the counter is installed, so that they are not counted.
    ProcessPending();
    std::vector<char> order;
    input_->OnMidiInput = [&](TObject*) { order.push_back('q'); };
    input_->OnOverflow = [&](TObject*) { order.push_back('l'); };
    PostCounter counter;
    // Of 5000 messages 1024 fit and 3976 are lost. The overrun adds one more loss, which makes
    // 1024 + 3977 = 5001 notices.
    InjectFromSystem(std::vector<Bytes>(5000, Bytes{0x90, 0x3C, 0x40}));
    std::thread([&] { system_->Overrun(0); }).join();
    ProcessUntil([&] { return order.size() == 5001; });
    ProcessPending();
    EXPECT_EQ(counter.posts, 1);
    std::vector<char> expected(1024, 'q');
    // Growing the vector fills the new places with 'l': the expected order is 1024 arrivals and
    // then 3977 losses.
    expected.resize(5001, 'l');
    EXPECT_EQ(order, expected);
    EXPECT_EQ(ReadAll().size(), 1024u);

    InjectFromSystem({{0x80, 0x3C, 0x40}});  // room again, and a post of its own
    // The earlier post has done its work by now, so a new arrival needs a second one.
    ProcessUntil([&] { return order.size() == 5002; });
    EXPECT_EQ(order.back(), 'q');
    EXPECT_EQ(counter.posts, 2);
}

// The system's own buffer ahead of the queue overran (the ALSA sequencer's pool under a
// flood): each overrun is one lost event to the user, in its place among those that came.
TEST_F(MidiInputTest, EachOverrunBeforeTheQueueIsReportedAsALossInItsPlace)
{
    // An empty vector cannot be mistaken for a short message, which BytesOf turns into three
    // bytes.
    const Bytes lost;  // marks a loss among the events read
    input_->OnOverflow = [&](TObject*) { read_.push_back(lost); };
    input_->OpenDevice();
    std::thread([&] { system_->Overrun(0); }).join();  // not started yet: nothing to report
    input_->StartInput();
    // One thread makes these calls in turn, so the order the test expects is fixed.
    std::thread([&] {
        system_->Inject(0, {0x90, 0x3C, 0x40});
        system_->Overrun(0);
        system_->Overrun(0);
        system_->Inject(0, {0x80, 0x3C, 0x40});
        system_->Overrun(1);  // another device's
    }).join();
    ProcessUntil([&] { return read_.size() == 4; });
    ProcessPending();
    EXPECT_EQ(read_, (std::vector<Bytes>{{0x90, 0x3C, 0x40}, lost, lost, {0x80, 0x3C, 0x40}}));

    std::thread([&] { system_->Overrun(0); }).join();
    // Closing drops the loss still waiting for its notice, and the overrun that follows meets a
    // closed port. Neither may add to the four entries already read.
    input_->CloseDevice();  // before its notice ran
    std::thread([&] { system_->Overrun(0); }).join();
    ProcessPending();
    EXPECT_EQ(read_.size(), 4u);
}

TEST_F(MidiInputTest, CloseDiscardsQueuedEventsAndTheirNotices)
{
    OpenAndStart();
    InjectFromSystem({{0x90, 0x3C, 0x40}, {0x80, 0x3C, 0x40}});  // notices posted, not yet run
    // The event loop has not run since the injection, so both notices are still waiting when the
    // port closes.
    input_->CloseDevice();
    EXPECT_EQ(input_->DeviceHandle(), 0u);
    ProcessPending();
    EXPECT_EQ(notices_, 0);
    EXPECT_EQ(input_->ReadEvent(), nullptr);
    InjectFromSystem({{0x90, 0x3C, 0x40}});
    ProcessPending();
    EXPECT_EQ(notices_, 0);
    input_->CloseDevice();  // closed already: nothing
    // The log holds a single close, which shows that the second CloseDevice did not reach the
    // backend.
    EXPECT_EQ(system_->Events(), (std::vector<std::string>{"open input keyboard:out", "close input keyboard:out"}));
}

TEST_F(MidiInputTest, RefusedCloseRaisesAndInputGoesOn)
{
    OpenAndStart();
    system_->inputs[0].refusesToClose = true;
    EXPECT_THROW(input_->CloseDevice(), EMidiInputError);
    // After a refusal the port stays open and started: the next message arrives without another
    // StartInput.
    EXPECT_NE(input_->DeviceHandle(), 0u);
    InjectFromSystem({{0x90, 0x3C, 0x40}});
    ProcessUntil([&] { return notices_ == 1; });
    EXPECT_EQ(read_.size(), 1u);
    // Once the refusal is lifted, the same call succeeds and sets the handle back to 0.
    system_->inputs[0].refusesToClose = false;
    input_->CloseDevice();
    EXPECT_EQ(input_->DeviceHandle(), 0u);
}

TEST_F(MidiInputTest, ReopenedPortStartsEmptyAndNeedsStartAgain)
{
    OpenAndStart();
    // With reading switched off the event stays in the queue after its notice, so there is
    // something for the close to discard.
    readInHandler_ = false;
    InjectFromSystem({{0x90, 0x3C, 0x40}});
    ProcessUntil([&] { return notices_ == 1; });
    input_->CloseDevice();
    input_->OpenDevice();
    EXPECT_EQ(input_->ReadEvent(), nullptr);
    // Opening again does not bring back the started state, so this message is dropped and the
    // count stays at 1.
    InjectFromSystem({{0x90, 0x3C, 0x40}});
    ProcessPending();
    EXPECT_EQ(notices_, 1);
    input_->StartInput();
    InjectFromSystem({{0x80, 0x3C, 0x40}});
    ProcessUntil([&] { return notices_ == 2; });
    // Just the message sent after the second StartInput is there; neither earlier one has
    // survived.
    EXPECT_EQ(ReadAll(), (std::vector<Bytes>{{0x80, 0x3C, 0x40}}));
}

TEST_F(MidiInputTest, ReadEventHandsOverAnEventTheCallerOwns)
{
    OpenAndStart();
    readInHandler_ = false;
    InjectFromSystem({{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}});
    ProcessUntil([&] { return notices_ == 1; });
    std::unique_ptr<TMyMidiEvent> event = input_->ReadEvent();
    // Destroying the component before looking at the event shows that the event does not lean on
    // its memory. The reset in TearDown then finds an empty pointer and does nothing.
    input_.reset();  // the event outlives the component
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->StatusByte, 0xF0);
    // The length includes the opening F0 and the closing F7, so the F7 sits at index 5.
    EXPECT_EQ(event->SysexLength(), 6);
    EXPECT_EQ(event->SysexData()[5], 0xF7);
}

}  // namespace
