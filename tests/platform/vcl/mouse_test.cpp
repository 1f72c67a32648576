// Mouse input as the platform reports it: press, release, double click, capture.
#include <QMenu>
#include <QTimer>

#include "VclFixture.h"

namespace {

// Plays mouse input on the widgets with QTest and compares what the controls' handlers report.
// Watch fills a control's handlers so that each call adds one line to the shared log, and a test
// then compares the whole log, so order, missing calls and surplus calls all count. Tests that
// play several rounds clear the log between them. Positions in the log are relative to the control
// that hears the event, also when the pointer has left it.
class MouseTest : public VclTest {
protected:
    // Records every mouse handler of a control as a line of text.
    void Watch(TControl* control, const std::string& name)
    {
        // A line reads like "label down L+left 5,6": the control, the event, the button, the keys
        // and buttons held, and the position. The button just pressed counts as held here, but no
        // longer in the line of its release.
        control->OnMouseDown = [this, name](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
            log.push_back(name + " down " + Button(button) + Shift(shift) + " " + std::to_string(x) + "," +
                          std::to_string(y));
        };
        control->OnMouseUp = [this, name](TObject*, TMouseButton button, TShiftState shift, int x, int y) {
            log.push_back(name + " up " + Button(button) + Shift(shift) + " " + std::to_string(x) + "," +
                          std::to_string(y));
        };
        control->OnClick = [this, name](TObject*) { log.push_back(name + " click"); };
        control->OnDblClick = [this, name](TObject*) { log.push_back(name + " dblclick"); };
    }

    static std::string Button(TMouseButton button)
    {
        return button == TMouseButton::mbLeft ? "L" : button == TMouseButton::mbRight ? "R" : "M";
    }

    static std::string Shift(TShiftState shift)
    {
        // The order of the words is fixed, whatever was pressed first, so the tests can compare
        // plain strings.
        std::string text;
        if (shift & ssShift) text += "+shift";
        if (shift & ssCtrl) text += "+ctrl";
        if (shift & ssAlt) text += "+alt";
        if (shift & ssLeft) text += "+left";
        if (shift & ssRight) text += "+right";
        if (shift & ssDouble) text += "+double";
        return text;
    }

    std::vector<std::string> log;
};

TEST_F(MouseTest, DoubleClickGivesPressReleaseThenDoubleClickAndSecondPress)
{
    auto* label = Make<TLabel>(20, 20);
    // With automatic sizing off, the caption set below does not change the bounds, and the clicked
    // point stays inside the label.
    label->SetAutoSize(false);
    label->SetBounds(20, 20, 80, 20);
    label->SetCaption("ラベル");
    Watch(label, "label");
    QTest::mouseDClick(label->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    // The double click is reported between the first click and the second press, and that press
    // carries the double mark. The second release gives an ordinary click again.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "label down L+left 5,6", "label up L 5,6", "label click", "label dblclick",
                       "label down L+left+double 5,6", "label up L 5,6", "label click"}));
}

// A right double click (a test note heard twice) is two presses to the handlers.
TEST_F(MouseTest, OnlyTheLeftButtonsDoubleClickIsADoubleClick)
{
    auto* label = Make<TLabel>(20, 20);
    label->SetAutoSize(false);
    label->SetBounds(20, 20, 80, 20);
    label->SetCaption("ラベル");
    Watch(label, "label");
    for (const auto& [button, name] : {std::pair{Qt::RightButton, "R"}, std::pair{Qt::MiddleButton, "M"}}) {
        log.clear();
        QTest::mouseDClick(label->Widget(), button, Qt::NoModifier, QPoint(5, 6));
        // Shift has no word for a held middle button, so just the right button adds one.
        const std::string held = button == Qt::RightButton ? "+right" : "";
        // Neither a click nor a double click is expected for these buttons; only the double mark
        // on the second press tells that it followed quickly.
        EXPECT_EQ(log, (std::vector<std::string>{
                           std::string("label down ") + name + held + " 5,6", std::string("label up ") + name + " 5,6",
                           std::string("label down ") + name + held + "+double 5,6",
                           std::string("label up ") + name + " 5,6"}));
    }
}

