// Writing: where new sections and keys go, what stays byte for byte, refused writes.
#include <sys/stat.h>

#include "IniTestFolder.h"
#include "support/PipeUnblocker.h"

using ::testing::ElementsAre;

namespace {

using IniWriteTest = IniTestFolder;

TEST_F(IniWriteTest, ANewFileIsCreatedByTheFirstWriteAndGrowsInCrLfLines)
{
    const std::string path = PathOf("new.ini");
    TIniFile ini(path);
    ini.WriteString("Form", "Top", "10");
    EXPECT_EQ(Contents(path), "[Form]\r\nTop=10\r\n") << "each write reaches the file at once";

    ini.WriteInteger("Form", "Left", -5);
    ini.WriteBool("Form", "Hint", true);
    ini.WriteBool("Form", "Bar", false);
    ini.WriteString("Colors", "ColorA", "FFFFFF");
    // Section and key are matched without regard to case, so this turns the 10 in the existing Top
    // line into 20. The spelling in the file stays, and no second section or key appears.
    ini.WriteInteger("form", "TOP", 20);
    // An empty value leaves the line "Name=" rather than removing the key. The line also goes to
    // the end of Form, although Colors already follows it in the file.
    ini.WriteString("Form", "Name", "");
    ini.WriteString("Colors", "ColorB", "値 with blanks");
    EXPECT_EQ(Contents(path), "[Form]\r\nTop=20\r\nLeft=-5\r\nHint=1\r\nBar=0\r\nName=\r\n"
                              "[Colors]\r\nColorA=FFFFFF\r\nColorB=値 with blanks\r\n");

    // A second object on the same path must get its values from the file, not from anything the
    // writing object may hold.
    const TIniFile reader(path);
    EXPECT_EQ(reader.ReadInteger("Form", "Left", 0), -5);
    EXPECT_TRUE(reader.ReadBool("Form", "Hint", false));
    EXPECT_EQ(reader.ReadString("Colors", "ColorB", ""), "値 with blanks");
    EXPECT_THAT(FolderNames(), ElementsAre("new.ini")) << "no temporary file stays behind";
}

TEST_F(IniWriteTest, EverythingNotWrittenStaysByteForByte)
{
    // The text mixes LF and CRLF endings and leaves the last line without one, so a write that
    // made the endings uniform would show up in the comparison.
    const std::string before =
        "; settings\n"
        "\n"
        "[First]\n"
        "  Spaced Key  =  old  \n"
        "kept=1\n"
        "stray line\n"
        "\n"
        "[Second]\r\n"
        "; comment\r\n"
        "s=2\r\n"
        "\r\n"
        "[Last]\r\n"
        "tail=3";
    const std::string path = Create("kept.ini", before);
    TIniFile ini(path);

    ini.WriteString("first", "spaced key", "new");  // in place, spelled as the file has it
    ini.WriteString("First", "added", "a");          // after the stray line, before the blank
    ini.WriteString("Second", "more", "m");
    ini.WriteString("Last", "after", "z");           // the last line gains an end
    ini.WriteString("Fresh", "f", "1");              // a new section at the end

    // The replaced line loses the blanks around its key and value but keeps its own LF. Added
    // lines end in CRLF even in a section of LF lines, as "added=a" does in First. The old last
    // line, "tail=3", gets a CRLF before "after=z" can follow it.
    EXPECT_EQ(Contents(path),
              "; settings\n"
              "\n"
              "[First]\n"
              "Spaced Key=new\n"
              "kept=1\n"
              "stray line\n"
              "added=a\r\n"
              "\n"
              "[Second]\r\n"
              "; comment\r\n"
              "s=2\r\n"
              "more=m\r\n"
              "\r\n"
              "[Last]\r\n"
              "tail=3\r\n"
              "after=z\r\n"
              "[Fresh]\r\n"
              "f=1\r\n");
}

TEST_F(IniWriteTest, ALineEndedByCrAloneIsWrittenInPlace)
{
    // A CR with no LF after it counts as a line end here. If it did not, the text would be one
    // long line and neither k nor section T would be found.
    const std::string path = Create("cr.ini", "[S]\rk=1\rj=2\r[T]\rt=3");
    TIniFile ini(path);
    ini.WriteString("S", "k", "10");
    ini.WriteString("S", "added", "a");
    ini.WriteString("T", "t", "30");
    // The changed k line keeps its CR, the added line brings a CRLF, and t, still the last line,
    // is changed without gaining an end.
    EXPECT_EQ(Contents(path), "[S]\rk=10\rj=2\radded=a\r\n[T]\rt=30");
    EXPECT_EQ(TIniFile(path).ReadString("S", "j", ""), "2");
}

// A value holding a line break would end its line and start a line of its own, a key or
// section that was never written. Such a write is not made: the key keeps the value it
// had, or stays absent.
TEST_F(IniWriteTest, AValueWithALineBreakLeavesTheKeyAsItWas)
{
    const std::string before = "[FilePath]\r\nBinary=/old/\r\n";
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {{"FilePath", "Binary", "/some/where\nText=/evil/"},
                  {"FilePath", "Binary", "/some/where\r[Evil]"},
                  {"FilePath", "Binary", "a\r\nb"},
                  {"FilePath", "Binary", "\n"},
                  {"FilePath", "Text", "/new\n/"},
                  {"Other", "Key", "line\nbreak"},
                  {"FilePath", "Bad\nKey", "x"},
                  {"Bad\r\nSection", "Key", "x"}};
    for (const auto& w : writes) {
        // Each case starts from a fresh copy, so damage done by one write cannot hide or cause a
        // failure in the next.
        const std::string path = Create("break.ini", before);
        // The refusal is silent: an exception from this call would fail the test.
        TIniFile(path).WriteString(w.section, w.key, w.value);
        EXPECT_EQ(Contents(path), before) << w.value;
        const TIniFile reader(path);
        EXPECT_EQ(reader.ReadString("FilePath", "Binary", ""), "/old/");
        // Written as it stands, the first value would put a line "Text=/evil/" into the section.
        // Reading the default back shows that no such key came into being; the section list below
        // does the same for "[Evil]".
        EXPECT_EQ(reader.ReadString("FilePath", "Text", "dflt"), "dflt");
        TStringList sections;
        reader.ReadSections(&sections);
        EXPECT_THAT(Lines(sections), ElementsAre("FilePath"));
    }
    // With no file there yet, a refused write must not leave an empty one behind either.
    TIniFile(PathOf("new.ini")).WriteString("S", "k", "a\nb");
    EXPECT_FALSE(std::filesystem::exists(PathOf("new.ini")));
}

TEST_F(IniWriteTest, KeepsTheFilesPermissions)
{
    const std::string path = Create("mode.ini", "[S]\r\nk=1\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    TIniFile(path).WriteString("S", "k", "2");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // st_mode also carries the file type, so the mask leaves just the permission and set-id bits
    // to compare with 0640.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Contents(path), "[S]\r\nk=2\r\n");
}

// The link stays a link, also one whose file is not there yet, or a link to a link, and
// relative links count from their own folder.
TEST_F(IniWriteTest, WritesThroughASymbolicLinkToItsFile)
{
    std::filesystem::create_directory(PathOf("dotfiles"));
    const struct {
        const char* link;
        const char* pointsTo;
        const char* file;  // where the settings end up
        const char* before;
    } links[] = {{"link.ini", "real.ini", "real.ini", "[S]\r\nk=1\r\n"},
                 {"absent.ini", "dotfiles/tavorin.ini", "dotfiles/tavorin.ini", nullptr},
                 {"twice.ini", "link.ini", "real.ini", "[S]\r\nk=1\r\n"},
                 {"dotfiles/up.ini", "../upper.ini", "upper.ini", nullptr}};
    // The order of the cases matters: twice.ini points to link.ini, which the first case made and
    // which is still on disk.
    for (const auto& l : links) {
        // A null before means the target does not exist yet, so the write has to create it through
        // a dangling link.
        if (l.before) Create(l.file, l.before);
        const std::string link = PathOf(l.link);
        // remove takes away a link itself and not the file it points to, and does nothing when the
        // name is free. create_symlink would fail on a name in use.
        std::filesystem::remove(link);
        // Only a target starting with ".." is stored as a relative link; the others become
        // absolute paths. "../upper.ini" inside dotfiles leads to upper.ini in the test folder,
        // while counting from the working directory would lead elsewhere.
        const bool relative = std::string(l.pointsTo).starts_with("..");
        std::filesystem::create_symlink(relative ? std::string(l.pointsTo) : PathOf(l.pointsTo), link);
        TIniFile(link).WriteString("S", "k", "2");
        EXPECT_TRUE(std::filesystem::is_symlink(link)) << l.link;
        EXPECT_EQ(Contents(PathOf(l.file)), "[S]\r\nk=2\r\n") << l.link;
    }
}

// Root may write anything, so a file without write bits counts as read-only by its bits.
TEST_F(IniWriteTest, RefusedWritesSayWhichFileAndChangeNothing)
{
    const std::string readOnly = Create("readonly.ini", "[S]\r\nk=1\r\n");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const std::string inMissingFolder = PathOf("missing/settings.ini");
    const std::string folder = PathOf("folder.ini");
    std::filesystem::create_directory(folder);
    const std::string pipe = PathOf("pipe.ini");
    ASSERT_TRUE(PipeUnblocker::MakePipe(pipe));
    // Opening a pipe can block until its other end is opened. The check of HadToUnblock at the end
    // expects that the refusal came without such help.
    PipeUnblocker unblocker({pipe});

    for (const std::string& path : {readOnly, inMissingFolder, folder, pipe}) {
        TIniFile ini(path);
        try {
            ini.WriteString("S", "k", "2");
            // ADD_FAILURE records the failure without throwing, so the handler below does not see
            // it and the loop goes on to the next path.
            ADD_FAILURE() << "no refusal for " << path;
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message(), path + " に書き込めません");
        }
    }
    EXPECT_EQ(Contents(readOnly), "[S]\r\nk=1\r\n");
    // The write must not create the missing folder to make room for its file.
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing")));
    EXPECT_THAT(FolderNames(), ElementsAre("folder.ini", "pipe.ini", "readonly.ini"));
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_FALSE(unblocker.HadToUnblock());
}

TEST_F(IniWriteTest, AFileThatCannotBeReadIsNotWrittenOver)
{
    // Mode 0200 allows writing but not reading, and root is not held to it.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    const std::string path = Create("secret.ini", "[S]\r\nk=1\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    // Going ahead without the old text would lose whatever else the file holds, so the attempt has
    // to end in an exception.
    EXPECT_THROW(TIniFile(path).WriteString("S", "k", "2"), EIniFileException);
    // Contents needs read permission; without it the comparison would see an empty string.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(Contents(path), "[S]\r\nk=1\r\n");
}

}  // namespace
