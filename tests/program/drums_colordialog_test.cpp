// The drum colour dialog: a sample pad edited with the main window's font and colour
// dialogs, applied to the pads only by OK, dropped by every other way of closing.
#include "Harness.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <iterator>

#include "drums/UnitFormDrumColor.h"
#include "frame/UnitFormMain.h"

namespace {

// Drives the drum colour dialog as a user would, with scripted font and colour dialogs in place of
// the real ones. SetUp() starts the program on known colours and a known font, and InDialog()
// opens the dialog and runs a test's steps inside its modal loop. Edits show on the sample pad
// first; the tests then check that OK carries them to the main window's fields, every pad and the
// settings file, and that Cancel, Escape and the close box drop them. The scripted dialogs record
// what they were opened on, which shows where each edit starts from.
const std::string Port = "Synth:in";
// TColor keeps red in the lowest byte, so these are red, green, blue and yellow. All four differ,
// so a mix-up between rest and pressed or back and fore shows.
constexpr TColor Back = 0x0000FF, Fore = 0x00FF00, ReverseBack = 0xFF0000, ReverseFore = 0x00FFFF;
// The colours are the constants above in decimal: 0x00FF00 is 65280 and 0xFF0000 is 16711680. The
// font is italic but not bold, so the two flags cannot be swapped unnoticed.
const std::string Settings =
    "[Midi]\r\nOutDeviceName=" + Port + "\r\n[FormMain]\r\nTop=120\r\nLeft=300\r\n"
    "DrumFontName=Noto Sans CJK JP\r\nDrumFontSize=11\r\nDrumFontCharacterSet=0\r\nDrumFontBold=0\r\n"
    "DrumFontItalic=1\r\nDrumBackColor=255\r\nDrumForeColor=65280\r\nDrumReverseBackColor=16711680\r\n"
    "DrumReverseForeColor=65535\r\n";

// Colours the scripted colour dialog hands out, one per confirmation, from the first again
// after the last.
constexpr TColor Chosen[] = {0x111111, 0x222222, 0x333333, 0x444444};

// Compares each attribute on its own, so a failure tells which one differs.
void ExpectFont(const TFont& font, const std::string& name, int size, int charset, bool bold,
                bool italic, TColor color)
{
    EXPECT_EQ(font.Name(), name);
    EXPECT_EQ(font.Size(), size);
    EXPECT_EQ(font.Charset(), charset);
    EXPECT_EQ(font.Bold(), bold);
    EXPECT_EQ(font.Italic(), italic);
    EXPECT_EQ(font.Color(), color);
}

// Shared start and helpers for the dialog's tests. The recorded openings belong to one test, as
// googletest makes a new fixture object for each.
class DrumColorDialogTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // The colour is recorded before the answer replaces it, and also when the dialog is about
        // to be cancelled.
        vcl::testing::SetColorDialogAnswerer([this](TColorDialog& dialog) {
            colorOpenedOn.push_back(dialog.Color);
            if (!confirmColours) return false;
            // The opening is already in the list, so its size is at least 1: the first opening
            // takes index 0, the fourth index 3, and the fifth starts again at 0.
            dialog.Color = Chosen[(colorOpenedOn.size() - 1) % std::size(Chosen)];
            return true;
        });
        // Charset, italic and colour are left as they came, so tests can see them survive a font
        // change. The size grows by 9 from whatever it was, 11 to 20, which tells a second change
        // from the first.
        vcl::testing::SetFontDialogAnswerer([this](TFont& font) {
            fontOpenedOn.push_back(font.Name() + " " + std::to_string(font.Size()));
            font.SetName("Noto Serif CJK JP");
            font.SetSize(font.Size() + 9);
            font.SetBold(true);
            return true;
        });
        AddOutputs({Port});
        // The settings must be on disk before Boot(), which reads them.
        WriteSettings(Settings);
        ASSERT_TRUE(Boot());
        ClickPageTab(1);
        ClearSent();
    }

    // Opens the dialog with its button, as the user does, and runs the actions inside its
    // modal loop. True when the actions closed it; otherwise it is closed afterwards.
    static bool InDialog(const std::function<void()>& actions)
    {
        bool closedByActions = false;
        // Queued before the click, because the click does not return until the modal loop ends;
        // the timer then fires inside that loop. Capturing by reference works since the locals
        // outlive it.
        QTimer::singleShot(0, [&] {
            actions();
            ProcessEvents();
            // Read after the pending events have run, so a close that the actions only queued
            // counts too.
            closedByActions = FormDrumColor->ModalResult() != mrNone;
            // Without this the modal loop would go on and the click below would never return.
            if (!closedByActions) FormDrumColor->Close();
        });
        QTest::mouseClick(FormMain->ButtonDrumFontSet->Widget(), Qt::LeftButton);
        ProcessEvents();
        return closedByActions;
    }
    static void Press(TButton* button) { QTest::mouseClick(button->Widget(), Qt::LeftButton); }
    // Every font and colour button once: font, then the four colours.
    static void ChangeEverything()
    {
        // The order fixes which scripted colour each field gets: Chosen[0] for the background, [1]
        // for the text, [2] and [3] for the pressed pair.
        TFormDrumColor* d = FormDrumColor;
        for (TButton* button : {d->ButtonFont, d->ButtonBackColor, d->ButtonForeColor,
                                d->ButtonReverseBackColor, d->ButtonReverseForeColor})
            Press(button);
    }
    static TStaticText* Sample() { return FormDrumColor->StaticTextDrum; }
    // Checks both the form's fields and the pads drawn from them, as a change could reach one
    // without the other.
    static void ExpectMainWindowUnchanged()
    {
        EXPECT_EQ(FormMain->DrumBackColor, Back);
        EXPECT_EQ(FormMain->DrumForeColor, Fore);
        EXPECT_EQ(FormMain->DrumReverseBackColor, ReverseBack);
        EXPECT_EQ(FormMain->DrumReverseForeColor, ReverseFore);
        for (TStaticText* pad : FormMain->DrumKeys) {
            SCOPED_TRACE(pad->Name());
            EXPECT_EQ(pad->Color(), Back);
            ExpectFont(pad->Font(), "Noto Sans CJK JP", 11, 0, false, true, Fore);
        }
    }

    // Its length also picks the next scripted colour, so clearing it in a test would restart the
    // sequence.
    std::vector<TColor> colorOpenedOn;
    std::vector<std::string> fontOpenedOn;
    bool confirmColours = true;
};