// Labels, shapes and static texts have no window on the platform but hear the mouse.
TEST_F(MouseTest, WindowlessControlsReceivePressReleaseAndClick)
{
    std::vector<TControl*> controls{Make<TLabel>(10, 10), Make<TShape>(10, 60, 40, 40),
                                    Make<TStaticText>(10, 120)};
    for (TControl* control : controls) {
        control->SetCaption("abc");
        log.clear();
        Watch(control, "c");
        QTest::mouseClick(control->Widget(), Qt::RightButton, Qt::ShiftModifier, QPoint(3, 4));
        QTest::mouseClick(control->Widget(), Qt::LeftButton, Qt::ControlModifier, QPoint(2, 2));
        // The right button gives press and release but no click; the left button gives all three.
        EXPECT_EQ(log, (std::vector<std::string>{"c down R+shift+right 3,4", "c up R+shift 3,4",
                                                 "c down L+ctrl+left 2,2", "c up L+ctrl 2,2",
                                                 "c click"}));
    }
}

TEST_F(MouseTest, ReleaseOutsideReachesThePressedControlWithoutClick)
{
    auto* shape = Make<TShape>(10, 10, 40, 40);
    auto* other = Make<TShape>(100, 10, 40, 40);
    Watch(shape, "shape");
    Watch(other, "other");
    QTest::mousePress(shape->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The point counts from the shape's corner at 10,10, so 110,15 is 120,25 on the form. That
    // lies on the other shape, which must still hear nothing.
    QTest::mouseMove(shape->Widget(), QPoint(110, 15));
    QTest::mouseRelease(shape->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(110, 15));
    EXPECT_EQ(log, (std::vector<std::string>{"shape down L+left 5,5", "shape up L 110,15"}));
}

// Every button is held for the control it was pressed on: its release there, beyond the
// control or the window, ends the press on that control, and no other control hears it.
TEST_F(MouseTest, EveryButtonsReleaseAnywhereReachesTheControlItWasPressedOn)
{
    auto* shape = Make<TShape>(10, 10, 40, 40);
    auto* other = Make<TShape>(100, 10, 40, 40);
    Watch(shape, "shape");
    Watch(other, "other");
    for (const auto& [qtButton, name] : {std::pair{Qt::LeftButton, "L"}, std::pair{Qt::RightButton, "R"},
                                         std::pair{Qt::MiddleButton, "M"}}) {
        for (const QPoint outside : {QPoint(110, 15), QPoint(900, 700)}) {
            log.clear();
            QTest::mousePress(shape->Widget(), qtButton, Qt::NoModifier, QPoint(5, 5));
            QTest::mouseMove(shape->Widget(), outside);
            QTest::mouseRelease(shape->Widget(), qtButton, Qt::NoModifier, outside);
            // Exactly one press and one release: a line from the other shape or a click would make
            // the log longer. The check also has to pass before the second entry is read.
            ASSERT_EQ(log.size(), 2u) << name;
            EXPECT_EQ(log[1], std::string("shape up ") + name + " " + std::to_string(outside.x()) + "," +
                                  std::to_string(outside.y()));
        }
    }
}

// A popup menu or a modal box that comes up while a button is held would take its
// release: the press ends as it comes up, where it began, and its release goes unheard.
TEST_F(MouseTest, APressEndsWhenAPopupOrAModalBoxTakesTheMouse)
{
    auto* shape = Make<TShape>(10, 10, 40, 40);
    Watch(shape, "shape");

    QMenu menu;
    menu.addAction("項目");
    QTest::mousePress(shape->Widget(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    menu.popup(shape->Widget()->mapToGlobal(QPoint(20, 20)));
    // popup returns at once and the press may end a little later, so the test lets events run
    // until the second line is there, for two seconds at most.
    EXPECT_TRUE(QTest::qWaitFor([this] { return log.size() == 2; }, 2000));
    menu.close();
    // This late release at 7,7 must leave no line: the press has already ended, at 5,5 where it
    // began.
    QTest::mouseRelease(shape->Widget(), Qt::RightButton, Qt::NoModifier, QPoint(7, 7));
    EXPECT_EQ(log, (std::vector<std::string>{"shape down R+right 5,5", "shape up R 5,5"}));

    log.clear();
    vcl::testing::SetMessageBoxAnswerer(nullptr);  // the real box, with its own loop
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mousePress(shape->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Has to be set before ShowMessage, which returns only when the box is closed. The timer fires
    // in the box's own loop and closes it from there.
    QTimer::singleShot(50, [&] {
        log.push_back("box");
        QApplication::activeModalWidget()->close();
    });
    ShowMessage("MIDIイン・オーバーフロー");
    QTest::mouseRelease(shape->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 7));
    // The release stands in front of "box", so the press had ended before the timer ran, and the
    // real release at 6,7 adds nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"shape down L+left 5,5", "shape up L 5,5", "box"}));
}

TEST_F(MouseTest, OverlappingShapesThePressGoesToTheLaterOne)
{
    auto* white = Make<TShape>(10, 10, 30, 100);
    auto* black = Make<TShape>(30, 10, 20, 60);
    Watch(white, "white");
    Watch(black, "black");
    // The click goes to the form's client area, so the control has to be found by position. The
    // point 35,20 lies on both shapes and goes to the black one as 5,10; 35,100 is below the black
    // one, which ends at 70, and reaches the white one as 25,90.
    QTest::mouseClick(form->ClientWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(35, 20));
    QTest::mouseClick(form->ClientWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(35, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"black down L+left 5,10", "black up L 5,10", "black click",
                                             "white down L+left 25,90", "white up L 25,90",
                                             "white click"}));
}

TEST_F(MouseTest, ButtonsReportPressAndReleaseBesidesTheirClick)
{
    auto* button = Make<TButton>(10, 10, 80, 30);
    Watch(button, "button");
    QTest::mouseClick(button->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The click follows the release and comes once, although a button has a click of its own in
    // Qt.
    EXPECT_EQ(log, (std::vector<std::string>{"button down L+left 10,10", "button up L 10,10",
                                             "button click"}));
}

TEST_F(MouseTest, NoPressReachesTheParentOfTheControlPressed)
{
    auto* panel = Make<TPanel>(10, 10, 200, 150);
    auto* label = Make<TLabel>(10, 10, 50, 20, panel);
    label->SetCaption("x");
    Watch(panel, "panel");
    Watch(label, "label");
    QTest::mouseClick(label->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    // The point 100,100 is clear of the label, so this click belongs to the panel. The panel's
    // lines in the log must come from here alone, none from the click on the label.
    QTest::mouseClick(panel->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(log, (std::vector<std::string>{"label down L+left 1,1", "label up L 1,1", "label click",
                                             "panel down L+left 100,100", "panel up L 100,100",
                                             "panel click"}));
}

TEST_F(MouseTest, ListBoxLeftPressSelectsFirstRightPressLeavesTheSelection)
{
    auto* list = Make<TListBox>(10, 10, 150, 200);
    for (const char* item : {"一", "二", "三"}) list->Items()->Add(item);
    std::vector<int> seen;
    // Notes the selection at the moment the handler runs, which shows whether the list has
    // selected the row before or after reporting the press.
    list->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { seen.push_back(list->ItemIndex()); };
    // The rows are drawn in the scroll area's viewport, and Qt delivers the mouse there, so the
    // events are sent to it and not to the list's outer widget.
    auto* view = static_cast<QWidget*>(list->Widget()->findChild<QWidget*>("qt_scrollarea_viewport"));
    ASSERT_NE(view, nullptr);
    const int rowHeight = view->fontMetrics().height();
    // One and a half rows down is the middle of the second row, index 1. The right click below
    // aims at the third row, and the index must stay 1.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(10, rowHeight + rowHeight / 2));
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(10, 2 * rowHeight + rowHeight / 2 + 2));
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
    EXPECT_EQ(list->ItemIndex(), 1);
}

// Labels and the like take no focus: a click on them (the value labels' double-click, the
// program label) leaves the keys with the slider the user was moving.
TEST_F(MouseTest, AClickOnAControlThatTakesNoFocusLeavesTheFocusWhereItWas)
{
    auto* slider = Make<TScrollBar>(10, 200, 200, 17);
    auto* panel = Make<TPanel>(220, 150, 150, 100);
    // The last label lies on the panel, so a click on it must not give the focus to its parent
    // either.
    std::vector<TControl*> controls{Make<TLabel>(10, 10, 80, 20), Make<TShape>(10, 40, 40, 40),
                                    Make<TStaticText>(10, 100, 80, 20), panel,
                                    Make<TLabel>(10, 10, 80, 20, panel)};
    for (TControl* control : controls) control->SetCaption("値");
    for (TControl* control : controls) {
        SCOPED_TRACE(typeid(*control).name());
        // Each control starts with the slider focused, so a failure belongs to the control named
        // in the trace. The focus can arrive late, hence the wait before clicking.
        slider->SetFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return slider->Focused(); }, 2000));
        QTest::mouseClick(control->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        QTest::mouseDClick(control->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
        EXPECT_TRUE(slider->Focused());
    }
    // The point 300,20 is clear of all the controls made above, so the click lands on the bare
    // form.
    QTest::mouseClick(form->ClientWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
    EXPECT_TRUE(slider->Focused()) << "nor does the form's own background";
}

// A message box that a press brings up takes the release: let go while the box is up,
// the press ends when the box closes; still held then, it ends at its own release.
TEST_F(MouseTest, APressWhoseHandlerShowsAModalBoxEndsOnceTheButtonIsUp)
{
    vcl::testing::SetMessageBoxAnswerer(nullptr);  // the real box, with its own loop
    auto* shape = Make<TShape>(10, 10, 40, 40);
    Watch(shape, "shape");
    bool releaseWhileBoxIsUp = true;
    // The handler set by Watch is copied into down before this one replaces it, so the press is
    // still logged ahead of the box.
    shape->OnMouseDown = [&, down = shape->OnMouseDown](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        down(s, b, sh, x, y);
        // With a delay of 0 the timer still cannot fire before ShowMessage runs its loop, because
        // the handler has not returned to any other loop.
        QTimer::singleShot(0, [&] {
            if (releaseWhileBoxIsUp) QTest::mouseRelease(shape->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            log.push_back("box");
            QApplication::activeModalWidget()->close();
        });
        ShowMessage("範囲外です");
    };
    QTest::mousePress(shape->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // mousePress comes back after the box has closed. The release made meanwhile is reported
    // behind "box", and without a click.
    EXPECT_EQ(log, (std::vector<std::string>{"shape down L+left 5,5", "box", "shape up L 5,5"}));

    log.clear();
    releaseWhileBoxIsUp = false;
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // a fresh press, not a double click
    QTest::mousePress(shape->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The button is still down when the box closes, so no release may be reported yet. The real
    // one that follows ends the press in the usual way, with a click.
    EXPECT_EQ(log, (std::vector<std::string>{"shape down L+left 5,5", "box"}));
    QTest::mouseRelease(shape->Widget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(log, (std::vector<std::string>{"shape down L+left 5,5", "box", "shape up L 5,5", "shape click"}));
}

}  // namespace
