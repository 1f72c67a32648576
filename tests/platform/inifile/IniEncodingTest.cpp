// Shift-JIS files from the Windows program stay Shift-JIS; UTF-8 files keep their mark.
#include "IniTestFolder.h"

using ::testing::ElementsAre;

namespace {

// CP932 bytes: "ア" 83 41 has 'A' as its second byte and "表" 95 5C a backslash.
constexpr const char* Cp932A = "\x83\x41";           // ア
constexpr const char* Cp932Hyou = "\x95\x5c";        // 表
constexpr const char* Cp932Drums = "\x83\x68\x83\x89\x83\x80";  // ドラム
constexpr const char* Cp932Invalid = "\xfd\x85\x40";  // no character in CP932

using IniEncodingTest = IniTestFolder;

TEST_F(IniEncodingTest, ReadsAShiftJisFileAsUtf8)
{
    const TIniFile ini(Create("note.ini", std::string("[") + Cp932Drums + "]\r\n000=" + Cp932A + Cp932Hyou +
                                              "\r\n" + Cp932A + "=key\r\n[Std]\r\n001=x\r\n"));
    EXPECT_EQ(ini.ReadString("ドラム", "000", ""), "ア表");
    EXPECT_EQ(ini.ReadString("ドラム", "ア", ""), "key");
    // "ヂ" is 83 61: the same bytes as "ア" with 'A' folded to 'a', yet another character.
    EXPECT_EQ(ini.ReadString("ドラム", "ヂ", "dflt"), "dflt");

    TStringList list;
    ini.ReadSections(&list);
    EXPECT_THAT(Lines(list), ElementsAre("ドラム", "Std"));
    ini.ReadSectionValues("ドラム", &list);
    EXPECT_THAT(Lines(list), ElementsAre("000=ア表", "ア=key"));
}

TEST_F(IniEncodingTest, WritesAShiftJisFileBackInShiftJis)
{
    const std::string untouched = std::string("bad=") + Cp932Invalid + "\r\n";
    const std::string path =
        Create("program.ini", std::string("[") + Cp932Drums + "]\r\n000=x\r\n" + untouched);
    TIniFile ini(path);
    ini.WriteString("ドラム", "000", "表ア");
    ini.WriteString("ドラム", "新", "é😀");  // nothing in CP932 for these: '?' each
    ini.WriteString("表", "ア", "1");
    EXPECT_EQ(Contents(path), std::string("[") + Cp932Drums + "]\r\n000=" + Cp932Hyou + Cp932A + "\r\n" +
                                  untouched + "\x90\x56=??\r\n[" + Cp932Hyou + "]\r\n" + Cp932A + "=1\r\n");
    EXPECT_EQ(TIniFile(path).ReadString("ドラム", "000", ""), "表ア");
}

TEST_F(IniEncodingTest, KeepsTheByteOrderMarkOfAUtf8File)
{
    const std::string mark = "\xEF\xBB\xBF";
    const std::string path = Create("bom.ini", mark + "[S]\r\nk=値\r\n");
    TIniFile ini(path);
    TStringList sections;
    ini.ReadSections(&sections);
    EXPECT_THAT(Lines(sections), ElementsAre("S"));
    EXPECT_EQ(ini.ReadString("S", "k", ""), "値");

    ini.WriteString("S", "j", "表");
    EXPECT_EQ(Contents(path), mark + "[S]\r\nk=値\r\nj=表\r\n");
}

TEST_F(IniEncodingTest, ANewFileIsUtf8WithoutMark)
{
    const std::string path = PathOf("new.ini");
    TIniFile(path).WriteString("ドラム", "表", "ア");
    EXPECT_EQ(Contents(path), "[ドラム]\r\n表=ア\r\n");
}

}  // namespace
