/*
 * Draws through the base style with the option's palette replaced by a stored one of equal
 * colours. The three overrides hand their call to WithSteadyPalette, which gets the stored palette
 * from Steady and puts the caller's back after drawing. Steady looks up the serial first and
 * compares colours only for a serial it does not know.
 */
#include "SteadyPaletteStyle.h"

#include <QApplication>
#include <QStyleFactory>
#include <QStyleOption>

namespace vcl::detail {

namespace {
// Far more than the program's controls show at once.
constexpr size_t MostColourSets = 64;
constexpr qsizetype MostSerials = 1024;
}  // namespace

void SteadyPaletteStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const
{
    WithSteadyPalette(option, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
}

void SteadyPaletteStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const
{
    WithSteadyPalette(option, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
}

void SteadyPaletteStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                            QPainter* painter, const QWidget* widget) const
{
    WithSteadyPalette(option, [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
}

template <class Draw>
void SteadyPaletteStyle::WithSteadyPalette(const QStyleOption* option, Draw draw) const
{
    if (!option) return draw();
    // The option is the caller's own object, made for this one call; it gets its palette back.
    auto& palette = const_cast<QPalette&>(option->palette);
    const QPalette given = palette;
    // Copied at once: the reference from Steady holds only until the list grows or is cleared, and
    // drawing one element can come back here for its parts. The copy shares the stored palette's
    // data and so its cacheKey.
    palette = Steady(given);
    // Comparing palettes ignores the current colour group, so the stored one may be set to another
    // group; without this a disabled control could be drawn in active colours.
    palette.setCurrentColorGroup(given.currentColorGroup());
    draw();
    palette = given;
}

const QPalette& SteadyPaletteStyle::Steady(const QPalette& palette) const
{
    const auto known = bySerial_.constFind(palette.cacheKey());
    if (known != bySerial_.cend()) return steady_[*known];
    size_t index = 0;
    while (index < steady_.size() && !(steady_[index] == palette)) ++index;
    if (index == steady_.size()) {
        if (steady_.size() == MostColourSets) {
            // Both must go together, because bySerial_ holds indexes into steady_. The palette in
            // hand then becomes entry 0.
            steady_.clear();
            bySerial_.clear();
            index = 0;
        }
        steady_.push_back(palette);
    }
    // Dropping the serials alone is harmless to steady_: each one met again costs one search by
    // colours and is then known once more.
    if (bySerial_.size() == MostSerials) bySerial_.clear();
    bySerial_.insert(palette.cacheKey(), index);
    return steady_[index];
}

void InstallSteadyPaletteStyle()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // A second call finds the wrapper in place and must not wrap it again.
    if (dynamic_cast<SteadyPaletteStyle*>(QApplication::style())) return;
    // The style Qt chose (the desktop's, or one named with -style), wrapped.
    QApplication::setStyle(new SteadyPaletteStyle(QStyleFactory::create(QApplication::style()->name())));
}

}  // namespace vcl::detail
