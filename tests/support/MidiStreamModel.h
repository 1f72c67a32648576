// What a receiver makes of a raw MIDI byte stream, written out plainly for the randomized
// tests: one event per short message (running status expanded, missing data bytes 0),
// timing clock and active sensing dropped, other real-time bytes where they fall, system
// exclusive data in blocks of at most 4,096 bytes (a block ends at F7, at a status byte
// that cuts the message short, or when full; an unfinished block is not yet an event).
// Also the seeded streams that the tests feed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace midimodel {

using Bytes = std::vector<uint8_t>;

struct Event {
    bool sysex = false;
    Bytes bytes;  // a short message's three bytes, or a block's bytes
    bool operator==(const Event&) const = default;
};

inline size_t LengthOf(uint8_t status)
{
    if (status < 0xF0) return (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 2 : 3;
    if (status == 0xF1 || status == 0xF3) return 2;
    if (status == 0xF2) return 3;
    return 1;
}

inline std::vector<Event> Receive(const Bytes& stream, size_t blockBytes = 4096)
{
    std::vector<Event> events;
    uint8_t running = 0;
    Bytes pending;
    size_t needed = 0;
    bool inSysex = false;
    Bytes block;
    const auto shortMessage = [&](const Bytes& message) {
        events.push_back({false, {message[0], message.size() > 1 ? message[1] : uint8_t(0),
                                  message.size() > 2 ? message[2] : uint8_t(0)}});
    };
    const auto endBlock = [&] {
        if (!block.empty()) events.push_back({true, block});
        block.clear();
    };
    for (uint8_t byte : stream) {
        if (byte >= 0xF8) {
            if (byte != 0xF8 && byte != 0xFE) shortMessage({byte});
            continue;
        }
        if (inSysex) {
            if (byte < 0x80 || byte == 0xF7) {
                block.push_back(byte);
                if (byte == 0xF7) {
                    endBlock();
                    inSysex = false;
                } else if (block.size() == blockBytes) {
                    endBlock();
                }
                continue;
            }
            endBlock();  // cut short by a status byte, which then counts on its own
            inSysex = false;
        }
        if (byte == 0xF0) {
            inSysex = true;
            block = {byte};
            running = 0;
            pending.clear();
            continue;
        }
        if (byte >= 0x80) {
            running = byte < 0xF0 ? byte : 0;
            pending = {byte};
            needed = LengthOf(byte);
        } else {
            if (pending.empty()) {
                if (running == 0) continue;  // a data byte that belongs to nothing
                pending = {running};
                needed = LengthOf(running);
            }
            pending.push_back(byte);
        }
        if (pending.size() == needed) {
            shortMessage(pending);
            pending.clear();
        }
    }
    return events;
}

// A stream of what a peer might send: mostly data bytes, status bytes of every kind, long
// system exclusive runs now and then, and F0 / F7 where they do not belong.
inline Bytes RandomStream(std::mt19937& random, size_t size)
{
    Bytes stream;
    std::uniform_int_distribution<int> any(0, 255), kind(0, 99), data(0, 127);
    while (stream.size() < size) {
        const int k = kind(random);
        if (k < 45) stream.push_back(uint8_t(data(random)));
        else if (k < 85) stream.push_back(uint8_t(any(random)));
        else if (k < 90) stream.push_back(0xF0);
        else if (k < 94) stream.push_back(0xF7);
        else if (k < 97) {
            // A long run of system exclusive data, at times across a block's end.
            stream.push_back(0xF0);
            const size_t run = std::uniform_int_distribution<size_t>(1, 9000)(random);
            for (size_t i = 0; i < run; ++i) stream.push_back(uint8_t(data(random)));
            if (kind(random) < 70) stream.push_back(0xF7);
        } else {
            stream.push_back(uint8_t(std::uniform_int_distribution<int>(0xF8, 0xFF)(random)));
        }
    }
    return stream;
}

// The stream cut into packets of 1 to `largest` bytes, as a system may deliver it.
inline std::vector<Bytes> RandomPackets(std::mt19937& random, const Bytes& stream, size_t largest)
{
    std::vector<Bytes> packets;
    for (size_t at = 0; at < stream.size();) {
        const size_t size = std::min(stream.size() - at, std::uniform_int_distribution<size_t>(1, largest)(random));
        packets.emplace_back(stream.begin() + long(at), stream.begin() + long(at + size));
        at += size;
    }
    return packets;
}

}  // namespace midimodel
