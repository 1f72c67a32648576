// File name helpers and the command line.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/sysutils/SysUtils.h"

namespace {

// Pins the results of the file name helpers, the text helpers and the command line by comparing
// them with literal strings. The name helpers work on the string alone, so the paths in the tables
// need not exist. The command line is shared by the whole process: SetCommandLine or
// SetCommandLineFromMain has to run before ParamStr and ParamCount are read, and each test that
// reads them sets its own.
TEST(PathsTest, SplitAndChangeFileNames)
{
    const struct {
        const char* name;
        const char* path;
        const char* file;
    } splits[] = {{"/opt/tavorin/tavorin", "/opt/tavorin/", "tavorin"},
                  {"sub/live.ini", "sub/", "live.ini"},
                  {"tavorin", "", "tavorin"},
                  {"/a/b/", "/a/b/", ""},
                  {"/", "/", ""}};
    for (const auto& s : splits) {
        EXPECT_EQ(ExtractFilePath(s.name), s.path) << s.name;
        EXPECT_EQ(ExtractFileName(s.name), s.file) << s.name;
    }

    // Just the last dot of the last path part starts an extension: "x.tar.gz" loses ".gz" alone,
    // and the dot in the folder of "v1.2/tavorin" is left as it is.
    const struct {
        const char* name;
        const char* extension;
        const char* changed;
    } changes[] = {{"/opt/tavorin/tavorin", ".ini", "/opt/tavorin/tavorin.ini"},
                   {"sub/live.ini", "", "sub/live"},
                   {"/opt/tavorin/tavorin.ini", ".bak", "/opt/tavorin/tavorin.bak"},
                   {"x.tar.gz", ".ini", "x.tar.ini"},
                   {"v1.2/tavorin", ".ini", "v1.2/tavorin.ini"}};
    for (const auto& c : changes)
        EXPECT_EQ(ChangeFileExt(c.name, c.extension), c.changed) << c.name << " + " << c.extension;

    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt/tavorin"), "/opt/tavorin/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt/tavorin/"), "/opt/tavorin/");
}

TEST(PathsTest, NamesCompareWithoutCaseOfAsciiLettersOnly)
{
    EXPECT_TRUE(SameText("Form Main", "fORM mAIN"));
    EXPECT_FALSE(SameText("Über", "über"));
    EXPECT_FALSE(SameText("ab", "abc"));
    EXPECT_EQ(UpperCase("drum é1"), "DRUM é1");
}

TEST(CommandLineTest, ParamStrGivesTheArgumentsAndEmptyBeyondThem)
{
    SetCommandLine({"/opt/tavorin/tavorin", "sub/live.ini"});
    // The program at index 0 is not counted, so two entries give 1.
    EXPECT_EQ(ParamCount(), 1);
    EXPECT_EQ(ParamStr(0), "/opt/tavorin/tavorin");
    EXPECT_EQ(ParamStr(1), "sub/live.ini");
    EXPECT_EQ(ParamStr(2), "");
    EXPECT_EQ(ParamStr(-1), "");
    EXPECT_EQ(ChangeFileExt(ParamStr(0), ".ini"), "/opt/tavorin/tavorin.ini");

    SetCommandLine({});
    EXPECT_EQ(ParamCount(), 0);
    EXPECT_EQ(ParamStr(0), "");
}

TEST(CommandLineTest, FromMainParamStrZeroIsTheProgramsFullPath)
{
    char program[] = "tavorin";
    char argument[] = "live.ini";
    char* argv[] = {program, argument, nullptr};
    SetCommandLineFromMain(2, argv);
    // argv[0] is a bare word here, so the expected path is taken from the running process.
    EXPECT_EQ(ParamStr(0), std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(ParamCount(), 1);
    EXPECT_EQ(ParamStr(1), "live.ini");
}

}  // namespace
