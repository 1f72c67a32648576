/*
 * Feeds lists of packets to midi::StreamParser and compares the units it reports with expected
 * text. Parse passes the packets of a case through one parser, and Describe turns each unit into
 * hex, with braces for the start and end flags of a system exclusive chunk. The table covers
 * running status, real-time bytes in the middle of other messages, and messages cut by packet
 * borders.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/midi/StreamParser.h"

namespace {

using Packet = std::vector<uint8_t>;

// A message as its hex bytes; a system exclusive chunk likewise, with "{" where the
// message starts and "}" where it ends.
std::string Describe(const midi::StreamEvent& unit)
{
    std::string text;
    const bool chunk = unit.kind == midi::StreamEvent::Kind::SysexChunk;
    if (chunk && unit.sysexStart) text += "{";
    for (size_t i = 0; i < unit.bytes.size(); ++i) {
        // Room for a space, two hex digits and the terminating zero.
        char hex[4];
        std::snprintf(hex, sizeof hex, i ? " %02x" : "%02x", unit.bytes[i]);
        text += hex;
    }
    if (chunk && unit.sysexEnd) text += "}";
    return text;
}

std::vector<std::string> Parse(const std::vector<Packet>& packets)
{
    // One parser serves all packets of a case, since running status and unfinished messages must
    // carry over from one packet to the next.
    midi::StreamParser parser;
    std::vector<std::string> units;
    for (const auto& packet : packets)
        parser.Feed(packet.data(), packet.size(), [&](const midi::StreamEvent& unit) { units.push_back(Describe(unit)); });
    return units;
}

struct ParserCase {
    // Becomes part of the test's name, so it must be unique and hold only characters that
    // GoogleTest accepts there.
    const char* name;
    std::vector<Packet> packets;
    std::vector<std::string> units;
};

// A packet's end flushes an open system exclusive chunk. If a status byte cuts the message short
// within the packet, the end flag lands on the same chunk, "{f0 41}"; if it comes first in the
// next packet, "{f0 41" has already gone out and an empty chunk "}" must close it. Short messages
// are held until complete instead: 90 3c, then 40, gives one unit.
const ParserCase ParserCases[] = {
    {"NoteOn", {{0x90, 0x3C, 0x40}}, {"90 3c 40"}},
    {"RunningStatus", {{0x90, 0x3C, 0x40, 0x3E, 0x41}}, {"90 3c 40", "90 3e 41"}},
    {"RunningStatusOfTwoByteMessages", {{0xC0, 0x05, 0x06}}, {"c0 05", "c0 06"}},
    {"MessageAcrossPackets", {{0x90, 0x3C}, {0x40}}, {"90 3c 40"}},
    {"RunningStatusAcrossPackets", {{0xB0, 0x07, 0x64}, {0x0A, 0x40}}, {"b0 07 64", "b0 0a 40"}},
    {"RealTimeInsideAMessage", {{0x90, 0xF8, 0x3C, 0x40}}, {"f8", "90 3c 40"}},
    {"RealTimeKeepsRunningStatus", {{0x90, 0x3C, 0x40, 0xFE, 0x3E, 0x41}}, {"90 3c 40", "fe", "90 3e 41"}},
    {"SystemCommonCancelsRunningStatus", {{0x90, 0x3C, 0x40, 0xF6, 0x3E, 0x41}}, {"90 3c 40", "f6"}},
    {"DataWithoutStatusDropped", {{0x3C, 0x40, 0x90, 0x3C, 0x40}}, {"90 3c 40"}},
    {"SystemCommonLengths", {{0xF1, 0x12, 0xF2, 0x01, 0x02, 0xF3, 0x05}}, {"f1 12", "f2 01 02", "f3 05"}},
    {"StrayEndOfExclusive", {{0xF7}}, {"f7"}},
    {"WholeSysex", {{0xF0, 0x41, 0x10, 0xF7}}, {"{f0 41 10 f7}"}},
    {"SysexAcrossPackets", {{0xF0, 0x41}, {0x10, 0x42}, {0xF7}}, {"{f0 41", "10 42", "f7}"}},
    {"RealTimeInsideSysex", {{0xF0, 0x41, 0xF8, 0x10, 0xF7}}, {"{f0 41", "f8", "10 f7}"}},
    {"RealTimeOpensAContinuation", {{0xF0, 0x41}, {0xFE, 0x10, 0xF7}}, {"{f0 41", "fe", "10 f7}"}},
    {"SysexCutShortByStatus", {{0xF0, 0x41, 0x90, 0x3C, 0x40}}, {"{f0 41}", "90 3c 40"}},
    {"SysexCutShortAtPacketStart", {{0xF0, 0x41}, {0x90, 0x3C, 0x40}}, {"{f0 41", "}", "90 3c 40"}},
    {"SysexEndsRunningStatus", {{0x90, 0x3C, 0x40, 0xF0, 0x01, 0xF7, 0x3E, 0x40}}, {"90 3c 40", "{f0 01 f7}"}},
    {"MixInOnePacket",
     {{0xB0, 0x07, 0x64, 0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0xC0, 0x05}},
     {"b0 07 64", "{f0 7e 7f 09 01 f7}", "c0 05"}},
    {"PacketEndingInsideShortMessageThenSysex", {{0xF0, 0x01, 0xF7, 0x90}, {0x3C, 0x40}}, {"{f0 01 f7}", "90 3c 40"}},
};

class StreamParserTest : public ::testing::TestWithParam<ParserCase> {};

TEST_P(StreamParserTest, SplitsIntoTheUnitsTheSystemCarries)
{
    EXPECT_EQ(Parse(GetParam().packets), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(Cases, StreamParserTest, ::testing::ValuesIn(ParserCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
