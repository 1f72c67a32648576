/*
 * Drives TMidiOutput against a memory backend that stands in for the system's MIDI layer. The
 * fixture installs the backend before each test and keeps a shared pointer to it, so a test can
 * change the device list or make a device fail, then read back the log of opens and closes and the
 * bytes sent. The order under test is to choose a device, open it, send, and close; the refusals
 * along that path are checked as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/midi/MemoryBackend.h"
#include "platform/midi/MidiIO.h"

namespace {

using Bytes = std::vector<uint8_t>;
using midi::SentMessage;

// What ProductName gives for device -1, and the name under which the backend records that port's
// opens, closes and messages.
const char* const OwnPort = "Tavorin:out (unconnected)";

class MidiOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Devices 0 and 2 share a name on purpose, so that a device looked up by name instead of
        // by index would show up.
        system_->outputs = {{"SC-8850:Part A"}, {"fluidsynth:midi"}, {"SC-8850:Part A"}};
        midi::UseMemoryBackend(system_);
    }
    // The backend choice outlives the fixture, so without this later tests in the same program
    // would still run on the memory one.
    void TearDown() override { midi::UseSystemBackend(); }

    // OpenDevice does not raise when the port fails to open, so a caller that expects a failure
    // has to look at DeviceHandle.
    std::unique_ptr<TMidiOutput> OpenOn(int device)
    {
        auto output = std::make_unique<TMidiOutput>(nullptr);
        output->SetDeviceID(device);
        output->OpenDevice();
        return output;
    }

    std::shared_ptr<midi::MemoryBackend> system_ = std::make_shared<midi::MemoryBackend>();
};

TEST_F(MidiOutputTest, CreationTakesTheDevicesAndOpensNothing)
{
    TMidiOutput output(nullptr);
    EXPECT_EQ(output.DeviceCount(), 3);
    EXPECT_EQ(output.DeviceID(), -1);
    EXPECT_EQ(output.DeviceHandle(), 0u);
    EXPECT_TRUE(system_->Events().empty());

    system_->outputs.push_back({"later:port"});  // the list was taken at creation
    EXPECT_EQ(output.DeviceCount(), 3);
}

TEST_F(MidiOutputTest, CreationFailsOnlyWhenTheLayerCannotWork)
{
    system_->outputs.clear();
    // No devices at all is a normal state with a count of 0; only a failing layer makes the
    // constructor throw.
    EXPECT_EQ(TMidiOutput(nullptr).DeviceCount(), 0);
    system_->outputLayerFails = true;
    EXPECT_THROW(TMidiOutput(nullptr), EmidioutputError);
}

TEST_F(MidiOutputTest, DeviceIdNamesTheDeviceAndMinusOneTheOwnPort)
{
    TMidiOutput output(nullptr);
    output.SetDeviceID(1);
    EXPECT_EQ(output.ProductName(), "fluidsynth:midi");
    output.SetDeviceID(2);
    EXPECT_EQ(output.ProductName(), "SC-8850:Part A");  // same name, still its own device
    output.SetDeviceID(-1);
    EXPECT_EQ(output.ProductName(), OwnPort);
}

TEST_F(MidiOutputTest, DeviceIdRefusals)
{
    TMidiOutput output(nullptr);
    output.SetDeviceID(1);
    // With three devices the valid ids run from -1 to 2, so -2 and 3 lie just outside. A refused
    // id must leave the earlier choice in place.
    for (int id : {-2, 3, 100}) {
        EXPECT_THROW(output.SetDeviceID(id), EmidioutputError) << id;
        EXPECT_EQ(output.DeviceID(), 1);
        EXPECT_EQ(output.ProductName(), "fluidsynth:midi");
    }
    output.OpenDevice();
    // Id 0 is valid in itself; it is refused because the port is open.
    EXPECT_THROW(output.SetDeviceID(0), EmidioutputError);
    EXPECT_EQ(output.DeviceID(), 1);
}

TEST_F(MidiOutputTest, OpenAndCloseAreLoggedInOrderAndCloseTwiceIsHarmless)
{
    auto output = OpenOn(2);
    EXPECT_NE(output->DeviceHandle(), 0u);
    output->OpenDevice();  // already open: stays so
    output->CloseDevice();
    EXPECT_EQ(output->DeviceHandle(), 0u);
    output->CloseDevice();
    // Once the port is closed the device may be changed again, here from 2 to the own port.
    output->SetDeviceID(-1);
    output->OpenDevice();
    output->CloseDevice();
    // Two entries for each port: neither the second OpenDevice nor the second CloseDevice leaves a
    // trace in the log.
    EXPECT_EQ(system_->Events(), (std::vector<std::string>{"open output SC-8850:Part A", "close output SC-8850:Part A",
                                                            "open output " + std::string(OwnPort),
                                                            "close output " + std::string(OwnPort)}));
}

TEST_F(MidiOutputTest, FailedOpenNeverRaisesAndLeavesTheHandleZero)
{
    system_->outputs[1].failsToOpen = true;
    auto output = OpenOn(1);
    EXPECT_EQ(output->DeviceHandle(), 0u);
    system_->outputs[1].failsToOpen = false;  // read at the moment of the call
    output->OpenDevice();
    EXPECT_NE(output->DeviceHandle(), 0u);
}

TEST_F(MidiOutputTest, RefusedCloseRaisesAndThePortStaysOpen)
{
    auto output = OpenOn(0);
    // Set after the open, so that only the close meets the refusal.
    system_->outputs[0].refusesToClose = true;
    EXPECT_THROW(output->CloseDevice(), EmidioutputError);
    EXPECT_NE(output->DeviceHandle(), 0u);
    output->SendShortMessage(0xC0, 0x05, 0x00);  // still sends
    EXPECT_EQ(system_->Sent().size(), 1u);
    system_->outputs[0].refusesToClose = false;
    output->CloseDevice();
    EXPECT_EQ(output->DeviceHandle(), 0u);
}

// The three arguments of SendShortMessage and the bytes that must reach the port, which can be
// fewer.
struct ShortCase {
    uint8_t status, data1, data2;
    Bytes wire;
};

class ShortMessageTest : public MidiOutputTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortMessageTest, SendsTheMessagesOwnLength)
{
    auto output = OpenOn(1);
    const auto& c = GetParam();
    output->SendShortMessage(c.status, c.data1, c.data2);
    EXPECT_EQ(system_->Sent(), (std::vector<SentMessage>{{"fluidsynth:midi", c.wire}}));
}

// The status byte decides the length: 0xC3, 0xD0 and 0xF1 take one data byte, 0xF6 and the
// real-time statuses none. The unused arguments are 0x77, so a byte sent too many would be visible
// in the record.
INSTANTIATE_TEST_SUITE_P(Lengths, ShortMessageTest,
                         ::testing::Values(ShortCase{0x90, 0x3C, 0x40, {0x90, 0x3C, 0x40}},
                                           ShortCase{0x8F, 0x3C, 0x00, {0x8F, 0x3C, 0x00}},
                                           ShortCase{0xB3, 0x07, 0x64, {0xB3, 0x07, 0x64}},
                                           ShortCase{0xE0, 0x00, 0x40, {0xE0, 0x00, 0x40}},
                                           ShortCase{0xC3, 0x05, 0x77, {0xC3, 0x05}},
                                           ShortCase{0xD0, 0x40, 0x77, {0xD0, 0x40}},
                                           ShortCase{0xF1, 0x12, 0x77, {0xF1, 0x12}},
                                           ShortCase{0xF2, 0x01, 0x02, {0xF2, 0x01, 0x02}},
                                           ShortCase{0xF6, 0x77, 0x77, {0xF6}},
                                           ShortCase{0xF8, 0x77, 0x77, {0xF8}},
                                           ShortCase{0xFE, 0x77, 0x77, {0xFE}},
                                           ShortCase{0xFF, 0x77, 0x77, {0xFF}}));

TEST_F(MidiOutputTest, LongMessageIsCopiedAndRecordedWhole)
{
    auto output = OpenOn(-1);
    // A note-on follows the closing 0xF7, so the 14 bytes hold two messages; they must still be
    // recorded as one entry, not split.
    Bytes packet = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7, 0x90, 0x3C, 0x40};
    const Bytes sent = packet;
    output->SendLongMessage(packet.data(), packet.size());
    packet.assign(packet.size(), 0);  // the caller may reuse its buffer at once
    // A system exclusive start without its 0xF7 is also sent as given, neither held back nor
    // completed.
    const Bytes chunk = {0xF0, 0x41};
    output->SendLongMessage(chunk.data(), chunk.size());
    EXPECT_EQ(system_->Sent(), (std::vector<SentMessage>{{OwnPort, sent}, {OwnPort, chunk}}));
}

TEST_F(MidiOutputTest, SendsRaiseWithoutAnOpenPortOrWhenRefused)
{
    TMidiOutput output(nullptr);
    const uint8_t reset[] = {0xFF};
    EXPECT_THROW(output.SendShortMessage(0x90, 0x3C, 0x40), EmidioutputError);
    EXPECT_THROW(output.SendLongMessage(reset, 1), EmidioutputError);
    // EXPECT_THROW checks only the type of the exception, so the same send is repeated here to
    // compare the message.
    try {
        output.SendShortMessage(0x90, 0x3C, 0x40);
    } catch (const EmidioutputError& error) {
        EXPECT_EQ(error.Message(), "MIDI出力ポートが開かれていません");
    }

    system_->outputs[0].refusesMessages = true;
    output.SetDeviceID(0);
    output.OpenDevice();
    EXPECT_THROW(output.SendShortMessage(0x90, 0x3C, 0x40), EmidioutputError);
    EXPECT_THROW(output.SendLongMessage(reset, 1), EmidioutputError);
    system_->outputs[0].refusesMessages = false;
    output.SendLongMessage(reset, 1);
    // One entry only: the refused sends left nothing in the record, and the port stayed open
    // through them.
    EXPECT_EQ(system_->Sent(), (std::vector<SentMessage>{{"SC-8850:Part A", {0xFF}}}));
}

}  // namespace
