// The memo's text model: line starts through every kind of edit, and caret places for
// any bytes, UTF-8 or not, as the view draws them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/memo/Characters.h"
#include "platform/vcl/memo/MemoText.h"

namespace {

using vcl::memo::MemoText;

// Every caret place of the text, from the start, stepping with Next.
std::vector<size_t> PlacesForward(const MemoText& text)
{
    // Place 0 is there from the start, so an empty text gives just that one. Next has to advance
    // each time, or the loop would not end.
    std::vector<size_t> places{0};
    while (places.back() < text.Size()) places.push_back(text.Next(places.back()));
    return places;
}

std::vector<size_t> PlacesBackward(const MemoText& text)
{
    // Each place goes in at the front, so the list comes out ascending and can be compared with
    // the same expected list as the forward walk.
    std::vector<size_t> places{text.Size()};
    while (places.front() > 0) places.insert(places.begin(), text.Previous(places.front()));
    return places;
}

// Bytes and the places expected in them, ascending, with 0 and the size of the text included.
struct PlacesCase {
    const char* name;
    std::string bytes;
    std::vector<size_t> places;
};

class MemoTextPlaces : public ::testing::TestWithParam<PlacesCase> {};

TEST_P(MemoTextPlaces, EveryCharacterIsOneStepForwardAndBack)
{
    const PlacesCase& c = GetParam();
    MemoText text;
    text.Apply(text.ReplaceAllEdit(c.bytes));
    // Bytes that are not UTF-8 must be stored as they came; only their steps and their display
    // treat them specially.
    ASSERT_EQ(text.Text(), c.bytes);
    EXPECT_EQ(PlacesForward(text), c.places);
    EXPECT_EQ(PlacesBackward(text), c.places);
    // Tries every offset, the end included. In "日😀x" offset 3 is a place and must come back as 3,
    // while offset 5 lies inside the second character and must go back to an earlier place.
    for (size_t at = 0; at <= c.bytes.size(); ++at) {
        const size_t place = text.PlaceAtOrBefore(at);
        EXPECT_LE(place, at);
        EXPECT_TRUE(std::find(c.places.begin(), c.places.end(), place) != c.places.end()) << at;
        EXPECT_TRUE(place == at || std::find(c.places.begin(), c.places.end(), at) == c.places.end()) << at;
    }
}

// A line break is one step, from 1 to 3 in "a\r\nb". A byte that belongs to no whole UTF-8
// sequence is a step of its own and takes no neighbour with it: behind the cut-off \xE6\x97 the
// "A" keeps its own place at 2.
INSTANTIATE_TEST_SUITE_P(
    Bytes, MemoTextPlaces,
    ::testing::Values(
        PlacesCase{"Ascii", "F0 7E", {0, 1, 2, 3, 4, 5}},
        PlacesCase{"CrLfIsOneStep", "a\r\nb", {0, 1, 3, 4}},
        PlacesCase{"Utf8", "日😀x", {0, 3, 7, 8}},
        // "あい" in Shift-JIS: each byte starts no UTF-8 sequence, so each is a character.
        PlacesCase{"ShiftJis", "\x82\xA0\x82\xA2", {0, 1, 2, 3, 4}},
        PlacesCase{"TruncatedSequenceThenAscii", "\xE6\x97" "A", {0, 1, 2, 3}},
        PlacesCase{"StrayBeforeAWholeSequence", "\xA0\xE6\x97\xA5", {0, 1, 4}},
        PlacesCase{"OverlongAndSurrogateAreStray", "\xC0\xAF\xED\xA0\x80", {0, 1, 2, 3, 4, 5}},
        PlacesCase{"StrayBeforeALineBreak", "\x82\r\n\xA0", {0, 1, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoTextCharacters, StrayBytesShowAsOneReplacementCharacterEach)
{
    // The literal is split in front of "A" because a hex escape takes in all hex digits that
    // follow, so \xA0A would be read as one escape.
    const std::string bytes = "\x82\xA0" "A\xE6\x97\xA5";
    EXPECT_EQ(vcl::memo::CharAt(bytes, 0), vcl::memo::StrayByteShown);
    EXPECT_EQ(vcl::memo::CharAt(bytes, 1), vcl::memo::StrayByteShown);
    EXPECT_EQ(vcl::memo::CharAt(bytes, 2), U'A');
    EXPECT_EQ(vcl::memo::CharAt(bytes, 3), U'日');
    // A control character is shown like a stray byte, but the tab stays a tab.
    EXPECT_EQ(vcl::memo::ShownAs(U'\x01'), vcl::memo::StrayByteShown);
    EXPECT_EQ(vcl::memo::ShownAs(U'\t'), U'\t');
}

// Deleting the byte between two stray bytes can make a sequence of them: the caret then
// stands in front of the new character, never inside it.
TEST(MemoTextCharacters, AnEditThatJoinsStrayBytesKeepsPlacesWhole)
{
    MemoText text;
    text.Apply(text.ReplaceAllEdit("\xE6" "A\x97\xA5"));
    EXPECT_EQ(PlacesForward(text), (std::vector<size_t>{0, 1, 2, 3, 4}));
    // Removes the "A" at offset 1, which leaves \xE6\x97\xA5, one character of three bytes. Offset
    // 1 was a place before and now lies inside that character, so PlaceAtOrBefore has to go back
    // to 0.
    text.Apply({1, 2, ""});
    EXPECT_EQ(PlacesForward(text), (std::vector<size_t>{0, 3}));
    EXPECT_EQ(text.PlaceAtOrBefore(1), 0u);
}

// An edit replaces the bytes from its first offset up to, but not including, its second. The
// expected change names the first line touched, how many old lines are replaced and how many new
// ones take their place.
struct EditCase {
    const char* name;
    std::string before;
    vcl::memo::TextEdit edit;
    std::string after;
    // Counts lines touched, not line breaks: typing within one line is {1, 1, 1}, and deleting
    // offsets 2 to 8 of "ab\r\ncd\r\nef" turns three lines into one, {0, 3, 1}.
    vcl::memo::LineChange change;
};

class MemoTextEdits : public ::testing::TestWithParam<EditCase> {};

TEST_P(MemoTextEdits, LineStartsFollowTheText)
{
    const EditCase& c = GetParam();
    MemoText text;
    text.Apply(text.ReplaceAllEdit(c.before));
    const vcl::memo::LineChange change = text.Apply(c.edit);
    ASSERT_EQ(text.Text(), c.after);
    EXPECT_EQ(change.first, c.change.first);
    EXPECT_EQ(change.removed, c.change.removed);
    EXPECT_EQ(change.added, c.change.added);
    // Finds the line starts again from the expected text, apart from the model. A text ending in a
    // line break has an empty last line: "a\r\nb\r\nc\r\n" gives 0, 3, 6 and 9.
    std::vector<size_t> starts{0};
    for (size_t i = 0; i + 1 < c.after.size(); ++i)
        if (c.after[i] == '\r' && c.after[i + 1] == '\n') starts.push_back(i + 2);
    ASSERT_EQ(text.LineCount(), starts.size());
    for (size_t line = 0; line < starts.size(); ++line) {
        EXPECT_EQ(text.LineStart(line), starts[line]) << line;
        // The first byte of a line belongs to that line, not to the one whose break ends just
        // before it.
        EXPECT_EQ(text.LineOf(starts[line]), line);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edits, MemoTextEdits,
    ::testing::Values(
        EditCase{"AppendLines", "a\r\n", {3, 3, "b\r\nc\r\n"}, "a\r\nb\r\nc\r\n", {1, 1, 3}},
        EditCase{"TypeInTheMiddle", "ab\r\ncd\r\nef", {5, 5, "X"}, "ab\r\ncXd\r\nef", {1, 1, 1}},
        EditCase{"JoinLines", "ab\r\ncd\r\nef", {2, 8, ""}, "abef", {0, 3, 1}},
        EditCase{"SplitALine", "abcd\r\nef", {2, 2, "\r\n"}, "ab\r\ncd\r\nef", {0, 1, 2}},
        EditCase{"ReplaceAcrossLines", "ab\r\ncd\r\nef\r\ngh", {1, 9, "1\r\n2"}, "a1\r\n2f\r\ngh", {0, 3, 2}},
        EditCase{"ReplaceAll", "ab\r\ncd", {0, 6, "x\r\ny\r\nz"}, "x\r\ny\r\nz", {0, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemoTextLines, CrAndLfAloneBecomeCrLf)
{
    // A pair already complete is kept as one break; replacing its two characters separately would
    // double it.
    EXPECT_EQ(vcl::memo::WithCrLf("a\nb\rc\r\nd"), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(vcl::memo::WithCrLf("\r"), "\r\n");
    EXPECT_EQ(vcl::memo::WithCrLf("\x82\xA0\r\n"), "\x82\xA0\r\n");
}

}  // namespace
