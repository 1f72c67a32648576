// The main window's start-up, shutdown and page layout.
#include "frame/FontSettings.h"
#include "frame/SettingsKeys.h"
#include "frame/SettingsRead.h"
#include "frame/UnitFormMain.h"
#include "performance/ControllerSettings.h"
#include "performance/UnitClassControlChange.h"

TFormMain* FormMain = nullptr;

namespace {
// These follow the order of the pages in PageMain; FormResize picks the layout by them.
constexpr int PageMainIndex = 0;
constexpr int PageDrumIndex = 1;
constexpr int PageBinaryIndex = 2;
constexpr int WindowOffset = 100;
constexpr int DefaultHeight = 440;
constexpr int DefaultWidth = 635;
constexpr int HintHidePause = 5000;

std::string ProgramFolder() { return ExtractFilePath(ParamStr(0)); }
}  // namespace

TFormMain::~TFormMain() = default;

// Without a parameter, a program X.exe uses X.ini beside it. Started with "live.ini" it uses
// live.ini in the program's folder, shows that name in the caption and takes "live" as its title.
void TFormMain::WorkOutSettingsFileName()
{
    if (ParamCount() == 0) {
        IniFileName = ChangeFileExt(ParamStr(0), ".ini");
        return;
    }
    const std::string parameter = ParamStr(1);
    SetCaption("Tavorin - " + parameter);
    Application->SetTitle(ChangeFileExt(parameter, ""));
    IniFileName = IncludeTrailingPathDelimiter(ProgramFolder()) + parameter;
}

