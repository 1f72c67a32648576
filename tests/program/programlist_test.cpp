// The program list dialog, opened from the main page as the user opens it, with real
// presses and keys on its list and buttons and its settings section in real files.
#include "Harness.h"

#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

#include "frame/UnitFormMain.h"
#include "programlist/UnitFormProgramList.h"

namespace {

// Stands both in the list of outputs and in the settings as OutDeviceName; the two must agree for
// the port to be opened at boot.
const std::string Port = "Synth A:in";
const std::string NothingSelected = "呼び出したい音色を選択してOKボタンを押してください";
const std::string OutOfRange = "プログラム番号の範囲外です";

// Settings with the port open and the program field showing `shown` in the given numbering.
std::string SettingsShowing(int shown, int offset)
{
    // The file stores the program counted from zero whatever the numbering on screen, hence shown
    // - offset: a field showing 10 is stored as 9 with offset 1 and as 10 with offset 0.
    return "[Midi]\r\nOutDeviceName=" + Port + "\r\n[ProgramChange]\r\nMinimumValue=" +
           std::to_string(offset) + "\r\nProgram(0-127)=" + std::to_string(shown - offset) + "\r\n";
}

// A set named `name` of `count` entries "001=Name 1", "002=Name 2", ...
std::string NameSet(const std::string& name, int count)
{
    std::string text = "[" + name + "]\r\n";
    for (int i = 1; i <= count; ++i) {
        char key[12];  // room for any int, so the compiler sees no cut
        std::snprintf(key, sizeof key, "%03d", i);
        text += std::string(key) + "=Name " + std::to_string(i) + "\r\n";
    }
    return text;
}

// These three build messages for channel 1, the one in use when the settings name no channel.
// `program` and `key` must lie in 0 to 127, since the cast to a byte checks nothing.
Bytes ProgramChange(int program) { return {0xC0, uint8_t(program)}; }
// The velocities 120 here and 40 in the note off are the form's standard ones, so a test that
// changes them needs other expectations.
Bytes TestNoteOn(int key) { return {0x90, uint8_t(key), 120}; }
Bytes TestNoteOff(int key) { return {0x80, uint8_t(key), 40}; }

// Looked up anew on each call, so it follows FormProgramList through a Shutdown() and a new
// Boot(). The cast is unchecked and relies on ListMain being built on a QListWidget.
QListWidget* List() { return static_cast<QListWidget*>(FormProgramList->ListMain->Widget()); }

// Gives the centre of an entry in viewport coordinates. The entry is scrolled into view first, as
// the point of a hidden one would lie outside the viewport and a press there would miss it. This
// moves the list, and `index` must be an existing entry because item() returns null for others.
QPoint EntryPoint(int index)
{
    QListWidget* list = List();
    list->scrollToItem(list->item(index));
    return list->visualItemRect(list->item(index)).center();
}

// OkButton keeps the pressed program; the other three put back the one from the opening.
enum class CloseWay { OkButton, CancelButton, EscKey, CloseBox };

void CloseBy(CloseWay way)
{
    switch (way) {
    case CloseWay::OkButton:
        QTest::mouseClick(FormProgramList->ButtonOK->Widget(), Qt::LeftButton);
        break;
    case CloseWay::CancelButton:
        QTest::mouseClick(FormProgramList->ButtonCancel->Widget(), Qt::LeftButton);
        break;
    case CloseWay::EscKey:
        // The key goes to the list, not to the dialog, so it also has to find its way from there
        // to the dialog's cancelling.
        QTest::keyClick(List(), Qt::Key_Escape);
        break;
    case CloseWay::CloseBox:
        FormProgramList->Widget()->close();
        // Lets events queued by the close run before the caller goes on to its checks.
        QApplication::processEvents();
        break;
    }
}

}  // namespace

// Boots the program with a chosen field and program list, then runs each test's steps inside the
// modal dialog. BootShowing() or an equivalent set-up comes first, then WithDialog(); the entry
// helpers need the dialog's list, so they belong in the actions given to WithDialog(). What
// closing does is checked after WithDialog() has returned.
class ProgramListTest : public ProgramTest {
protected:
    // Both files must be written before Boot(), which reads them. A failing ASSERT_TRUE leaves
    // only this helper and not the calling test.
    void BootShowing(int shown, int offset, const std::string& programIni = NameSet("GM", 128))
    {
        AddOutputs({Port});
        WriteSettings(SettingsShowing(shown, offset));
        WriteFile("program.ini", programIni);
        ASSERT_TRUE(Boot());
        // Drops anything sent during start-up, so tests count from the opening of the dialog.
        ClearSent();
    }

