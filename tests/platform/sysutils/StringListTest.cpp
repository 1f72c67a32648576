// String lists to and from text.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sysutils/Classes.h"

using ::testing::ElementsAreArray;

namespace {

// Checks how a string list is filled from text, edited line by line and joined to text again.
// Lines copies a list out through Count and Strings, so that whole lists compare at once. SetText
// accepts three kinds of line end while Text writes one kind, so text may change on the way
// through but the lines do not.
std::vector<std::string> Lines(const TStrings& list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
    return lines;
}

TEST(StringListTest, SetTextSplitsAtCrLfLfOrCr)
{
    // CR LF together is one break: "a\r\r\nb" breaks at the lone CR and again at the pair. A break
    // at the very end starts no further line.
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {{"", {}},
                 {"a", {"a"}},
                 {"a\r\nb\r\n", {"a", "b"}},
                 {"a\nb", {"a", "b"}},
                 {"a\rb\r", {"a", "b"}},
                 {"a\r\n\r\nb", {"a", "", "b"}},
                 {"a\r\r\nb", {"a", "", "b"}},
                 {"a\n\rb", {"a", "", "b"}},
                 {"\r\n", {""}},
                 {"\r\n\r\n", {"", ""}}};
    TStringList list;
    for (const auto& c : cases) {
        // A leftover line would show if SetText appended.
        list.Add("stale");
        list.SetText(c.text);
        EXPECT_THAT(Lines(list), ElementsAreArray(c.lines)) << '"' << c.text << '"';
    }
}

TEST(StringListTest, TextEndsEveryLineWithCrLf)
{
    TStringList list;
    EXPECT_EQ(list.Text(), "");
    list.Add("");
    EXPECT_EQ(list.Text(), "\r\n");
    list.SetText("one\ntwo\r\n\r\nfour");
    EXPECT_EQ(list.Text(), "one\r\ntwo\r\n\r\nfour\r\n");

    TStringList copy;
    copy.SetText(list.Text());
    EXPECT_EQ(Lines(copy), Lines(list));
}

TEST(StringListTest, InsertDeleteAndIndexOf)
{
    TStringList list;
    list.SetText("a\r\nc");
    list.Insert(1, "b");
    list.Insert(99, "end");  // past the end appends
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nend\r\n");
    EXPECT_EQ(list.IndexOf("c"), 2);
    EXPECT_EQ(list.IndexOf("C"), -1);
    list.Delete(0);
    EXPECT_EQ(list[0], "b");
    EXPECT_EQ(list.Add("z"), 3);
}

}  // namespace