// The order of the steps matters: the devices and ControlChange come first, then the settings file
// name, then the values read from that file, and last the ports, whose choice can start input.
void TFormMain::FormCreate(TObject*)
{
    SetKeyPreview(true);
    PageMain->SetAlign(alClient);

    try {
        MidiInput = new TMidiInput(this);
        MidiInput->OnMidiInput = [this](TObject* s) { MidiInputMidiInput(s); };
        MidiInput->OnOverflow = [this](TObject* s) { MidiInputOverflow(s); };
    } catch (...) {
        // The null pointer is the mark for "no input": the port list, the monitor's clear and the
        // closing all test for it.
        MidiInput = nullptr;  // no input device: the program runs without input
    }

    try {
        MidiOutput = new TMidiOutput(this);
    } catch (const std::exception&) {
        // Output is required, unlike input: the code below and the drum pads use MidiOutput
        // without a null test.
        ShowMessage("MIDI出力ポートが存在しません。Tavorinを終了します");
        Halt(1);
    }

    ControlChange = new TControlChange();
    SendQueue.clear();

    WorkOutSettingsFileName();
    BuildKeyboard();

    const TIniFile ini(IniFileName);
    // The drum names come from the program's folder even when a parameter names another settings
    // file.
    const TIniFile notes(ProgramFolder() + "note.ini");

    // This has to come before ShowDrumSet below, which looks up the names under the set chosen in
    // the list.
    FillDrumLists(ini, notes);

    ReadFontSettings(ini, settings::FormMain, DrumFontKeys, DrumPadFont);
    DrumBackColor = ini.ReadInteger(settings::FormMain, settings::DrumBackColor, clNavy);
    DrumForeColor = ini.ReadInteger(settings::FormMain, settings::DrumForeColor, clWhite);
    DrumReverseBackColor = ini.ReadInteger(settings::FormMain, settings::DrumReverseBackColor, clAqua);
    DrumReverseForeColor = ini.ReadInteger(settings::FormMain, settings::DrumReverseForeColor, clBlack);
    // ReadFontSettings leaves the colour alone, so it is added here; MakeDrumPads then hands it to
    // each pad along with the font.
    DrumPadFont.SetColor(DrumForeColor);
    ini.ReadSectionValues(settings::ColorDialog, ColorDialog->CustomColors());
    // The pads are made from these when the drum page first shows (MakeDrumPads).

    PanelControl->SetAlign(alBottom);
    PanelDrum->SetAlign(alClient);
    // No pad exists yet, so this fills only DrumPadNames, from which MakeDrumPads later takes
    // captions and hints.
    ShowDrumSet(notes);  // as a choice of the set would, from the file the lists came from

    PageMain->SetActivePageIndex(PageMainIndex);

    MenuFileHint->SetChecked(ini.ReadBool(settings::FormMain, settings::ShowHint, true));
    SetShowHint(MenuFileHint->Checked());

    FillInputPortList();

    PanelBinaryControl->SetAlign(alBottom);
    PanelBinary->SetAlign(alClient);
    {
        TFont binaryFont;
        ReadFontSettings(ini, settings::FormMain, BinaryFontKeys, binaryFont);
        MemoMidiIn->Font().Assign(binaryFont);
        MemoMidiOut->Font().Assign(binaryFont);
    }

    SpinEditInterval->SetValue(ReadChecked(ini, settings::SystemExclusiveSend, settings::Interval, 100, 5, 500));
    SpinEditPacketSize->SetValue(ReadChecked(ini, settings::SystemExclusiveSend, settings::PacketSize, 1024, 128, 2048));

    BinaryFilePath = ini.ReadString(settings::FilePath, settings::Binary, ProgramFolder());
    TextFilePath = ini.ReadString(settings::FilePath, settings::Text, ProgramFolder());

    const int top = ReadWindowTop(ini, settings::FormMain, WindowOffset);
    const int left = ReadWindowLeft(ini, settings::FormMain, WindowOffset);
    SetTop(top);
    SetLeft(left);
    SetHeight(ini.ReadInteger(settings::FormMain, settings::Height, DefaultHeight));
    SetWidth(ini.ReadInteger(settings::FormMain, settings::Width, DefaultWidth));
    KeepWindowReachable(*this, WindowOffset);

    TrackBarPitchBend->SetTickStyle(tsManual);
    TrackBarPitchBend->SetSelStart(8192);
    TrackBarPitchBend->SetSelEnd(0);
    // The same limits, -60 and 50, bound the saved transpose read below, so its value fits both
    // the scroll bar and an int8_t.
    ScrollBarTranspose->SetMin(-60);
    ScrollBarTranspose->SetMax(50);

    Transpose = int8_t(ReadChecked(ini, settings::NoteParameter, settings::Transpose, 0, -60, 50));
    ScrollBarTranspose->SetPosition(Transpose);
    OnVelocity = uint8_t(ReadChecked(ini, settings::NoteParameter, settings::OnVelocity, 120, 0, 127));
    ScrollBarOnVelocity->SetPosition(OnVelocity);
    OffVelocity = uint8_t(ReadChecked(ini, settings::NoteParameter, settings::OffVelocity, 40, 0, 127));
    ScrollBarOffVelocity->SetPosition(OffVelocity);
    ScrollBarChannelPressure->SetPosition(ReadChecked(ini, settings::NoteParameter, settings::ChannelPressure, 40, 0, 127));
    ScrollBarPolyPressure->SetPosition(ReadChecked(ini, settings::NoteParameter, settings::PolyPressure, 40, 0, 127));

    // Any saved value other than 0 means that programs are counted from 1.
    RadioProgramRange->SetItemIndex(ini.ReadInteger(settings::ProgramChange, settings::MinimumValue, 1) == 0 ? 0 : 1);
    if (RadioProgramRange->ItemIndex() == 1) {
        SpinEditProgram->SetValue(1);
        SpinEditProgram->SetMinValue(1);
        SpinEditProgram->SetMaxValue(128);
    }
    // The file holds the program counted from 0, and the radio index, 0 or 1, is added for
    // display: a saved 5 shows as 5 or as 6. At most 127 + 1 = 128, which is why the upper limit
    // is raised before this.
    SpinEditProgram->SetValue(ReadChecked(ini, settings::ProgramChange, settings::Program, 0, 0, 127) +
                              RadioProgramRange->ItemIndex());

    // Each table row names its control by a member pointer, either a slider or, where that is
    // null, a check box. The value goes to the control and to ControlChange alike, so the two
    // start out equal; ControlChange must therefore exist by now.
    for (const ControllerSetting& setting : ControllerSettings) {
        const char* section = settings::ControlChange;
        if (setting.slider) {
            const int value = ReadChecked(ini, section, setting.key, setting.defaultValue,
                                          setting.minimum, setting.maximum);
            (this->*setting.slider)->SetPosition(value);
            setting.set(*ControlChange, value);
        } else {
            TCheckBox* check = this->*setting.check;
            // The table's default is a number, so for a check box anything but 0 counts as
            // checked.
            check->SetChecked(ini.ReadBool(section, setting.key, setting.defaultValue != 0));
            setting.set(*ControlChange, check->Checked());
        }
    }

    Application->SetHintHidePause(HintHidePause);
    SetHints();

    CheckOutputDevices();
    BuildOutputPortMenu();
    OpenSavedOutputPort(ini.ReadString(settings::Midi, settings::OutDeviceName, settings::NotDefined));

    // The channel is kept as 1 to 16 while the radio items count from 0. It must never be 0, which
    // in padChannels_ stands for a pad that is not held.
    Channel = uint8_t(ReadChecked(ini, settings::Midi, settings::Channel, 1, 1, 16));
    RadioChannel->SetItemIndex(Channel - 1);

    // The list was filled by FillInputPortList, and a name found in it runs
    // ComboMidiInDeviceChange, which clears the monitor and opens the port. A name not found
    // leaves the first item chosen.
    RestoreInputPort(ini.ReadString(settings::Midi, settings::InDeviceName, settings::NoInputChosen));
}

void TFormMain::FormClose(TObject*, TCloseAction&)
{
    // Only the input can be null here, since start-up ends the program when there is no output.
    if (MidiInput && MidiInput->DeviceHandle() != 0) MidiInput->CloseDevice();
    if (MidiOutput->DeviceHandle() != 0) MidiOutput->CloseDevice();
    WriteSettings();
}

// Deleting a null pointer does nothing, so a run without input needs no test here. The pointers
// are set to null so that later tests of them do not see a deleted object.
void TFormMain::FormDestroy(TObject*)
{
    delete ControlChange;
    ControlChange = nullptr;
    delete OutDeviceItem;
    OutDeviceItem = nullptr;
    SendQueue.clear();
    delete MidiInput;
    MidiInput = nullptr;
    delete MidiOutput;
    MidiOutput = nullptr;
}

void TFormMain::MenuFileExitClick(TObject*) { Close(); }

// Only the page in view is laid out. A hidden page catches up when it is chosen, because
// PageMainChange comes through here too; the first such call for the drum page also makes its
// pads.
void TFormMain::FormResize(TObject*)
{
    switch (PageMain->ActivePageIndex()) {
    case PageDrumIndex: LayoutDrumPads(); break;
    case PageBinaryIndex: LayoutBinaryPage(); break;
    default: break;
    }
}

void TFormMain::PageMainChange(TObject* Sender) { FormResize(Sender); }
