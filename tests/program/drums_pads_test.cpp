// Playing the drum pads: notes on the current channel, pressed colours, names from note.ini.
#include "Harness.h"

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "frame/UnitFormMain.h"

namespace {

// Boots the whole program with the test harness and checks the drum page from outside: the MIDI
// bytes the pads send, the colours and names they show, and how the page takes resizing. Most
// tests start with BootOnDrumPage, then act on pads by note number and compare Sent(), which
// gathers messages until ClearSent. Input goes either to a pad through the harness or through the
// main window's handle, where the release may land elsewhere. The last tests on settings call Boot
// themselves, because they need a moment when the drum page has not been shown yet.
constexpr int Left = 1, Right = 2, Middle = 3;
const std::string Port = "Synth:in";
const std::string OtherPort = "Other:in";

// Colours that are no defaults, so the fields are what the pads show.
const std::string PadColours =
    "[FormMain]\r\nDrumBackColor=255\r\nDrumForeColor=65280\r\nDrumReverseBackColor=16711680\r\n"
    "DrumReverseForeColor=65535\r\n";
// The same numbers as the decimal ones in PadColours: 16711680 is 0xFF0000 and 65535 is 0x00FFFF.
// All four differ, so swapping back with fore, or normal with pressed, fails a test.
constexpr TColor Back = 0x0000FF, Fore = 0x00FF00, ReverseBack = 0xFF0000, ReverseFore = 0x00FFFF;

class DrumPadsTest : public ProgramTest {
protected:
    // extraSettings lands right behind OutDeviceName, still inside [Midi]. A bare "Channel=10" is
    // therefore a [Midi] key, and keys of other sections must bring their own header.
    void BootOnDrumPage(const std::string& extraSettings = "")
    {
        AddOutputs({Port, OtherPort});
        WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\n" + extraSettings);
        ASSERT_TRUE(Boot());
        ClickPageTab(1);
        // Drops whatever start-up and the page change sent, so a test's expected list begins with
        // its first pad.
        ClearSent();
    }
    // The index is the pad's note number, 0 to 127. The pads are made when the page first shows,
    // so call this only after ClickPageTab(1).
    static TStaticText* Pad(int n) { return FormMain->DrumKeys[size_t(n)]; }
    static void ExpectColours(int n, TColor back, TColor fore)
    {
        EXPECT_EQ(Pad(n)->Color(), back) << n;
        EXPECT_EQ(Pad(n)->Font().Color(), fore) << n;
    }
    // The pad's centre in the main window's coordinates, for input through the window
    // system, which keeps the mouse with the pressed pad.
    static QPoint InWindow(int n)
    {
        QWidget* pad = Pad(n)->Widget();
        return pad->mapTo(pad->window(), pad->rect().center());
    }
    // Qt gives a widget a window handle only once its native window exists, so this needs a booted
    // program.
    static QWindow* Window() { return FormMain->Widget()->window()->windowHandle(); }
};

// One pad press and release. settings is passed to BootOnDrumPage and so begins inside [Midi]; on
// and off are whole messages of status, note and velocity.
struct PlayCase {
    const char* name;
    std::string settings;
    int pad;
    int button;
    Bytes on, off;
};

class DrumPlayTest : public DrumPadsTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(DrumPlayTest, PressSendsNoteOnAndReleaseNoteOff)
{
    const PlayCase& c = GetParam();
    BootOnDrumPage(c.settings);
    MousePress(Pad(c.pad), c.button);
    EXPECT_EQ(Sent(), std::vector<Bytes>{c.on});
    MouseRelease(Pad(c.pad), c.button);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{c.on, c.off}));
}

