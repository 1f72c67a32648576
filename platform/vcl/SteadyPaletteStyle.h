// The style every control is drawn with: the application's own, handed one palette object
// for each set of colours.
//
// Qt's styles keep what they drew in the pixmap cache under names that hold the palette's
// serial (QPalette::cacheKey), and every setPalette makes a palette with a new serial, even
// for colours seen before. A control whose colour goes back and forth, as the marks on
// unsent values do, would name its pixmaps anew at each change: the cache drops the old
// pixmaps, but Qt 6.4 keeps their names for the whole run, a heap that grows with every
// change. With one palette per set of colours the names come back and the cache hits.
#pragma once

#include <QHash>
#include <QPalette>
#include <QProxyStyle>

#include <vector>

namespace vcl::detail {

class SteadyPaletteStyle : public QProxyStyle {
public:
    explicit SteadyPaletteStyle(QStyle* base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;

private:
    // Draws with the option's palette swapped for its steady twin, then gives it back.
    template <class Draw>
    void WithSteadyPalette(const QStyleOption* option, Draw draw) const;
    const QPalette& Steady(const QPalette& palette) const;

    // The sets of colours seen, and which of them each serial drawn so far has; both lists
    // start again when full, so that neither grows with the run.
    mutable std::vector<QPalette> steady_;
    mutable QHash<qint64, size_t> bySerial_;
};

// Wraps the application's style once a QApplication exists; idempotent.
void InstallSteadyPaletteStyle();

}  // namespace vcl::detail
