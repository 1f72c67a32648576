// Where a memo's lines break into rows at the width of the memo, as an edit control breaks
// them: behind blanks, which may hang over the edge, and anywhere inside a word too long
// for a row of its own. Each character is measured once per font; the view draws without
// kerning, so a row is as wide as the sum of its characters, and one pass over a line
// finds all its rows.
#pragma once

#include <QFont>

#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace vcl::memo {

class Wrapping {
public:
    Wrapping();

    void SetFont(const QFont& font);
    const QFont& Font() const { return font_; }
    // The room for text in a row; without wrapping every line is one row.
    void SetWidth(qreal width) { width_ = width; }
    qreal Width() const { return width_; }
    void SetWrap(bool wrap) { wrap_ = wrap; }
    bool Wraps() const { return wrap_; }

    // The start of the row after the one that starts at `start`, or the line's size when
    // that row is its last.
    size_t NextRow(std::string_view line, size_t start) const;
    // How many bytes a row of typical text holds: a guess for lines not yet counted.
    double BytesPerRowGuess() const;

    // Tab stops are counted from the row's start, as the view lays a row out.
    qreal TabStop() const { return tabStop_; }
    qreal AdvanceOf(char32_t shown) const;
    // The width of `line` from `start` to `end`, laid out from a row's start.
    qreal WidthOf(std::string_view line, size_t start, size_t end) const;

private:
    qreal NextTabStop(qreal x) const { return (std::floor(x / tabStop_) + 1) * tabStop_; }

    QFont font_;
    qreal width_ = 0;
    bool wrap_ = true;
    qreal tabStop_ = 8;
    std::array<qreal, 128> ascii_{};  // advances of the bytes below 0x80 as shown
    mutable std::unordered_map<char32_t, qreal> others_;
};

}  // namespace vcl::memo
