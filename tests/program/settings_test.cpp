// The settings file: every key read at start-up with its default and check, and written
// back at close in its order.
#include "Harness.h"

#include <sys/stat.h>

#include "frame/UnitFormMain.h"
#include "performance/UnitClassControlChange.h"
#include "support/Cp932.h"

namespace {

// Drives the running program with settings text and checks what it loads and what it saves. A test
// adds output ports and writes the file first, then boots, reads the state through FormMain,
// closes by the menu and compares the saved text. That order matters: Boot reads what
// WriteSettings left, and CloseByMenu is what replaces it. A table of cases covers single values,
// while the separate tests cover round trips, failing writes and the Shift-JIS encoding.
const std::string Port = "Synth:in";

class SettingsTest : public ProgramTest {
protected:
    // Starts with the port open and these extra settings lines.
    void BootWith(const std::string& settings)
    {
        // The device must exist before Boot, because the program ends at start-up when it finds no
        // output port.
        AddOutputs({Port});
        // The extra text follows directly on the [Midi] lines, so a key given without a section
        // header, such as "Channel=17", lands in [Midi].
        WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\n" + settings);
        ASSERT_TRUE(Boot());
    }
};

TEST_F(SettingsTest, WithoutAFileTheDefaultsHoldAndTheCloseWritesTheWholeFile)
{
    AddOutputs({Port});
    ASSERT_TRUE(Boot());
    EXPECT_EQ(FormMain->Top(), 100);
    EXPECT_EQ(FormMain->Left(), 100);
    EXPECT_EQ(FormMain->Width(), 635);
    EXPECT_EQ(FormMain->Height(), 440);
    EXPECT_TRUE(FormMain->MenuFileHint->Checked());
    EXPECT_TRUE(FormMain->ShowHint());
    // The pad checks below depend on this page having been opened.
    ClickPageTab(1);  // the pads show
    EXPECT_EQ(FormMain->DrumKeys[0]->Font().Name(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(FormMain->DrumKeys[0]->Font().Size(), 9);
    EXPECT_EQ(FormMain->DrumKeys[0]->Color(), clNavy);
    EXPECT_EQ(FormMain->DrumKeys[0]->Font().Color(), clWhite);
    // Index 1 is the range that starts at 1, so the stored program 0 shows as "1" in the edit and
    // is saved again as 0.
    EXPECT_EQ(FormMain->RadioProgramRange->ItemIndex(), 1);
    EXPECT_EQ(FormMain->SpinEditProgram->Text(), "1");
    EXPECT_EQ(FormMain->Channel, 1);
    EXPECT_EQ(FormMain->RadioChannel->ItemIndex(), 0);
    EXPECT_EQ(FormMain->ScrollBarVolume->Position(), 100);

    CloseByMenu();
    const std::string folder = Folder().string() + "/";
    // Compares the complete text, so a new, moved or renamed key breaks this test. Colours are
    // saved as decimal numbers: clNavy is 0x800000, hence 8388608. [Midi] has no OutDeviceName
    // here, since no port was stored or chosen.
    EXPECT_EQ(ReadSettings(),
              "[FormMain]\r\nTop=100\r\nLeft=100\r\nHeight=440\r\nWidth=635\r\nDrumListName=\r\n"
              "DrumFontName=ＭＳ Ｐゴシック\r\nDrumFontSize=9\r\nDrumFontCharacterSet=128\r\n"
              "DrumFontBold=0\r\nDrumFontItalic=0\r\nBinaryFontName=ＭＳ ゴシック\r\nBinaryFontSize=9\r\n"
              "BinaryFontCharacterSet=128\r\nBinaryFontBold=0\r\nBinaryFontItalic=0\r\nShowHint=1\r\n"
              "DrumBackColor=8388608\r\nDrumForeColor=16777215\r\nDrumReverseForeColor=0\r\n"
              "DrumReverseBackColor=16776960\r\n"
              "[Midi]\r\nInDeviceName=MIDI入力ポートなし\r\nChannel=1\r\n"
              "[NoteParameter]\r\nOnVelocity=120\r\nOffVelocity=40\r\nTranspose=0\r\nChannelPressure=40\r\n"
              "PolyPressure=40\r\n"
              "[ProgramChange]\r\nMinimumValue=1\r\nProgram(0-127)=0\r\n"
              "[ControlChange]\r\nModulation=0\r\nBreath=0\r\nFoot=0\r\nPortamentoTime=0\r\nVolume=100\r\n"
              "Panpot=64\r\nExpression=127\r\nEffect1=40\r\nEffect3=0\r\nEffect4=0\r\nHold1=0\r\n"
              "Portamento=0\r\nSostenuto=0\r\nSoft=0\r\nMono=0\r\nPitchBendRange=2\r\nMasterFineTune=0\r\n"
              "MasterCoarseTune=0\r\n"
              "[SystemExclusiveSend]\r\nInterval=100\r\nPacketSize=1024\r\n"
              "[FilePath]\r\nBinary=" + folder + "\r\nText=" + folder + "\r\n");
}

struct ReadCase {
    const char* name;
    std::string settings;
    // A function rather than a value, because the cases are built before the form they read has
    // been created by Boot.
    std::function<int()> actual;
    int expected;
};

class ReadCheckTest : public SettingsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadCheckTest, GivesTheValueOrTheDefault)
{
    BootWith(GetParam().settings);
    EXPECT_EQ(GetParam().actual(), GetParam().expected);
}

int ChannelRead() { return FormMain->Channel; }
int TopRead() { return FormMain->Top(); }
// Reads the number as shown, which includes the range's offset: with the default MinimumValue of
// 1, a stored 127 reads as 128.
int ProgramRead() { return FormMain->SpinEditProgram->Value(); }
int RangeRead() { return FormMain->RadioProgramRange->ItemIndex(); }
// Packs two flags into one number: 1 for the menu's tick and 2 for the form's own setting. 3 means
// both on and 0 both off, so a 1 or 2 would reveal that they disagree.
int HintRead() { return FormMain->MenuFileHint->Checked() + 2 * FormMain->ShowHint(); }
int CharsetRead() { return FormMain->DrumFont().Charset(); }

// The limits are tested from both sides where they matter: Top=980 is kept but 981 gives 100, and
// MasterCoarseTune=-64 is kept but -65 gives 0. A rejected value falls back to the default, not to
// the nearest limit, so PitchBendRange=25 gives 2. Interval=7 is kept as it is. The last case
// checks two places at once: 99 * 1000 + 99 = 99099 holds only if both the field and the slider
// received 99.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCheckTest,
    ::testing::Values(
        ReadCase{"ChannelHex0x", "Channel=0x0A\r\n", ChannelRead, 10},
        ReadCase{"ChannelHexDollar", "Channel=$10\r\n", ChannelRead, 16},
        ReadCase{"Channel17", "Channel=17\r\n", ChannelRead, 1},
        ReadCase{"ChannelLetters", "Channel=ten\r\n", ChannelRead, 1},
        ReadCase{"TopTooLarge", "[FormMain]\r\nTop=981\r\n", TopRead, 100},
        ReadCase{"TopAtLimit", "[FormMain]\r\nTop=980\r\n", TopRead, 980},
        ReadCase{"TopNegative", "[FormMain]\r\nTop=-50\r\n", TopRead, -50},
        ReadCase{"MinimumValue2", "[ProgramChange]\r\nMinimumValue=2\r\nProgram(0-127)=5\r\n", RangeRead, 1},
        ReadCase{"MinimumValue0", "[ProgramChange]\r\nMinimumValue=0\r\nProgram(0-127)=5\r\n", ProgramRead, 5},
        ReadCase{"Program128", "[ProgramChange]\r\nMinimumValue=0\r\nProgram(0-127)=128\r\n", ProgramRead, 0},
        ReadCase{"ProgramShownWithOffset", "[ProgramChange]\r\nProgram(0-127)=127\r\n", ProgramRead, 128},
        ReadCase{"ShowHint2", "[FormMain]\r\nShowHint=2\r\n", HintRead, 3},
        ReadCase{"ShowHint0", "[FormMain]\r\nShowHint=0\r\n", HintRead, 0},
        ReadCase{"ShowHintWord", "[FormMain]\r\nShowHint=yes\r\n", HintRead, 3},
        ReadCase{"Charset256", "[FormMain]\r\nDrumFontCharacterSet=256\r\n", CharsetRead, 128},
        ReadCase{"CharsetMinus1", "[FormMain]\r\nDrumFontCharacterSet=-1\r\n", CharsetRead, 128},
        ReadCase{"Charset0", "[FormMain]\r\nDrumFontCharacterSet=0\r\n", CharsetRead, 0},
        ReadCase{"PitchBendRange25", "[ControlChange]\r\nPitchBendRange=25\r\n",
                 [] { return int(FormMain->ControlChange->PitchBendRange); }, 2},
        ReadCase{"FineTune8192", "[ControlChange]\r\nMasterFineTune=8192\r\n",
                 [] { return FormMain->ControlChange->MasterFineTune; }, 8192},
        ReadCase{"FineTune8193", "[ControlChange]\r\nMasterFineTune=8193\r\n",
                 [] { return FormMain->ScrollBarMasterFineTune->Position(); }, 0},
        ReadCase{"CoarseTuneMinus64", "[ControlChange]\r\nMasterCoarseTune=-64\r\n",
                 [] { return int(FormMain->ControlChange->MasterCoarseTune); }, -64},
        ReadCase{"CoarseTuneMinus65", "[ControlChange]\r\nMasterCoarseTune=-65\r\n",
                 [] { return int(FormMain->ControlChange->MasterCoarseTune); }, 0},
        ReadCase{"IntervalOffStep", "[SystemExclusiveSend]\r\nInterval=7\r\n",
                 [] { return FormMain->SpinEditInterval->Value(); }, 7},
        ReadCase{"PacketSizeTooSmall", "[SystemExclusiveSend]\r\nPacketSize=127\r\n",
                 [] { return FormMain->SpinEditPacketSize->Value(); }, 1024},
        ReadCase{"VelocityAndSlider", "[NoteParameter]\r\nOnVelocity=99\r\n",
                 [] { return FormMain->OnVelocity * 1000 + FormMain->ScrollBarOnVelocity->Position(); }, 99099}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, ValuesChangedWhileRunningAreWrittenBack)
{
    // With the range starting at 0, the number shown is the number saved, so the 200 typed below
    // is expected back without an offset.
    BootWith("[ProgramChange]\r\nMinimumValue=0\r\n");
    FormMain->SpinEditProgram->SetText("200");  // not clamped at close
    // The index counts from 0 and the channel from 1, so item 9 is saved as Channel=10.
    FormMain->RadioChannel->SetItemIndex(9);
    FormMain->ControlChange->SetVolume(77);
    FormMain->ControlChange->SetSoft(true);
    FormMain->MenuFileHint->SetChecked(false);
    CloseByMenu();
    const std::string file = ReadSettings();
    // Each search text includes its line end, so "Channel=10" cannot match the start of a longer
    // number. The order of the lines is not checked here.
    for (const char* line : {"Program(0-127)=200\r\n", "Channel=10\r\n", "Volume=77\r\n", "Soft=1\r\n",
                             "ShowHint=0\r\n", "MinimumValue=0\r\n", "OutDeviceName=Synth:in\r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
}

TEST_F(SettingsTest, CustomColoursRoundTripLineByLine)
{
    // ColorB stands before ColorA on purpose: a sorted list would come back in the other order and
    // fail both checks.
    BootWith("[ColorDialog]\r\nColorB=00FF00\r\nColorA=0000FF\r\n");
    EXPECT_EQ(FormMain->ColorDialog->CustomColors()->Text(), "ColorB=00FF00\r\nColorA=0000FF\r\n");
    CloseByMenu();
    const std::string file = ReadSettings();
    EXPECT_NE(file.find("[ColorDialog]\r\nColorB=00FF00\r\nColorA=0000FF\r\n"), std::string::npos);
}

TEST_F(SettingsTest, MaximisedWindowSavesItsBoundsAndOpensNormal)
{
    BootWith("");
    FormMain->SetWindowState(wsMaximized);
    // Lets the pending window events run, so that the bounds read next are those of the maximised
    // window.
    ProcessEvents();
    const int top = FormMain->Top(), left = FormMain->Left();
    const int width = FormMain->Width(), height = FormMain->Height();
    CloseByMenu();
    // The first run has to be ended before Boot can start a second one, which then reads the file
    // that the first one saved.
    Shutdown();
    ASSERT_TRUE(Boot());
    // The large bounds come back as the size of a normal window; the maximised state itself is not
    // restored.
    EXPECT_EQ(FormMain->WindowState(), wsNormal);
    EXPECT_EQ(FormMain->Top(), top);
    EXPECT_EQ(FormMain->Left(), left);
    EXPECT_EQ(FormMain->Width(), width);
    EXPECT_EQ(FormMain->Height(), height);
}

TEST_F(SettingsTest, UnwritableFileShowsTheErrorAndTheWindowStillCloses)
{
    BootWith("");
    // Kept from before the close, to prove at the end that the failed write left the old content
    // whole.
    const std::string before = ReadSettings();
    const std::string path = FormMain->IniFileName;
    // Read-only mode stops an ordinary user's write, but not one made by root, so the test depends
    // on running without root's rights.
    chmod(path.c_str(), 0444);
    // Drops earlier messages, so the comparison below sees just what the close reported.
    ClearMessages();
    CloseByMenu();
    EXPECT_EQ(Messages(), std::vector<std::string>{path + " に書き込めません"});
    EXPECT_FALSE(FormMain->Showing());
    EXPECT_EQ(ReadSettings(), before);
}

TEST_F(SettingsTest, FileInAMissingFolderShowsTheErrorAndTheWindowStillCloses)
{
    AddOutputs({Port});
    // The folder is never created, yet the start succeeds; the missing path shows up when the
    // close tries to write.
    ASSERT_TRUE(Boot({"nowhere/live.ini"}));
    ClearMessages();
    CloseByMenu();
    EXPECT_EQ(Messages(), std::vector<std::string>{FormMain->IniFileName + " に書き込めません"});
    EXPECT_FALSE(FormMain->Showing());
}

TEST_F(SettingsTest, ShiftJisFileIsReadAndWrittenBackInShiftJis)
{
    AddOutputs({Port});
    // The whole text is converted, but the ASCII keys and section names keep their bytes in CP932;
    // just the font name changes.
    WriteSettings(ToCp932("[Midi]\r\nOutDeviceName=" + Port + "\r\n[FormMain]\r\nDrumFontName=ＭＳ 明朝\r\n"));
    ASSERT_TRUE(Boot());
    ClickPageTab(1);
    EXPECT_EQ(FormMain->DrumKeys[0]->Font().Name(), "ＭＳ 明朝");
    CloseByMenu();
    const std::string file = ReadSettings();
    EXPECT_NE(file.find(ToCp932("DrumFontName=ＭＳ 明朝\r\n")), std::string::npos);
    // This name was not in the file, so it shows that a default is converted on writing as well,
    // not merely passed through.
    EXPECT_NE(file.find(ToCp932("BinaryFontName=ＭＳ ゴシック\r\n")), std::string::npos);
    // The literal is UTF-8, where the first letter is EF BC AD; in CP932 it is 82 6C, so a match
    // would mean unconverted text.
    EXPECT_EQ(file.find("ＭＳ"), std::string::npos);  // no UTF-8 crept in
}

}  // namespace
