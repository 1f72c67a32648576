/*
 * Answers questions about the screen's size and sets the application-wide cursor. Each getter
 * takes a fresh reading through Metrics, which prefers numbers set for tests over the primary
 * QScreen, so no size is stored here that could go stale. WithinWindowLimits uses the same reading
 * to keep a window's size within the desktop.
 */
#include <QGuiApplication>
#include <QCursor>
#include <QScreen>

#include "Forms.h"
#include "QtBridge.h"
#include "Seams.h"

TScreen* Screen = nullptr;

namespace {
vcl::testing::ScreenMetrics Metrics()
{
    if (const auto& metrics = vcl::detail::CurrentSeams().screen) return *metrics;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // With no screen the answer is all zeros, which WithinWindowLimits takes as no limit.
    if (!primary) return {0, 0, 0, 0, 0, 0};
    const QRect screen = primary->geometry(), desktop = primary->virtualGeometry();
    return {screen.width(), screen.height(), desktop.left(), desktop.top(), desktop.width(),
            desktop.height()};
}
}  // namespace

void TScreen::SetCursor(TCursor cursor)
{
    if (cursor_ == cursor) return;
    // One override at a time, so the default cursor is always one restore away.
    if (cursor_ != crDefault) QGuiApplication::restoreOverrideCursor();
    // Only crHourGlass puts up an override; another value is just remembered and leaves the
    // widgets' own cursors showing.
    if (cursor == crHourGlass) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    cursor_ = cursor;
}

int TScreen::Width() const { return Metrics().width; }
int TScreen::Height() const { return Metrics().height; }
int TScreen::DesktopLeft() const { return Metrics().desktopLeft; }
int TScreen::DesktopTop() const { return Metrics().desktopTop; }
int TScreen::DesktopWidth() const { return Metrics().desktopWidth; }
int TScreen::DesktopHeight() const { return Metrics().desktopHeight; }

namespace vcl::detail {

QSize WithinWindowLimits(QSize size)
{
    size = AtLeastMinimumWindow(size);
    const auto metrics = Metrics();
    // Without a screen there is no desktop to measure against.
    if (metrics.desktopWidth <= 0 || metrics.desktopHeight <= 0) return size;
    // The limit goes through AtLeastMinimumWindow as well, so a desktop smaller than that minimum
    // cannot push the size below it.
    return size.boundedTo(AtLeastMinimumWindow({metrics.desktopWidth, metrics.desktopHeight}));
}

}  // namespace vcl::detail
