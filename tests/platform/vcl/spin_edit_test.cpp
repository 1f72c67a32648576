// The spin edit: free text, Value read without clamping, written with it, steps in bounds.
#include <QAbstractSpinBox>
#include <QLineEdit>

#include "VclFixture.h"

namespace {

// Starts from value 64 in the range 0 to 127, so a test can step outside the range on either side.
// Keyboard tests rely on the focus taken in SetUp.
class SpinEditTest : public VclTest {
protected:
    void SetUp() override
    {
        VclTest::SetUp();
        spin = Make<TSpinEdit>(10, 10, 80, 24);
        spin->SetMinValue(0);
        spin->SetMaxValue(127);
        spin->SetValue(64);
        // Hooked up after the starting value is written, so that write is not counted and the
        // counts in the tests begin at zero.
        spin->OnChange = changes.Handler();
        spin->SetFocus();
    }

    // The Qt line edit inside the spin box. Clicks on the text and the palette check need this
    // inner widget, not the box around it.
    QLineEdit* Edit() const { return spin->Widget()->findChild<QLineEdit*>(); }

    TSpinEdit* spin = nullptr;
    Counter changes;
};

TEST_F(SpinEditTest, ValueReadsTheTextAsAWholeNumberWithoutClamping)
{
    struct Case {
        const char* text;
        int value;
    };
    // Blanks around the number and a plus sign are accepted. -7 and 200 lie outside 0 to 127 and
    // still read as they are. Text that is no whole number, or is too large for an int, reads as
    // MinValue, here 0.
    for (const Case& c : {Case{"42", 42}, Case{" -7 ", -7}, Case{"+3", 3}, Case{"200", 200},
                          Case{"5.0", 0}, Case{"", 0}, Case{"abc", 0}, Case{"1 2", 0},
                          Case{"99999999999", 0}}) {
        spin->SetText(c.text);
        EXPECT_EQ(spin->Value(), c.value) << "text \"" << c.text << "\"";
        EXPECT_EQ(spin->Text(), c.text);
    }
    // With MinValue at 10 the fallback can be told from a plain zero.
    spin->SetMinValue(10);  // an unreadable text reads as MinValue
    spin->SetText("x");
    EXPECT_EQ(spin->Value(), 10);
    EXPECT_EQ(spin->Text(), "x");  // the bounds leave the text alone
}

TEST_F(SpinEditTest, WritingValueClampsAndRewritesTheText)
{
    struct Case {
        int written;
        const char* text;
    };
    // -5 is raised to 0 and 300 lowered to 127. Each write differs from the text before it,
    // beginning with 64, so the three writes make three changes.
    for (const Case& c : {Case{-5, "0"}, Case{300, "127"}, Case{17, "17"}}) {
        spin->SetValue(c.written);
        EXPECT_EQ(spin->Text(), c.text);
    }
    EXPECT_EQ(changes.count, 3);
    spin->SetValue(17);
    spin->SetText("17");
    EXPECT_EQ(changes.count, 3) << "same text, no change";
}

TEST_F(SpinEditTest, AnyTextCanBeTypedAndEveryChangeRunsOnChange)
{
    Edit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "5.0");
    EXPECT_EQ(spin->Text(), "5.0");
    EXPECT_EQ(changes.count, 3);  // one per character, the first replacing the selection
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(spin->Text(), "");
    QTest::keyClicks(QApplication::focusWidget(), "200");
    EXPECT_EQ(spin->Text(), "200");
    EXPECT_EQ(spin->Value(), 200);
}

TEST_F(SpinEditTest, ArrowsAndKeysStepByIncrementWithinTheBounds)
{
    spin->SetIncrement(10);
    // Steps of 10 from 100 give 110 and 120; the third would reach 130 and stops at 127.
    spin->SetValue(100);
    QWidget* box = spin->Widget();
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 110);
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_Up);
    EXPECT_EQ(spin->Value(), 127);
    spin->SetText("5.0");  // unreadable: steps from MinValue
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(spin->Value(), 0);

    // The arrow buttons: the upper half of the right-hand end steps up.
    spin->SetValue(50);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, 4));
    EXPECT_EQ(spin->Value(), 60);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() - 4));
    EXPECT_EQ(spin->Value(), 50);
}

TEST_F(SpinEditTest, WithTheEditorDisabledTypingIsRefusedButStepsStillWork)
{
    spin->SetEditorEnabled(false);
    QTest::keyClicks(QApplication::focusWidget(), "9");
    EXPECT_EQ(spin->Text(), "64");
    // The key goes to the box itself, and the step rewrites the text that typing could not change.
    QTest::keyClick(spin->Widget(), Qt::Key_Down);
    EXPECT_EQ(spin->Text(), "63");
}

TEST_F(SpinEditTest, ClickInTheBoxRunsOnClickAndSelectAllSelectsTheText)
{
    Counter clicks;
    spin->OnClick = [&](TObject*) {
        ++clicks.count;
        spin->SelectAll();
    };
    // The handler selects the text during the click, so the selection must still stand when the
    // click is over.
    QTest::mouseClick(Edit(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count, 1);
    EXPECT_EQ(spin->SelText(), "64");
}

TEST_F(SpinEditTest, ColorIsTheBaseOfTheEditAndReadsBackAsSet)
{
    spin->SetColor(clYellow);
    EXPECT_EQ(spin->Color(), clYellow);
    EXPECT_EQ(Edit()->palette().color(QPalette::Base), QColor(255, 255, 0));
}

}  // namespace
