// Fonts, colours, hints, the screen and the cursor.
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QContextMenuEvent>
#include <QFontDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolTip>

#include "VclFixture.h"

namespace {

using AppearanceTest = VclTest;

// Checks how controls look by setting their properties and reading the Qt side: the widget's font
// and palette, the pixels it draws, its tooltip and the override cursor. Many values are also read
// back from the property, since it has to keep what was written even where the widget shows a
// substitute. The pixel tests go through Drawn and compare or count what it returns. The hint
// tests send the tooltip event themselves instead of waiting for a resting pointer.
TEST_F(AppearanceTest, FontSizeAndHeightAreTwoViewsOfOneValue)
{
    TFont font;
    struct Case {
        std::function<void(TFont&)> set;
        int size, height;
    };
    // The pairs follow height = -size * 96 / 72: size 9 gives -12 and size 12 gives -16.
    const Case cases[] = {
        {[](TFont& f) { f.SetSize(9); }, 9, -12},
        {[](TFont& f) { f.SetSize(12); }, 12, -16},
        {[](TFont& f) { f.SetHeight(-12); }, 9, -12},
        {[](TFont& f) { f.SetHeight(-16); }, 12, -16},
        {[](TFont& f) { f.SetHeight(12); }, 9, -12},  // a cell height counts as the character's
    };
    // One font runs through all the cases, and neighbouring cases differ, so a setter that did
    // nothing would leave the values of the case before.
    for (const Case& c : cases) {
        c.set(font);
        EXPECT_EQ(font.Size(), c.size);
        EXPECT_EQ(font.Height(), c.height);
    }
}

TEST_F(AppearanceTest, JapaneseFacesKeepTheirNamesAndDrawWithAnInstalledFont)
{
    auto* label = Make<TLabel>();
    label->Font().SetName("ＭＳ ゴシック");
    label->Font().SetSize(12);
    label->Font().SetCharset(SHIFTJIS_CHARSET);
    label->Font().SetBold(true);
    label->Font().SetColor(clRed);
    // The property keeps the name that was asked for; the substitute appears on the widget alone.
    EXPECT_EQ(label->Font().Name(), "ＭＳ ゴシック");
    EXPECT_EQ(label->Font().Charset(), SHIFTJIS_CHARSET);
    const QFont shown = label->Widget()->font();
    EXPECT_EQ(shown.family(), "Noto Sans Mono CJK JP");
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels.
    EXPECT_EQ(shown.pixelSize(), 16);
    EXPECT_TRUE(shown.bold());
    EXPECT_EQ(label->Widget()->palette().color(QPalette::WindowText), QColor(255, 0, 0));

    // The added full-width P names the proportional face, so the family expected here is the one
    // without Mono.
    label->Font().SetName("ＭＳ Ｐゴシック");
    EXPECT_EQ(label->Widget()->font().family(), "Noto Sans CJK JP");
}

TEST_F(AppearanceTest, ColorsReadBackExactlyAndFillTheBackground)
{
    struct Case {
        TColor color;
        QColor shown;
    };
    const QPalette palette = QApplication::palette();
    // A TColor keeps red in its lowest byte: 0x00804020 is red 0x20, green 0x40 and blue 0x80. The
    // system colours have no fixed value, so theirs are looked up in the application's palette.
    const Case cases[] = {
        {clRed, QColor(255, 0, 0)},
        {TColor(0x00804020), QColor(0x20, 0x40, 0x80)},
        {clBtnFace, palette.color(QPalette::Button)},
        {clWindow, palette.color(QPalette::Base)},
        {clWindowText, palette.color(QPalette::Text)},
    };
    std::vector<TControl*> controls{Make<TLabel>(), Make<TCheckBox>(), Make<TStaticText>(), Make<TPanel>()};
    for (TControl* control : controls)
        for (const Case& c : cases) {
            control->SetColor(c.color);
            // A system colour such as clBtnFace has to come back as itself, not as the colour it
            // resolves to.
            EXPECT_EQ(control->Color(), c.color);
            EXPECT_TRUE(control->Widget()->autoFillBackground());
            EXPECT_EQ(control->Widget()->palette().color(QPalette::Window), c.shown);
        }
}

// Pixels of the control as it is drawn on the screen.
QImage Drawn(TControl* control)
{
    // Events queued by earlier property writes run first, so that the picture shows their effect.
    QApplication::processEvents();
    return control->Widget()->grab().toImage();
}

// Pixels whose red stands well above their green and blue: text drawn in clRed.
int ReddishPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Greys have three equal parts and never pass. The margin also drops weak tints: (200,
            // 100, 100) counts, (200, 130, 130) does not.
            if (c.red() > c.green() + 80 && c.red() > c.blue() + 80) ++count;
        }
    return count;
}

