#include "Characters.h"

#include <cstring>

namespace vcl::memo {

namespace {

unsigned char ByteAt(std::string_view text, size_t at) { return static_cast<unsigned char>(text[at]); }

bool InRange(std::string_view text, size_t at, unsigned char low, unsigned char high)
{
    if (at >= text.size()) return false;
    const unsigned char byte = ByteAt(text, at);
    return byte >= low && byte <= high;
}

// The well-formed sequences of the Unicode standard (table 3-7): no overlong forms, no
// surrogates, nothing above U+10FFFF.
struct LeadRule {
    unsigned char leadLow, leadHigh;
    size_t length;
    unsigned char secondLow, secondHigh;  // the rest are 80..BF
};
constexpr LeadRule LeadRules[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

}  // namespace

size_t CharLength(std::string_view text, size_t at)
{
    const unsigned char lead = ByteAt(text, at);
    if (lead < 0x80) return 1;
    for (const LeadRule& rule : LeadRules) {
        if (lead < rule.leadLow || lead > rule.leadHigh) continue;
        if (!InRange(text, at + 1, rule.secondLow, rule.secondHigh)) return 1;
        for (size_t i = 2; i < rule.length; ++i)
            if (!InRange(text, at + i, 0x80, 0xBF)) return 1;
        return rule.length;
    }
    return 1;
}

char32_t CharAt(std::string_view text, size_t at)
{
    const unsigned char lead = ByteAt(text, at);
    if (lead < 0x80) return lead;
    const size_t length = CharLength(text, at);
    if (length == 1) return StrayByteShown;
    static constexpr unsigned char LeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t code = lead & LeadBits[length];
    for (size_t i = 1; i < length; ++i) code = code << 6 | (ByteAt(text, at + i) & 0x3F);
    return code;
}

char32_t ShownAs(char32_t c)
{
    const bool control = (c < 0x20 && c != '\t') || (c >= 0x7F && c < 0xA0);
    return control || c == 0x2028 || c == 0x2029 ? StrayByteShown : c;
}

// A sequence is at most four bytes long, so only the three bytes before can hold its start.
bool IsCharBoundary(std::string_view text, size_t at)
{
    if (at == 0 || at >= text.size()) return true;
    for (size_t back = 1; back <= 3 && back <= at; ++back)
        if (CharLength(text, at - back) > back) return false;
    return true;
}

size_t CharStartBefore(std::string_view text, size_t at)
{
    for (size_t back = 4; back >= 2; --back)
        if (back <= at && CharLength(text, at - back) == back) return at - back;
    return at - 1;
}

size_t CharBoundaryAtOrBefore(std::string_view text, size_t at)
{
    if (at >= text.size()) return text.size();
    for (size_t back = 1; back <= 3 && back <= at; ++back)
        if (CharLength(text, at - back) > back) return at - back;
    return at;
}

namespace {
// Every CR is followed by LF and every LF follows a CR. memchr keeps this at memory speed,
// which matters for the tens of megabytes of a loaded file.
bool HasOnlyCrLf(std::string_view text)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* cr = begin; (cr = static_cast<const char*>(std::memchr(cr, '\r', size_t(end - cr))));) {
        if (cr + 1 == end || cr[1] != '\n') return false;
        cr += 2;
    }
    for (const char* lf = begin; (lf = static_cast<const char*>(std::memchr(lf, '\n', size_t(end - lf))));) {
        if (lf == begin || lf[-1] != '\r') return false;
        ++lf;
    }
    return true;
}
}  // namespace

std::string WithCrLf(std::string text)
{
    if (HasOnlyCrLf(text)) return text;
    std::string result;
    result.reserve(text.size() + text.size() / 8);
    size_t start = 0;
    while (start < text.size()) {
        const size_t brk = text.find_first_of("\r\n", start);
        if (brk == std::string::npos) {
            result.append(text, start);
            break;
        }
        result.append(text, start, brk - start);
        result += "\r\n";
        start = brk + (text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? 2 : 1);
    }
    return result;
}

// One pass: QString::replace moves the whole rest of the text again for every thousand
// breaks it takes out, which a monitor of a million lines makes seconds.
std::string WithLf(std::string_view crLfText)
{
    std::string result;
    result.reserve(crLfText.size());
    size_t start = 0;
    for (size_t cr; (cr = crLfText.find("\r\n", start)) != std::string_view::npos; start = cr + 2) {
        result.append(crLfText, start, cr - start);
        result += '\n';
    }
    result.append(crLfText, start);
    return result;
}

}  // namespace vcl::memo