TEST_F(DrumColorDialogTest, IsBuiltWithItsCaptionsAndHints)
{
    TFormDrumColor* d = FormDrumColor;
    EXPECT_EQ(d->Caption(), "フォント／色の選択");
    EXPECT_EQ(d->BorderStyle(), bsDialog);
    EXPECT_EQ(d->ClientWidth(), 321);
    EXPECT_EQ(d->ClientHeight(), 160);
    struct Expected { TControl* control; const char* caption; const char* hint; };
    const Expected controls[] = {
        {d->StaticTextDrum, "Acoustic Bass Drum", "設定されているフォント／色を表示します。クリックに反応します"},
        {d->ButtonFont, "フォント変更(&F)", "フォント変更のダイアログを表示します"},
        {d->ButtonBackColor, "背景色(&B)", "通常の背景色を設定するダイアログを表示します"},
        {d->ButtonForeColor, "文字色(&C)", "通常の文字色を設定するダイアログを表示します"},
        {d->ButtonReverseBackColor, "クリック時背景色(&R)", "クリックした時の背景色を設定するダイアログを表示します"},
        {d->ButtonReverseForeColor, "クリック時文字色(&V)", "クリックした時の文字色を設定するダイアログを表示します"},
        {d->ButtonCancel, "キャンセル", "設定を中止してこのダイアログを閉じます"},
        {d->ButtonOK, "OK", "設定を反映してこのダイアログを閉じます"},
    };
    for (const Expected& e : controls) {
        SCOPED_TRACE(e.control->Name());
        EXPECT_EQ(e.control->Caption(), e.caption);
        EXPECT_EQ(e.control->Hint(), e.hint);
        // Together these keep the control inside the client area of 321 by 160.
        EXPECT_GE(e.control->Left(), 0);
        EXPECT_LE(e.control->Left() + e.control->Width(), 321);
        EXPECT_LE(e.control->Top() + e.control->Height(), 160);
    }
    EXPECT_TRUE(d->ButtonOK->Default());
    EXPECT_TRUE(d->ButtonCancel->Cancel());
    EXPECT_GT(d->ButtonOK->Left(), d->ButtonCancel->Left());
    EXPECT_EQ(d->StaticTextDrum->BorderStyle(), sbsSingle);
    EXPECT_FALSE(d->StaticTextDrum->TabStop());
    // The array index is the expected tab position: OK comes first although it stands to the right
    // of Cancel, which comes last.
    TButton* const tabOrder[] = {d->ButtonOK, d->ButtonFont, d->ButtonBackColor, d->ButtonForeColor,
                                 d->ButtonReverseBackColor, d->ButtonReverseForeColor, d->ButtonCancel};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(tabOrder[i]->TabOrder(), i) << tabOrder[i]->Name();
}

