// The standard values of the main page's note parameters and aftertouch amounts, which the
// name-label double-clicks and Default put back.
#pragma once

namespace defaults {

constexpr int PitchBend = 0;
constexpr int Transpose = 0;
constexpr int OnVelocity = 120;
constexpr int OffVelocity = 40;
constexpr int Pressure = 40;  // both aftertouch amounts
constexpr int DeviceId = 17;  // the GS device ID as shown; sent as 0x10

}  // namespace defaults