// The status byte holds the channel less one: channel 10 gives 0x90 + 9 = 0x99 and 0x80 + 9 =
// 0x89. Transpose=12 leaves pad 38 at note 38. An empty settings string shows the defaults:
// channel 1, velocities 120 and 40.
INSTANTIATE_TEST_SUITE_P(
    Pads, DrumPlayTest,
    ::testing::Values(
        PlayCase{"DefaultsOnChannel1", "", 36, Left, {0x90, 36, 120}, {0x80, 36, 40}},
        PlayCase{"Channel10NoTranspose",
                 "Channel=10\r\n[NoteParameter]\r\nTranspose=12\r\nOnVelocity=100\r\nOffVelocity=0\r\n",
                 38, Left, {0x99, 38, 100}, {0x89, 38, 0}},
        PlayCase{"Channel16FirstPad", "Channel=16\r\n[NoteParameter]\r\nOnVelocity=127\r\nOffVelocity=127\r\n",
                 0, Left, {0x9F, 0, 127}, {0x8F, 0, 127}},
        PlayCase{"LastPadRightButton", "", 127, Right, {0x90, 127, 120}, {0x80, 127, 40}},
        PlayCase{"MiddleButton", "", 64, Middle, {0x90, 64, 120}, {0x80, 64, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

// A release ends the note of its own button's press on that press's channel, whatever the
// channel is by then; the velocities are read at every press and release.
TEST_F(DrumPadsTest, AReleaseEndsItsNoteOnThePressesChannelWithTheVelocityOfTheRelease)
{
    BootOnDrumPage();
    MousePress(Pad(42), Left);
    // Changed while the left button is down: its release must carry 7, not the 40 in force at the
    // press.
    FormMain->ScrollBarOffVelocity->SetPosition(7);
    // Item index 2 is channel 3, status 0x92. The left press was on channel 1 and the right one
    // comes on channel 3, so the two releases must differ: 0x80 and 0x82.
    FormMain->RadioChannel->SetItemIndex(2);
    MousePress(Pad(42), Right);
    // Removes the two note-ons, leaving the releases and the last press to compare.
    ClearSent();
    MouseRelease(Pad(42), Left);
    MouseRelease(Pad(42), Right);
    FormMain->ScrollBarOnVelocity->SetPosition(99);
    MousePress(Pad(42), Left);
    MouseRelease(Pad(42), Left);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x80, 42, 7}, {0x82, 42, 7}, {0x92, 42, 99}, {0x82, 42, 7}}));
}

TEST_F(DrumPadsTest, PressedPadShowsThePressedColoursUntilItsRelease)
{
    BootOnDrumPage(PadColours);
    ExpectColours(50, Back, Fore);
    MousePress(Pad(50), Left);
    ExpectColours(50, ReverseBack, ReverseFore);
    // The neighbouring pad keeps its colours, so the change belongs to the pressed pad alone.
    ExpectColours(51, Back, Fore);
    MouseRelease(Pad(50), Left);
    ExpectColours(50, Back, Fore);
}

TEST_F(DrumPadsTest, DoubleClickPlaysTheNoteTwice)
{
    BootOnDrumPage();
    QTest::mouseDClick(Window(), Qt::LeftButton, {}, InWindow(40));
    const Bytes on{0x90, 40, 120}, off{0x80, 40, 40};
    // Catches a second press that is swallowed as well as one that is counted twice.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{on, off, on, off}));
}

TEST_F(DrumPadsTest, SecondButtonOnAHeldPadSendsASecondNoteOn)
{
    BootOnDrumPage(PadColours);
    MousePress(Pad(46), Left);
    MousePress(Pad(46), Right);
    MouseRelease(Pad(46), Right);
    ExpectColours(46, Back, Fore);  // any release restores the pad
    MouseRelease(Pad(46), Left);
    const Bytes on{0x90, 46, 120}, off{0x80, 46, 40};
    EXPECT_EQ(Sent(), (std::vector<Bytes>{on, on, off, off}));
}

TEST_F(DrumPadsTest, LeftReleaseOutsideThePadStillEndsItsNote)
{
    BootOnDrumPage(PadColours);
    QTest::mousePress(Window(), Qt::LeftButton, {}, InWindow(35));
    QTest::mouseRelease(Window(), Qt::LeftButton, {}, InWindow(60));  // over another pad
    // The release belongs to pad 35, where the press began. Pad 60 under the pointer sends
    // nothing, and note 35 does not go on sounding.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 35, 120}, {0x80, 35, 40}}));
    ExpectColours(35, Back, Fore);
    ExpectColours(60, Back, Fore);
}

