// Sections, keys and defaults of the settings file, in one place.
#pragma once

namespace settings {

// Sections
inline constexpr const char* FormMain = "FormMain";
// Ports are stored by name, not by number: OpenSavedOutputPort looks the saved name up among the
// menu captions.
inline constexpr const char* Midi = "Midi";
inline constexpr const char* NoteParameter = "NoteParameter";
inline constexpr const char* ProgramChange = "ProgramChange";
// The keys of this section are not listed here: they come from the key field of each
// ControllerSettings entry.
inline constexpr const char* ControlChange = "ControlChange";
inline constexpr const char* SystemExclusiveSend = "SystemExclusiveSend";
inline constexpr const char* FilePath = "FilePath";
// The keys here come from the colour dialog itself: each custom colour line brings its own name,
// such as ColorA.
inline constexpr const char* ColorDialog = "ColorDialog";
inline constexpr const char* FormProgramList = "FormProgramList";

// [FormMain]
inline constexpr const char* Top = "Top";
// Several key names here are also members of the main form. Inside its methods the member hides
// the key, even after a using directive, so the key has to be written as settings::Left.
inline constexpr const char* Left = "Left";
inline constexpr const char* Height = "Height";
inline constexpr const char* Width = "Width";
// Stored as a boolean taken from the check mark of the hint menu item.
inline constexpr const char* ShowHint = "ShowHint";
inline constexpr const char* DrumListName = "DrumListName";
inline constexpr const char* DrumFontName = "DrumFontName";
inline constexpr const char* DrumFontSize = "DrumFontSize";
inline constexpr const char* DrumFontCharacterSet = "DrumFontCharacterSet";
inline constexpr const char* DrumFontBold = "DrumFontBold";
inline constexpr const char* DrumFontItalic = "DrumFontItalic";
inline constexpr const char* DrumBackColor = "DrumBackColor";
inline constexpr const char* DrumForeColor = "DrumForeColor";
inline constexpr const char* DrumReverseBackColor = "DrumReverseBackColor";
inline constexpr const char* DrumReverseForeColor = "DrumReverseForeColor";
inline constexpr const char* BinaryFontName = "BinaryFontName";
inline constexpr const char* BinaryFontSize = "BinaryFontSize";
inline constexpr const char* BinaryFontCharacterSet = "BinaryFontCharacterSet";
inline constexpr const char* BinaryFontBold = "BinaryFontBold";
inline constexpr const char* BinaryFontItalic = "BinaryFontItalic";

// [Midi]
inline constexpr const char* OutDeviceName = "OutDeviceName";
inline constexpr const char* InDeviceName = "InDeviceName";
// TFormMain has a Channel field too, so its methods must write settings::Channel to get the key.
inline constexpr const char* Channel = "Channel";

// [NoteParameter]
inline constexpr const char* Transpose = "Transpose";
inline constexpr const char* OnVelocity = "OnVelocity";
inline constexpr const char* OffVelocity = "OffVelocity";
inline constexpr const char* ChannelPressure = "ChannelPressure";
inline constexpr const char* PolyPressure = "PolyPressure";

// [ProgramChange]
inline constexpr const char* MinimumValue = "MinimumValue";
// The key's text differs from the constant's name and states the range: the number is stored
// counted from 0, whichever range the window shows.
inline constexpr const char* Program = "Program(0-127)";

// [SystemExclusiveSend]
inline constexpr const char* Interval = "Interval";
// Taken straight from the spin edit on the binary page, like Interval.
inline constexpr const char* PacketSize = "PacketSize";

// [FilePath]
inline constexpr const char* Binary = "Binary";
// TextFilePath is stored under this key and BinaryFilePath under Binary, so the two kinds of file
// keep separate paths.
inline constexpr const char* Text = "Text";

// [FormProgramList] (Top, Left, Height and Width as in [FormMain])
inline constexpr const char* ListName = "ListName";
inline constexpr const char* FontName = "FontName";
inline constexpr const char* FontSize = "FontSize";
inline constexpr const char* CharacterSet = "CharacterSet";
inline constexpr const char* FontBold = "FontBold";
inline constexpr const char* FontItalic = "FontItalic";
inline constexpr const char* Columns = "Columns";

// Defaults that are texts
inline constexpr const char* NotDefined = "NotDefined";
// The full-width letters and the space belong to the font's name; typed in half width it would be
// a different string.
inline constexpr const char* DefaultDrumFontName = "ＭＳ Ｐゴシック";
inline constexpr const char* DefaultProgramListFontName = "ＭＳ Ｐゴシック";
// Without the Ｐ this is the fixed-pitch face, in which hex bytes line up in columns; the two
// defaults above are proportional.
inline constexpr const char* DefaultBinaryFontName = "ＭＳ ゴシック";
inline constexpr const char* NoInputChosen = "MIDI入力なし";
inline constexpr const char* NoInputDevice = "MIDI入力ポートなし";

}  // namespace settings
