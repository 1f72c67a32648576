/*
 * Checks how a port picked from an earlier device list is found again among the ports present now.
 * Each table row gives the old list, the index picked in it, the new list and the expected
 * address, which a single test compares with the result of CurrentAddress. The name decides, since
 * client and port numbers may change or pass to another program.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/midi/AlsaDevices.h"

namespace {

using Devices = std::vector<midi::AlsaDevice>;

midi::AlsaDevice Port(const std::string& name, int client, int port = 0)
{
    return {name, snd_seq_addr_t{static_cast<unsigned char>(client), static_cast<unsigned char>(port)}};
}

std::optional<int> Encoded(const std::optional<snd_seq_addr_t>& address)
{
    if (!address) return std::nullopt;
    // Port numbers fit in a byte, so no two addresses share a number: client 131 with port 2 gives
    // 131 * 256 + 2 = 33538. A plain int can also be compared and printed by the test macros.
    return address->client * 256 + address->port;
}

struct FindCase {
    const char* what;
    Devices listed;
    size_t index;
    Devices present;
    std::optional<int> found;  // client * 256 + port
};

// Where two ports share a name, those still at their old address are settled first. With 20 and 24
// listed and 20 and 28 present, index 1 gets 28, because 20 still belongs to index 0. If both
// moved, they are matched in list order.
const FindCase FindCases[] = {
    {"still there", {Port("Synth:in", 128)}, 0, {Port("Other:in", 129), Port("Synth:in", 128)}, 128 * 256},
    {"came back under another number, its old one now someone else's",
     {Port("Synth:in", 128)}, 0, {Port("Other:in", 128), Port("Synth:in", 130)}, 130 * 256},
    {"came back with its port under another number too",
     {Port("Synth:in", 128, 0)}, 0, {Port("Synth:in", 131, 2)}, 131 * 256 + 2},
    {"gone, its old number someone else's", {Port("Synth:in", 128)}, 0, {Port("Other:in", 128)}, std::nullopt},
    {"only another port of the same client left", {Port("Synth:in", 128)}, 0, {Port("Synth:in 2", 128, 1)},
     std::nullopt},
    {"one of two of a name moved: the other keeps its own",
     {Port("USB:in", 20), Port("USB:in", 24)}, 1, {Port("USB:in", 20), Port("USB:in", 28)}, 28 * 256},
    {"one of two of a name moved: it does not take the other's",
     {Port("USB:in", 20), Port("USB:in", 24)}, 0, {Port("USB:in", 24), Port("USB:in", 28)}, 28 * 256},
    {"two of a name moved: the first takes the first", {Port("USB:in", 20), Port("USB:in", 24)}, 0,
     {Port("USB:in", 28), Port("USB:in", 32)}, 28 * 256},
    {"two of a name moved: the second takes the second", {Port("USB:in", 20), Port("USB:in", 24)}, 1,
     {Port("USB:in", 28), Port("USB:in", 32)}, 32 * 256},
    {"two of a name moved, one came back: both find it", {Port("USB:in", 20), Port("USB:in", 24)}, 1,
     {Port("USB:in", 28)}, 28 * 256},
};

TEST(AlsaDevices, ListedPortIsFoundAgainByItsName)
{
    for (const auto& c : FindCases)
        EXPECT_EQ(Encoded(midi::CurrentAddress(c.listed, c.index, c.present)), c.found) << c.what;
}

}  // namespace