TEST_F(DrumPadsTest, WithoutAnOpenPortThePressShowsTheErrorAndKeepsTheColours)
{
    BootOnDrumPage(PadColours);
    // outputs follows the order of AddOutputs, so index 1 is OtherPort; its menu item is number 2.
    Midi().outputs[1].failsToOpen = true;
    Click(FormMain->MenuOutDevice->Items(2));  // the failing port: none is open now
    ASSERT_EQ(FormMain->MidiOutput->DeviceHandle(), 0u);
    ASSERT_TRUE(FormMain->PageMain->Visible());
    // Drops whatever the failed opening showed, so the two messages counted below come from the
    // press and the release.
    ClearMessages();
    MousePress(Pad(36), Left);
    ExpectColours(36, Back, Fore);
    MouseRelease(Pad(36), Left);
    ExpectColours(36, Back, Fore);
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_FALSE(Messages()[0].empty());
}

TEST_F(DrumPadsTest, NamesComeFromTheChosenSetAndMissingOnesShowTheNumber)
{
    // Only a three-digit key with a name counts: "5" and "05" leave pad 5 unnamed, and "036=" with
    // nothing behind it leaves pad 36 with its number.
    WriteFile("note.ini", "[GM]\r\n035=Acoustic Bass Drum\r\n5=Five\r\n05=Five\r\n036=\r\n"
                          "[Kit]\r\n000=Zero\r\n127=Last\r\n");
    BootOnDrumPage("[FormMain]\r\nDrumListName=kit\r\n");
    // The setting says "kit": the set is found without regard to case, and the list shows the
    // spelling of note.ini.
    EXPECT_EQ(FormMain->ComboDrumList->Text(), "Kit");
    EXPECT_EQ(Pad(0)->Caption(), "Zero");
    EXPECT_EQ(Pad(127)->Hint(), "Last");
    EXPECT_EQ(Pad(1)->Caption(), "1");

    FormMain->ComboDrumList->SetItemIndex(0);
    // The test calls the change handler itself after choosing the item; item 0 is [GM], the first
    // section of the file.
    FormMain->ComboDrumListChange(FormMain->ComboDrumList);
    EXPECT_EQ(Pad(35)->Caption(), "Acoustic Bass Drum");
    EXPECT_EQ(Pad(35)->Hint(), "Acoustic Bass Drum");
    EXPECT_EQ(Pad(5)->Caption(), "5");  // only "005" names pad 5
    EXPECT_EQ(Pad(36)->Caption(), "36");
    EXPECT_EQ(Pad(0)->Caption(), "0");
    EXPECT_TRUE(Sent().empty());
}

// The drum page is hidden at start-up and its pads are made when it first shows: they hold
// what the start-up read, even when note.ini changed since.
const std::string DrumFont =
    "DrumFontName=ＭＳ 明朝\r\nDrumFontSize=14\r\nDrumFontCharacterSet=0\r\nDrumFontBold=1\r\n"
    "DrumFontItalic=1\r\n";

