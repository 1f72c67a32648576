// The MIDI input monitor of the binary page, fed through the in-memory input devices.
#include "Harness.h"

#include <QComboBox>
#include <QTest>

#include <chrono>

#include "frame/UnitFormMain.h"

namespace {

// Built from the byte range, so zero bytes inside the data are kept.
std::string AsString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class MonitorTest : public ProgramTest {
protected:
    // The settings name the devices to open, so devices and file must be in place before Boot. A
    // failed start returns from this helper alone. ClearSent then drops whatever the start itself
    // sent.
    void BootWith(const std::vector<std::string>& inputs, const std::string& savedInput)
    {
        AddOutputs({"Synth:in"});
        AddInputs(inputs);
        WriteSettings("[Midi]\r\nOutDeviceName=Synth:in\r\nInDeviceName=" + savedInput + "\r\n");
        ASSERT_TRUE(Boot());
        ClearSent();
    }

    // Lets the input component's notices reach the monitor until it shows `count` lines,
    // then a little longer, so that a line that should not come has its chance to.
    static void WaitForLines(int count)
    {
        // The limit turns missing lines into a failed expectation in the caller instead of an
        // endless loop. With a count of 0 the loop ends at once and only the ten rounds below run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (Memo()->Lines()->Count() < count && std::chrono::steady_clock::now() < deadline)
            ProcessEvents();
        for (int i = 0; i < 10; ++i) ProcessEvents();
    }

    static TMemo* Memo() { return FormMain->MemoMidiIn; }
    static std::vector<std::string> Lines()
    {
        std::vector<std::string> lines;
        for (int i = 0; i < Memo()->Lines()->Count(); ++i) lines.push_back(Memo()->Lines()->Strings(i));
        return lines;
    }
    // The order is clear, save binary, save text; AllEnabled and AllDisabled are compared with it
    // as a whole.
    static std::vector<bool> ButtonsEnabled()
    {
        return {FormMain->ButtonInClear->Enabled(), FormMain->ButtonInSaveBinary->Enabled(),
                FormMain->ButtonInSaveText->Enabled()};
    }

    // The user's choice of an item, made with the keyboard as on a closed drop-down list.
    static void ChooseInput(int item)
    {
        // One key press moves by one item, so the items in between are chosen on the way: going
        // from 0 to 2 passes through 1.
        auto* combo = static_cast<QComboBox*>(FormMain->ComboMidiInDevice->Widget());
        while (combo->currentIndex() != item) {
            QTest::keyClick(combo, combo->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
            ProcessEvents();
        }
    }

    static void ClickButton(TControl* button)
    {
        QTest::mouseClick(button->Widget(), Qt::LeftButton);
        ProcessEvents();
    }

    // Answers the save dialog with a file of the test folder, keeping what it was given.
    void AnswerSaveWith(const std::string& name)
    {
        // The folder is made beforehand so that the program's own attempt to create the file
        // succeeds.
        std::filesystem::create_directories((Folder() / name).parent_path());
        // Runs when the dialog opens, after this function has returned, so name is held as a copy.
        // The dialog's settings are noted before the file name is filled in.
        vcl::testing::SetSaveDialogAnswerer([this, name](TSaveDialog& dialog) {
            asked_ = {dialog.DefaultExt, dialog.Filter, dialog.InitialDir};
            dialog.FileName = (Folder() / name).string();
            return true;
        });
    }

    std::vector<std::string> asked_;  // default extension, filter, initial folder
};

const std::vector<bool> AllEnabled{true, true, true};
const std::vector<bool> AllDisabled{false, false, false};

// One delivery of raw MIDI bytes, with the lines it must show and the bytes it must leave in
// MidiInData. The last two follow the padded events, so they can hold more bytes than were
// received.
struct ReceiveCase {
    const char* name;
    Bytes received;
    std::vector<std::string> lines;
    Bytes kept;
};

class MonitorReceiveTest : public MonitorTest, public ::testing::WithParamInterface<ReceiveCase> {};

TEST_P(MonitorReceiveTest, EachEventIsOneLineAndItsBytesAreKept)
{
    const ReceiveCase& c = GetParam();
    BootWith({"Keys"}, "Keys");
    // Device numbers follow the order of the names given to BootWith, so 0 is "Keys".
    Midi().Inject(0, c.received);
    WaitForLines(int(c.lines.size()));
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(FormMain->MidiInData, AsString(c.kept));
    // The caption counts the kept bytes, not the received ones: C0 05 arrives as two bytes and is
    // shown as three.
    EXPECT_EQ(FormMain->LabelMidiIn->Caption(), "MIDI入力（" + std::to_string(c.kept.size()) + "バイト）");
    EXPECT_EQ(ButtonsEnabled(), AllEnabled);
}

// Events shorter than three bytes are filled up with zeros: C0 05 becomes C0 05 00 and FA becomes
// FA 00 00. Clock (F8) and active sensing (FE) leave neither a line nor bytes. System exclusive
// data is not filled up, and its line keeps the blank behind the last byte.
INSTANTIATE_TEST_SUITE_P(
    Events, MonitorReceiveTest,
    ::testing::Values(
        ReceiveCase{"ProgramChangeGetsATrailingZero", {0xC0, 0x05}, {"C0 05 00"}, {0xC0, 0x05, 0x00}},
        ReceiveCase{"ChannelPressureGetsATrailingZero", {0xD3, 0x40}, {"D3 40 00"}, {0xD3, 0x40, 0x00}},
        ReceiveCase{"NoteOnAndProgramChange",
                    {0x90, 0x3C, 0x64, 0xC0, 0x05},
                    {"90 3C 64", "C0 05 00"},
                    {0x90, 0x3C, 0x64, 0xC0, 0x05, 0x00}},
        ReceiveCase{"StartContinueStopWithoutClockOrActiveSensing",
                    {0xF8, 0xFA, 0xFE, 0xF8, 0xFB, 0xFE, 0xFC, 0xF8},
                    {"FA 00 00", "FB 00 00", "FC 00 00"},
                    {0xFA, 0, 0, 0xFB, 0, 0, 0xFC, 0, 0}},
        ReceiveCase{"GmSystemOnEndsWithABlank",
                    {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7},
                    {"F0 7E 7F 09 01 F7 "},
                    {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonitorTest, LongSystemExclusiveArrivesInBlocksOf4096)
{
    BootWith({"Keys"}, "Keys");
    // F0, then 9,998 filler bytes of 12, then F7. The cut comes after 4,096 bytes, so the blocks
    // hold 4,096, 4,096 and 1,808, which is 10,000 together.
    Bytes sysex(10000, 0x12);
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;
    Midi().Inject(0, sysex);
    WaitForLines(3);

    ASSERT_EQ(Memo()->Lines()->Count(), 3);
    const size_t sizes[] = {4096, 4096, 1808};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string line = Memo()->Lines()->Strings(i);
        // A byte takes three characters, two digits and a blank, so the full blocks give 12,288
        // characters and the last gives 5,424.
        ASSERT_EQ(line.size(), sizes[i] * 3);
        // Only the first block begins with F0 and only the last ends with F7; at the cuts the
        // filler shows on both sides.
        EXPECT_EQ(line.substr(0, 3), i == 0 ? "F0 " : "12 ");
        EXPECT_EQ(line.substr(line.size() - 3), i == 2 ? "F7 " : "12 ");
    }
    // The blocks are separate lines but one unbroken run of bytes in the data.
    EXPECT_EQ(FormMain->MidiInData, AsString(sysex));
    EXPECT_EQ(FormMain->LabelMidiIn->Caption(), "MIDI入力（10000バイト）");
}

TEST_F(MonitorTest, SavesTheBytesAndTheLinesIntoTheChosenFolders)
{
    BootWith({"Keys"}, "Keys");
    Midi().Inject(0, {0x90, 0x3C, 0x64, 0xC0, 0x05});
    WaitForLines(2);
    const std::string programFolder = Folder().string() + "/";

    // The two files go to different folders, which shows that the binary and the text folder are
    // remembered separately.
    AnswerSaveWith("syx/monitor.syx");
    ClickButton(FormMain->ButtonInSaveBinary);
    // No folder has been stored yet, so the dialog opens in the program's own folder.
    EXPECT_EQ(asked_, (std::vector<std::string>{
                          "syx", "システム・エクスクルーシブ(*.syx)|*.syx|すべてのファイル(*.*)|*.*",
                          programFolder}));
    // The file holds the filled-up events, six bytes for the five received.
    EXPECT_EQ(ReadFile("syx/monitor.syx"), AsString({0x90, 0x3C, 0x64, 0xC0, 0x05, 0x00}));
    EXPECT_EQ(FormMain->BinaryFilePath, programFolder + "syx/");

    AnswerSaveWith("txt/monitor.txt");
    ClickButton(FormMain->ButtonInSaveText);
    EXPECT_EQ(asked_, (std::vector<std::string>{
                          "txt", "テキスト(*.txt)|*.txt|すべてのファイル(*.*)|*.*", programFolder}));
    // The lines are written as shown, with a CR LF behind each, the last included.
    EXPECT_EQ(ReadFile("txt/monitor.txt"), "90 3C 64\r\nC0 05 00\r\n");
    EXPECT_EQ(FormMain->TextFilePath, programFolder + "txt/");

    // Saving keeps what was received; the next dialogs open in the stored folders.
    EXPECT_EQ(FormMain->MidiInData.size(), 6u);
    AnswerSaveWith("syx/again.syx");
    ClickButton(FormMain->ButtonInSaveBinary);
    EXPECT_EQ(asked_.at(2), programFolder + "syx/");
}

TEST_F(MonitorTest, AFileThatCannotBeCreatedIsReportedAndItsFolderKept)
{
    BootWith({"Keys"}, "Keys");
    Midi().Inject(0, {0xC0, 0x05});
    WaitForLines(1);
    // AnswerSaveWith is not used here because it would create the folder, and the missing folder
    // is what makes the save fail.
    vcl::testing::SetSaveDialogAnswerer([this](TSaveDialog& dialog) {
        dialog.FileName = (Folder() / "missing" / "x.syx").string();
        return true;
    });
    ClickButton(FormMain->ButtonInSaveBinary);
    const std::string path = (Folder() / "missing" / "x.syx").string();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ファイル " + path + " を作成できません"}));
    // The folder is stored although no file could be written into it.
    EXPECT_EQ(FormMain->BinaryFilePath, Folder().string() + "/missing/");
}

TEST_F(MonitorTest, ClearEmptiesTheMonitorAndMonitoringGoesOn)
{
    BootWith({"Keys"}, "Keys");
    Midi().Inject(0, {0xC0, 0x05});
    WaitForLines(1);

    ClickButton(FormMain->ButtonInClear);
    EXPECT_EQ(Memo()->Text(), "");
    EXPECT_EQ(FormMain->MidiInData, "");
    EXPECT_EQ(FormMain->LabelMidiIn->Caption(), "MIDI入力");
    EXPECT_EQ(ButtonsEnabled(), AllDisabled);

    // A three-byte event needs no filling. The caption shows 3, so the count began again after the
    // clear.
    Midi().Inject(0, {0xB0, 0x07, 0x64});
    WaitForLines(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"B0 07 64"}));
    EXPECT_EQ(FormMain->LabelMidiIn->Caption(), "MIDI入力（3バイト）");
}

TEST_F(MonitorTest, ChoosingNoInputClosesThePortAndAnotherDeviceMonitorsOnlyThatOne)
{
    BootWith({"Keys", "Pads"}, "Keys");
    // Item 0 stands for no input, so a device's item is its number plus one: "Keys" is 1 and
    // "Pads" is 2.
    EXPECT_EQ(FormMain->ComboMidiInDevice->ItemIndex(), 1);
    Midi().Inject(0, {0xC0, 0x05});
    WaitForLines(1);

    // Leaving the device also clears what it had shown, and the handle goes back to 0.
    ChooseInput(0);
    EXPECT_EQ(Memo()->Text(), "");
    EXPECT_EQ(FormMain->MidiInData, "");
    EXPECT_EQ(ButtonsEnabled(), AllDisabled);
    EXPECT_EQ(FormMain->MidiInput->DeviceHandle(), 0u);
    // Both devices send while none is chosen, so a port left open would show itself here.
    Midi().Inject(0, {0xC0, 0x06});
    Midi().Inject(1, {0xC0, 0x07});
    WaitForLines(0);
    EXPECT_EQ(Memo()->Text(), "");

    ChooseInput(2);
    // The two devices send different data bytes, 08 and 09, so the one line tells which device was
    // heard.
    Midi().Inject(0, {0xC0, 0x08});
    Midi().Inject(1, {0xC0, 0x09});
    WaitForLines(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"C0 09 00"}));
}

