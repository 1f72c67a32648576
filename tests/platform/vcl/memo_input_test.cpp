// What the user types reaches the memo's text, in whatever script and in any line.
#include <QInputMethodEvent>

#include "memo_fixture.h"

namespace {

void Commit(QObject* widget, const QString& text)
{
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(widget, &event);
}

TEST_F(MemoTest, TypedTextHasNoFinalBreak)
{
    QTest::keyClicks(View(), "ab");
    EXPECT_EQ(memo->Text(), "ab");
    EXPECT_EQ(memo->Lines()->Count(), 1);

    QTest::keyClick(View(), Qt::Key_Return);
    EXPECT_EQ(memo->Text(), "ab\r\n");
    EXPECT_EQ(memo->Lines()->Count(), 1);

    QTest::keyClicks(View(), "c");
    QTest::keyClick(View(), Qt::Key_Home);
    QTest::keyClick(View(), Qt::Key_Backspace);  // joins the lines again
    EXPECT_EQ(memo->Text(), "abc");
}

TEST_F(MemoTest, TypingFollowsLinesAddedByCode)
{
    memo->Lines()->Add("F0");
    QTest::keyClicks(View(), "F7");  // the caret stands after the added line
    EXPECT_EQ(memo->Text(), "F0\r\nF7");
}

TEST_F(MemoTest, CharactersBeyondAsciiKeepTheirPlaces)
{
    Commit(View(), "日本😀");
    QTest::keyClicks(View(), "x");
    EXPECT_EQ(memo->Text(), "日本😀x");
    QTest::keyClick(View(), Qt::Key_Left);
    QTest::keyClick(View(), Qt::Key_Backspace);  // the emoji: two UTF-16 units, four bytes
    EXPECT_EQ(memo->Text(), "日本x");
    QTest::keyClick(View(), Qt::Key_Left);
    Commit(View(), "語");
    EXPECT_EQ(memo->Text(), "日語本x");
}

// A Japanese input method composes, then commits to whatever has the focus, in half-width
// or in full-width mode: the memo takes each commit as typed text, once, and the
// composing itself changes nothing.
TEST_F(MemoTest, AnInputMethodsCommitIsTypedText)
{
    QObject* focus = QGuiApplication::focusObject();
    ASSERT_EQ(focus, View());
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QApplication::sendEvent(focus, &query);
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());

    auto compose = [focus](const QString& preedit) {
        QInputMethodEvent event(preedit, {});
        QApplication::sendEvent(focus, &event);
    };
    compose("f");
    compose("f0");
    EXPECT_EQ(Changes(), 0);
    Commit(focus, "F0");
    compose("ｆ");
    Commit(focus, "Ｆ０");
    Commit(focus, " ");
    EXPECT_EQ(memo->Text(), "F0Ｆ０ ");
    EXPECT_EQ(textsSeen, (std::vector<std::string>{"F0", "F0Ｆ０", "F0Ｆ０ "}));

    View()->Select(0, 2);  // over a selection, as a key does
    Commit(focus, "７Ｅ");
    EXPECT_EQ(memo->Text(), "７ＥＦ０ ");
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), "F0Ｆ０ ");
}

TEST_F(MemoTest, ReadOnlyRefusesTypingButNotCode)
{
    memo->SetReadOnly(true);
    EXPECT_TRUE(memo->ReadOnly());
    QTest::keyClicks(View(), "abc");
    Commit(View(), "日本");
    QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->Text(), "");
    EXPECT_EQ(Changes(), 0);

    memo->Lines()->Add("90 3C 7F");
    EXPECT_EQ(memo->Text(), "90 3C 7F\r\n");
    EXPECT_EQ(Changes(), 1);
}

// A loaded SysEx file is one line of megabytes, counted into rows only as far as shown.
TEST_F(MemoTest, KeysTypedAnywhereIntoAVeryLongLineLandThere)
{
    std::string line;
    while (line.size() < 3'000'000) line += "F0 41 10 ";
    for (size_t at : {size_t(0), line.size() / 2 + 1, line.size()}) {
        memo->SetText(line);
        View()->Select(at, at);
        QTest::keyClicks(View(), "7E");
        QTest::keyClick(View(), Qt::Key_Backspace);
        QTest::keyClick(View(), Qt::Key_Left);
        QTest::keyClick(View(), Qt::Key_Right);
        QTest::keyClicks(View(), "F");
        EXPECT_TRUE(memo->Text() == line.substr(0, at) + "7F" + line.substr(at)) << "typed at " << at;
    }
    const size_t middle = line.size() / 2 + 1;
    View()->Select(middle, middle);
    for (int key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Up}) QTest::keyClick(View(), Qt::Key(key));
    EXPECT_EQ(View()->Caret(), middle);
}

TEST_F(MemoTest, AKeyTypedAtTheEndOfALongLine)
{
    std::string line;
    while (line.size() < 2'000'000) line += "F0 41 10 ";
    memo->SetText(line);
    QTest::keyClick(View(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(View(), "A");
    EXPECT_EQ(memo->Lines()->Count(), 1);
    EXPECT_EQ(memo->Text().size(), line.size() + 1);
    EXPECT_EQ(memo->Text(), line + "A");
    EXPECT_EQ(Changes(), 2);
}

}  // namespace