    // Clicks the main page's label, which shows the dialog modally; `actions` run while it
    // is open. A dialog they leave open is cancelled so that the test goes on.
    void WithDialog(const std::function<void()>& actions)
    {
        bool ran = false;
        // Queued before the click because the click does not return until the modal dialog has
        // closed; the timer then fires in the dialog's own event loop. The captures by reference
        // hold since this function is still waiting in the click.
        QTimer::singleShot(0, [&] {
            actions();
            ran = true;
            // mrNone means that no close has taken effect yet. Closing this way counts as
            // cancelling, so tests without a CloseBy() also see the opening's program put back.
            if (FormProgramList->ModalResult() == mrNone) FormProgramList->Close();
        });
        QTest::mouseClick(FormMain->LabelProgram->Widget(), Qt::LeftButton);
        // Catches a click that came back without the actions having run, in which case none of
        // their checks would have been made.
        EXPECT_TRUE(ran);
        EXPECT_FALSE(FormProgramList->Showing());
    }

    // Press and release are separate so that a test can look at the state while the button is
    // down. Each computes the point afresh, as the list may have scrolled in between.
    static void PressEntry(int index, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(List()->viewport(), button, {}, EntryPoint(index));
    }
    static void ReleaseEntry(int index, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(List()->viewport(), button, {}, EntryPoint(index));
    }
    static void ClickEntry(int index)
    {
        PressEntry(index);
        ReleaseEntry(index);
    }
    static std::string ProgramField() { return FormMain->SpinEditProgram->Text(); }
};

// ---- opening ----

struct OpeningCase {
    // The same field text stands for different programs: 10 is program 9 when counting from one
    // and program 10 when counting from zero.
    const char* name;
    int offset;
    int selected;  // the entry selected and the program sent for a field showing 10
};

class ProgramListOpeningTest : public ProgramListTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(ProgramListOpeningTest, SendsAndSelectsTheProgramTheFieldShows)
{
    const OpeningCase& c = GetParam();
    BootShowing(10, c.offset);
    WithDialog([&] {
        EXPECT_EQ(FormProgramList->ListMain->ItemIndex(), c.selected);
        EXPECT_EQ(FormProgramList->CurrentIndex, c.selected);
        EXPECT_EQ(Sent(), (std::vector<Bytes>{ProgramChange(c.selected)}));
        // The opening's send counts like one from the main page: the field is marked as sent.
        EXPECT_EQ(FormMain->SpinEditProgram->Color(), clWhite);
    });
}

INSTANTIATE_TEST_SUITE_P(Numbering, ProgramListOpeningTest,
                         ::testing::Values(OpeningCase{"FromOne", 1, 9}, OpeningCase{"FromZero", 0, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramListTest, EmptyProgramFieldSendsNothingAtOpeningAndProgramZeroAtClose)
{
    BootShowing(10, 1);
    // With no number there is nothing to send, yet the list still starts on entry 0, and OK takes
    // that entry: it writes "1" to the field and sends program 0.
    FormMain->SpinEditProgram->SetText("");
    WithDialog([&] {
        EXPECT_EQ(FormProgramList->ListMain->ItemIndex(), 0);
        EXPECT_TRUE(Sent().empty());
        CloseBy(CloseWay::OkButton);
    });
    EXPECT_EQ(ProgramField(), "1");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{ProgramChange(0)}));
}

