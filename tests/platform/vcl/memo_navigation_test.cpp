// What a user does in a memo with keys, mouse and wheel: the caret, the selection, the
// scrolling, copying and undoing, on the real widget.
#include <QClipboard>
#include <QFontMetricsF>
#include <QWheelEvent>

#include "memo_fixture.h"

namespace {

class MemoNavigationTest : public MemoTest {
protected:
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(View(), Qt::Key(key), modifiers);
    }

    // The middle of row `row` on screen, `x` pixels into its text.
    QPoint At(qreal x, int row) const
    {
        return QPoint(int(std::lround(2 + x)), 1 + row * View()->RowHeight() + View()->RowHeight() / 2);
    }
    // Just in front of where `prefix` ends in row `row`: the mouse finds that place.
    QPoint Behind(const QString& prefix, int row) const { return At(WidthOf(prefix) - 1, row); }

    qreal WidthOf(const QString& shown) const
    {
        QFont font = View()->font();
        font.setKerning(false);
        return QFontMetricsF(font).horizontalAdvance(shown);
    }

    void AddLines(int count, int from = 0)
    {
        for (int i = from; i < from + count; ++i) memo->Lines()->Add("90 3C " + std::to_string(10 + i % 90));
        QApplication::processEvents();
    }
};

// A Shift-JIS text loaded as it is: each byte that starts no UTF-8 sequence is one
// character for the arrow keys and one glyph under the mouse, so an edit lands where the
// user put it.
TEST_F(MemoNavigationTest, StrayBytesAreOneCharacterForKeysAndMouse)
{
    const std::string shiftJis = "\x82\xA0\x82\xA2";  // "あい"
    memo->SetText("F0 " + shiftJis + " F7");
    Key(Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 5; ++i) Key(Qt::Key_Right);
    QTest::keyClicks(View(), "X");
    EXPECT_EQ(memo->Text(), "F0 \x82\xA0X\x82\xA2 F7");

    memo->SetText("F0 " + shiftJis + " F7");
    const QString replacement(QChar(0xFFFD));
    const qreal behindSecondStray = WidthOf(QStringLiteral("F0 ") + replacement + replacement);
    QTest::mouseClick(TextArea(), Qt::LeftButton, {}, At(behindSecondStray - 1, 0));
    EXPECT_EQ(View()->Caret(), 5u);
    QTest::keyClicks(View(), "Y");
    EXPECT_EQ(memo->Text(), "F0 \x82\xA0Y\x82\xA2 F7");
    EXPECT_EQ(Changes(), 4);
}

TEST_F(MemoNavigationTest, ShiftWithTheKeysSelectsAndCopyTakesTheSelection)
{
    memo->SetReadOnly(true);
    memo->SetText("90 3C 64\r\nC0 05 00\r\nB0 07 64");
    Key(Qt::Key_Home, Qt::ControlModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "90");
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "90 3C 64\r\nC0 05 00");
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "90 3C 64\nC0 05 00");

    Key(Qt::Key_Left);  // collapses to the selection's start
    EXPECT_EQ(View()->Caret(), 0u);
    EXPECT_EQ(Selected(), "");
    Key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Selected(), "90 ");
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Selected(), memo->Text());
    EXPECT_EQ(memo->Text(), "90 3C 64\r\nC0 05 00\r\nB0 07 64");  // nothing typed in
}

// A monitor's worth of lines copied at once: every break LF, nothing else changed, an empty
// line and a stray byte included.
TEST_F(MemoNavigationTest, CopyingManyLinesGivesEveryBreakAsLf)
{
    memo->SetReadOnly(true);
    std::string text, expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string line = i == 17 ? "" : i == 18 ? "F0 \x82 F7" : "90 3C " + std::to_string(i % 100);
        text += line + "\r\n";
        expected += line + "\n";
    }
    memo->SetText(text + "B0 07 64");
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromStdString(expected + "B0 07 64"));
}

