// Where a memo's lines break into rows, and how the rows of a very long line, counted only
// as far as needed, agree with counting it whole, also after edits.
#include <QApplication>
#include <QFontMetricsF>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/memo/MemoText.h"
#include "platform/vcl/memo/Rows.h"
#include "platform/vcl/memo/Wrapping.h"

namespace {

using vcl::memo::MemoText;
using vcl::memo::Rows;
using vcl::memo::Wrapping;

// Checks the breaking of lines into rows in two steps: first NextRow by itself against rows
// written out by hand, then Rows against a plain count made with that same NextRow. The fixture
// holds one Wrapping that both sides share, so the expected and the tested rows depend on the same
// font and width. A test sets the room, fills a MemoText, builds Rows on both and hands it to
// ExpectAgreement. The edit tests count everything first, then change the text and pass the change
// on to Rows before comparing again.
class RowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFont font;
        font.setPixelSize(12);
        // Without kerning the widths of single characters add up to the width of the text, which
        // SetRoom relies on when it multiplies them.
        font.setKerning(false);
        wrapping.SetFont(font);
        digit = QFontMetricsF(font).horizontalAdvance(QLatin1Char('0'));
        blank = QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
    }

    // Room for `digits` digits and `blanks` blanks.
    void SetRoom(int digits, int blanks) { wrapping.SetWidth(digits * digit + blanks * blank + 0.5); }

    // The rows of a line, each as its text.
    std::vector<std::string> RowsOf(const std::string& line) const
    {
        std::vector<std::string> rows;
        size_t start = 0;
        // The row is stored before the end is tested, so an empty line still gives one empty row.
        // The loop ends because NextRow must move past its start, even when no character fits.
        for (;;) {
            const size_t next = wrapping.NextRow(line, start);
            rows.push_back(line.substr(start, next - start));
            if (next >= line.size()) return rows;
            start = next;
        }
    }

    // The row starts of every line, counted whole: what Rows must agree with.
    std::vector<size_t> AllRowStarts(const MemoText& text) const
    {
        std::vector<size_t> starts;
        for (size_t line = 0; line < text.LineCount(); ++line) {
            const std::string_view bytes = text.Line(line);
            size_t at = 0;
            for (;;) {
                // NextRow counts from the start of the line, while Rows speaks of offsets in the
                // whole text, so the line's start is added.
                starts.push_back(text.LineStart(line) + at);
                const size_t next = wrapping.NextRow(bytes, at);
                if (next >= bytes.size()) break;
                at = next;
            }
        }
        return starts;
    }

    // Compares Rows with the plain count twice. The first pass asks for rows while some may still
    // be uncounted, the second after CountSome has run to its end, and both must give the same
    // answers.
    void ExpectAgreement(Rows& rows, const MemoText& text) const
    {
        const std::vector<size_t> starts = AllRowStarts(text);
        // Asked before the long line is counted through, and again afterwards.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            // Takes a sample of the rows, 0, 97, 194 and so on; the last row is asked for
            // separately below, as the step may miss it.
            for (size_t i = 0; i < starts.size(); i += 97) {
                EXPECT_EQ(rows.At(i).start, starts[i]) << i;
                // Asks one byte behind the row's start, so that the offset does not sit on the
                // border with the row before. At the end of the text there is no further byte, so
                // the start itself is used.
                EXPECT_EQ(rows.IndexOf(rows.Holding(starts[i] + (starts[i] < text.Size() ? 1 : 0))), i);
            }
            EXPECT_EQ(rows.At(starts.size() - 1).start, starts.back());
            // CountSome works in portions and returns false when nothing is left to count; Total
            // is compared after that.
            while (rows.CountSome(64 * 1024)) {
            }
            EXPECT_EQ(rows.Total(), starts.size());
        }
    }

    Wrapping wrapping;
    qreal digit = 0, blank = 0;
};

// Builds pairs of hex digits with one blank between them, "00 73 E6 59" for four bytes. The result
// is 3 * bytes - 1 characters long, and the blanks give wrapping a place to break at every pair.
std::string HexLine(size_t bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string line;
    for (size_t i = 0; i < bytes; ++i) {
        if (i > 0) line += ' ';
        line += digits[(i * 7) % 16];
        line += digits[(i * 3) % 16];
    }
    return line;
}

