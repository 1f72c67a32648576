/*
 * Measures characters in one font and turns those measurements into row breaks for a line of
 * bytes. SetFont fills a table for the bytes below 0x80, while AdvanceOf measures other characters
 * on first use and keeps them. NextRow and WidthOf add up the same advances, each from x = 0, so
 * their results agree only when both start at a row's start.
 */
#include "Wrapping.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "Characters.h"

namespace vcl::memo {

namespace {
// The platform's edit control sets a tab stop every eight average characters.
constexpr int CharactersPerTab = 8;

bool IsBlank(unsigned char byte) { return byte == ' ' || byte == '\t'; }
}  // namespace

Wrapping::Wrapping() { SetFont(QFont()); }

void Wrapping::SetFont(const QFont& font)
{
    font_ = font;
    // The kept advances belong to the previous font.
    others_.clear();
    const QFontMetricsF metrics(font_);
    for (size_t c = 0; c < ascii_.size(); ++c) {
        const char32_t shown = ShownAs(char32_t(c));
        ascii_[c] = metrics.horizontalAdvance(QString::fromUcs4(&shown, 1));
    }
    // At least 1, because NextTabStop divides by it.
    tabStop_ = std::max<qreal>(1, CharactersPerTab * metrics.averageCharWidth());
}

qreal Wrapping::AdvanceOf(char32_t shown) const
{
    if (shown < ascii_.size()) return ascii_[shown];
    const auto found = others_.find(shown);
    if (found != others_.end()) return found->second;
    const qreal advance = QFontMetricsF(font_).horizontalAdvance(QString::fromUcs4(&shown, 1));
    others_.emplace(shown, advance);
    return advance;
}

// Blanks never make a row overflow; they let it break behind them. A row holds at least
// one character, however narrow the memo.
size_t Wrapping::NextRow(std::string_view line, size_t start) const
{
    if (!wrap_) return line.size();
    qreal x = 0;
    size_t behindBlank = start;
    for (size_t at = start; at < line.size();) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (IsBlank(byte)) {
            // A tab moves even from a stop: with stops every 40, x = 40 goes to 80.
            x = byte == '\t' ? NextTabStop(x) : x + ascii_[byte];
            behindBlank = ++at;
            continue;
        }
        size_t length = 1;
        qreal advance;
        if (byte < 0x80) {
            advance = ascii_[byte];
        } else {
            length = CharLength(line, at);
            advance = AdvanceOf(ShownAs(CharAt(line, at)));
        }
        // With a width of 30 and advances of 10, "ab cdef" breaks at 3, behind the blank; the row
        // from 3 has no blank and breaks inside the word, at 6. The test `at > start` lets an
        // overwide first character through, so a caller walking the rows always moves on.
        if (x + advance > width_ && at > start) return behindBlank > start ? behindBlank : at;
        x += advance;
        at += length;
    }
    return line.size();
}

double Wrapping::BytesPerRowGuess() const
{
    // Both lower bounds matter: no division by zero, and no guess below one byte when the width is
    // still 0.
    return std::max(1.0, double(width_) / std::max<qreal>(1, ascii_['0']));
}

qreal Wrapping::WidthOf(std::string_view line, size_t start, size_t end) const
{
    qreal x = 0;
    for (size_t at = start; at < end;) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte == '\t') {
            x = NextTabStop(x);
            ++at;
        } else if (byte < 0x80) {
            x += ascii_[byte];
            ++at;
        } else {
            x += AdvanceOf(ShownAs(CharAt(line, at)));
            at += CharLength(line, at);
        }
    }
    return x;
}

}  // namespace vcl::memo