// A disabled control draws its text greyed, whatever colour its font was given.
TEST_F(AppearanceTest, DisabledControlsDrawTheirTextGreyedWhateverItsColour)
{
    auto* holder = Make<TPanel>(0, 0, 400, 300);
    holder->Font().SetColor(clRed);  // a parent's colours reach no disabled child either
    struct Case {
        const char* kind;
        TControl* control;
    };
    auto* list = Make<TComboBox>(10, 100, 150, 24, holder);
    list->SetStyle(csDropDownList);
    list->Items()->Add("MIDI入力ポートなし");
    list->SetItemIndex(0);
    const Case cases[] = {
        {"button", Make<TButton>(10, 10, 120, 26, holder)},
        {"label", Make<TLabel>(10, 40, 120, 20, holder)},
        {"check box", Make<TCheckBox>(10, 70, 120, 20, holder)},
        {"combo box", list},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The combo box already draws its selected entry; the other kinds need a caption to have
        // any text to colour.
        if (c.control != list) c.control->SetCaption("保存(テキスト)");
        c.control->Font().SetColor(clRed);
        // Proves that there is text to see; without it the zero below would also hold for a
        // control that draws nothing.
        EXPECT_GT(ReddishPixels(Drawn(c.control)), 10) << "enabled, the text is red";
        c.control->SetEnabled(false);
        EXPECT_EQ(ReddishPixels(Drawn(c.control)), 0) << "disabled, no red is left";
        // No colour is set again here, so greying must leave the font's own colour in place for
        // the return to red.
        c.control->SetEnabled(true);
        EXPECT_GT(ReddishPixels(Drawn(c.control)), 10) << "enabled again, red again";
    }
}

// The unsent marking paints labels and check boxes alike: the whole control, not an outline.
TEST_F(AppearanceTest, ColorFillsTheWholeBackgroundOfLabelsAndCheckBoxes)
{
    const QColor aqua(0, 255, 255);
    std::vector<TControl*> controls{Make<TLabel>(10, 10, 120, 20), Make<TCheckBox>(10, 40, 120, 20),
                                    Make<TStaticText>(10, 70, 120, 20)};
    for (TControl* control : controls) {
        control->SetCaption("ホールド1");
        control->SetColor(clAqua);
        const QImage image = Drawn(control);
        int filled = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) filled += image.pixelColor(x, y) == aqua;
        // The caption and the check mark cover some of the area, so six tenths is enough. In a 120
        // by 20 image that means more than 1440 of 2400 pixels, while a one-pixel outline would
        // give only 276.
        EXPECT_GT(filled, image.width() * image.height() * 6 / 10) << typeid(*control).name();
    }
}

// With no page size the thumb has one fixed size, however far the bar reaches and however
// far a page step moves it.
TEST_F(AppearanceTest, ScrollBarThumbsHaveOneSizeWhateverTheRangeAndThePageStep)
{
    struct Case {
        int min, max, largeChange;
    };
    const Case cases[] = {{0, 127, 1}, {0, 127, 50}, {-60, 50, 12}, {-8192, 8192, 1000}};
    std::vector<QImage> drawn;
    for (const Case& c : cases) {
        auto* bar = Make<TScrollBar>(10, 10, 200, 17);
        // The position is put at the minimum in every case, so the thumbs start at the same end
        // and the whole images can be compared.
        bar->SetParams(c.min, c.min, c.max);
        bar->SetLargeChange(c.largeChange);
        drawn.push_back(Drawn(bar));
        delete bar;
    }
    for (size_t i = 1; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], drawn[0]) << i;

    auto* bar = Make<TScrollBar>(10, 10, 200, 17);
    bar->SetParams(0, 0, 127);
    bar->SetLargeChange(50);
    for (int expected : {50, 100}) {  // a click in the track still pages by LargeChange
        // Both clicks land in the track beyond the thumb, so each adds one page of 50.
        QTest::mouseClick(bar->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(170, 8));
        EXPECT_EQ(bar->Position(), expected);
    }
}

