// Which encoding an INI file is kept in, and moving text between it and UTF-8.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace inifile {

enum class TextEncoding { Utf8, Cp932 };

bool IsValidUtf8(std::string_view bytes);

// The encoding the bytes of a file without a byte-order mark are in. UTF-8 when they are
// well-formed UTF-8, or when well-formed multi-byte characters are at least as many as
// the bytes that break UTF-8: a UTF-8 file with a stray byte stays UTF-8. Anything else is
// CP932, whose Japanese text breaks UTF-8 at almost every character; its half-width
// katakana form UTF-8 characters only now and then, fewer than the breaks around them.
TextEncoding DetectEncoding(std::string_view bytes);

// Whole characters only: the result is at most maxBytes long and never ends inside a
// UTF-8 sequence.
std::string CutUtf8(std::string_view text, size_t maxBytes);

// Converts between one file's encoding and the program's UTF-8. In a UTF-8 file every
// byte stands for itself, a stray one included. Keeps its converters open so a whole file
// costs two iconv_open calls, not one per line.
class TextCodec {
public:
    explicit TextCodec(TextEncoding encoding);
    ~TextCodec();
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    TextEncoding Encoding() const { return encoding_; }
    // Bytes that are not valid in the file's encoding become U+FFFD.
    std::string ToUtf8(std::string_view fileBytes) const;
    // Nothing when a byte is not valid in the file's encoding.
    std::optional<std::string> ToUtf8Exactly(std::string_view fileBytes) const;
    // Nothing unless the file's encoding holds the text so that it reads back unchanged:
    // CP932 has no "é", and holds "〜" (U+301C) or "¥" only as other characters.
    std::optional<std::string> FromUtf8Exactly(std::string_view utf8) const;

private:
    TextEncoding encoding_;
    iconv_t toUtf8_ = iconv_t(-1);  // opened only for CP932
    iconv_t fromUtf8_ = iconv_t(-1);
};

}  // namespace inifile
