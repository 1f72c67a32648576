// MIDI status bytes and message lengths, shared by the parser, the backends and the components.
#pragma once

#include <cstddef>
#include <cstdint>

namespace midi {

namespace status {
inline constexpr uint8_t NoteOff = 0x80;
inline constexpr uint8_t NoteOn = 0x90;
inline constexpr uint8_t PolyPressure = 0xA0;
inline constexpr uint8_t ControlChange = 0xB0;
inline constexpr uint8_t ProgramChange = 0xC0;
inline constexpr uint8_t ChannelPressure = 0xD0;
inline constexpr uint8_t PitchBend = 0xE0;
inline constexpr uint8_t SysexStart = 0xF0;
inline constexpr uint8_t TimeCode = 0xF1;
inline constexpr uint8_t SongPosition = 0xF2;
inline constexpr uint8_t SongSelect = 0xF3;
inline constexpr uint8_t TuneRequest = 0xF6;
inline constexpr uint8_t SysexEnd = 0xF7;
inline constexpr uint8_t TimingClock = 0xF8;
inline constexpr uint8_t Start = 0xFA;
inline constexpr uint8_t Continue = 0xFB;
inline constexpr uint8_t Stop = 0xFC;
inline constexpr uint8_t ActiveSensing = 0xFE;
inline constexpr uint8_t SystemReset = 0xFF;
}  // namespace status

inline constexpr bool IsStatus(uint8_t byte) { return byte >= 0x80; }
inline constexpr bool IsRealTime(uint8_t byte) { return byte >= status::TimingClock; }
inline constexpr bool IsChannelStatus(uint8_t byte) { return byte >= 0x80 && byte < 0xF0; }
inline constexpr uint8_t CommandOf(uint8_t status) { return status & 0xF0; }

// Bytes in a message that starts with this byte, status included. F0 counts one byte: the
// rest of a system exclusive message has no fixed length. A data byte in the status
// position counts as a full three-byte message sent with running status.
inline constexpr size_t MessageLength(uint8_t first)
{
    if (first < 0xF0) {
        const uint8_t command = CommandOf(first);
        return command == status::ProgramChange || command == status::ChannelPressure ? 2 : 3;
    }
    switch (first) {
    case status::TimeCode:
    case status::SongSelect: return 2;
    case status::SongPosition: return 3;
    default: return 1;  // F0, tune request, F7, undefined F4/F5 and every real-time byte
    }
}

}  // namespace midi
