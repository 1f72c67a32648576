// Lines, Text and Count of a memo follow a Windows edit control.
#include <cctype>
#include <functional>

#include "memo_fixture.h"
#include "platform/sysutils/SysUtils.h"

namespace {

// `text` is the full text with its breaks and `lines` the same content split without them, so a
// row states both views of the memo after `edit`.
struct LinesCase {
    const char* name;
    std::function<void(TMemo&)> edit;
    std::string text;
    std::vector<std::string> lines;
};

// Breaks are stored as CR LF whatever form they come in, and a final break opens no further line:
// "a\r\n\r\n" has two lines, "a" and "". Add ends its line with a break and first closes an
// unfinished one, so "ab" plus "c" gives "ab\r\nc\r\n". Deleting the last line keeps the break
// before it.
const LinesCase linesCases[] = {
    {"empty", [](TMemo&) {}, "", {}},
    {"add one", [](TMemo& m) { m.Lines()->Add("a"); }, "a\r\n", {"a"}},
    {"add two", [](TMemo& m) { m.Lines()->Add("a"); m.Lines()->Add("b"); }, "a\r\nb\r\n", {"a", "b"}},
    {"add empty line", [](TMemo& m) { m.Lines()->Add(""); }, "\r\n", {""}},
    {"add holding a break", [](TMemo& m) { m.Lines()->Add("x\r\ny"); }, "x\r\ny\r\n", {"x", "y"}},
    {"add after a line without break",
     [](TMemo& m) { m.SetText("ab"); m.Lines()->Add("c"); }, "ab\r\nc\r\n", {"ab", "c"}},
    {"set text with LF", [](TMemo& m) { m.SetText("a\nb"); }, "a\r\nb", {"a", "b"}},
    {"set text with CR and CR LF", [](TMemo& m) { m.SetText("a\rb\r\n"); }, "a\r\nb\r\n", {"a", "b"}},
    {"empty lines count but not a final break",
     [](TMemo& m) { m.SetText("a\r\n\r\n"); }, "a\r\n\r\n", {"a", ""}},
    {"lines set text", [](TMemo& m) { m.Lines()->SetText("p\nq"); }, "p\r\nq", {"p", "q"}},
    {"insert first", [](TMemo& m) { m.SetText("a\r\nb"); m.Lines()->Insert(0, "x"); },
     "x\r\na\r\nb", {"x", "a", "b"}},
    {"insert in the middle", [](TMemo& m) { m.SetText("a\r\nb\r\n"); m.Lines()->Insert(1, "x"); },
     "a\r\nx\r\nb\r\n", {"a", "x", "b"}},
    {"insert at count adds", [](TMemo& m) { m.SetText("a"); m.Lines()->Insert(1, "x"); },
     "a\r\nx\r\n", {"a", "x"}},
    {"delete first", [](TMemo& m) { m.SetText("a\r\nb\r\n"); m.Lines()->Delete(0); }, "b\r\n", {"b"}},
    {"delete last without break", [](TMemo& m) { m.SetText("a\r\nb"); m.Lines()->Delete(1); },
     "a\r\n", {"a"}},
    {"delete the only line", [](TMemo& m) { m.SetText("a"); m.Lines()->Delete(0); }, "", {}},
    {"put", [](TMemo& m) { m.SetText("a\r\nb\r\n"); m.Lines()->Put(1, "z"); }, "a\r\nz\r\n", {"a", "z"}},
    {"put over multi-byte", [](TMemo& m) { m.SetText("日本😀\r\nb"); m.Lines()->Put(0, "x😀"); },
     "x😀\r\nb", {"x😀", "b"}},
    {"delete a multi-byte last line", [](TMemo& m) { m.SetText("a\r\n日本"); m.Lines()->Delete(1); },
     "a\r\n", {"a"}},
    {"clear", [](TMemo& m) { m.SetText("a\r\nb"); m.Clear(); }, "", {}},
    {"lines clear", [](TMemo& m) { m.Lines()->Add("a"); m.Lines()->Clear(); }, "", {}},
    {"edits among appends",
     [](TMemo& m) {
         m.Lines()->Add("a");
         m.Lines()->Add("b");
         // Insert and Delete fall between the appends, so each Add must find the true end of the
         // text: a, b becomes a, x, b, then c is added, a goes, and d still lands last.
         m.Lines()->Insert(1, "x");
         m.Lines()->Add("c");
         m.Lines()->Delete(0);
         m.Lines()->Add("d");
     },
     "x\r\nb\r\nc\r\nd\r\n", {"x", "b", "c", "d"}},
    {"set text over appends",
     [](TMemo& m) {
         m.Lines()->Add("a");
         m.Lines()->Add("b");
         // SetText replaces the appended lines completely, and no break is added after "z".
         m.SetText("z");
     },
     "z", {"z"}},
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class MemoLinesTable : public MemoTest, public ::testing::WithParamInterface<LinesCase> {};

// Reads the result by four ways that must agree: the memo's own Text, the Text of its Lines, their
// Count, and the strings fetched one by one through the fixture's Lines().
TEST_P(MemoLinesTable, TextAndLinesAgree)
{
    const LinesCase& c = GetParam();
    c.edit(*memo);
    EXPECT_EQ(memo->Text(), c.text);
    EXPECT_EQ(memo->Lines()->Text(), c.text);
    EXPECT_EQ(memo->Lines()->Count(), int(c.lines.size()));
    EXPECT_EQ(Lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Edits, MemoLinesTable, ::testing::ValuesIn(linesCases),
                         [](const auto& info) {
                             // The case names must stay distinct after this replacement, because
                             // GoogleTest refuses two tests of the same name in a suite.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// With two lines the valid indexes are 0 and 1, so 2 is the first one refused for Strings, Put and
// Delete. Insert also takes the count itself, where it appends, so its first refused index is 3.
TEST_F(MemoTest, IndexesOutsideTheLinesAreRefused)
{
    memo->SetText("a\r\nb");
    TStrings& lines = *memo->Lines();
    EXPECT_THROW(lines.Strings(2), Exception);
    EXPECT_THROW(lines.Strings(-1), Exception);
    EXPECT_THROW(lines.Put(2, "x"), Exception);
    EXPECT_THROW(lines.Delete(2), Exception);
    EXPECT_THROW(lines.Insert(3, "x"), Exception);
    EXPECT_EQ(memo->Text(), "a\r\nb");
    // The one change is the SetText above; a refused edit must neither alter the text nor run
    // OnChange.
    EXPECT_EQ(Changes(), 1);
}

// As an edit control's line append does, the caret goes behind the new line and the
// view follows it down.
TEST_F(MemoTest, TheViewFollowsAddedLines)
{
    for (int i = 0; i < 1000; ++i) memo->Lines()->Add("line " + std::to_string(i));
    EXPECT_EQ(memo->Lines()->Count(), 1000);
    EXPECT_EQ(memo->Lines()->Strings(999), "line 999");
    // Lets any view update still waiting run before the caret and the scroll position are read.
    QApplication::processEvents();
    // The caret is a byte offset into the text, so standing behind the last line means being equal
    // to the text's size.
    EXPECT_EQ(View()->Caret(), memo->Text().size());
    // 1,001 rows: the last break opens an empty one, where the caret stands.
    EXPECT_EQ(View()->TopRow() + uint64_t(View()->VisibleRows()), 1001u);
    // The scroll bar counts in rows, and its value equals its maximum only when the view is
    // scrolled fully down.
    EXPECT_EQ(View()->verticalScrollBar()->value(), int(View()->TopRow()));
    EXPECT_EQ(View()->verticalScrollBar()->maximum(), int(View()->TopRow()));
}

}  // namespace
