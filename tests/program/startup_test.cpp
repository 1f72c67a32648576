// Start-up, the command line, the output-port menu and shutdown of the real program.
#include "Harness.h"

#include <Qt>

#include "frame/UnitFormMain.h"
#include "performance/UnitClassControlChange.h"

namespace {

// Boots the real program against simulated MIDI ports and checks what it opens, shows, sends and
// closes. Ports, their faults and the settings file are set up before Boot, which returns false
// when the program ends during start-up. After that, the tests act through menu clicks, keys and
// the mouse, and judge the result by FormMain's state, the messages shown, the bytes sent and the
// ports' event log. The log's order is what proves that one port closed before another step.
const std::string PortA = "Synth A:in";
const std::string PortB = "Synth B:in";

// Ends inside [Midi], so text appended to the result stays in that section until a new header:
// "Channel=5" needs none.
std::string SettingsWithPort(const std::string& port) { return "[Midi]\r\nOutDeviceName=" + port + "\r\n"; }

// Lists the controls whose clAqua background marks a value not yet sent to the open port. The list
// is built on each call because FormMain must exist first.
std::vector<TControl*> UnsentControls()
{
    TFormMain* f = FormMain;
    return {f->SpinEditProgram,          f->LabelModulationValue,     f->LabelBreathValue,
            f->LabelFootValue,           f->LabelPortamentoTimeValue, f->LabelVolumeValue,
            f->LabelPanpotValue,         f->LabelExpressionValue,     f->LabelEffect1Value,
            f->LabelEffect3Value,        f->LabelEffect4Value,        f->CheckHold1,
            f->CheckPortamento,          f->CheckSostenuto,           f->CheckSoft,
            f->CheckMono,                f->LabelPitchBendRangeValue, f->LabelmasterFineTuneValue,
            f->LabelMasterCoarseTuneValue};
}

// Returns the index of the first ticked port item, or -1 when none is ticked. Item 0 is the
// mapper, so device d sits at item d + 1.
int CheckedItem()
{
    for (int i = 0; i < FormMain->MenuOutDevice->Count(); ++i)
        if (FormMain->MenuOutDevice->Items(i)->Checked()) return i;
    return -1;
}

}  // namespace

using StartupTest = ProgramTest;

TEST_F(StartupTest, SendsNothingWhateverIsStoredAndMarksEveryValueUnsent)
{
    AddOutputs({PortA});
    WriteSettings(SettingsWithPort(PortA) +
                  "Channel=5\r\n[ControlChange]\r\nModulation=10\r\nVolume=90\r\nHold1=1\r\nMono=1\r\n"
                  "PitchBendRange=12\r\nMasterFineTune=-100\r\nMasterCoarseTune=5\r\n"
                  "[ProgramChange]\r\nMinimumValue=0\r\nProgram(0-127)=33\r\n");
    ASSERT_TRUE(Boot());
    // The stored values differ from the defaults and the port is open, so a start that sent its
    // values would be caught here.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(FormMain->MidiOutput->DeviceHandle() != 0, true);
    EXPECT_TRUE(FormMain->PageMain->Visible());
    // The control's name is printed on failure, since the loop would not otherwise tell which one
    // has the wrong colour.
    for (TControl* control : UnsentControls()) EXPECT_EQ(control->Color(), clAqua) << control->Name();
    EXPECT_EQ(FormMain->Channel, 5);
    EXPECT_EQ(FormMain->ControlChange->Modulation, 10);
    EXPECT_EQ(FormMain->ControlChange->Volume, 90);
    EXPECT_TRUE(FormMain->ControlChange->Hold1);
    EXPECT_TRUE(FormMain->CheckMono->Checked());
    EXPECT_EQ(FormMain->ControlChange->PitchBendRange, 12);
    EXPECT_EQ(FormMain->ControlChange->MasterFineTune, -100);
    EXPECT_EQ(FormMain->ControlChange->MasterCoarseTune, 5);
    EXPECT_EQ(FormMain->SpinEditProgram->Value(), 33);
    EXPECT_EQ(FormMain->PageMain->ActivePageIndex(), 0);
}

