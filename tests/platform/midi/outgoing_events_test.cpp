/*
 * Feeds system exclusive chunks to midi::ForEachOutgoingEvent and compares the parts it hands
 * back, reduced by PartsOf to offset, size and flags, with the expected split.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/midi/Backend.h"

namespace {

struct Part {
    size_t offset, size;
    bool start, end;
    bool operator==(const Part&) const = default;
};

std::vector<Part> PartsOf(const std::vector<uint8_t>& bytes, bool start, bool end)
{
    std::vector<Part> parts;
    midi::ForEachOutgoingEvent({midi::StreamEvent::Kind::SysexChunk, bytes, start, end},
                               [&](const midi::StreamEvent& part) {
                                   // The offset is a pointer difference, so it has meaning only
                                   // while each part points into the caller's own bytes.
                                   parts.push_back({size_t(part.bytes.data() - bytes.data()),
                                                    part.bytes.size(), part.sysexStart, part.sysexEnd});
                               });
    return parts;
}

TEST(OutgoingEvents, LongSysexChunkGoesOutInPartsOfTheLargestEvent)
{
    // 10000 = 4096 + 4096 + 1808; the start flag stays on the first part and the end flag moves to
    // the last.
    const std::vector<uint8_t> bytes(10000, 0x11);
    EXPECT_EQ(PartsOf(bytes, true, true),
              (std::vector<Part>{{0, 4096, true, false}, {4096, 4096, false, false}, {8192, 1808, false, true}}));
    EXPECT_EQ(PartsOf(bytes, false, false),
              (std::vector<Part>{{0, 4096, false, false}, {4096, 4096, false, false}, {8192, 1808, false, false}}));
}

TEST(OutgoingEvents, ChunksThatFitGoOutWholeAndEmptyOnesNotAtAll)
{
    const std::vector<uint8_t> bytes(4096, 0x11);
    EXPECT_EQ(PartsOf(bytes, true, true), (std::vector<Part>{{0, 4096, true, true}}));
    // The end flag alone does not make an empty chunk worth sending.
    EXPECT_TRUE(PartsOf({}, false, true).empty());
}

}  // namespace