TEST_F(DrumPadsTest, PadsFirstShownHoldTheFontColoursAndNamesTheStartUpRead)
{
    WriteFile("note.ini", "[GM]\r\n035=Acoustic Bass Drum\r\n[Kit]\r\n000=Zero\r\n127=Last\r\n");
    AddOutputs({Port});
    // PadColours opens [FormMain], and the list name and font lines behind it go on in that
    // section, so the order of these pieces matters.
    WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\n" + PadColours + "DrumListName=Kit\r\n" + DrumFont);
    ASSERT_TRUE(Boot());
    // Between start-up and the first show of the page. Were the file read again, pad 0 would say
    // "Changed" and pad 127 would lose "Last".
    WriteFile("note.ini", "[Kit]\r\n000=Changed\r\n");
    ClickPageTab(1);
    for (int n = 0; n < 128; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(Pad(n), nullptr);
        // The number is padded to three digits: pad 7 is DrumKey007 and pad 42 is DrumKey042.
        EXPECT_EQ(Pad(n)->Name(), "DrumKey" + std::string(n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n));
        EXPECT_EQ(Pad(n)->Font().Name(), "ＭＳ 明朝");
        EXPECT_EQ(Pad(n)->Font().Size(), 14);
        EXPECT_EQ(Pad(n)->Font().Charset(), 0);
        EXPECT_TRUE(Pad(n)->Font().Bold());
        EXPECT_TRUE(Pad(n)->Font().Italic());
        ExpectColours(n, Back, Fore);
        EXPECT_GT(Pad(n)->Width(), 0);
        EXPECT_GT(Pad(n)->Height(), 0);
    }
    EXPECT_EQ(Pad(0)->Caption(), "Zero");
    EXPECT_EQ(Pad(127)->Hint(), "Last");
    EXPECT_EQ(Pad(35)->Caption(), "35");
    MousePress(Pad(36), Left);
    MouseRelease(Pad(36), Left);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 36, 120}, {0x80, 36, 40}}));
}

TEST_F(DrumPadsTest, CloseBeforeTheDrumPageShowsWritesTheDrumSettingsTheStartUpRead)
{
    AddOutputs({Port});
    WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\n" + PadColours + DrumFont);
    ASSERT_TRUE(Boot());
    // The drum page was never shown, so the values written cannot come from pads.
    CloseByMenu();
    const std::string saved = ReadSettings();
    for (const char* line : {"DrumFontName=ＭＳ 明朝\r\n", "DrumFontSize=14\r\n", "DrumFontCharacterSet=0\r\n",
                             "DrumFontBold=1\r\n", "DrumFontItalic=1\r\n", "DrumBackColor=255\r\n",
                             "DrumForeColor=65280\r\n", "DrumReverseBackColor=16711680\r\n",
                             "DrumReverseForeColor=65535\r\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line;
}

TEST_F(DrumPadsTest, TheSetListWidensWithTheWindowAndTheFontButtonKeepsToItsRightEdge)
{
    BootOnDrumPage();
    const TComboBox* list = FormMain->ComboDrumList;
    const TButton* button = FormMain->ButtonDrumFontSet;
    const TPanel* strip = FormMain->PanelControl;
    const int listWidth = list->Width();
    // Both distances are taken before the first resize and hold for a window 635 wide, the width
    // the loop counts from.
    const int buttonToEdge = strip->Width() - (button->Left() + button->Width());
    // Widths 835, 535 and 635 again; the return to the start shows that no rounding or drift
    // builds up.
    for (int grow : {200, -100, 0}) {
        SCOPED_TRACE(grow);
        FormMain->Widget()->resize(635 + grow, 440);  // the user drags the window's border
        ProcessEvents();
        EXPECT_EQ(list->Left(), 8);
        EXPECT_EQ(list->Width(), listWidth + grow);
        EXPECT_EQ(strip->Width() - (button->Left() + button->Width()), buttonToEdge);
        EXPECT_LT(list->Left() + list->Width(), button->Left());
    }
}

TEST_F(DrumPadsTest, PanelLowerThanTwentyRowsGivesPadsNoHeight)
{
    BootOnDrumPage();
    FormMain->SetHeight(100);  // leaves the pad panel under 20 pixels
    ProcessEvents();
    ASSERT_LT(FormMain->PanelDrum->Height(), 20);
    // The first and last pad and the two on either side of a step of twenty: under 20 pixels
    // shared among twenty rows leaves each row a whole height of 0, so every top is 0 too.
    for (int n : {0, 19, 20, 127}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Pad(n)->Height(), 0);
        EXPECT_EQ(Pad(n)->Top(), 0);
    }
}

}  // namespace
