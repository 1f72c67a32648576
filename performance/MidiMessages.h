// Every MIDI byte the program sends, by name.
#pragma once

#include <array>
#include <cstdint>

namespace midimsg {

// Channel voice status bytes; the low four bits carry Channel - 1.
constexpr uint8_t NoteOff = 0x80;
constexpr uint8_t NoteOn = 0x90;
constexpr uint8_t PolyKeyPressure = 0xA0;
constexpr uint8_t ControlChange = 0xB0;
constexpr uint8_t ProgramChange = 0xC0;
constexpr uint8_t ChannelPressure = 0xD0;
constexpr uint8_t PitchBend = 0xE0;

constexpr uint8_t OnChannel(uint8_t status, uint8_t channel) { return uint8_t(status + channel - 1); }
constexpr uint8_t Channels = 16;  // numbered 1..16

// Controller numbers
constexpr uint8_t CcModulation = 1;
constexpr uint8_t CcBreath = 2;
constexpr uint8_t CcFoot = 4;
constexpr uint8_t CcPortamentoTime = 5;
constexpr uint8_t CcDataEntryMsb = 6;
constexpr uint8_t CcVolume = 7;
constexpr uint8_t CcPanpot = 10;
constexpr uint8_t CcExpression = 11;
constexpr uint8_t CcDataEntryLsb = 38;
constexpr uint8_t CcHold1 = 64;
constexpr uint8_t CcPortamento = 65;
constexpr uint8_t CcSostenuto = 66;
constexpr uint8_t CcSoft = 67;
constexpr uint8_t CcEffect1 = 91;
constexpr uint8_t CcEffect3 = 93;
constexpr uint8_t CcEffect4 = 94;
constexpr uint8_t CcRpnLsb = 100;
constexpr uint8_t CcRpnMsb = 101;
constexpr uint8_t CcAllSoundOff = 120;
constexpr uint8_t CcAllNotesOff = 123;
constexpr uint8_t CcMonoModeOn = 126;
constexpr uint8_t CcPolyModeOn = 127;

constexpr uint8_t SwitchOn = 65;  // what a switch sends when on (0x41, not 0x7F)
constexpr uint8_t SwitchOff = 0;

// Registered parameter numbers
constexpr uint8_t RpnPitchBendSensitivity = 0;
constexpr uint8_t RpnMasterFineTuning = 1;
constexpr uint8_t RpnMasterCoarseTuning = 2;

constexpr int PitchBendCentre = 8192;
constexpr int PitchBendTop = 16383;

// GS reset: F0 41 dd 42 12 40 00 7F 00 41 F7, dd = device ID - 1 at index 2.
constexpr std::array<uint8_t, 11> GsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                             0x00, 0x7F, 0x00, 0x41, 0xF7};
constexpr size_t GsResetDeviceIdIndex = 2;
constexpr std::array<uint8_t, 6> GmSystemOn = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

}  // namespace midimsg
