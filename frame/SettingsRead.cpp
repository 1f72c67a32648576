/*
 * Reads numbers from the settings file and replaces those that cannot be used. For a window the
 * order matters: Top and Left are read first, and their checked results go into the Height and
 * Width readers, which test the far edge. Those readers look only at the far side of the screen,
 * so KeepWindowReachable deals with places too far above or left.
 */
#include "frame/SettingsRead.h"

#include <cstdint>

#include "frame/SettingsKeys.h"
#include "platform/vcl/Forms.h"

namespace {
constexpr int ScreenMargin = 100;
}

// Both bounds are allowed values: with a range of 1 to 16, 16 is kept and 17 gives the default.
// The default itself is not checked against the range.
int ReadChecked(const TIniFile& ini, const char* section, const char* key, int defaultValue,
                int minimum, int maximum)
{
    const int value = ini.ReadInteger(section, key, defaultValue);
    return (value < minimum || value > maximum) ? defaultValue : value;
}

int ReadWindowTop(const TIniFile& ini, const char* section, int offset)
{
    // Serves both as the default for a missing key and as the replacement for a place too low. On
    // a screen 1080 high, 980 is kept and 981 falls back.
    const int fallback = Screen->DesktopTop() + offset;
    const int top = ini.ReadInteger(section, settings::Top, fallback);
    return top > Screen->Height() - ScreenMargin ? fallback : top;
}

int ReadWindowLeft(const TIniFile& ini, const char* section, int offset)
{
    const int fallback = Screen->DesktopLeft() + offset;
    const int left = ini.ReadInteger(section, settings::Left, fallback);
    return left > Screen->Width() - ScreenMargin ? fallback : left;
}

int ReadWindowHeight(const TIniFile& ini, const char* section, int checkedTop, int defaultHeight)
{
    const int height = ini.ReadInteger(section, settings::Height, defaultHeight);
    // Added in 64 bits because a huge number in the file could overflow int. An edge exactly on
    // the screen's border is kept: 100 + 980 on a height of 1080.
    return int64_t(checkedTop) + height > Screen->Height() ? defaultHeight : height;
}

int ReadWindowWidth(const TIniFile& ini, const char* section, int checkedLeft, int defaultWidth)
{
    const int width = ini.ReadInteger(section, settings::Width, defaultWidth);
    return int64_t(checkedLeft) + width > Screen->Width() ? defaultWidth : width;
}

void KeepWindowReachable(TForm& window, int offset)
{
    // Tests the bottom edge, not Top: with the desktop at 0, Top -500 and Height 550 end at 50,
    // under the margin of 100, so the window moves. An edge at exactly 100 stays.
    if (int64_t(window.Top()) + window.Height() < int64_t(Screen->DesktopTop()) + ScreenMargin)
        window.SetTop(Screen->DesktopTop() + offset);
    if (int64_t(window.Left()) + window.Width() < int64_t(Screen->DesktopLeft()) + ScreenMargin)
        window.SetLeft(Screen->DesktopLeft() + offset);
}
