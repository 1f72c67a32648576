// Reading values: numbers, booleans, defaults, names without case, trimming, the length cut.
#include <chrono>
#include <climits>
#include <thread>

#include "IniTestFolder.h"
#include "support/PipeUnblocker.h"

using ::testing::ElementsAre;

namespace {

// No stored text in the cases below yields 777, so reading it back can only mean that the text was
// rejected and the fallback came through.
constexpr int Default = 777;

// One row of the table: the text placed after "k=" and the number ReadInteger must give for it,
// which is Default where the text is not accepted.
struct IntegerCase {
    const char* stored;
    int expected;
};

class IniIntegerTest : public IniTestFolder, public ::testing::WithParamInterface<IntegerCase> {};

TEST_P(IniIntegerTest, ReadsThirtyTwoBitDecimalOrHexElseTheDefault)
{
    const auto& c = GetParam();
    // The text goes in raw, between the equals sign and the line end, so "  42  " reaches the
    // reader with its blanks and "" leaves a key with nothing after it.
    const TIniFile ini(Create("int.ini", std::string("[S]\r\nk=") + c.stored + "\r\n"));
    EXPECT_EQ(ini.ReadInteger("S", "k", Default), c.expected) << "stored: \"" << c.stored << '"';
}

// Decimal text is held to the signed range, so 2147483648 falls back, while hex may use all 32
// bits as a pattern: $FFFFFFFF is -1 and $80000000 is INT_MIN. It is the value that counts and not
// the number of digits: $000000010 has nine and reads as 16, but $100000000 needs a 33rd bit and
// falls back. A sign goes before the prefix (-$10 is -16), not after it (0x-5), and no blank may
// follow it.
INSTANTIATE_TEST_SUITE_P(Values, IniIntegerTest,
                         ::testing::Values(IntegerCase{"10", 10}, IntegerCase{"-10", -10},
                                           IntegerCase{"+7", 7}, IntegerCase{"007", 7},
                                           IntegerCase{"  42  ", 42}, IntegerCase{"0x0A", 10},
                                           IntegerCase{"0X0a", 10}, IntegerCase{"$10", 16},
                                           IntegerCase{"-$10", -16}, IntegerCase{"-0x10", -16},
                                           IntegerCase{"2147483647", INT_MAX},
                                           IntegerCase{"-2147483648", INT_MIN},
                                           IntegerCase{"$7FFFFFFF", INT_MAX},
                                           IntegerCase{"$FFFFFFFF", -1},
                                           IntegerCase{"$80000000", INT_MIN},
                                           IntegerCase{"$000000010", 16},
                                           // not integers
                                           IntegerCase{"2147483648", Default},
                                           IntegerCase{"-2147483649", Default},
                                           IntegerCase{"99999999999999999999", Default},
                                           IntegerCase{"$100000000", Default},
                                           IntegerCase{"", Default}, IntegerCase{"12abc", Default},
                                           IntegerCase{"abc", Default}, IntegerCase{"1 2", Default},
                                           IntegerCase{"1.5", Default}, IntegerCase{"- 5", Default},
                                           IntegerCase{"--5", Default}, IntegerCase{"$", Default},
                                           IntegerCase{"0x", Default}, IntegerCase{"$G", Default},
                                           IntegerCase{"0x-5", Default}, IntegerCase{"x10", Default}));

using IniReadTest = IniTestFolder;

TEST_F(IniReadTest, BooleansAreIntegersAndAnyNonZeroIsTrue)
{
    const TIniFile ini(Create("bool.ini", "[S]\r\none=1\r\nzero=0\r\ntwo=2\r\nminus=-1\r\nhex=$0\r\n"
                                          "word=true\r\nempty=\r\n"));
    // Each key is read with both defaults. Equal columns mean that the stored number decided;
    // false next to true means that the default came through, as for "word" and "empty", which are
    // no integers, and for "missing".
    const struct {
        const char* key;
        bool whenDefaultFalse, whenDefaultTrue;
    } cases[] = {{"one", true, true},    {"zero", false, false}, {"two", true, true},
                 {"minus", true, true},  {"hex", false, false},  {"word", false, true},
                 {"empty", false, true}, {"missing", false, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadBool("S", c.key, false), c.whenDefaultFalse) << c.key;
        EXPECT_EQ(ini.ReadBool("S", c.key, true), c.whenDefaultTrue) << c.key;
    }
}

TEST_F(IniReadTest, WhatIsNotThereReadsAsTheDefault)
{
    const TIniFile missingFile(PathOf("none.ini"));
    EXPECT_EQ(missingFile.ReadString("S", "k", "dflt"), "dflt");
    EXPECT_EQ(missingFile.ReadInteger("S", "k", 5), 5);

    // Each line here is a different way to be absent: a pair ahead of the first section header, a
    // line without an equals sign, comments with and without indent, and a key that belongs to
    // another section.
    const TIniFile ini(Create("d.ini", "early=1\r\n[S]\r\nno equals sign\r\n;commented=1\r\n"
                                       "  ; indented=1\r\nempty=\r\n[T]\r\nother=1\r\n"));
    // The commented line is asked for both with and without its semicolon, so it may neither
    // become a key of that odd name nor be read as if it were live.
    const struct {
        const char* section;
        const char* key;
    } absent[] = {{"Missing", "k"}, {"S", "missing"}, {"S", "early"},          {"S", "no equals sign"},
                  {"S", ";commented"}, {"S", "commented"}, {"S", "indented"}, {"S", "other"}};
    for (const auto& a : absent) EXPECT_EQ(ini.ReadString(a.section, a.key, "dflt"), "dflt") << a.key;
    // Strings tell an empty value from a missing key. ReadInteger does not: an empty value gives
    // its default, as the integer cases show.
    EXPECT_EQ(ini.ReadString("S", "empty", "dflt"), "") << "a key with an empty value is there";
}

// Nothing but a regular file holds settings: a named pipe standing where the file should
// be is not waited on.
TEST_F(IniReadTest, AnythingButARegularFileReadsAsMissing)
{
    const std::string pipe = PathOf("pipe.ini");
    ASSERT_TRUE(PipeUnblocker::MakePipe(pipe));
    std::filesystem::create_directory(PathOf("folder.ini"));
    // The link itself is no pipe, so the kind of file has to be judged by what the link leads to.
    std::filesystem::create_symlink(pipe, PathOf("link-to-pipe.ini"));
    // Opening a pipe to read waits for a writer, and /dev/zero never reaches an end, so reading
    // either like a plain file would hang the test instead of failing it.
    for (const std::string& path : {pipe, PathOf("link-to-pipe.ini"), PathOf("folder.ini"),
                                    std::string("/dev/null"), std::string("/dev/zero")}) {
        // Made anew for each path, ahead of the first read, so that the check at the end of the
        // loop speaks for every read of this path.
        PipeUnblocker unblocker({pipe});
        const TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("S", "k", "dflt"), "dflt") << path;
        EXPECT_EQ(ini.ReadInteger("S", "k", 5), 5) << path;
        TStringList list;
        // The old entry must go even though there is no file to list sections from.
        list.Add("stale");
        ini.ReadSections(&list);
        EXPECT_EQ(list.Count(), 0) << path;
        EXPECT_FALSE(unblocker.HadToUnblock()) << path;
    }
}