// A saved device name and what the start makes of it. The item counts from the "no input" entry
// and the device from 0, so the second device has item 2 and device 1.
struct RestoreCase {
    const char* name;
    std::vector<std::string> inputs;
    std::string saved;
    int item;          // chosen after the start
    int shownDevice;   // the device whose input is shown, or -1
};

class MonitorRestoreTest : public MonitorTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(MonitorRestoreTest, TheSavedPortIsOpenedAgain)
{
    const RestoreCase& c = GetParam();
    BootWith(c.inputs, c.saved);
    EXPECT_EQ(FormMain->ComboMidiInDevice->ItemIndex(), c.item);
    EXPECT_EQ(FormMain->MidiInput->DeviceHandle() != 0, c.shownDevice >= 0);
    // Each device sends its own number as the data byte, so device 1 shows as "C0 01 00" and the
    // line names its source.
    for (int d = 0; d < int(c.inputs.size()); ++d) Midi().Inject(d, {0xC0, uint8_t(d)});
    WaitForLines(c.shownDevice >= 0 ? 1 : 0);
    EXPECT_EQ(Lines(), c.shownDevice >= 0
                           ? std::vector<std::string>{"C0 0" + std::to_string(c.shownDevice) + " 00"}
                           : std::vector<std::string>{});
}

