// Which encoding an INI file is kept in, and moving text between it and UTF-8.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace inifile {

enum class TextEncoding { Utf8, Cp932 };

bool IsValidUtf8(std::string_view bytes);

// Whole characters only: the result is at most maxBytes long and never ends inside a
// UTF-8 sequence.
std::string CutUtf8(std::string_view text, size_t maxBytes);

// Converts between one file's encoding and the program's UTF-8. Keeps its converters
// open so a whole file costs two iconv_open calls, not one per line.
class TextCodec {
public:
    explicit TextCodec(TextEncoding encoding);
    ~TextCodec();
    TextCodec(const TextCodec&) = delete;
    TextCodec& operator=(const TextCodec&) = delete;

    TextEncoding Encoding() const { return encoding_; }
    // Bytes that are not valid in the file's encoding become U+FFFD.
    std::string ToUtf8(std::string_view fileBytes) const;
    // Characters the file's encoding has no code for become '?'.
    std::string FromUtf8(std::string_view utf8) const;

private:
    TextEncoding encoding_;
    iconv_t toUtf8_ = iconv_t(-1);  // opened only for CP932
    iconv_t fromUtf8_ = iconv_t(-1);
};

}  // namespace inifile