// Each opening shows the program of the field, also when it is still the entry selected
// from the last opening and the list was scrolled away from it meanwhile.
TEST_F(ProgramListTest, EveryOpeningScrollsTheShownProgramIntoViewInOneColumnOrMany)
{
    // With three columns the list scrolls sideways, with one it scrolls down, so the two passes
    // use different scroll bars.
    for (int columns : {3, 1}) {
        SCOPED_TRACE(columns);
        AddOutputs({Port});
        // A field showing 101 with offset 1 is entry 100, far enough down the list to need
        // scrolling.
        WriteSettings(SettingsShowing(101, 1) + "[FormProgramList]\r\nColumns=" + std::to_string(columns) + "\r\n");
        WriteFile("program.ini", NameSet("GM", 128));
        ASSERT_TRUE(Boot());
        QScrollBar* bar = columns == 1 ? List()->verticalScrollBar() : List()->horizontalScrollBar();
        // Handles pending events first, so that a scroll or layout still queued has taken effect,
        // and then asks for the whole entry to be inside the viewport, not just a part of it.
        auto entryShown = [] {
            QApplication::processEvents();
            return List()->viewport()->rect().contains(List()->visualItemRect(List()->item(100)));
        };
        // In the second round the selected entry is the same as before, so the scrolling cannot
        // depend on the selection changing.
        for (int opening = 0; opening < 2; ++opening)
            WithDialog([&] {
                EXPECT_EQ(FormProgramList->ListMain->ItemIndex(), 100);
                EXPECT_TRUE(entryShown()) << "opening " << opening;
                // The bar may come up only after layout; the scroll back below needs it, so wait
                // up to two seconds.
                EXPECT_TRUE(QTest::qWaitFor([&] { return bar->isVisible(); }, 2000));
                bar->setValue(bar->minimum());  // the user scrolls back to the first programs
                EXPECT_FALSE(entryShown());
            });
        // Ends this run so that the next pass boots afresh with the other column count.
        Shutdown();
    }
}

// The port's refusal of the opening's program change is shown as the dialog opens, and
// the dialog is there to be used and closed.
TEST_F(ProgramListTest, APortThatRefusesTheOpeningsProgramChangeIsShownAtOnce)
{
    BootShowing(10, 1);
    // Set after the boot, so the port opens normally and only the sends from here on fail.
    Midi().outputs[0].refusesMessages = true;
    // Counted inside the dialog, because after WithDialog() the message from closing has been
    // added.
    size_t shownWhileOpen = 0;
    WithDialog([&] {
        shownWhileOpen = Messages().size();
        EXPECT_TRUE(FormProgramList->Showing());
        CloseBy(CloseWay::EscKey);
    });
    EXPECT_EQ(shownWhileOpen, 1u);
    EXPECT_EQ(Messages().size(), 2u);  // and once more for the program put back at close
}

// ---- presses on the list ----

TEST_F(ProgramListTest, LeftPressSendsTheEntryThenItsTestNoteAndAgainOnlyTheNote)
{
    BootShowing(10, 1);
    WithDialog([&] {
        ClearSent();
        PressEntry(20);
        EXPECT_EQ(ProgramField(), "21");
        // The field and CurrentIndex already follow on the press, before the button is released.
        EXPECT_EQ(FormProgramList->CurrentIndex, 20);
        ReleaseEntry(20);
        // The order matters: the program change has to precede the note, or the note would sound
        // with the old program.
        EXPECT_EQ(Sent(), (std::vector<Bytes>{ProgramChange(20), TestNoteOn(60), TestNoteOff(60)}));
        ClearSent();
        QTest::qWait(QApplication::doubleClickInterval() + 50);  // a fresh press, not a double click
        ClickEntry(20);
        // Entry 20 is already the current program, so only its note goes out.
        EXPECT_EQ(Sent(), (std::vector<Bytes>{TestNoteOn(60), TestNoteOff(60)}));
        // Leaves only the message sent by closing for the check after the dialog.
        ClearSent();
    });
    EXPECT_EQ(Sent(), (std::vector<Bytes>{ProgramChange(9)}));  // closing restores the opening's
}

struct ButtonCase {
    const char* name;
    Qt::MouseButton button;
};

class ProgramListOtherButtonTest : public ProgramListTest, public ::testing::WithParamInterface<ButtonCase> {};

// With these buttons the key is 60 + 12 = 72, and the press over entry 20 neither selects it nor
// changes the field: entry 9 stays selected.
TEST_P(ProgramListOtherButtonTest, SoundsTheOctaveHigherForTheSelectedEntryWithoutMovingIt)
{
    BootShowing(10, 1);
    WithDialog([&] {
        ClearSent();
        PressEntry(20, GetParam().button);
        ReleaseEntry(20, GetParam().button);
        EXPECT_EQ(FormProgramList->ListMain->ItemIndex(), 9);
        EXPECT_EQ(ProgramField(), "10");
        EXPECT_EQ(Sent(), (std::vector<Bytes>{TestNoteOn(72), TestNoteOff(72)}));
    });
}

