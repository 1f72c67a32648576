// A property written by code runs the change or click handler only when the value really
// changes; the user's actions run the same handler once per new value.
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>

#include "VclFixture.h"

namespace {

// Drives controls by property writes and by mouse and key input, and counts how often their
// handlers run. Kinds builds one control of each kind and wraps it in closures with a common
// shape, so that a single loop can take all of them through the same writes and one user step. The
// later tests go into what differs between controls: limits and keys of scroll bars, the choice in
// radio groups, and combo boxes and pages, whose handlers stay silent when code makes the choice.
class ChangeHandlersTest : public VclTest {
protected:
    // One kind of control: how to write its value, read it, and act on it as the user.
    struct Kind {
        const char* name;
        std::function<void(TNotifyEvent)> bind;
        std::function<void(int)> write;
        std::function<int()> read;
        std::function<void()> userStep;  // moves the value by one step, as the user
    };

    // The closures copy the control pointers, because the locals are gone by the time they run.
    // The controls themselves belong to the form and outlast the returned list. The limits set
    // here leave room for the values 0 and 1 and for a step up from 0.
    std::vector<Kind> Kinds()
    {
        auto* radio = Make<TRadioGroup>(10, 10, 150, 100);
        for (const char* item : {"A", "B", "C"}) radio->Items()->Add(item);
        auto* scroll = Make<TScrollBar>(10, 120, 150, 18);
        auto* track = Make<TTrackBar>(10, 150, 150, 30);
        track->SetMax(10);
        auto* spin = Make<TSpinEdit>(200, 10, 80, 24);
        spin->SetMaxValue(100);
        auto* check = Make<TCheckBox>(200, 50, 80, 20);
        return {
            {"radio group", [=](TNotifyEvent e) { radio->OnClick = e; }, [=](int v) { radio->SetItemIndex(v); },
             [=] { return radio->ItemIndex(); },
             [=] {
                 // Clicks the button after the selected one, so index 0 leads to 1 and the last
                 // index, 2, wraps to 0. This relies on findChildren giving the buttons in item
                 // order.
                 auto buttons = radio->Widget()->findChildren<QRadioButton*>();
                 QTest::mouseClick(buttons[(radio->ItemIndex() + 1) % 3], Qt::LeftButton, {}, QPoint(5, 5));
             }},
            {"scroll bar", [=](TNotifyEvent e) { scroll->OnChange = e; }, [=](int v) { scroll->SetPosition(v); },
             [=] { return scroll->Position(); },
             [=] {
                 scroll->SetFocus();
                 QTest::keyClick(scroll->Widget(), Qt::Key_Right);
             }},
            {"track bar", [=](TNotifyEvent e) { track->OnChange = e; }, [=](int v) { track->SetPosition(v); },
             [=] { return track->Position(); },
             [=] {
                 track->SetFocus();
                 QTest::keyClick(track->Widget(), Qt::Key_Right);
             }},
            {"spin edit", [=](TNotifyEvent e) { spin->OnChange = e; }, [=](int v) { spin->SetValue(v); },
             [=] { return spin->Value(); },
             [=] {
                 spin->SetFocus();
                 QTest::keyClick(spin->Widget(), Qt::Key_Up);
             }},
            {"check box", [=](TNotifyEvent e) { check->OnClick = e; }, [=](int v) { check->SetChecked(v != 0); },
             [=] { return check->Checked() ? 1 : 0; },
             [=] { QTest::mouseClick(check->Widget(), Qt::LeftButton, {}, QPoint(5, 10)); }},
        };
    }
};

TEST_F(ChangeHandlersTest, RunOnlyOnARealChangeByCodeAndOncePerUserStep)
{
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        Counter changes;
        kind.bind(changes.Handler());
        // This has to be a real change for every kind, so none may start at 1; the radio group,
        // for one, starts at -1.
        kind.write(1);
        EXPECT_EQ(changes.count, 1);
        kind.write(1);
        EXPECT_EQ(changes.count, 1) << "the same value again";
        // Going back to 0 lets the user step lead to 1 for each kind, including the check box,
        // which has only these two values.
        kind.write(0);
        EXPECT_EQ(changes.count, 2);
        const int before = kind.read();
        kind.userStep();
        // Shows that the input really moved the value, so a handler that ran without a change
        // would not pass.
        EXPECT_NE(kind.read(), before);
        EXPECT_EQ(changes.count, 3);
    }
}

TEST_F(ChangeHandlersTest, ScrollBarPositionIsClampedAndBoundsMoveIt)
{
    auto* scroll = Make<TScrollBar>(10, 10, 150, 18);
    Counter changes;
    scroll->OnChange = changes.Handler();
    // The handler is already bound, but the position stays inside the new range, so nothing is
    // counted. The count of 1 below comes from the write of 500, which is cut to 127.
    scroll->SetMax(127);
    scroll->SetPosition(500);
    EXPECT_EQ(scroll->Position(), 127);
    EXPECT_EQ(changes.count, 1);
    scroll->SetPosition(127);
    EXPECT_EQ(changes.count, 1);
    scroll->SetMax(100);  // pulls the position in
    EXPECT_EQ(scroll->Position(), 100);
    EXPECT_EQ(changes.count, 2);
    // The position of 100 already lies above this minimum, so it does not move and no handler
    // runs.
    scroll->SetMin(0);
    EXPECT_EQ(changes.count, 2);
}