TEST_F(DrumColorDialogTest, ShowingTakesPlaceHintSwitchColoursAndTheFirstPadsFont)
{
    // Moved after the start, so the dialog must follow the window's present place, not the saved
    // one: 200 below its top and 50 right of its left edge, giving 340 and 1850.
    FormMain->SetTop(140);
    FormMain->SetLeft(1800);  // the dialog may stand partly off the screen
    Click(FormMain->MenuFileHint);  // hints off
    ASSERT_FALSE(FormMain->MenuFileHint->Checked());
    InDialog([] {
        EXPECT_EQ(FormDrumColor->Top(), 340);
        EXPECT_EQ(FormDrumColor->Left(), 1850);
        EXPECT_FALSE(FormDrumColor->ShowHint());
        EXPECT_EQ(Sample()->Color(), Back);
        ExpectFont(Sample()->Font(), "Noto Sans CJK JP", 11, 0, false, true, Fore);
    });
    // Hints are back on, and the second showing must pick that up, so the switch is read at each
    // showing and not just once.
    Click(FormMain->MenuFileHint);
    InDialog([] { EXPECT_TRUE(FormDrumColor->ShowHint()); });
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DrumColorDialogTest, PressedColoursShowOnTheSampleOnlyWhileItIsPressed)
{
    InDialog([this] {
        // These are the first two colour openings of the test, so they receive Chosen[0] and
        // Chosen[1].
        Press(FormDrumColor->ButtonReverseBackColor);
        Press(FormDrumColor->ButtonReverseForeColor);
        EXPECT_EQ(Sample()->Color(), Back);
        EXPECT_EQ(Sample()->Font().Color(), Fore);
        MousePress(Sample(), 1);
        EXPECT_EQ(Sample()->Color(), Chosen[0]);
        EXPECT_EQ(Sample()->Font().Color(), Chosen[1]);
        MouseRelease(Sample(), 1);
        EXPECT_EQ(Sample()->Color(), Back);
        EXPECT_EQ(Sample()->Font().Color(), Fore);
    });
    // Pressing the sample plays no note, unlike pressing a pad.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DrumColorDialogTest, DialogsOpenOnWhatIsBeingEdited)
{
    // The second round shows whether each dialog opens on the edited value or still on the main
    // window's.
    InDialog([] {
        ChangeEverything();
        ChangeEverything();
    });
    // The colours at rest open on the sample's colours, the pressed ones on the edited
    // fields; the font dialog on the font chosen last.
    EXPECT_EQ(colorOpenedOn, (std::vector<TColor>{Back, Fore, ReverseBack, ReverseFore, Chosen[0],
                                                  Chosen[1], Chosen[2], Chosen[3]}));
    EXPECT_EQ(fontOpenedOn, (std::vector<std::string>{"Noto Sans CJK JP 11", "Noto Serif CJK JP 20"}));
}

TEST_F(DrumColorDialogTest, CancelledColourDialogChangesNothing)
{
    confirmColours = false;
    InDialog([] {
        Press(FormDrumColor->ButtonBackColor);
        Press(FormDrumColor->ButtonForeColor);
        EXPECT_EQ(Sample()->Color(), Back);
        EXPECT_EQ(Sample()->Font().Color(), Fore);
        // Closing by OK applies whatever the dialog holds, so a colour taken from a cancelled
        // dialog would reach the pads and be caught below.
        Press(FormDrumColor->ButtonOK);
    });
    ExpectMainWindowUnchanged();
}

// One way of closing without OK; the name becomes the suffix of the test's name.
struct DropCase {
    const char* name;
    std::function<void()> close;
};

class DrumColorDropTest : public DrumColorDialogTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DrumColorDropTest, ClosingOtherwiseThanByOkDropsEveryChange)
{
    // True means the tested way closed the dialog by itself, not the fallback in InDialog().
    EXPECT_TRUE(InDialog([] {
        ChangeEverything();
        GetParam().close();
    }));
    ExpectMainWindowUnchanged();
    // The next showing starts again from the main window's values.
    InDialog([] {
        EXPECT_EQ(Sample()->Color(), Back);
        ExpectFont(Sample()->Font(), "Noto Sans CJK JP", 11, 0, false, true, Fore);
        // The pressed colours show on the sample only while it is held, so it takes a press to see
        // that they were reset as well.
        MousePress(Sample(), 1);
        EXPECT_EQ(Sample()->Color(), ReverseBack);
        EXPECT_EQ(Sample()->Font().Color(), ReverseFore);
        MouseRelease(Sample(), 1);
    });
}

