/*
 * Parsing peels the text from the front: blanks, one sign, then a hexadecimal prefix if there is
 * one. What remains goes to one digit loop, which takes the base and the largest magnitude
 * allowed.
 */
#include "IniInteger.h"

#include <cstdint>

namespace inifile {
namespace {

int DigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // 99 is above both bases, so the caller's single comparison rejects non-digits as well as "a"
    // in a decimal number.
    return 99;
}

// The digits' value if every character is a digit of the base and the value stays within
// limit.
std::optional<uint64_t> ParseDigits(std::string_view digits, int base, uint64_t limit)
{
    // Rejects a lone "-" or "$", which would otherwise read as 0.
    if (digits.empty()) return std::nullopt;
    uint64_t value = 0;
    for (char c : digits) {
        const int digit = DigitValue(c);
        if (digit >= base) return std::nullopt;
        value = value * uint64_t(base) + uint64_t(digit);
        // Checked at each digit, so value never exceeds 32 bits before the next multiplication and
        // cannot wrap, however long the text.
        if (value > limit) return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<int> ParseIniInteger(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }

    if (text.starts_with('$') || text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(text.front() == '$' ? 1 : 2);
        const auto bits = ParseDigits(text, 16, UINT32_MAX);
        if (!bits) return std::nullopt;
        // Unsigned arithmetic keeps "-$80000000" from overflowing.
        const uint32_t value = negative ? 0u - uint32_t(*bits) : uint32_t(*bits);
        return static_cast<int32_t>(value);
    }

    // "-2147483648" fits, "2147483648" does not.
    const uint64_t limit = negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX);
    const auto magnitude = ParseDigits(text, 10, limit);
    if (!magnitude) return std::nullopt;
    return negative ? static_cast<int32_t>(0u - uint32_t(*magnitude)) : static_cast<int32_t>(*magnitude);
}

}  // namespace inifile