TEST_F(StartupTest, StoredValuesEqualToTheLayoutStillReachTheControllerState)
{
    AddOutputs({PortA});
    // Both values equal the defaults, so loading them changes nothing on screen; the controller
    // state must hold them all the same. The three checks after Panpot cover keys that are absent
    // from the file.
    WriteSettings(SettingsWithPort(PortA) + "[ControlChange]\r\nVolume=100\r\nPanpot=64\r\n");
    ASSERT_TRUE(Boot());
    EXPECT_EQ(FormMain->ControlChange->Volume, 100);
    EXPECT_EQ(FormMain->ControlChange->Panpot, 64);
    EXPECT_EQ(FormMain->ControlChange->Expression, 127);
    EXPECT_EQ(FormMain->ControlChange->Effect1, 40);
    EXPECT_EQ(FormMain->ControlChange->PitchBendRange, 2);
}

struct CommandLineCase {
    const char* name;
    std::vector<std::string> parameters;
    std::string settingsFile;  // relative to the program's folder
    std::string caption;
    std::string title;
};

class CommandLineTest : public ProgramTest, public ::testing::WithParamInterface<CommandLineCase> {};

TEST_P(CommandLineTest, NamesTheSettingsFileCaptionAndTitle)
{
    const CommandLineCase& c = GetParam();
    AddOutputs({PortA});
    // The program is not expected to create folders, so the one used by the SubFolder case must
    // exist for the close to write into it.
    std::filesystem::create_directories(Folder() / "sub");
    ASSERT_TRUE(Boot(c.parameters));
    EXPECT_EQ(FormMain->IniFileName, (Folder() / c.settingsFile).string());
    EXPECT_EQ(FormMain->Caption(), c.caption);
    EXPECT_EQ(Application->Title(), c.title);
    CloseByMenu();
    // No case writes a settings file beforehand, so its presence means that this run created it
    // under the expected name.
    EXPECT_TRUE(FileExists(c.settingsFile));
}

// The caption keeps the parameter as typed, while the title drops the ".ini": "sub/live.ini" gives
// "Tavorin - sub/live.ini" and "sub/live". Without a parameter both are the plain program name. A
// second parameter has no effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    ::testing::Values(CommandLineCase{"NoParameter", {}, "tavorin.ini", "Tavorin", "Tavorin"},
                      CommandLineCase{"File", {"live.ini"}, "live.ini", "Tavorin - live.ini", "live"},
                      CommandLineCase{"SubFolder", {"sub/live.ini"}, "sub/live.ini", "Tavorin - sub/live.ini", "sub/live"},
                      CommandLineCase{"NoExtension", {"live"}, "live", "Tavorin - live", "live"},
                      CommandLineCase{"SecondIgnored", {"live.ini", "other.ini"}, "live.ini", "Tavorin - live.ini", "live"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, NoOutputDeviceEndsWithCodeZeroAndWritesNothing)
{
    ASSERT_FALSE(Boot());
    // Having no device counts as a normal end with code 0; the next test's failing component gives
    // 1, so the two stay distinguishable.
    EXPECT_EQ(ExitCode(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{"MIDI出力ポートを発見できません。プログラムを終了します"});
    EXPECT_FALSE(FileExists("tavorin.ini"));
}

TEST_F(StartupTest, FailingOutputComponentEndsWithCodeOne)
{
    AddOutputs({PortA});
    // A device is listed here, so the start gets past the check for an empty list and fails later,
    // with its own message and code.
    Midi().outputLayerFails = true;
    ASSERT_FALSE(Boot());
    EXPECT_EQ(ExitCode(), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"MIDI出力ポートが存在しません。Tavorinを終了します"});
    EXPECT_FALSE(FileExists("tavorin.ini"));
}

TEST_F(StartupTest, NoInputDeviceShowsNoMessage)
{
    AddOutputs({PortA});
    WriteSettings(SettingsWithPort(PortA));
    ASSERT_TRUE(Boot());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(FormMain->MidiInput, nullptr);
    // This placeholder is also what gets saved as InDeviceName when there is no input device.
    EXPECT_EQ(FormMain->ComboMidiInDevice->Text(), "MIDI入力ポートなし");
    EXPECT_FALSE(FormMain->ComboMidiInDevice->Enabled());
}

TEST_F(StartupTest, MenuListsTheMapperThenEveryDevice)
{
    AddOutputs({PortA, PortB});
    ASSERT_TRUE(Boot());
    ASSERT_EQ(FormMain->MenuOutDevice->Count(), 3);
    EXPECT_EQ(FormMain->MenuOutDevice->Items(1)->Caption(), PortA);
    EXPECT_EQ(FormMain->MenuOutDevice->Items(2)->Caption(), PortB);
    // No port was stored, yet this pointer refers to the last item. It therefore does not show
    // which port is open; the tick and the device handle do.
    EXPECT_EQ(FormMain->OutDeviceItem, FormMain->MenuOutDevice->Items(2));
}