TEST_F(IniReadTest, NamesCompareWithoutLetterCase)
{
    const TIniFile ini(Create("case.ini", "[FormMain]\r\nShowHint=1\r\n[Über]\r\nKey=2\r\n"));
    EXPECT_EQ(ini.ReadString("formmain", "SHOWHINT", ""), "1");
    EXPECT_EQ(ini.ReadString("FORMMAIN", "showhint", ""), "1");
    EXPECT_EQ(ini.ReadString("Über", "key", ""), "2");
    // The key differs only in ASCII case and would match, so it is the section's "ü" against "Ü"
    // that makes this fall back.
    EXPECT_EQ(ini.ReadString("über", "key", "only ASCII folds"), "only ASCII folds");
}

TEST_F(IniReadTest, BlanksAroundNamesAndValuesAreTrimmedQuotesAreKept)
{
    // Blanks are trimmed inside the brackets as well as around them. Those within a value stay, as
    // do those inside quotes, since there the value's outermost characters are the quotes. Only
    // the first equals sign splits a line, so "split" holds "a=b".
    const TIniFile ini(Create("trim.ini", "  [ Spaced ]  \r\n  key  =  two  inner  \r\n\tTab\t=\tx\t\r\n"
                                          "quoted=\" q \"\r\nsplit=a=b\r\n"));
    EXPECT_EQ(ini.ReadString("Spaced", "key", ""), "two  inner");
    EXPECT_EQ(ini.ReadString("Spaced", "Tab", ""), "x");
    EXPECT_EQ(ini.ReadString("Spaced", "quoted", ""), "\" q \"");
    EXPECT_EQ(ini.ReadString("Spaced", "split", ""), "a=b");
}

// CR LF, LF and CR alone (old editors) each end a line, also mixed in one file.
TEST_F(IniReadTest, ReadsLinesEndedByCrLfLfOrCrAloneAndALastLineWithoutEnd)
{
    // The last text mixes the ends on purpose: LF then CR, and CR then CR LF, each make an extra
    // blank line, which must neither end a section nor show up among its values.
    const char* const files[] = {"[A]\r\na=1\r\n[B]\r\nb=2\r\nc=3", "[A]\na=1\n[B]\nb=2\nc=3\n",
                                 "[A]\ra=1\r[B]\rb=2\rc=3\r",         "[A]\na=1\r[B]\r\nb=2\rc=3",
                                 "[A]\n\ra=1\r\r\n[B]\rb=2\n\nc=3"};
    for (const char* bytes : files) {
        const TIniFile ini(Create("ends.ini", bytes));
        EXPECT_EQ(ini.ReadString("A", "a", ""), "1") << bytes;
        EXPECT_EQ(ini.ReadString("B", "b", ""), "2") << bytes;
        EXPECT_EQ(ini.ReadString("B", "c", ""), "3") << bytes;
        // Finding "b" under A would mean that the [B] header was not seen as a line of its own.
        EXPECT_EQ(ini.ReadString("A", "b", "dflt"), "dflt") << bytes;
        TStringList values;
        ini.ReadSectionValues("B", &values);
        EXPECT_THAT(Lines(values), ElementsAre("b=2", "c=3")) << bytes;
    }
}