INSTANTIATE_TEST_SUITE_P(Buttons, ProgramListOtherButtonTest,
                         ::testing::Values(ButtonCase{"Right", Qt::RightButton},
                                           ButtonCase{"Middle", Qt::MiddleButton}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramListTest, DoubleClickSendsOneProgramChangeAndSoundsTheNoteTwice)
{
    BootShowing(10, 1);
    WithDialog([&] {
        ClearSent();
        // The platform's double click: press, release, double-click press, release.
        ClickEntry(20);
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, {}, EntryPoint(20));
        // The double click call delivers only the second press; without this release the second
        // note off would not come.
        ReleaseEntry(20);
        // The second press finds entry 20 already current, so it adds a note but no second program
        // change.
        EXPECT_EQ(Sent(), (std::vector<Bytes>{ProgramChange(20), TestNoteOn(60), TestNoteOff(60),
                                              TestNoteOn(60), TestNoteOff(60)}));
        CloseBy(CloseWay::OkButton);
    });
}

TEST_F(ProgramListTest, PressWithNothingSelectedSoundsTheNoteAndReportsTheProgramOutOfRange)
{
    BootShowing(10, 1, NameSet("Short", 3));  // entry 9 does not exist: nothing selected
    WithDialog([&] {
        EXPECT_EQ(FormProgramList->ListMain->ItemIndex(), -1);
        ClearSent();
        ClearMessages();
        // The right button selects nothing, so the index stays -1 through the press.
        QTest::mousePress(List()->viewport(), Qt::RightButton, {}, EntryPoint(1));
        QTest::mouseRelease(List()->viewport(), Qt::RightButton, {}, EntryPoint(1));
        // The field is computed from the index even without a selection: -1 + 1 = 0, which is
        // below the lowest number 1 and therefore refused. The note needs no valid program and
        // still sounds.
        EXPECT_EQ(ProgramField(), "0");
        EXPECT_EQ(FormProgramList->CurrentIndex, -1);
        EXPECT_EQ(Messages(), (std::vector<std::string>{OutOfRange}));
        EXPECT_EQ(Sent(), (std::vector<Bytes>{TestNoteOn(72), TestNoteOff(72)}));
    });
}

TEST_F(ProgramListTest, LongSetListsEveryEntryAndOnesBeyond128AreOutOfRange)
{
    BootShowing(10, 1, NameSet("Long", 200));
    WithDialog([&] {
        ASSERT_EQ(FormProgramList->ListMain->Items()->Count(), 200);
        EXPECT_EQ(FormProgramList->ListMain->Items()->Strings(199), "200=Name 200");
        ClearSent();
        ClearMessages();
        ClickEntry(150);
        // Entry 150 shows as 151, above the highest number 128. The field takes the number, but
        // the send is refused with a message and only the note goes out.
        EXPECT_EQ(ProgramField(), "151");
        EXPECT_EQ(Messages(), (std::vector<std::string>{OutOfRange}));
        EXPECT_EQ(Sent(), (std::vector<Bytes>{TestNoteOn(60), TestNoteOff(60)}));
    });
}