const char* const ChooseAPort = "「出力ポート」メニューから，MIDI出力ポートを選択してください";

struct SavedPortCase {
    const char* name;
    std::vector<std::string> devices;
    std::string settings;
    int failingDevice;  // -1: none
    int checkedItem;    // -1: none, pages hidden, message shown
};

class SavedPortTest : public ProgramTest, public ::testing::WithParamInterface<SavedPortCase> {};

TEST_P(SavedPortTest, OpensTheFirstExactMatchOrHidesThePages)
{
    const SavedPortCase& c = GetParam();
    AddOutputs(c.devices);
    // Must be set before Boot, because start-up itself tries to open the stored port.
    if (c.failingDevice >= 0) Midi().outputs[size_t(c.failingDevice)].failsToOpen = true;
    WriteSettings(c.settings);
    ASSERT_TRUE(Boot());
    EXPECT_EQ(CheckedItem(), c.checkedItem);
    // The tick, the visible pages and the open handle have to agree: either all three show a port
    // or none does.
    EXPECT_EQ(FormMain->PageMain->Visible(), c.checkedItem >= 0);
    EXPECT_EQ(FormMain->MidiOutput->DeviceHandle() != 0, c.checkedItem >= 0);
    EXPECT_EQ(Messages(), c.checkedItem >= 0 ? std::vector<std::string>{}
                                             : std::vector<std::string>{ChooseAPort});
    if (c.checkedItem >= 0) {
        // The mapper takes item 0, so item 2 is device 1.
        EXPECT_EQ(FormMain->MidiOutput->DeviceID(), c.checkedItem - 1);
    }
}

