// What counts as one character of a memo's bytes. The memo keeps any bytes, not only
// UTF-8 (a text file in another encoding loads as it is), so a byte that starts no valid
// UTF-8 sequence is a character of its own: it shows as one, and the caret steps over it
// as over one. The model and the view both ask here, so they agree on every position.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vcl::memo {

inline constexpr char32_t StrayByteShown = 0xFFFD;

// The length of the character that starts at `at`: a whole UTF-8 sequence, or 1.
size_t CharLength(std::string_view text, size_t at);

// The character that starts at `at`, StrayByteShown for a stray byte.
char32_t CharAt(std::string_view text, size_t at);

// What the view draws for a character: control characters and the line and paragraph
// separators (which would end a row early) show as a stray byte does.
char32_t ShownAs(char32_t c);

// Whether `at` lies between two characters (never inside a UTF-8 sequence).
bool IsCharBoundary(std::string_view text, size_t at);

// The start of the character that ends at `at`, which must be a boundary above 0.
size_t CharStartBefore(std::string_view text, size_t at);

// The boundary at or before `at`.
size_t CharBoundaryAtOrBefore(std::string_view text, size_t at);

// The text with every line break (CR LF, CR alone, LF alone) made CR LF, as a memo holds
// its lines. A text that already has only CR LF comes back as it is, without a copy.
std::string WithCrLf(std::string text);

// A memo's text with its CR LF breaks made LF, as the clipboard takes a text.
std::string WithLf(std::string_view crLfText);

}  // namespace vcl::memo
