/*
 * Reads and writes a font as five settings under one section, with a table of key names for each
 * of the three fonts, so that one pair of functions serves them all. The colour is not among the
 * five: a caller that needs one sets it on the font itself.
 */
#include "frame/FontSettings.h"

#include "frame/SettingsKeys.h"
#include "frame/SettingsRead.h"

// The entries go by position and every field is a const char*, so two swapped keys would still
// compile. The order is that of FontKeys: the five keys, then the default face.
const FontKeys DrumFontKeys = {settings::DrumFontName,   settings::DrumFontSize,
                               settings::DrumFontCharacterSet, settings::DrumFontBold,
                               settings::DrumFontItalic, settings::DefaultDrumFontName};
const FontKeys BinaryFontKeys = {settings::BinaryFontName,   settings::BinaryFontSize,
                                 settings::BinaryFontCharacterSet, settings::BinaryFontBold,
                                 settings::BinaryFontItalic, settings::DefaultBinaryFontName};
const FontKeys ProgramListFontKeys = {settings::FontName,   settings::FontSize,
                                      settings::CharacterSet, settings::FontBold,
                                      settings::FontItalic, settings::DefaultProgramListFontName};

namespace {
constexpr int DefaultFontSize = 9;
}

void ReadFontSettings(const TIniFile& ini, const char* section, const FontKeys& keys, TFont& font)
{
    font.SetName(ini.ReadString(section, keys.name, keys.defaultName));
    font.SetSize(ini.ReadInteger(section, keys.size, DefaultFontSize));
    // The arguments after the key are the default, the lowest and the highest value.
    font.SetCharset(ReadChecked(ini, section, keys.charset, SHIFTJIS_CHARSET, 0, 255));
    font.SetBold(ini.ReadBool(section, keys.bold, false));
    font.SetItalic(ini.ReadBool(section, keys.italic, false));
}

void WriteFontSettings(TIniFile& ini, const char* section, const FontKeys& keys, const TFont& font)
{
    ini.WriteString(section, keys.name, font.Name());
    ini.WriteInteger(section, keys.size, font.Size());
    ini.WriteInteger(section, keys.charset, font.Charset());
    ini.WriteBool(section, keys.bold, font.Bold());
    ini.WriteBool(section, keys.italic, font.Italic());
}