// Names are matched exactly, including letter case. With two equal names the first one counts,
// even when it fails to open: the second is not tried, and the result is -1 rather than 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedPortTest,
    ::testing::Values(
        SavedPortCase{"FirstOfTwoSameNames", {PortA, PortA}, SettingsWithPort(PortA), -1, 1},
        SavedPortCase{"SecondDevice", {PortA, PortB}, SettingsWithPort(PortB), -1, 2},
        SavedPortCase{"KeyMissing", {PortA}, "", -1, -1},
        SavedPortCase{"DeviceRemoved", {PortB}, SettingsWithPort(PortA), -1, -1},
        SavedPortCase{"LetterCaseDiffers", {PortA}, SettingsWithPort("synth a:in"), -1, -1},
        SavedPortCase{"FailsToOpen", {PortA}, SettingsWithPort(PortA), 0, -1},
        SavedPortCase{"SecondSameNameNeverTried", {PortA, PortA}, SettingsWithPort(PortA), 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupTest, RemovedDeviceKeepsItsNameInTheSettingsFile)
{
    AddOutputs({PortB});
    WriteSettings(SettingsWithPort(PortA));
    ASSERT_TRUE(Boot());
    CloseByMenu();
    // The stored name survives although that port could not be opened, so the choice works again
    // once the device is back. PortB does not take its place.
    EXPECT_NE(ReadSettings().find("OutDeviceName=" + PortA + "\r\n"), std::string::npos);
}

TEST_F(StartupTest, ChoosingAPortFromTheMenuOpensItAndMarksValuesUnsent)
{
    AddOutputs({PortA, PortB});
    Midi().outputs[0].failsToOpen = true;
    WriteSettings(SettingsWithPort(PortA));
    ASSERT_TRUE(Boot());
    ASSERT_FALSE(FormMain->PageMain->Visible());

    // The port is free again: choosing it opens it.
    Midi().outputs[0].failsToOpen = false;
    // Set to white by hand, so that clAqua afterwards proves that choosing the port marked the
    // value again.
    FormMain->SpinEditProgram->SetColor(clWhite);
    Click(FormMain->MenuOutDevice->Items(1));
    EXPECT_EQ(CheckedItem(), 1);
    EXPECT_TRUE(FormMain->PageMain->Visible());
    EXPECT_EQ(FormMain->SpinEditProgram->Color(), clAqua);
    // The pointer must be back to normal once the port has been opened.
    EXPECT_EQ(Screen->Cursor(), crDefault);

    // Clicking the checked item changes nothing.
    const auto eventsBefore = Midi().Events();
    Click(FormMain->MenuOutDevice->Items(1));
    // An equal log means that the port was neither closed nor opened again.
    EXPECT_EQ(Midi().Events(), eventsBefore);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(StartupTest, SwitchingToAFailingPortClosesTheOldOneFirstAndLeavesNoneOpen)
{
    AddOutputs({PortA, PortB});
    Midi().outputs[1].failsToOpen = true;
    WriteSettings(SettingsWithPort(PortA));
    ASSERT_TRUE(Boot());
    ClearMessages();
    Click(FormMain->MenuOutDevice->Items(2));
    EXPECT_EQ(CheckedItem(), -1);
    EXPECT_EQ(FormMain->MidiOutput->DeviceHandle(), 0u);
    // Unlike a failed open at start-up, a failed switch leaves the pages visible.
    EXPECT_TRUE(FormMain->PageMain->Visible());
    EXPECT_EQ(Messages(), std::vector<std::string>{"指定された出力ポートを開けませんでした"});
    const auto events = Midi().Events();
    ASSERT_GE(events.size(), 2u);
    // Closing PortA is the last event, so no successful open of PortB came after it.
    EXPECT_EQ(events[events.size() - 1], "close output " + PortA);
}

// What still sounds ends on the old port before it closes, each note on its channel; the
// held key and pad go to rest, and their releases later send one more note-off each.
TEST_F(StartupTest, SwitchingPortsEndsTheHeldNotesOnTheOldPort)
{
    AddOutputs({PortA, PortB});
    WriteSettings(SettingsWithPort(PortA));
    ASSERT_TRUE(Boot());
    ClearSent();
    PressKey(Qt::Key_A);
    // Changes from channel 1 to 3 while the key is held: its note began with status 0x90, and the
    // pad's will begin with 0x92.
    FormMain->RadioChannel->SetItemIndex(2);
    ClickPageTab(1);
    MousePress(FormMain->DrumKeys[36], 2);
    Click(FormMain->MenuOutDevice->Items(2));
    EXPECT_FALSE(FormMain->KeyOn[60]);
    EXPECT_EQ(FormMain->KeyShapes[60]->Brush().Color(), clWhite);
    EXPECT_EQ(FormMain->DrumKeys[36]->Color(), FormMain->DrumBackColor);
    MouseRelease(FormMain->DrumKeys[36], 2);
    ReleaseKey(Qt::Key_A);
    const auto events = Midi().Events();
    ASSERT_GE(events.size(), 2u);
    // The last event is left for the new port, so the old port's close is expected just before it.
    EXPECT_EQ(events[events.size() - 2], "close output " + PortA);
    // On PortA each note ends on the channel it began on: 0x80 for note 60 and 0x82 for note 36.
    // The later releases go to PortB on the channel selected by then, so the key, which began on
    // channel 1, now sends 0x82.
    EXPECT_EQ(SentWithPorts(), (std::vector<midi::SentMessage>{
                                   {PortA, {0x90, 60, 120}}, {PortA, {0x92, 36, 120}},
                                   {PortA, {0x80, 60, 40}}, {PortA, {0x82, 36, 40}},
                                   {PortB, {0x82, 36, 40}}, {PortB, {0x82, 60, 40}}}));
}

// The old port's device went away with notes held: they cannot be ended there, and the
// switch to another port goes on without a message, the key and the pad at rest.
TEST_F(StartupTest, SwitchingAwayFromAPortThatRefusesWithNotesHeldStillSwitches)
{
    AddOutputs({PortA, PortB});
    WriteSettings(SettingsWithPort(PortA));
    ASSERT_TRUE(Boot());
    PressKey(Qt::Key_A);
    ClickPageTab(1);
    MousePress(FormMain->DrumKeys[36], 2);
    // Set only after both presses, so that the notes really are held when the port starts to
    // refuse.
    Midi().outputs[0].refusesMessages = true;
    // Removes the two note-ons, leaving just what the switch and the releases send.
    ClearSent();
    ClearMessages();
    Click(FormMain->MenuOutDevice->Items(2));
    EXPECT_EQ(CheckedItem(), 2);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(FormMain->KeyOn[60]);
    EXPECT_EQ(FormMain->KeyShapes[60]->Brush().Color(), clWhite);
    EXPECT_EQ(FormMain->DrumKeys[36]->Color(), FormMain->DrumBackColor);
    EXPECT_EQ(FormMain->DrumKeys[36]->Font().Color(), FormMain->DrumForeColor);
    MouseRelease(FormMain->DrumKeys[36], 2);
    ReleaseKey(Qt::Key_A);
    // Nothing is recorded for PortA. The channel was not changed in this test, so both releases
    // use status 0x80, in the order pad, then key.
    EXPECT_EQ(SentWithPorts(), (std::vector<midi::SentMessage>{{PortB, {0x80, 36, 40}}, {PortB, {0x80, 60, 40}}}));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(StartupTest, MapperItemOpensTheOwnPort)
{
    AddOutputs({PortA});
    ASSERT_TRUE(Boot());
    Click(FormMain->MenuOutDevice->Items(0));
    EXPECT_EQ(CheckedItem(), 0);
    // The mapper's ID follows the same rule as the devices, item 0 minus 1. The handle is checked
    // as well, because the ID does not show that the port is open.
    EXPECT_EQ(FormMain->MidiOutput->DeviceID(), -1);
    EXPECT_NE(FormMain->MidiOutput->DeviceHandle(), 0u);
}

TEST_F(StartupTest, ClosingSendsNothingAndClosesInputBeforeOutput)
{
    AddOutputs({PortA});
    AddInputs({"Keys:out"});
    WriteSettings(SettingsWithPort(PortA) + "InDeviceName=Keys:out\r\n");
    ASSERT_TRUE(Boot());
    // Without an open input there would be no "close input" event, and the order below could not
    // be checked.
    FormMain->MidiInput->OpenDevice();  // the monitor's port, as the input page opens it
    CloseByMenu();
    EXPECT_TRUE(Sent().empty());
    const auto events = Midi().Events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "close input Keys:out");
    EXPECT_EQ(events[events.size() - 1], "close output " + PortA);
    EXPECT_TRUE(FileExists("tavorin.ini"));
}

TEST_F(StartupTest, PortRefusingToCloseKeepsTheWindowOpenAndWritesNothing)
{
    AddOutputs({PortA});
    WriteSettings(SettingsWithPort(PortA));
    ASSERT_TRUE(Boot());
    Midi().outputs[0].refusesToClose = true;
    ClearMessages();
    CloseByMenu();
    EXPECT_TRUE(FormMain->Showing());
    EXPECT_EQ(Messages().size(), 1u);
    // The file still holds exactly the text written above, so the refused close did not save any
    // of the current values.
    EXPECT_EQ(ReadSettings(), SettingsWithPort(PortA));
    Midi().outputs[0].refusesToClose = false;
    // The refusal must leave the program able to close later: the same command now succeeds.
    CloseByMenu();
    EXPECT_FALSE(FormMain->Showing());
}

TEST_F(StartupTest, OnlyTheActivePageIsLaidOutAndAPageChangeLaysItOut)
{
    AddOutputs({PortA});
    WriteSettings(SettingsWithPort(PortA));
    ASSERT_TRUE(Boot());
    // Visits the pads' page first, so that they have positions from a real layout to compare with.
    ClickPageTab(1);
    TStaticText* pad20 = FormMain->DrumKeys[20];
    ASSERT_NE(pad20, nullptr);
    const int leftBefore = pad20->Left();
    ClickPageTab(0);
    // Changes the width while the other page is active; the pads' positions become outdated until
    // their page is shown again.
    FormMain->SetWidth(700);
    ProcessEvents();
    EXPECT_EQ(pad20->Left(), leftBefore);  // TabMain active: the pads stay

    ClickPageTab(1);
    EXPECT_EQ(FormMain->PageMain->ActivePageIndex(), 1);
    // The pads fill a grid of 7 columns and 20 rows, column by column. Pad 20 is therefore column
    // 1, row 0, and pad 127 = 6 * 20 + 7 is column 6, row 7. The divisions drop the remainder, as
    // the expected cell size does.
    const int w = FormMain->PanelDrum->Width() / 7, h = FormMain->PanelDrum->Height() / 20;
    // With a width of 0 the position checks below could pass without any layout.
    EXPECT_GT(w, 0);
    EXPECT_NE(pad20->Left(), leftBefore);
    EXPECT_EQ(pad20->Left(), w);  // the second column's first row
    EXPECT_EQ(pad20->Top(), 0);
    EXPECT_EQ(FormMain->DrumKeys[127]->Left(), 6 * w);
    EXPECT_EQ(FormMain->DrumKeys[127]->Top(), 7 * h);
    EXPECT_EQ(pad20->Width(), w);
    EXPECT_EQ(pad20->Height(), h);
}
