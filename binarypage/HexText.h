// Bytes as the binary page writes them (two upper-case digits each) and hexadecimal text as
// it reads it (only 0-9 and A-F count, two digits per byte, high digit first).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hextext {

// "F0 7E 7F": one blank between bytes, none after the last.
std::string BytesToLine(const std::string& bytes);
// "F0 7E 7F ": every byte followed by one blank, as the monitor shows a system exclusive block.
std::string BytesToBlankEndedLine(const std::string& bytes);

// The digits 0-9 and A-F of the text, in order; lower-case letters do not count.
std::string KeptDigits(const std::string& upperText);
// How many digits the text holds once upper-cased, without upper-casing it: 0-9, A-F, a-f.
size_t DigitCount(std::string_view text);
// Pairs of digits as bytes; the caller makes sure the count is even.
std::string DigitPairsToBytes(const std::string& digits);

// The upper-cased text of the sender without its line breaks, cut behind every "F7".
// The segment after the last cut is kept even when empty.
std::vector<std::string> SegmentsBehindF7(const std::string& upperText);
// Consecutive packets of exactly `packetSize` bytes, the last one holding the rest.
std::vector<std::string> CutIntoPackets(const std::string& bytes, size_t packetSize);

}  // namespace hextext