// Qt's own texts read in the program's language once the application is initialised.
TEST_F(AppearanceTest, QtsOwnDialogsAndContextMenusReadInJapanese)
{
    Application->Initialize();
    auto* slider = Make<TScrollBar>(10, 10, 200, 17);
    QStringList menu;
    // The menu runs its own event loop inside sendEvent, so this reader has to be queued before
    // the event goes out. It also closes the menu; otherwise sendEvent would not return. If no
    // menu comes up, the list stays empty and the check below fails.
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            for (QAction* action : popup->actions()) menu << action->text();
            popup->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 8), slider->Widget()->mapToGlobal(QPoint(50, 8)));
    QApplication::sendEvent(slider->Widget(), &event);  // the right button's menu
    EXPECT_TRUE(menu.contains(QString::fromUtf8("ここにスクロール"))) << menu.join(", ").toStdString();

    auto* edit = Make<TSpinEdit>(10, 40);
    // Qt hands this menu over to the caller, so the unique_ptr has to delete it.
    std::unique_ptr<QMenu> editMenu(edit->Widget()->findChild<QLineEdit*>()->createStandardContextMenu());
    QStringList editTexts;
    for (QAction* action : editMenu->actions()) editTexts << action->text();
    // An entry may carry its shortcut after the label, so the label is looked for inside the
    // joined texts instead of as a whole entry.
    EXPECT_TRUE(editTexts.join("|").contains(QString::fromUtf8("コピー(&C)"))) << editTexts.join(", ").toStdString();

    EXPECT_EQ(QFontDialog().windowTitle(), QString::fromUtf8("フォントの選択"));
}

class HintsTest : public VclTest {
protected:
    // Asks the control for its tooltip as Qt does when the pointer rests on it.
    QString HintShown(TControl* control)
    {
        QToolTip::hideText();  // Qt takes the tip down a moment later
        // A tip still up from an earlier question would pass for the answer to this one, so it has
        // to be gone before the event is sent.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        QHelpEvent event(QEvent::ToolTip, QPoint(2, 2), control->Widget()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(control->Widget(), &event);
        // A tip that does not appear gives an empty string, so a control without a hint and one
        // whose hints are switched off look the same to the caller.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }
};

TEST_F(HintsTest, TheFormsShowHintSwitchesTheHintsOfAllItsControls)
{
    auto* label = Make<TLabel>();
    label->SetHint("ダブルクリックで\r\n初期値に戻ります");
    auto* silent = Make<TButton>(10, 50);
    // A hint text alone shows nothing, because ShowHint starts off on the form.
    EXPECT_EQ(HintShown(label), "");
    form->SetShowHint(true);
    // The CR LF in the hint reaches the tooltip as a single LF.
    EXPECT_EQ(HintShown(label), QString::fromUtf8("ダブルクリックで\n初期値に戻ります"));
    EXPECT_EQ(HintShown(silent), "");
    form->SetShowHint(false);
    EXPECT_EQ(HintShown(label), "");
}

TEST_F(HintsTest, HintHidePauseSetsHowLongTheHintStaysUp)
{
    auto* label = Make<TLabel>();
    label->SetHint("hint");
    form->SetShowHint(true);
    Application->SetHintHidePause(50);
    EXPECT_EQ(HintShown(label), "hint");
    // Nothing here hides the tip; it has to go by itself after its 50 ms, well within the second
    // allowed.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 1000));
}

TEST_F(AppearanceTest, ScreenMetricsComeFromTheSeamWhenSet)
{
    // The values are the screen's width and height, then the desktop's left, top, width and
    // height. They describe a second screen 1920 wide to the left of the main one: the left edge
    // is -1920 and the width 1920 + 1280 = 3200.
    vcl::testing::SetScreenMetrics({1280, 1024, -1920, 0, 3200, 1080});
    EXPECT_EQ(Screen->Width(), 1280);
    EXPECT_EQ(Screen->Height(), 1024);
    EXPECT_EQ(Screen->DesktopLeft(), -1920);
    EXPECT_EQ(Screen->DesktopTop(), 0);
    EXPECT_EQ(Screen->DesktopWidth(), 3200);
    vcl::testing::Reset();
    // After the reset the real primary screen answers again.
    EXPECT_EQ(Screen->Width(), QGuiApplication::primaryScreen()->geometry().width());
}

TEST_F(AppearanceTest, TheHourglassIsOneOverrideAndDefaultRemovesIt)
{
    // Qt keeps override cursors on a stack. Two pushes would need two restores, so the repeated
    // write must not push again, or the single crDefault below would leave an hourglass behind.
    Screen->SetCursor(crHourGlass);
    Screen->SetCursor(crHourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen->SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

}  // namespace
