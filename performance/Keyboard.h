// The eighteen keys of the on-screen keyboard and the PC keys that play them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/vcl/Graphics.h"

namespace keyboard {

constexpr int FirstKey = 60;
constexpr int LastKey = 77;

struct KeyPlace {
    uint8_t key;
    int left;
};
constexpr std::array<KeyPlace, 11> WhiteKeys = {{{60, 0}, {62, 23}, {64, 46}, {65, 69}, {67, 92},
                                                 {69, 115}, {71, 138}, {72, 161}, {74, 184},
                                                 {76, 207}, {77, 230}}};
constexpr std::array<KeyPlace, 7> BlackKeys = {{{61, 16}, {63, 39}, {66, 85}, {68, 108},
                                                {70, 131}, {73, 177}, {75, 200}}};
constexpr int WhiteKeyWidth = 23, WhiteKeyHeight = 86;
constexpr int BlackKeyWidth = 15, BlackKeyHeight = 57;

bool IsBlack(uint8_t key);
TColor RestColor(uint8_t key);
TColor SoundingColor(uint8_t key);

// The key a virtual-key code plays, or 0 for a key that plays nothing.
uint8_t KeyForVirtualKey(uint8_t virtualKey);

}  // namespace keyboard
