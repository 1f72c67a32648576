#include "JackNames.h"

#include <cctype>

namespace midi {

std::string JackDeviceName(std::string_view portName)
{
    std::string name;
    for (size_t i = 0; i < portName.size(); ++i) {
        // " [digits]" is dropped as a whole; anything else in brackets stays.
        if (portName.substr(i, 2) == " [") {
            size_t end = i + 2;
            while (end < portName.size() && std::isdigit(static_cast<unsigned char>(portName[end]))) ++end;
            if (end > i + 2 && end < portName.size() && portName[end] == ']') {
                i = end;
                continue;
            }
        }
        name += portName[i];
    }
    return name;
}

}  // namespace midi