// Of two devices with the same name the later one is opened. A name that is gone, empty or written
// in another case opens nothing and leaves item 0 chosen.
INSTANTIATE_TEST_SUITE_P(
    SavedNames, MonitorRestoreTest,
    ::testing::Values(RestoreCase{"SecondDevice", {"Keys", "Pads"}, "Pads", 2, 1},
                      RestoreCase{"TwoEqualNamesEndWithTheLaterOne", {"Same", "Same"}, "Same", 2, 1},
                      RestoreCase{"NoInputChosen", {"Keys", "Pads"}, "MIDI入力なし", 0, -1},
                      RestoreCase{"NameGone", {"Keys", "Pads"}, "Drums", 0, -1},
                      RestoreCase{"NameEmpty", {"Keys"}, "", 0, -1},
                      RestoreCase{"CaseCounts", {"Keys"}, "keys", 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MonitorTest, WithoutInputDevicesTheSecondStartShowsThatThereIsNone)
{
    BootWith({}, "MIDI入力なし");
    // Without devices there is no input component at all; with devices and none chosen it exists
    // and its handle is 0.
    EXPECT_EQ(FormMain->MidiInput, nullptr);
    EXPECT_EQ(FormMain->ComboMidiInDevice->Text(), "MIDI入力ポートなし");
    EXPECT_FALSE(FormMain->ComboMidiInDevice->Enabled());
    EXPECT_EQ(Memo()->Text(), "");
    EXPECT_EQ(ButtonsEnabled(), AllDisabled);
    // Closing writes the combo's text as the device name, and Shutdown frees the first run before
    // the second can start. The folder stays the same, so the second start reads that name.
    CloseByMenu();
    Shutdown();
    ASSERT_NE(ReadSettings().find("InDeviceName=MIDI入力ポートなし\r\n"), std::string::npos);

    ASSERT_TRUE(Boot());
    EXPECT_EQ(Memo()->Text(), "MIDI入力ポートが存在しません");
    EXPECT_EQ(ButtonsEnabled(), AllEnabled);
    // The notice comes back after a clear, while the caption loses its count.
    ClickButton(FormMain->ButtonInClear);
    EXPECT_EQ(Memo()->Text(), "MIDI入力ポートが存在しません");
    EXPECT_EQ(FormMain->LabelMidiIn->Caption(), "MIDI入力");

    AnswerSaveWith("none.syx");
    ClickButton(FormMain->ButtonInSaveBinary);
    AnswerSaveWith("none.txt");
    ClickButton(FormMain->ButtonInSaveText);
    // Checked on its own because ReadFile gives an empty string for a missing file too.
    EXPECT_TRUE(FileExists("none.syx"));
    EXPECT_EQ(ReadFile("none.syx"), "");
    // The notice is memo text and no received data, so the text file holds it and the binary file
    // is empty.
    EXPECT_EQ(ReadFile("none.txt"), "MIDI入力ポートが存在しません");
}

// `count` program changes in one delivery; beyond the queue's 1,024 they are lost.
Bytes ProgramChanges(int count)
{
    Bytes bytes;
    // The mask keeps the data byte below 80, as MIDI asks. The numbers repeat after 128 events, so
    // event 1,023 carries 7F.
    for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), {0xC0, uint8_t(i & 0x7F)});
    return bytes;
}