TEST_F(RowsTest, RowsBreakBehindBlanksAndLongWordsAnywhere)
{
    SetRoom(8, 3);  // "10 41 10 42" fits, with the blank behind it hanging over
    EXPECT_EQ(RowsOf("10 41 10 42 12 40"), (std::vector<std::string>{"10 41 10 42 ", "12 40"}));
    // All twenty blanks hang over the edge of the first row, so that the next row starts with "41"
    // and not with a blank.
    EXPECT_EQ(RowsOf("F0" + std::string(20, ' ') + "41"),
              (std::vector<std::string>{"F0" + std::string(20, ' '), "41"}));
    SetRoom(8, 0);
    EXPECT_EQ(RowsOf("10411042124017"), (std::vector<std::string>{"10411042", "124017"}));
    // The long word first moves to a row of its own behind "70 ", and is then cut after eight
    // digits because it has no blank to break at.
    EXPECT_EQ(RowsOf("70 0123456789012345"), (std::vector<std::string>{"70 ", "01234567", "89012345"}));
    EXPECT_EQ(RowsOf(""), (std::vector<std::string>{""}));
    wrapping.SetWidth(1);  // narrower than any character: one character a row
    EXPECT_EQ(RowsOf("F0 7"), (std::vector<std::string>{"F", "0 ", "7"}));
    // With wrapping off the width of 1 set above no longer matters, and the line stays whole.
    wrapping.SetWrap(false);
    EXPECT_EQ(RowsOf("F0 41 10 42 12 40"), (std::vector<std::string>{"F0 41 10 42 12 40"}));
}

TEST_F(RowsTest, TheRowsOfALongLineAgreeWithCountingItWhole)
{
    SetRoom(30, 14);
    MemoText text;
    text.Apply(text.ReplaceAllEdit("C0 05 00\r\n" + HexLine(100'000) + "\r\nF7"));
    Rows rows(text, wrapping);
    EXPECT_EQ(rows.At(0).start, 0u);
    // "C0 05 00" fits in one row, row 0, so the long line begins with row 1.
    EXPECT_EQ(rows.FirstOf(1), 1u);
    ExpectAgreement(rows, text);
}

// One edit inside the long line, given as a fraction of its length so that the cases need no
// offsets of their own.
struct LongLineEdit {
    const char* name;
    double where;  // how far into the long line
    size_t removed;
    std::string inserted;
};

class RowsEditTest : public RowsTest, public ::testing::WithParamInterface<LongLineEdit> {};

TEST_P(RowsEditTest, AgreeAfterAnEditOfTheLongLine)
{
    const LongLineEdit& c = GetParam();
    SetRoom(30, 14);
    MemoText text;
    text.Apply(text.ReplaceAllEdit("C0 05 00\r\n" + HexLine(100'000) + "\r\nF7"));
    Rows rows(text, wrapping);
    // Counts the whole text before the edit, so that Update has to correct rows already counted
    // and not just start afresh.
    while (rows.CountSome(1 << 20)) {
    }
    const size_t start = text.LineStart(1);
    // The long line has 299,999 characters, so 0.5 gives 149,999 after the cast. That is the blank
    // behind a pair: typing "7" there makes a group of three, and deleting one character joins two
    // pairs into a word of four.
    const size_t from = text.PlaceAtOrBefore(start + size_t(c.where * double(text.Line(1).size())));
    // Stops at the end of the line, so that a removal does not reach into the line break.
    const size_t to = std::min(from + c.removed, text.LineEnd(1));
    // Apply runs first, as an argument, so the text has already changed when Update receives the
    // changed lines. The offset from holds for the old and the new text alike, since nothing in
    // front of it moves.
    rows.Update(text.Apply({from, to, c.inserted}), from);
    ExpectAgreement(rows, text);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, RowsEditTest,
    ::testing::Values(LongLineEdit{"TypedAtTheStart", 0, 0, "A"},
                      LongLineEdit{"TypedInTheMiddle", 0.5, 0, "7"},
                      LongLineEdit{"TypedAtTheEnd", 1, 0, "F"},
                      LongLineEdit{"BlankInTheMiddle", 0.5, 0, " "},
                      LongLineEdit{"DeletedInTheMiddle", 0.5, 1, ""},
                      LongLineEdit{"LineBreakInTheMiddle", 0.5, 0, "\r\n"},
                      LongLineEdit{"PasteOfAnotherLongLine", 0.3, 5000, HexLine(50'000)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
