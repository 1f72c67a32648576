// OnChange runs once for every change of a memo's text, by code or by the user, after
// the change, through the library's dispatcher.
#include <QClipboard>
#include <functional>

#include "memo_fixture.h"
#include "platform/sysutils/SysUtils.h"

namespace {

// One row of the table: `before` prepares the memo and may be empty, `action` is what gets
// measured, and `changes` is the number of OnChange calls it must cause.
struct ChangeCase {
    const char* name;
    std::function<void(TMemo&)> before;  // not counted
    std::function<void(TMemo&)> action;
    int changes;
};

// SetText counts as one change however many lines it brings, even when the text stays the same,
// while Clear on an empty memo counts as none. Assign counts one for each line it adds.
const ChangeCase changeCases[] = {
    {"three adds", nullptr, [](TMemo& m) { for (auto s : {"a", "b", "c"}) m.Lines()->Add(s); }, 3},
    {"set text", nullptr, [](TMemo& m) { m.SetText("a\r\nb\r\nc"); }, 1},
    {"set text to what it was", [](TMemo& m) { m.SetText("a"); }, [](TMemo& m) { m.SetText("a"); }, 1},
    {"clear of an empty memo", nullptr, [](TMemo& m) { m.Clear(); }, 0},
    {"clear", [](TMemo& m) { m.SetText("a"); }, [](TMemo& m) { m.Clear(); }, 1},
    {"insert, put, delete", [](TMemo& m) { m.SetText("a\r\nb"); },
     [](TMemo& m) {
         m.Lines()->Insert(0, "x");
         m.Lines()->Put(1, "y");
         m.Lines()->Delete(2);
     },
     3},
    {"assign three lines", nullptr,
     [](TMemo& m) {
         TStringList source;
         for (auto s : {"a", "b", "c"}) source.Add(s);
         m.Lines()->Assign(source);
     },
     3},
};

// GoogleTest finds this by its name and parameters and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class MemoChangeTable : public MemoTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(MemoChangeTable, RunsOncePerChange)
{
    const ChangeCase& c = GetParam();
    // A row with nullptr holds an empty std::function, and calling that would throw
    // std::bad_function_call.
    if (c.before) c.before(*memo);
    // Drops the texts recorded during preparation, so that Changes() counts the action alone.
    textsSeen.clear();
    c.action(*memo);
    EXPECT_EQ(Changes(), c.changes);
    // A case that expects no change leaves the vector empty, and back() must not be called on it.
    if (!textsSeen.empty()) {
        EXPECT_EQ(textsSeen.back(), memo->Text());
    }
}

INSTANTIATE_TEST_SUITE_P(ByCode, MemoChangeTable, ::testing::ValuesIn(changeCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "insert, put, delete" becomes "insert__put__delete".
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

TEST_F(MemoTest, EachChangeSeesTheTextAfterIt)
{
    memo->Lines()->Add("a");
    memo->Lines()->Add("b");
    memo->SetText("z");
    EXPECT_EQ(textsSeen, (std::vector<std::string>{"a\r\n", "a\r\nb\r\n", "z"}));
}

TEST_F(MemoTest, UserEditsRunOnChangeOncePerEdit)
{
    QTest::keyClicks(View(), "abc");
    EXPECT_EQ(textsSeen, (std::vector<std::string>{"a", "ab", "abc"}));

    textsSeen.clear();
    // Selecting all changes no text, so only the cut that follows may be recorded.
    QTest::keyClick(View(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(View(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(textsSeen, (std::vector<std::string>{""}));
    EXPECT_EQ(QApplication::clipboard()->text(), "abc");

    textsSeen.clear();
    // The clipboard mixes LF with CR LF; the paste must arrive as one change with each break
    // turned into CR LF.
    QApplication::clipboard()->setText("F0 41\n10 42\r\nF7");
    QTest::keyClick(View(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(textsSeen, (std::vector<std::string>{"F0 41\r\n10 42\r\nF7"}));

    textsSeen.clear();
    QTest::keyClick(View(), Qt::Key_Z, Qt::ControlModifier);  // undo of the paste
    EXPECT_EQ(textsSeen, (std::vector<std::string>{""}));
}

TEST_F(MemoTest, AnExceptionInOnChangeIsShownAndTheEditStays)
{
    // Replaces the fixture's recording handler, so this test counts the message boxes instead of
    // textsSeen.
    memo->OnChange = [](TObject*) { throw Exception("counter broke"); };

    // One change by code and one by a key: neither may let the exception out, and each must show
    // its own box.
    memo->Lines()->Add("a");
    QTest::keyClicks(View(), "b");

    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "counter broke");
    EXPECT_EQ(boxes[1].text, "counter broke");
    EXPECT_EQ(memo->Text(), "a\r\nb");
}

}  // namespace
