// Every setting of the main window written back at close, one write per key, in the
// order the file keeps them.
#include "frame/FontSettings.h"
#include "frame/SettingsKeys.h"
#include "frame/UnitFormMain.h"
#include "performance/ControllerSettings.h"
#include "performance/UnitClassControlChange.h"

namespace {

// Gives null when no item is checked, as after a chosen port failed to open. The item still
// belongs to the menu.
const TMenuItem* FirstCheckedItem(const TMenuItem& menu)
{
    for (int i = 0; i < menu.Count(); ++i)
        if (menu.Items(i)->Checked()) return menu.Items(i);
    return nullptr;
}

// A custom colour line "ColorA=BBGGRR" becomes the key ColorA with the value BBGGRR.
void WriteCustomColors(TIniFile& ini, const TStrings& colors)
{
    for (int i = 0; i < colors.Count(); ++i) {
        const std::string line = colors.Strings(i);
        // The first equals sign divides the line, so "ColorA=FF0000" splits at index 6 into ColorA
        // and FF0000; a later one would stay in the value.
        const auto equals = line.find('=');
        // A line without an equals sign, or with nothing before it, has no key to write under and
        // is passed over.
        if (equals == std::string::npos || equals == 0) continue;
        ini.WriteString(settings::ColorDialog, line.substr(0, equals), line.substr(equals + 1));
    }
}

}  // namespace

// A settings file that cannot be written must not keep the window from ever closing: the
// refusal is shown, the keys written so far stay, and the close goes on.
void TFormMain::WriteSettings()
{
    try {
        WriteSettingsKeys();
    } catch (const EIniFileException& refusal) {
        // Only the settings file's own exception is handled here; one of another type still leaves
        // WriteSettings.
        Application->HandleException(refusal);
    }
}

void TFormMain::WriteSettingsKeys()
{
    using namespace settings;
    // With the using directive, plain FormMain could mean either this section or the global form
    // pointer, so the section is named in full once and kept in a local.
    const char* formMain = settings::FormMain;
    TIniFile ini(IniFileName);

    // The settings:: on the key and the this-> on the value keep apart names that the form and the
    // settings share.
    ini.WriteInteger(formMain, settings::Top, this->Top());
    ini.WriteInteger(formMain, settings::Left, this->Left());
    ini.WriteInteger(formMain, settings::Height, this->Height());
    ini.WriteInteger(formMain, settings::Width, this->Width());

    // With no port checked the key is not written at all, so the name saved earlier stays in the
    // file for the next start.
    if (const TMenuItem* checked = FirstCheckedItem(*MenuOutDevice))
        ini.WriteString(Midi, OutDeviceName, checked->Caption());
    ini.WriteString(Midi, InDeviceName, ComboMidiInDevice->Text());
    ini.WriteInteger(Midi, settings::Channel, this->Channel);

    ini.WriteInteger(NoteParameter, settings::OnVelocity, this->OnVelocity);
    ini.WriteInteger(NoteParameter, settings::OffVelocity, this->OffVelocity);
    ini.WriteInteger(NoteParameter, settings::Transpose, this->Transpose);
    ini.WriteInteger(NoteParameter, ChannelPressure, ScrollBarChannelPressure->Position());
    ini.WriteInteger(NoteParameter, PolyPressure, ScrollBarPolyPressure->Position());

    // The index of the chosen range doubles as the number its programs start from. With index 1, a
    // shown program of 128 is stored as 127; with index 0 the shown number is stored unchanged.
    const int offset = RadioProgramRange->ItemIndex();
    ini.WriteInteger(settings::ProgramChange, MinimumValue, offset);
    ini.WriteInteger(settings::ProgramChange, Program, SpinEditProgram->Value() - offset);

    // The table drives this section, so a controller added to it is saved without a change here. A
    // slider keeps its number, while a switch is reduced to on or off. The ControlChange object
    // must still exist at this point.
    for (const ControllerSetting& setting : ControllerSettings) {
        const int value = setting.get(*this->ControlChange);
        if (setting.slider)
            ini.WriteInteger(settings::ControlChange, setting.key, value);
        else
            ini.WriteBool(settings::ControlChange, setting.key, value != 0);
    }

    ini.WriteString(formMain, DrumListName, ComboDrumList->Text());
    // DrumFont() answers even if the pads were never made, so closing without a visit to the drum
    // page keeps the chosen font.
    WriteFontSettings(ini, formMain, DrumFontKeys, DrumFont());
    WriteFontSettings(ini, formMain, BinaryFontKeys, MemoMidiIn->Font());

    ini.WriteInteger(SystemExclusiveSend, Interval, SpinEditInterval->Value());
    ini.WriteInteger(SystemExclusiveSend, PacketSize, SpinEditPacketSize->Value());

    // The menu's check mark is what gets saved, the one MenuFileHintClick flips.
    ini.WriteBool(formMain, settings::ShowHint, MenuFileHint->Checked());

    ini.WriteString(FilePath, Binary, BinaryFilePath);
    ini.WriteString(FilePath, settings::Text, TextFilePath);

    ini.WriteInteger(formMain, settings::DrumBackColor, this->DrumBackColor);
    ini.WriteInteger(formMain, settings::DrumForeColor, this->DrumForeColor);
    ini.WriteInteger(formMain, settings::DrumReverseForeColor, this->DrumReverseForeColor);
    ini.WriteInteger(formMain, settings::DrumReverseBackColor, this->DrumReverseBackColor);

    // These go into a section of their own, one key per colour line.
    WriteCustomColors(ini, *ColorDialog->CustomColors());
}