// The real message box takes the mouse: the release of the press that brought it up
// goes to the box, and the test note must not go on sounding after it.
TEST_F(ProgramListTest, APressThatBringsUpAMessageLeavesNoTestNoteSoundingOnceTheButtonIsUp)
{
    struct Case {
        const char* name;
        std::string programIni;
        int entry;  // -1: below the entries
    };
    const Case cases[] = {{"empty place of a short list", NameSet("Short", 3), -1},
                          {"entry beyond 128", NameSet("Long", 200), 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BootShowing(10, 1, c.programIni);
        WithDialog([&] {
            ClearSent();
            std::string shown;
            // Without an answerer the box is really shown, with an event loop of its own that
            // holds up the press.
            vcl::testing::SetMessageBoxAnswerer(nullptr);
            // Has to be queued before the press, which does not return until the box is closed.
            QTimer::singleShot(0, [&] {  // the user lets go, then closes the box
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                shown = box->text().toStdString();
                // Sent to the box and not to the list, so the list never learns that the button
                // went up.
                QTest::mouseRelease(box, Qt::LeftButton);
                box->button(QMessageBox::Ok)->click();
            });
            // With only three entries the bottom right corner of the viewport is empty; the 5
            // pixels keep the point clear of the edge.
            const QPoint point = c.entry < 0 ? List()->viewport()->rect().bottomRight() - QPoint(5, 5)
                                             : EntryPoint(c.entry);
            QTest::mousePress(List()->viewport(), Qt::LeftButton, {}, point);
            // Messages are answered without a box again; otherwise a message raised while the
            // dialog closes would wait for a click that nobody makes.
            vcl::testing::SetMessageBoxAnswerer([](const vcl::testing::MessageBoxCall&) { return 1; });
            EXPECT_EQ(shown, OutOfRange);
            // The note off has to be there although the list saw no release.
            EXPECT_EQ(Sent(), (std::vector<Bytes>{TestNoteOn(60), TestNoteOff(60)}));
            // The form's own record of sounding keys must agree with what was sent.
            EXPECT_FALSE(FormMain->KeyOn[60]);
        });
        Shutdown();
    }
}

// ---- keys and closing ----

struct KeyboardCase {
    const char* name;
    bool pressFirst;   // press entry 20 with the mouse before the arrow keys
    // Counted from zero. After a press of entry 20 the arrows reach entry 23, but Enter keeps 20
    // and the field reads 21. Without a press they reach 12, and the opening's 9 is kept.
    int kept;          // the program Enter keeps
};

class ProgramListKeyboardTest : public ProgramListTest, public ::testing::WithParamInterface<KeyboardCase> {};

TEST_P(ProgramListKeyboardTest, ArrowsSendNothingAndEnterKeepsTheLastPressedProgram)
{
    const KeyboardCase& c = GetParam();
    BootShowing(10, 1);
    WithDialog([&] {
        if (c.pressFirst) ClickEntry(20);
        // Taken after the press and before the arrows, which must leave it as it is.
        const std::string field = ProgramField();
        ClearSent();
        for (int i = 0; i < 3; ++i) QTest::keyClick(List(), Qt::Key_Down);
        EXPECT_EQ(FormProgramList->ListMain->ItemIndex(), (c.pressFirst ? 20 : 9) + 3);
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(ProgramField(), field);
        // Enter closes the dialog like OK, but goes by the last pressed program, not by the entry
        // the arrows have reached.
        QTest::keyClick(List(), Qt::Key_Return);
    });
    EXPECT_EQ(ProgramField(), std::to_string(c.kept + 1));
    EXPECT_EQ(Sent(), (std::vector<Bytes>{ProgramChange(c.kept)}));
}

INSTANTIATE_TEST_SUITE_P(Keys, ProgramListKeyboardTest,
                         ::testing::Values(KeyboardCase{"AfterAPress", true, 20},
                                           KeyboardCase{"WithoutAPress", false, 9}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
    const char* name;
    CloseWay way;
};

class ProgramListRestoreTest : public ProgramListTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ProgramListRestoreTest, PutsTheOpeningProgramBackAndSendsIt)
{
    BootShowing(10, 1);
    WithDialog([&] {
        ClickEntry(20);
        // Two presses tell the opening's program from the previous one: going back a single step
        // would give 20 instead of 9.
        ClickEntry(30);
        ClearSent();
        CloseBy(GetParam().way);
    });
    EXPECT_EQ(ProgramField(), "10");
    EXPECT_EQ(Sent(), (std::vector<Bytes>{ProgramChange(9)}));
}

INSTANTIATE_TEST_SUITE_P(Ways, ProgramListRestoreTest,
                         ::testing::Values(CloseCase{"CancelButton", CloseWay::CancelButton},
                                           CloseCase{"EscKey", CloseWay::EscKey},
                                           CloseCase{"CloseBox", CloseWay::CloseBox}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramListTest, OkKeepsThePressedEntryAndSendsItOnceMore)
{
    BootShowing(10, 1);
    WithDialog([&] {
        ClickEntry(5);
        ClearSent();
        CloseBy(CloseWay::OkButton);
    });
    EXPECT_EQ(ProgramField(), "6");
    // Program 5 already went out with the press; OK sends it again even though it has not changed.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{ProgramChange(5)}));
}

TEST_F(ProgramListTest, AnotherSetLeavesNoSelectionAndOkAsksForOne)
{
    BootShowing(10, 1, NameSet("First", 20) + NameSet("Second", 30));
    WithDialog([&] {
        auto* sets = static_cast<QComboBox*>(FormProgramList->ComboProgramList->Widget());
        ClearSent();
        // The key picks a set only when the box handles it, so the box gets the focus first.
        sets->setFocus();
        QTest::keyClick(sets, Qt::Key_Down);  // the user picks the next set
        EXPECT_EQ(FormProgramList->ComboProgramList->Text(), "Second");
        EXPECT_EQ(FormProgramList->ListMain->Items()->Count(), 30);
        // An entry number of the old set means nothing in the new one, so the selection is dropped
        // and nothing is sent until an entry is pressed.
        EXPECT_EQ(FormProgramList->ListMain->ItemIndex(), -1);
        EXPECT_TRUE(Sent().empty());

        ClearMessages();
        // OK without a selection is refused: the message asks for one and the dialog stays open,
        // so a later press and a second OK still work.
        CloseBy(CloseWay::OkButton);
        EXPECT_EQ(Messages(), (std::vector<std::string>{NothingSelected}));
        EXPECT_EQ(FormProgramList->ModalResult(), mrNone);  // still open
        ClickEntry(25);
        ClearSent();
        CloseBy(CloseWay::OkButton);
    });
    EXPECT_EQ(ProgramField(), "26");
    // Only the second OK sends, as the refused one came before ClearSent().
    EXPECT_EQ(Sent(), (std::vector<Bytes>{ProgramChange(25)}));
}

// There is no program.ini here, so both lists are empty. The program then comes from the field
// alone and is sent once at opening and once at closing.
TEST_F(ProgramListTest, WithoutProgramNamesTheDialogStillSendsTheShownProgram)
{
    AddOutputs({Port});
    WriteSettings(SettingsShowing(10, 1));
    ASSERT_TRUE(Boot());
    ClearSent();
    WithDialog([&] {
        EXPECT_EQ(FormProgramList->ComboProgramList->Items()->Count(), 0);
        EXPECT_EQ(FormProgramList->ListMain->Items()->Count(), 0);
    });
    EXPECT_EQ(Sent(), (std::vector<Bytes>{ProgramChange(9), ProgramChange(9)}));
    EXPECT_EQ(ProgramField(), "10");
}

// ---- settings ----

TEST_F(ProgramListTest, CloseWritesTheWholeSectionFromTheDialog)
{
    BootShowing(10, 1, NameSet("First", 20) + NameSet("Second", 30));
    // The closing must leave this text untouched and add its section after it.
    const std::string before = ReadSettings();
    // Stands in for the user in the font dialog: it alters the font handed to it, and returning
    // true accepts the choice.
    vcl::testing::SetFontDialogAnswerer([](TFont& font) {
        font.SetName("Noto Sans CJK JP");
        font.SetSize(12);
        font.SetBold(true);
        return true;
    });
    WithDialog([&] {
        auto* sets = static_cast<QComboBox*>(FormProgramList->ComboProgramList->Widget());
        QTest::keyClick(sets, Qt::Key_Down);
        // One step up from the default of 3 columns; the list has to follow at once, before any
        // close.
        QTest::keyClick(FormProgramList->SpinEditColumn->Widget(), Qt::Key_Up);
        EXPECT_EQ(FormProgramList->ListMain->Columns(), 4);
        QTest::mouseClick(FormProgramList->ButtonFontSet->Widget(), Qt::LeftButton);
        EXPECT_EQ(FormProgramList->ListMain->Font().Name(), "Noto Sans CJK JP");
        // The order is left, top, width, height, whereas the section is written as Top, Left,
        // Height, Width.
        FormProgramList->SetBounds(150, 160, 520, 340);
        // Cancel drops the program choice but still saves the dialog's settings.
        CloseBy(CloseWay::CancelButton);
    });
    EXPECT_EQ(ReadSettings(), before +
                                  "[FormProgramList]\r\nTop=160\r\nLeft=150\r\nHeight=340\r\nWidth=520\r\n"
                                  "ListName=Second\r\nFontName=Noto Sans CJK JP\r\nFontSize=12\r\n"
                                  "CharacterSet=128\r\nFontBold=1\r\nFontItalic=0\r\nColumns=4\r\n");
}

TEST_F(ProgramListTest, SectionIsWrittenOnlyByTheDialogsClose)
{
    BootShowing(10, 1);
    CloseByMenu();
    // The dialog was never opened in this run, so closing the main form must not create its
    // section.
    EXPECT_EQ(ReadSettings().find("[FormProgramList]"), std::string::npos);
}

TEST_F(ProgramListTest, ClosedMaximisedItSavesItsNormalBoundsAndOpensWithThemNextTime)
{
    AddOutputs({Port});
    WriteSettings(SettingsShowing(10, 1) +
                  "[FormProgramList]\r\nTop=150\r\nLeft=160\r\nHeight=350\r\nWidth=500\r\n");
    WriteFile("program.ini", NameSet("GM", 128));
    ASSERT_TRUE(Boot());
    WithDialog([&] {
        FormProgramList->SetWindowState(wsMaximized);
        QApplication::processEvents();
        EXPECT_EQ(FormProgramList->WindowState(), wsMaximized);
        // Shows that the maximising really changed the size; otherwise the saved 500 below would
        // prove nothing.
        EXPECT_NE(FormProgramList->Width(), 500);
        CloseBy(CloseWay::CancelButton);
    });
    const std::string settings = ReadSettings();
    // The bounds from before maximising are saved, not those of the full screen.
    EXPECT_NE(settings.find("[FormProgramList]\r\nTop=150\r\nLeft=160\r\nHeight=350\r\nWidth=500\r\n"),
              std::string::npos)
        << settings;
    Shutdown();
    ASSERT_TRUE(Boot());
    EXPECT_EQ(FormProgramList->Top(), 150);
    EXPECT_EQ(FormProgramList->Left(), 160);
    EXPECT_EQ(FormProgramList->Height(), 350);
    EXPECT_EQ(FormProgramList->Width(), 500);
}

// Without an open port every send raises; with a settings file in a missing folder every
// write does. The close shows both and still closes.
TEST_F(ProgramListTest, FailuresWhileClosingAreShownAndTheDialogStillCloses)
{
    AddOutputs({Port});
    WriteFile("program.ini", NameSet("GM", 128));
    // No settings can be read from that path, so no output is named and none is opened, although
    // one exists.
    ASSERT_TRUE(Boot({"missing-folder/settings.ini"}));
    // Drops the messages of the start-up, leaving those from opening and closing the dialog.
    ClearMessages();
    WithDialog([&] { CloseBy(CloseWay::CancelButton); });
    const std::string portClosed = "MIDI出力ポートが開かれていません";
    // The failed send must not stop the writing, nor the failed writing the close. The write error
    // is shown once, not for each value of the section.
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              portClosed,  // opening
                              portClosed,  // closing
                              (Folder() / "missing-folder/settings.ini").string() + " に書き込めません"}));
}

