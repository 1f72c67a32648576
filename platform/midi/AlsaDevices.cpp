#include "AlsaDevices.h"

#include <algorithm>

namespace midi {

namespace {

bool SameAddress(const snd_seq_addr_t& a, const snd_seq_addr_t& b)
{
    return a.client == b.client && a.port == b.port;
}

bool IsThere(const AlsaDevice& device, const std::vector<AlsaDevice>& present)
{
    return std::any_of(present.begin(), present.end(), [&](const AlsaDevice& now) {
        return now.name == device.name && SameAddress(now.address, device.address);
    });
}

}  // namespace

std::optional<snd_seq_addr_t> CurrentAddress(const std::vector<AlsaDevice>& listed, size_t index,
                                             const std::vector<AlsaDevice>& present)
{
    const AlsaDevice& wanted = listed.at(index);
    if (IsThere(wanted, present)) return wanted.address;

    // Of several listed ports of this name that have moved, the first takes the first new
    // one, the second the second; one that finds no new port of its own takes the first.
    size_t rank = 0;
    for (size_t i = 0; i < index; ++i)
        if (listed[i].name == wanted.name && !IsThere(listed[i], present)) ++rank;
    std::vector<snd_seq_addr_t> moved;
    for (const auto& now : present) {
        if (now.name != wanted.name) continue;
        const bool held = std::any_of(listed.begin(), listed.end(), [&](const AlsaDevice& other) {
            return other.name == now.name && SameAddress(other.address, now.address);
        });
        if (!held) moved.push_back(now.address);
    }
    if (moved.empty()) return std::nullopt;
    return rank < moved.size() ? moved[rank] : moved.front();
}

}  // namespace midi
