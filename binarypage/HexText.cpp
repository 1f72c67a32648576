#include "binarypage/HexText.h"

#include <array>
#include <cstdint>

namespace hextext {

namespace {

constexpr char Digits[] = "0123456789ABCDEF";
constexpr uint8_t NoDigit = 0xFF;

// The value of each byte that the reader keeps as a digit, NoDigit for every other byte.
constexpr std::array<uint8_t, 256> DigitValues = [] {
    std::array<uint8_t, 256> values{};
    values.fill(NoDigit);
    for (int c = '0'; c <= '9'; ++c) values[size_t(c)] = uint8_t(c - '0');
    for (int c = 'A'; c <= 'F'; ++c) values[size_t(c)] = uint8_t(c - 'A' + 10);
    return values;
}();

// Without branches, so that a loop of it can run on vector instructions.
uint8_t IsDigitOfAnyCase(unsigned char c)
{
    return uint8_t(uint8_t(c - '0') < 10) | uint8_t(uint8_t((c | 0x20) - 'a') < 6);
}

// Two digits per byte, three characters apart, into a line of blanks.
void WriteDigits(const std::string& bytes, std::string& line)
{
    char* out = line.data();
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out[0] = Digits[byte >> 4];
        out[1] = Digits[byte & 0x0F];
        out += 3;
    }
}

}  // namespace

std::string BytesToLine(const std::string& bytes)
{
    if (bytes.empty()) return {};
    std::string line(bytes.size() * 3 - 1, ' ');
    WriteDigits(bytes, line);
    return line;
}

std::string BytesToBlankEndedLine(const std::string& bytes)
{
    std::string line(bytes.size() * 3, ' ');
    WriteDigits(bytes, line);
    return line;
}

// Every byte is written and only the digits move the end on: no branch to mispredict.
std::string KeptDigits(const std::string& upperText)
{
    std::string digits(upperText.size(), '\0');
    size_t kept = 0;
    for (char c : upperText) {
        digits[kept] = c;
        kept += DigitValues[static_cast<unsigned char>(c)] != NoDigit;
    }
    digits.resize(kept);
    return digits;
}

// In blocks of a fixed length, which the compiler turns into vector instructions: the
// count of a text of tens of megabytes runs at memory speed. Where the processor has AVX2
// they are AVX2 instructions, which also escape the slow path that the older vector
// instructions take after the wide instructions of drawing code.
__attribute__((target_clones("avx2", "default"))) size_t DigitCount(std::string_view text)
{
    constexpr size_t Block = 64;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t count = 0, at = 0;
    for (; at + Block <= text.size(); at += Block) {
        uint8_t inBlock = 0;
        for (size_t i = 0; i < Block; ++i) inBlock += IsDigitOfAnyCase(bytes[at + i]);
        count += inBlock;
    }
    for (; at < text.size(); ++at) count += IsDigitOfAnyCase(bytes[at]);
    return count;
}

std::string DigitPairsToBytes(const std::string& digits)
{
    std::string bytes(digits.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(DigitValues[static_cast<unsigned char>(digits[2 * i])] << 4 |
                        DigitValues[static_cast<unsigned char>(digits[2 * i + 1])]);
    return bytes;
}

// Line breaks in the memo separate nothing, so they go before the cut; the cut works on
// the characters, and so also falls between the F and the 7 of two different bytes.
std::vector<std::string> SegmentsBehindF7(const std::string& upperText)
{
    std::string withoutBreaks;
    if (upperText.find('\r') != std::string::npos) {
        withoutBreaks.reserve(upperText.size());
        for (size_t start = 0; start < upperText.size();) {
            const size_t pair = upperText.find("\r\n", start);
            const size_t end = pair == std::string::npos ? upperText.size() : pair;
            withoutBreaks.append(upperText, start, end - start);
            start = pair == std::string::npos ? end : pair + 2;
        }
    }
    const std::string& joined = withoutBreaks.empty() ? upperText : withoutBreaks;

    std::vector<std::string> segments;
    size_t start = 0;
    for (size_t f7 = joined.find("F7"); f7 != std::string::npos; f7 = joined.find("F7", start)) {
        segments.push_back(joined.substr(start, f7 + 2 - start));
        start = f7 + 2;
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