TEST_F(MonitorTest, LostEventsShowOneMessageAndTheOthersAreShown)
{
    BootWith({"Keys"}, "Keys");
    // Two more than the queue holds: 1,024 lines appear, and the two losses together give one
    // message.
    Midi().Inject(0, ProgramChanges(1026));
    WaitForLines(1024);
    EXPECT_EQ(Memo()->Lines()->Count(), 1024);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"MIDIイン・オーバーフロー"}));
    EXPECT_EQ(Memo()->Lines()->Strings(1023), "C0 7F 00");

    Midi().Inject(0, {0xC0, 0x05});
    WaitForLines(1025);
    EXPECT_EQ(Memo()->Lines()->Strings(1024), "C0 05 00");
}

// The message box keeps the message loop running, as the real one does: events go on
// being shown, and the losses meanwhile open no second box inside it.
TEST_F(MonitorTest, LossesWhileTheMessageIsOpenOpenNoOtherAndTheUserCanActAfterwards)
{
    BootWith({"Keys"}, "Keys");
    int open = 0, shown = 0, deepest = 0;
    int linesWhenOpened = 0, linesWhenDismissed = 0;
    // Takes the place of the harness's answerer, so Messages() records nothing here and the
    // counters do the work. Three floods of 1,100 events arrive while the box is open, each with
    // 76 too many.
    vcl::testing::SetMessageBoxAnswerer([&](const vcl::testing::MessageBoxCall& call) {
        EXPECT_EQ(call.text, "MIDIイン・オーバーフロー");
        // Raised on entry and lowered on leaving, so a box opened inside another would bring
        // deepest to 2.
        deepest = std::max(deepest, ++open);
        ++shown;
        linesWhenOpened = Memo()->Lines()->Count();
        for (int flood = 0; flood < 3; ++flood) {
            Midi().Inject(0, ProgramChanges(1100));
            // These rounds empty the queue before the next flood, so each flood can add its full
            // 1,024 lines.
            for (int i = 0; i < 20; ++i) ProcessEvents();
        }
        linesWhenDismissed = Memo()->Lines()->Count();
        --open;
        return 1;  // IDOK
    });
    Midi().Inject(0, ProgramChanges(1100));
    // The first delivery and the three floods inside the box give 1,024 lines each, 4,096 in all.
    WaitForLines(1024 * 4);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(linesWhenOpened, 1024);
    EXPECT_EQ(linesWhenDismissed, 1024 * 4);

    Midi().Inject(0, ProgramChanges(1100));  // within a second of the dismissal
    WaitForLines(1024 * 5);
    // This loss falls into the quiet second after the box, so its lines appear but no further
    // message does.
    EXPECT_EQ(shown, 1);

    ChooseInput(0);
    EXPECT_EQ(FormMain->MidiInput->DeviceHandle(), 0u);
    EXPECT_EQ(Memo()->Text(), "");
    CloseByMenu();
    EXPECT_NE(ReadSettings().find("InDeviceName=MIDI入力なし\r\n"), std::string::npos);
}

