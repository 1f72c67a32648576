// A font kept in the settings file as five keys: face, size, character set, bold, italic.
#pragma once

#include "platform/inifile/IniFiles.h"
#include "platform/vcl/Graphics.h"

struct FontKeys {
    const char* name;
    const char* size;
    const char* charset;
    const char* bold;
    const char* italic;
    const char* defaultName;
};

extern const FontKeys DrumFontKeys;
extern const FontKeys BinaryFontKeys;
extern const FontKeys ProgramListFontKeys;

// Face, size, character set (0..255, else the default 128), then bold and italic set or cleared.
void ReadFontSettings(const TIniFile& ini, const char* section, const FontKeys& keys, TFont& font);
void WriteFontSettings(TIniFile& ini, const char* section, const FontKeys& keys, const TFont& font);