// Escape is sent to the OK button and still has to cancel, through the Cancel property of the
// other button. The close box is played by closing the widget.
INSTANTIATE_TEST_SUITE_P(
    Ways, DrumColorDropTest,
    ::testing::Values(DropCase{"Cancel", [] { QTest::mouseClick(FormDrumColor->ButtonCancel->Widget(), Qt::LeftButton); }},
                      DropCase{"Escape", [] { QTest::keyClick(FormDrumColor->ButtonOK->Widget(), Qt::Key_Escape); }},
                      DropCase{"CloseBox", [] { FormDrumColor->Widget()->close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrumColorDialogTest, OkAppliesFontAndColoursToEveryPadAndIsWrittenAtClose)
{
    // Kept from before the change, to show that the larger font does not resize the pads as it
    // does the sample.
    const int padWidth = FormMain->DrumKeys[5]->Width(), padHeight = FormMain->DrumKeys[5]->Height();
    int sampleWidthBefore = 0, sampleWidthAfter = 0;
    EXPECT_TRUE(InDialog([&] {
        sampleWidthBefore = Sample()->Width();
        ChangeEverything();
        sampleWidthAfter = Sample()->Width();
        Press(FormDrumColor->ButtonOK);
    }));
    EXPECT_GT(sampleWidthAfter, sampleWidthBefore);  // the sample fits the larger font

    EXPECT_EQ(FormMain->DrumBackColor, Chosen[0]);
    EXPECT_EQ(FormMain->DrumForeColor, Chosen[1]);
    EXPECT_EQ(FormMain->DrumReverseBackColor, Chosen[2]);
    EXPECT_EQ(FormMain->DrumReverseForeColor, Chosen[3]);
    for (TStaticText* pad : FormMain->DrumKeys) {
        SCOPED_TRACE(pad->Name());
        EXPECT_EQ(pad->Color(), Chosen[0]);
        // Name, size and bold come from the font dialog and the colour from the text colour
        // button; charset 0 and italic are carried over from the settings.
        ExpectFont(pad->Font(), "Noto Serif CJK JP", 20, 0, true, true, Chosen[1]);
    }
    EXPECT_EQ(FormMain->DrumKeys[5]->Width(), padWidth);  // the grid keeps the sizes
    EXPECT_EQ(FormMain->DrumKeys[5]->Height(), padHeight);

    // A pad now plays in the new pressed colours.
    MousePress(FormMain->DrumKeys[5], 1);
    EXPECT_EQ(FormMain->DrumKeys[5]->Color(), Chosen[2]);
    EXPECT_EQ(FormMain->DrumKeys[5]->Font().Color(), Chosen[3]);
    MouseRelease(FormMain->DrumKeys[5], 1);
    // The press sends note on for key 5 with velocity 120, the release note off with velocity 40,
    // both on channel 1.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0x90, 5, 120}, {0x80, 5, 40}}));

    // Closing writes the settings, so the file is read only after it.
    CloseByMenu();
    const std::string file = ReadSettings();
    // Each block must stand in the file unbroken and in this order. Colours are written in
    // decimal: 0x111111 is 1118481 and 0x444444 is 4473924.
    for (const char* line :
         {"DrumFontName=Noto Serif CJK JP\r\nDrumFontSize=20\r\nDrumFontCharacterSet=0\r\nDrumFontBold=1\r\n"
          "DrumFontItalic=1\r\n",
          // in place of the keys read at start-up
          "DrumBackColor=1118481\r\nDrumForeColor=2236962\r\nDrumReverseBackColor=3355443\r\n"
          "DrumReverseForeColor=4473924\r\n"})
        EXPECT_NE(file.find(line), std::string::npos) << line;
}

// OK writes the dialog's copy back even when nothing was edited, so the copy has to hold every
// font attribute and colour unaltered.
TEST_F(DrumColorDialogTest, OkWithoutChangesKeepsThePadsAsTheyWere)
{
    EXPECT_TRUE(InDialog([] { Press(FormDrumColor->ButtonOK); }));
    ExpectMainWindowUnchanged();
}

}  // namespace
