// How a JACK port is named in the device list and the settings file.
#pragma once

#include <string>
#include <string_view>

namespace midi {

// The port's full "client:port" name without the bracketed numbers bridges such as
// a2jmidid put in ("a2j:Midi Through [14] (capture): ..."): the system may hand out
// other numbers on the next start, and the saved name must still find the device.
std::string JackDeviceName(std::string_view portName);

}  // namespace midi