struct ReadCase {
    const char* name;
    // Keys left out of these lines take their defaults: 200 for top and left, 300 high, 600 wide,
    // 3 columns.
    std::string section;  // lines of [FormProgramList]
    int top, left, height, width, columns;
    std::string set;
};

class ProgramListReadTest : public ProgramListTest, public ::testing::WithParamInterface<ReadCase> {};

// On a 1280 x 1024 primary screen with the desktop's origin at 0, 0.
TEST_P(ProgramListReadTest, AppliesTheSavedValuesAfterTheirChecks)
{
    const ReadCase& c = GetParam();
    // Set before Boot(), because the saved bounds are checked against the screen when they are
    // read.
    vcl::testing::SetScreenMetrics({1280, 1024, 0, 0, 1280, 1024});
    WriteSettings("[FormProgramList]\r\n" + c.section);
    WriteFile("program.ini", NameSet("GM", 128) + NameSet("Second", 10));
    AddOutputs({Port});
    ASSERT_TRUE(Boot());
    const TFormProgramList* f = FormProgramList;
    // Bounds that just reach the edge are kept: 100 + 924 = 1024 and 120 + 1160 = 1280. With
    // Left=100, Width=1181 ends at 1281, one too far, so the width goes back to 600 while Left
    // stays 100.
    EXPECT_EQ(f->Top(), c.top);
    EXPECT_EQ(f->Left(), c.left);
    EXPECT_EQ(f->Height(), c.height);
    EXPECT_EQ(f->Width(), c.width);
    // 5 is kept, while 0 and 6 fall back to 3. The spin box has to show the number in use, not the
    // one in the file.
    EXPECT_EQ(f->ListMain->Columns(), c.columns);
    EXPECT_EQ(f->SpinEditColumn->Value(), c.columns);
    // A saved name matches whatever its case and is shown as program.ini spells it; an unknown one
    // gives GM, the first set there.
    EXPECT_EQ(f->ComboProgramList->Text(), c.set);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Checks, ProgramListReadTest, ::testing::Values(
    ReadCase{"Defaults",            "",                                     200, 200, 300, 600, 3, "GM"},
    ReadCase{"SavedBounds",         "Top=100\r\nLeft=120\r\nHeight=924\r\nWidth=1160\r\n", 100, 120, 924, 1160, 3, "GM"},
    ReadCase{"TooTallForTheScreen", "Top=100\r\nHeight=2000\r\n",          100, 200, 300, 600, 3, "GM"},
    ReadCase{"TooWideForTheScreen", "Left=100\r\nWidth=1181\r\n",          200, 100, 300, 600, 3, "GM"},
    ReadCase{"TopAndLeftOffScreen", "Top=925\r\nLeft=1181\r\n",            200, 200, 300, 600, 3, "GM"},
    ReadCase{"NoColumns",           "Columns=0\r\n",                        200, 200, 300, 600, 3, "GM"},
    ReadCase{"SixColumns",          "Columns=6\r\n",                        200, 200, 300, 600, 3, "GM"},
    ReadCase{"FiveColumns",         "Columns=5\r\n",                        200, 200, 300, 600, 5, "GM"},
    ReadCase{"SetInOtherCase",      "ListName=sECOND\r\n",                  200, 200, 300, 600, 3, "Second"},
    ReadCase{"UnknownSet",          "ListName=Missing\r\n",                 200, 200, 300, 600, 3, "GM"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(ProgramListTest, FontIsReadIntoTheListWithItsCharacterSetChecked)
{
    WriteSettings("[FormProgramList]\r\nFontName=Noto Sans CJK JP\r\nFontSize=14\r\n"
                  "CharacterSet=256\r\nFontBold=1\r\nFontItalic=1\r\n");
    AddOutputs({Port});
    ASSERT_TRUE(Boot());
    const TFont& font = FormProgramList->ListMain->Font();
    EXPECT_EQ(font.Name(), "Noto Sans CJK JP");
    EXPECT_EQ(font.Size(), 14);
    // 256 is one more than a byte holds, so it is refused and 128 is used. The other font values
    // are still taken.
    EXPECT_EQ(font.Charset(), 128);
    EXPECT_TRUE(font.Bold());
    EXPECT_TRUE(font.Italic());
}

TEST_F(ProgramListTest, SetListWidensWithTheDialogAndTheButtonsKeepToItsRightEdge)
{
    BootShowing(10, 1);
    WithDialog([&] {
        const TFormProgramList* f = FormProgramList;
        // Read before widening, so the test relies on the 200 pixels added and not on a fixed
        // width.
        const int narrowWidth = f->ComboProgramList->Width();
        FormProgramList->SetWidth(f->Width() + 200);
        QApplication::processEvents();
        EXPECT_EQ(f->ComboProgramList->Width(), narrowWidth + 200);
        // The OK button ends 8 pixels from the panel's right edge. The next two checks fix the
        // order from left to right as set list, Cancel, OK, with no overlap.
        EXPECT_EQ(f->ButtonOK->Left() + f->ButtonOK->Width(), f->PanelButton->ClientWidth() - 8);
        EXPECT_LT(f->ButtonCancel->Left() + f->ButtonCancel->Width(), f->ButtonOK->Left());
        EXPECT_LT(f->ComboProgramList->Left() + f->ComboProgramList->Width(), f->ButtonCancel->Left());
        EXPECT_EQ(f->ListMain->Width(), f->ClientWidth());
        // List and button panel together fill the client height, so neither covers the other and
        // no gap is left.
        EXPECT_EQ(f->ListMain->Height() + f->PanelButton->Height(), f->ClientHeight());
    });
}
