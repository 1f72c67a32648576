/*
 * Tells UTF-8 from CP932 by the bytes alone and converts text between the two. TextCodec opens a
 * pair of iconv converters for CP932; for UTF-8 it hands bytes through unchecked. Its conversions
 * run through Convert, which either puts in a substitute or gives up at the first bad byte. The
 * converters keep state between calls, so one codec must not be used by two threads at once, even
 * through its const methods.
 */
#include "IniEncoding.h"

#include <cerrno>

namespace inifile {
namespace {

const iconv_t NoConverter = iconv_t(-1);
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 character at the start of bytes, or 0. Refuses overlong
// forms, surrogates and values above U+10FFFF, as a strict decoder does.
size_t Utf8CharLength(std::string_view bytes)
{
    // The first byte is read without a size check, so bytes must not be empty; both callers loop
    // only while bytes remain.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 A0 80 is U+0800, the first character that needs three bytes; a lower second byte
        // would be an overlong form.
        if (lead == 0xE0) low = 0xA0;
        // ED 9F BF is U+D7FF; ED A0 80 would be the first surrogate, U+D800.
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        // F4 8F BF BF is U+10FFFF, the last code point.
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (bytes.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (!IsContinuation(byte(i))) return 0;
    return length;
}

bool IsAscii(std::string_view bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Runs iconv over the whole input. Where a character can't be converted: without a
// substitute, nothing; with one, writes it and skips one input byte.
std::optional<std::string> Convert(iconv_t converter, std::string_view input,
                                   std::optional<std::string_view> substitute)
{
    if (IsAscii(input)) return std::string(input);  // the same in both encodings
    if (converter == NoConverter) return std::nullopt;  // no converter on this system
    // Puts the converter back in its initial state, since an earlier call may have stopped
    // halfway.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Three bytes for each input byte covers half-width katakana, where the single CP932 byte B1
    // becomes EF BD B1.
    std::string output(input.size() * 3 + 16, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    size_t used = 0;
    while (inLeft > 0) {
        char* out = output.data() + used;
        size_t outLeft = output.size() - used;
        // Moves in and inLeft past what it converted, also when it fails, so the next round
        // resumes at the byte that stopped it. The out pointer is made anew each round because
        // resizing may move the buffer.
        const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
        used = output.size() - outLeft;
        if (result != size_t(-1)) break;
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL: a byte sequence this encoding has no character for
        if (!substitute) return std::nullopt;
        // Only one byte is skipped, so what follows a broken lead byte survives: 81 20 becomes
        // U+FFFD and a space.
        ++in;
        --inLeft;
        output.resize(used);
        output += *substitute;
        used = output.size();
        output.resize(used + inLeft * 3 + 16);
    }
    output.resize(used);
    return output;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes)
{
    while (!bytes.empty()) {
        const size_t length = Utf8CharLength(bytes);
        if (length == 0) return false;
        bytes.remove_prefix(length);
    }
    return true;
}

TextEncoding DetectEncoding(std::string_view bytes)
{
    size_t characters = 0, breaks = 0;
    for (size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t length = Utf8CharLength(bytes.substr(i));
        if (length == 0) {
            ++breaks;
            ++i;
        } else {
            ++characters;
            i += length;
        }
    }
    // A tie counts as UTF-8, and so does pure ASCII or empty input with 0 against 0. The CP932
    // bytes 82 A0 give two breaks and no character, hence CP932; but C3 B1, two katakana in CP932,
    // also form one UTF-8 character and pass for UTF-8.
    return characters >= breaks ? TextEncoding::Utf8 : TextEncoding::Cp932;
}

std::string CutUtf8(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes) return std::string(text);
    // Looks at the first byte to be dropped: a continuation byte there means the cut splits a
    // character, which is then dropped whole. Cutting 61 E3 81 82 to 3 bytes steps back to 1 and
    // leaves only 61.
    size_t end = maxBytes;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
    return std::string(text.substr(0, end));
}

TextCodec::TextCodec(TextEncoding encoding) : encoding_(encoding)
{
    if (encoding_ == TextEncoding::Cp932) {
        // The target encoding comes first. A failed open returns the NoConverter value, which
        // Convert and the destructor both check for.
        toUtf8_ = iconv_open("UTF-8", "CP932");
        fromUtf8_ = iconv_open("CP932", "UTF-8");
    }
}

TextCodec::~TextCodec()
{
    if (toUtf8_ != NoConverter) iconv_close(toUtf8_);
    if (fromUtf8_ != NoConverter) iconv_close(fromUtf8_);
}

std::string TextCodec::ToUtf8(std::string_view fileBytes) const
{
    if (encoding_ == TextEncoding::Utf8) return std::string(fileBytes);
    if (auto text = Convert(toUtf8_, fileBytes, ReplacementCharacter)) return *text;
    std::string text;  // without a converter only ASCII survives
    for (char c : fileBytes) {
        if (static_cast<unsigned char>(c) < 0x80)
            text += c;
        else
            text += ReplacementCharacter;
    }
    return text;
}

std::optional<std::string> TextCodec::ToUtf8Exactly(std::string_view fileBytes) const
{
    if (encoding_ == TextEncoding::Utf8) return std::string(fileBytes);
    return Convert(toUtf8_, fileBytes, std::nullopt);
}

std::optional<std::string> TextCodec::FromUtf8Exactly(std::string_view utf8) const
{
    if (encoding_ == TextEncoding::Utf8) return std::string(utf8);
    auto bytes = Convert(fromUtf8_, utf8, std::nullopt);
    // Converting back catches a character that iconv accepts but that would read back as a
    // different one.
    if (!bytes || ToUtf8Exactly(*bytes) != utf8) return std::nullopt;
    return bytes;
}

}  // namespace inifile
