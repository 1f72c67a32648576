// Reading a setting with its range check: a value outside the range gives the default.
#pragma once

#include "platform/inifile/IniFiles.h"

class TForm;

int ReadChecked(const TIniFile& ini, const char* section, const char* key, int defaultValue,
                int minimum, int maximum);

// Top and Left of a window: above (primary screen size - 100) gives desktop origin + offset.
int ReadWindowTop(const TIniFile& ini, const char* section, int offset);
int ReadWindowLeft(const TIniFile& ini, const char* section, int offset);

// Height and Width of a window: a far edge (checked Top + Height, checked Left + Width)
// beyond the primary screen gives the default size.
int ReadWindowHeight(const TIniFile& ini, const char* section, int checkedTop, int defaultHeight);
int ReadWindowWidth(const TIniFile& ini, const char* section, int checkedLeft, int defaultWidth);

// A window whose stored place leaves it wholly above or left of the desktop (a Top or Left
// of minus millions) could never be reached: it goes to its default place on that axis,
// desktop origin + offset. A window that still shows a margin of itself stays where it is.
void KeepWindowReachable(TForm& window, int offset);
