// Integers as INI values hold them.
#pragma once

#include <optional>
#include <string_view>

namespace inifile {

// Optional leading blanks and a sign, then decimal digits, or hexadecimal digits behind
// "$" or "0x". Decimal must fit 32-bit signed; hexadecimal may use all 32 bits and reads
// as two's complement ("$FFFFFFFF" is -1). Anything else, trailing characters included,
// is no integer.
std::optional<int> ParseIniInteger(std::string_view text);

}  // namespace inifile