TEST_F(MemoNavigationTest, DraggingTheMouseSelects)
{
    memo->SetText("90 3C 64\r\nC0 05 00\r\nB0 07 64");
    QTest::mousePress(TextArea(), Qt::LeftButton, {}, Behind("90 ", 0));
    QTest::mouseMove(TextArea(), Behind("C0 05", 1));
    QTest::mouseRelease(TextArea(), Qt::LeftButton, {}, Behind("C0 05", 1));
    EXPECT_EQ(Selected(), "3C 64\r\nC0 05");

    QTest::mouseClick(TextArea(), Qt::LeftButton, Qt::ShiftModifier, Behind("B0", 2));
    EXPECT_EQ(Selected(), "3C 64\r\nC0 05 00\r\nB0");

    QTest::mouseDClick(TextArea(), Qt::LeftButton, {}, Behind("B0 0", 2));
    EXPECT_EQ(Selected(), "07");
}

TEST_F(MemoNavigationTest, PagesTheStartAndTheEnd)
{
    AddLines(1000);
    const uint64_t page = uint64_t(View()->VisibleRows());
    Key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(View()->Caret(), 0u);
    EXPECT_EQ(View()->TopRow(), 0u);

    Key(Qt::Key_PageDown);
    EXPECT_EQ(View()->TopRow(), page);
    EXPECT_EQ(memo->Text().substr(View()->Caret(), 8), memo->Lines()->Strings(int(page)));
    Key(Qt::Key_PageUp);
    EXPECT_EQ(View()->TopRow(), 0u);
    EXPECT_EQ(View()->Caret(), 0u);

    Key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(View()->Caret(), memo->Text().size());
    EXPECT_EQ(View()->TopRow() + page, 1001u);
    EXPECT_EQ(View()->verticalScrollBar()->value(), int(View()->TopRow()));

    Key(Qt::Key_Up);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), memo->Lines()->Strings(998) + "\r\n");
}

TEST_F(MemoNavigationTest, TheWheelAndTheScrollBarScroll)
{
    AddLines(1000);
    Key(Qt::Key_Home, Qt::ControlModifier);
    QWheelEvent wheel(QPointF(50, 50), TextArea()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(TextArea(), &wheel);
    EXPECT_EQ(View()->TopRow(), uint64_t(QApplication::wheelScrollLines()));
    EXPECT_EQ(View()->Caret(), 0u);  // scrolling leaves the caret where it was

    View()->verticalScrollBar()->setValue(500);
    EXPECT_EQ(View()->TopRow(), 500u);
    QTest::mouseClick(TextArea(), Qt::LeftButton, {}, At(1, 0));
    EXPECT_EQ(View()->Caret(), 500u * std::string("90 3C 10\r\n").size());
}

// Lines coming in do not take a selection away, nor move the view from it; once the
// user lets the selection go, the view follows the lines again.
TEST_F(MemoNavigationTest, LinesComingInKeepTheUsersSelection)
{
    memo->SetReadOnly(true);
    AddLines(100);
    Key(Qt::Key_Up, Qt::ShiftModifier);
    const std::string selected = Selected();
    const uint64_t top = View()->TopRow();
    ASSERT_EQ(selected, memo->Lines()->Strings(99) + "\r\n");
    AddLines(100, 100);
    EXPECT_EQ(Selected(), selected);
    EXPECT_EQ(View()->TopRow(), top);
    QTest::keyClick(View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), memo->Lines()->Strings(99) + "\n");

    Key(Qt::Key_Right);
    AddLines(1, 200);
    EXPECT_EQ(View()->Caret(), memo->Text().size());
    EXPECT_EQ(View()->TopRow() + uint64_t(View()->VisibleRows()), 202u);
}

TEST_F(MemoNavigationTest, UndoTakesBackTheLastEditAndUndoesItself)
{
    QTest::keyClicks(View(), "F0 7E");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), "");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), "F0 7E");
    EXPECT_EQ(Selected(), "F0 7E");  // what came back

    Key(Qt::Key_End);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Home);
    Key(Qt::Key_Delete);
    EXPECT_EQ(memo->Text(), "0 ");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), "F0 ");
    EXPECT_EQ(Selected(), "F");

    memo->SetText("C0 05");  // the program's edits cannot be undone
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), "C0 05");
}

TEST_F(MemoNavigationTest, ReplacingTheTextShowsItsStart)
{
    AddLines(500);
    ASSERT_GT(View()->TopRow(), 0u);
    std::string many;
    for (int i = 0; i < 500; ++i) many += "F0 41 10 42\r\n";
    memo->SetText(many);
    EXPECT_EQ(View()->Caret(), 0u);
    EXPECT_EQ(View()->TopRow(), 0u);
}

}  // namespace
