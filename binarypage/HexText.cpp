#include "binarypage/HexText.h"

namespace hextext {

namespace {

constexpr char Digits[] = "0123456789ABCDEF";

void AppendByte(std::string& text, unsigned char byte)
{
    text += Digits[byte >> 4];
    text += Digits[byte & 0x0F];
}

int DigitValue(char digit) { return digit <= '9' ? digit - '0' : digit - 'A' + 10; }

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

std::string BytesToLine(const std::string& bytes)
{
    std::string line;
    line.reserve(bytes.size() * 3);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) line += ' ';
        AppendByte(line, static_cast<unsigned char>(bytes[i]));
    }
    return line;
}

std::string BytesToBlankEndedLine(const std::string& bytes)
{
    std::string line;
    line.reserve(bytes.size() * 3);
    for (char byte : bytes) {
        AppendByte(line, static_cast<unsigned char>(byte));
        line += ' ';
    }
    return line;
}

std::string KeptDigits(const std::string& upperText)
{
    std::string digits;
    for (char c : upperText)
        if (IsHexDigit(c)) digits += c;
    return digits;
}

std::string DigitPairsToBytes(const std::string& digits)
{
    std::string bytes;
    bytes.reserve(digits.size() / 2);
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes += char(DigitValue(digits[i]) << 4 | DigitValue(digits[i + 1]));
    return bytes;
}

// Line breaks in the memo separate nothing, so they go before the cut; the cut works on
// the characters, and so also falls between the F and the 7 of two different bytes.
std::vector<std::string> SegmentsBehindF7(const std::string& upperText)
{
    std::string joined;
    joined.reserve(upperText.size());
    for (size_t i = 0; i < upperText.size(); ++i) {
        if (upperText[i] == '\r' && i + 1 < upperText.size() && upperText[i + 1] == '\n') {
            ++i;
            continue;
        }
        joined += upperText[i];
    }

    std::vector<std::string> segments;
    size_t start = 0;
    for (size_t i = 0; i + 1 < joined.size(); ++i) {
        if (joined[i] == 'F' && joined[i + 1] == '7') {
            segments.push_back(joined.substr(start, i + 2 - start));
            start = i + 2;
            ++i;
        }
    }
    segments.push_back(joined.substr(start));
    return segments;
}

std::vector<std::string> CutIntoPackets(const std::string& bytes, size_t packetSize)
{
    std::vector<std::string> packets;
    for (size_t start = 0; start < bytes.size(); start += packetSize)
        packets.push_back(bytes.substr(start, packetSize));
    return packets;
}

}  // namespace hextext