TEST_F(MonitorTest, ALossASecondAfterTheMessageWasDismissedShowsItAgain)
{
    BootWith({"Keys"}, "Keys");
    Midi().Inject(0, ProgramChanges(1030));
    WaitForLines(1024);
    ASSERT_EQ(Messages().size(), 1u);

    // A little longer than the quiet second. Events are processed meanwhile, so the program goes
    // on running as it would for a user.
    const auto quietEnds = std::chrono::steady_clock::now() + std::chrono::milliseconds(1100);
    while (std::chrono::steady_clock::now() < quietEnds) ProcessEvents();
    Midi().Inject(0, ProgramChanges(1030));
    WaitForLines(2048);
    EXPECT_EQ(Messages(), (std::vector<std::string>(2, "MIDIイン・オーバーフロー")));
}

TEST_F(MonitorTest, ANewFontChangesBothMemosAndIsSavedAtClose)
{
    BootWith({"Keys"}, "Keys");
    vcl::testing::SetFontDialogAnswerer([](TFont& font) {
        font.SetName("Noto Sans Mono CJK JP");
        font.SetSize(14);
        return true;
    });
    // The button stands for both memos, so the one for output must take the font as well.
    ClickButton(FormMain->ButtonBinaryFontSet);
    EXPECT_EQ(FormMain->MemoMidiIn->Font().Name(), "Noto Sans Mono CJK JP");
    EXPECT_EQ(FormMain->MemoMidiOut->Font().Name(), "Noto Sans Mono CJK JP");
    EXPECT_EQ(FormMain->MemoMidiOut->Font().Size(), 14);
    CloseByMenu();
    // Read before the application is freed, so closing the window has already written the file.
    const std::string saved = ReadSettings();
    EXPECT_NE(saved.find("BinaryFontName=Noto Sans Mono CJK JP\r\n"), std::string::npos);
    EXPECT_NE(saved.find("BinaryFontSize=14\r\n"), std::string::npos);
}

}  // namespace