TEST_F(IniReadTest, TheFirstSectionAndTheFirstKeyOfANameWin)
{
    // The lookup settles on the first [S], whatever its case. The later [s] is not merged into it,
    // so "j" reads as missing although the file has it.
    const TIniFile ini(Create("dup.ini", "[S]\r\nk=first\r\nK=second\r\n[s]\r\nk=third\r\nj=4\r\n"));
    EXPECT_EQ(ini.ReadString("S", "k", ""), "first");
    EXPECT_EQ(ini.ReadString("S", "j", "dflt"), "dflt");
}

TEST_F(IniReadTest, StringsAreCutAt2047BytesOnACharacterBoundary)
{
    const std::string ascii(3000, 'x');
    std::string kana;  // "あ" is three bytes: 2047 falls inside the 683rd
    for (int i = 0; i < 1000; ++i) kana += "あ";
    // "exact" sits right at the limit and must come back whole.
    const TIniFile ini(Create("long.ini", "[S]\r\nascii=" + ascii + "\r\nexact=" + ascii.substr(0, 2047) +
                                              "\r\nkana=" + kana + "\r\n"));
    EXPECT_EQ(ini.ReadString("S", "ascii", ""), ascii.substr(0, 2047));
    EXPECT_EQ(ini.ReadString("S", "exact", ""), ascii.substr(0, 2047));
    // 682 characters take 2046 bytes. The one byte still free cannot hold a further character, so
    // the result is one short of the limit.
    EXPECT_EQ(ini.ReadString("S", "kana", ""), kana.substr(0, 682 * 3));

    TStringList values;
    ini.ReadSectionValues("S", &values);
    // The limit applies to the value alone: with "ascii=" in front, this entry is 2053 bytes long.
    EXPECT_EQ(values.Strings(0), "ascii=" + ascii.substr(0, 2047));
}

TEST_F(IniReadTest, SectionsKeysAndValuesComeInFileOrder)
{
    // The second [zeta] and the repeated Z2 differ from the first ones only in case, so neither is
    // listed, nor is "later", which only the second section holds.
    const TIniFile ini(Create("order.ini", "[Zeta]\r\nz2=b\r\n\r\n; note\r\nnot a pair\r\nz1 = a \r\nZ2=again\r\n"
                                           "[Alpha]\r\n[zeta]\r\nlater=1\r\n[Mid]\r\nm=1\r\n"));
    TStringList list;
    list.Add("stale");
    ini.ReadSections(&list);
    EXPECT_THAT(Lines(list), ElementsAre("Zeta", "Alpha", "Mid"));

    list.Add("stale");
    ini.ReadSection("zeta", &list);
    EXPECT_THAT(Lines(list), ElementsAre("z2", "z1"));

    list.Add("stale");
    ini.ReadSectionValues("ZETA", &list);
    // Entries are put together from the trimmed name and value, so "z1 = a " comes out as "z1=a".
    EXPECT_THAT(Lines(list), ElementsAre("z2=b", "z1=a"));

    // The list still holds the two Zeta entries, so an empty section has to clear it too.
    ini.ReadSectionValues("Alpha", &list);
    EXPECT_EQ(list.Count(), 0);
    list.Add("stale");
    ini.ReadSection("Missing", &list);
    EXPECT_EQ(list.Count(), 0);
}

// A file unchanged for seconds is not read again while its stamp stays; every change
// after that alters the stamp.
TEST_F(IniReadTest, SeesEveryChangeToAFileThatHadSettled)
{
    const std::string path = Create("settled.ini", "[S]\r\nk=1\r\n");
    // The wait comes before the first read, so that read already finds a file that has been left
    // alone for over three seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
    Create("settled.ini", "[S]\r\nk=2\r\n");  // same size, same inode
    EXPECT_EQ(ini.ReadString("S", "k", ""), "2");
    const std::string other = Create("other.ini", "[S]\r\nk=3\r\n");
    // This time another file takes over the path, again of the same size, so the size cannot give
    // the change away.
    std::filesystem::rename(other, path);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "3");
    // Values read earlier must not outlive the file.
    std::filesystem::remove(path);
    EXPECT_EQ(ini.ReadString("S", "k", "gone"), "gone");
}

TEST_F(IniReadTest, SeesTheFileAsItIsNowOnEveryRead)
{
    // With no wait, unlike the test above, both writes may carry the same time stamp, so an equal
    // stamp on so young a file does not prove that it is unchanged.
    const std::string path = Create("live.ini", "[S]\r\nk=1\r\n");
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
    Create("live.ini", "[S]\r\nk=2\r\n");  // same size, same moment, same inode
    EXPECT_EQ(ini.ReadString("S", "k", ""), "2");
    std::filesystem::remove(path);
    EXPECT_EQ(ini.ReadString("S", "k", "gone"), "gone");
}

}  // namespace