TEST_F(ChangeHandlersTest, ScrollBarKeysStepAsOnThePlatform)
{
    auto* scroll = Make<TScrollBar>(10, 10, 150, 18);
    scroll->SetMax(127);
    scroll->SetLargeChange(16);
    scroll->SetPosition(64);
    scroll->SetFocus();
    struct Step {
        Qt::Key key;
        int position;
    };
    // Each step starts where the one before ended: arrows move by 1 and pages by LargeChange, so
    // Page Down takes 64 to 80. Page Down at 127 and Left at 0 show that the ends hold.
    for (const Step& step : {Step{Qt::Key_Right, 65}, Step{Qt::Key_Left, 64}, Step{Qt::Key_PageDown, 80},
                             Step{Qt::Key_PageUp, 64}, Step{Qt::Key_End, 127}, Step{Qt::Key_PageDown, 127},
                             Step{Qt::Key_Home, 0}, Step{Qt::Key_Left, 0}}) {
        QTest::keyClick(scroll->Widget(), step.key);
        EXPECT_EQ(scroll->Position(), step.position) << "after key " << std::hex << step.key;
    }
}

TEST_F(ChangeHandlersTest, RadioGroupStartsWithNoneAndAClickOnTheSelectedItemRunsNothing)
{
    auto* radio = Make<TRadioGroup>(10, 10, 150, 100);
    for (const char* item : {"A", "B"}) radio->Items()->Add(item);
    EXPECT_EQ(radio->ItemIndex(), -1);
    Counter clicks;
    radio->OnClick = clicks.Handler();
    // Each item has its own button, so the lookup comes after the items are added.
    auto buttons = radio->Widget()->findChildren<QRadioButton*>();
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(buttons[1], Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(radio->ItemIndex(), 1);
    EXPECT_TRUE(buttons[1]->isChecked());
    EXPECT_FALSE(buttons[0]->isChecked());
    EXPECT_EQ(clicks.count, 1);
}

// The arrows move the choice itself, with the focus, round the group's ends; each new
// item runs OnClick once, as a click on it would.
TEST_F(ChangeHandlersTest, RadioGroupArrowsChooseTheNextItemAndWrapRound)
{
    auto* radio = Make<TRadioGroup>(10, 10, 150, 100);
    for (const char* item : {"A", "B", "C"}) radio->Items()->Add(item);
    std::vector<int> clicked;
    // Storing the index seen inside the handler checks the order of the choices as well as their
    // number, and that the new index is already in place when the handler runs.
    radio->OnClick = [&](TObject*) { clicked.push_back(radio->ItemIndex()); };
    // This write from -1 to 0 runs the handler too and gives the first 0 in the expected list.
    radio->SetItemIndex(0);
    auto buttons = radio->Widget()->findChildren<QRadioButton*>();
    buttons[0]->setFocus();
    // From 0 the keys lead to 1, 2, round the end to 0, back round to 2, then 1 and 0. The focus
    // moves with the choice, so the target is looked up anew for every key.
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Left})
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(clicked, (std::vector<int>{0, 1, 2, 0, 2, 1, 0}));
    EXPECT_EQ(QApplication::focusWidget(), buttons[0]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[i]->isChecked(), i == 0) << i;
}

// Only the user's choice of an entry or a page is a change.
TEST_F(ChangeHandlersTest, ComboAndPagesSetByCodeRunNothing)
{
    auto* combo = Make<TComboBox>(10, 10, 120, 24);
    combo->SetStyle(csDropDownList);
    auto* pages = Make<TPageControl>(10, 50, 300, 200);
    for (const char* caption : {"メイン(&Z)　　", "設定(&X)　　"}) {
        auto* sheet = new TTabSheet(form);
        sheet->SetPageControl(pages);
        sheet->SetCaption(caption);
    }
    Counter comboChanges, pageChanges;
    // Bound before the entries are added, so that filling the list is covered as well as the
    // selections.
    combo->OnChange = comboChanges.Handler();
    pages->OnChange = pageChanges.Handler();

    for (const char* item : {"one", "two", "three"}) combo->Items()->Add(item);
    // A plain QComboBox makes its first entry current when it is filled, so staying at -1 takes
    // extra care in the control.
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Text(), "");
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), "three");
    pages->SetActivePageIndex(1);
    // Going back to the first page makes the later click on the second tab a real change.
    pages->SetActivePage(pages->Pages(0));
    EXPECT_EQ(comboChanges.count, 0);
    EXPECT_EQ(pageChanges.count, 0);

    auto* qtCombo = static_cast<QComboBox*>(combo->Widget());
    qtCombo->setFocus();
    // Up moves the choice from index 2 to 1 without opening the list.
    QTest::keyClick(qtCombo, Qt::Key_Up);  // the user picks "two"
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(comboChanges.count, 1);

    int indexSeen = -1;
    // Reading the index inside the handler checks that the page has already switched when OnChange
    // runs.
    pages->OnChange = [&](TObject*) { indexSeen = pages->ActivePageIndex(); };
    auto* bar = pages->Widget()->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(indexSeen, 1);
    EXPECT_EQ(pages->ActivePage(), pages->Pages(1));
    EXPECT_TRUE(pages->Pages(1)->Widget()->isVisible());
    EXPECT_FALSE(pages->Pages(0)->Widget()->isVisible());
    // The caption keeps its ampersand and its trailing full-width spaces.
    EXPECT_EQ(pages->Pages(1)->Caption(), "設定(&X)　　");

    // The key goes to the window and not to a widget, so it takes the route on which shortcuts are
    // matched; Alt+Z belongs to the "&Z" in the first page's caption.
    QTest::keyClick(form->Widget()->windowHandle(), Qt::Key_Z, Qt::AltModifier);  // the access key
    EXPECT_EQ(indexSeen, 0);
}

}  // namespace
