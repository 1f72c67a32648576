// Shift-JIS files from the Windows program stay Shift-JIS and UTF-8 files keep their mark,
// as long as what is written reads back so; a stray byte touches only its line.
#include "IniTestFolder.h"
#include "support/Cp932.h"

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
    ini.WriteString("ドラム", "新", "ﾃｨ");
    ini.WriteString("表", "ア", "1");
    ini.WriteString("ドラム", "bad", ini.ReadString("ドラム", "bad", ""));  // as read: unchanged
    EXPECT_EQ(Contents(path), std::string("[") + Cp932Drums + "]\r\n000=" + Cp932Hyou + Cp932A + "\r\n" +
                                  untouched + "\x90\x56=\xC3\xA8\r\n[" + Cp932Hyou + "]\r\n" + Cp932A + "=1\r\n");
    EXPECT_EQ(TIniFile(path).ReadString("ドラム", "000", ""), "表ア");
    EXPECT_EQ(TIniFile(path).ReadString("ドラム", "新", ""), "ﾃｨ");
}

// Whatever the program writes, a later run reads back: font and port names, half-width
// katakana, paths, characters CP932 lacks or holds only as others, and the raw bytes of
// a port name that is not UTF-8. The file's own values stay as they were.
struct StartingFile {
    const char* name;
    std::string bytes;  // empty: no file
};

void PrintTo(const StartingFile& file, std::ostream* out) { *out << file.name; }

class IniRoundTripTest : public IniTestFolder, public ::testing::WithParamInterface<StartingFile> {};

TEST_P(IniRoundTripTest, EveryValueWrittenReadsBackAndTheOthersStay)
{
    const std::vector<std::string> values{
        "ＭＳ Ｐゴシック", "IPAexゴシック", "ﾃｨ", "ｱｲｳｴｵ", "ﾊﾞｽﾄﾞﾗﾑ", "/home/ユーザー/ｼｽｴｸ/",
        "C:\\MIDI\\syx\\", "FLUID Synth (1234):Synth input port (1234:0)", "〜", "−１", "¥100",
        "Müsik é", "😀", "", "Caf\xE9 Synth:in", "a=b", "ﾃｨ"};
    const std::vector<std::pair<std::string, std::string>> own{
        {"DrumFontName", "ＭＳ 明朝"}, {"InDeviceName", "MIDI入力なし"}, {"DrumListName", "ﾄﾞﾗﾑ"}};
    const std::string path = PathOf("settings.ini");
    if (!GetParam().bytes.empty()) Create("settings.ini", GetParam().bytes);

    TIniFile ini(path);
    for (size_t i = 0; i < values.size(); ++i) {
        ini.WriteString("Values", "v" + std::to_string(i), values[i]);
        const TIniFile later(path);
        for (size_t j = 0; j <= i; ++j)
            EXPECT_EQ(later.ReadString("Values", "v" + std::to_string(j), "?"), values[j])
                << "after writing \"" << values[i] << "\"";
        if (GetParam().bytes.empty()) continue;
        for (const auto& [key, value] : own)
            EXPECT_EQ(later.ReadString("FormMain", key, "?"), value) << "after writing \"" << values[i] << "\"";
    }
}

const std::string OwnValues = "[FormMain]\r\nDrumFontName=ＭＳ 明朝\r\nInDeviceName=MIDI入力なし\r\nDrumListName=ﾄﾞﾗﾑ\r\n";

INSTANTIATE_TEST_SUITE_P(
    Files, IniRoundTripTest,
    ::testing::Values(StartingFile{"NoFile", ""}, StartingFile{"Utf8", OwnValues},
                      StartingFile{"Utf8WithMark", "\xEF\xBB\xBF" + OwnValues},
                      StartingFile{"ShiftJis", ToCp932(OwnValues)},
                      StartingFile{"Utf8WithAStrayByte", OwnValues + "Stray=caf\xE9\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A Windows file whose only full-width text is replaced: what stays is half-width
// katakana, whose CP932 bytes may pass for UTF-8.
TEST_F(IniEncodingTest, ShiftJisKanaStayWhenTheLastFullWidthTextIsReplaced)
{
    const std::string path = Create("settings.ini", ToCp932("[FormMain]\r\nDrumListName=ドラム\r\nDrumFontName=ﾃｨ\r\n"
                                                          "[Midi]\r\nInDeviceName=ﾃｨ:in\r\n"));
    TIniFile(path).WriteString("FormMain", "DrumListName", "Standard");
    const TIniFile later(path);
    EXPECT_EQ(later.ReadString("FormMain", "DrumListName", ""), "Standard");
    EXPECT_EQ(later.ReadString("FormMain", "DrumFontName", ""), "ﾃｨ");
    EXPECT_EQ(later.ReadString("Midi", "InDeviceName", ""), "ﾃｨ:in");
}

// CP932 cannot hold these as they are: the file becomes UTF-8, every line that decodes
// is carried over, and one that does not keeps its bytes.
TEST_F(IniEncodingTest, AValueShiftJisCannotHoldTurnsTheFileIntoUtf8)
{
    const std::string untouched = std::string("bad=") + Cp932Invalid + "\r\n";
    for (const std::string value : {"é😀", "〜", "¥", "−", "‖", "¬", "Caf\xE9"}) {
        const std::string path = Create("program.ini", std::string("[") + Cp932Drums + "]\r\n000=" + Cp932A +
                                                           Cp932Hyou + "\r\n" + untouched);
        TIniFile(path).WriteString("ドラム", "新", value);
        const std::string file = Contents(path);
        const std::string mark = file.starts_with("\xEF\xBB\xBF") ? "\xEF\xBB\xBF" : "";
        EXPECT_EQ(file, mark + "[ドラム]\r\n000=ア表\r\n" + untouched + "新=" + value + "\r\n") << value;
        const TIniFile later(path);
        EXPECT_EQ(later.ReadString("ドラム", "新", ""), value);
        EXPECT_EQ(later.ReadString("ドラム", "000", ""), "ア表");
    }
}

// A stray byte in a UTF-8 file, typed in another editor or copied from an old file,
// touches its own line only: the other values read right and are written back right.
TEST_F(IniEncodingTest, AStrayByteInAUtf8FileTouchesOnlyItsLine)
{
    const char* const strays[] = {"\xE9", "\x80", "\xE3\x81", "\xC0\xAF", "\xFF", "\x83\x41\x95\x5C"};
    for (const std::string stray : strays) {
        const std::string strayLine = "Binary=/home/ユーザー/" + stray + "/\r\n";
        const std::string path = Create("settings.ini", "[FormMain]\r\nDrumFontName=ＭＳ 明朝\r\n"
                                                        "BinaryFontName=ＭＳ ゴシック\r\n[FilePath]\r\n" +
                                                            strayLine + "Text=/home/ユーザー/\r\n");
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("FormMain", "DrumFontName", ""), "ＭＳ 明朝");
        EXPECT_EQ(ini.ReadString("FilePath", "Text", ""), "/home/ユーザー/");
        ini.WriteString("FilePath", "Text", "/tmp/テスト/");
        ini.WriteString("FilePath", "Binary", ini.ReadString("FilePath", "Binary", ""));
        ini.WriteString("FormMain", "DrumFontName", ini.ReadString("FormMain", "DrumFontName", ""));
        EXPECT_EQ(Contents(path), "[FormMain]\r\nDrumFontName=ＭＳ 明朝\r\nBinaryFontName=ＭＳ ゴシック\r\n"
                                  "[FilePath]\r\n" + strayLine + "Text=/tmp/テスト/\r\n");
        EXPECT_EQ(TIniFile(path).ReadString("FormMain", "BinaryFontName", ""), "ＭＳ ゴシック");
    }
}

// Raw bytes that would outnumber the file's characters: the mark keeps it UTF-8.
TEST_F(IniEncodingTest, AUtf8FileTakesAMarkWhenStrayBytesWouldMakeItPassForShiftJis)
{
    const std::string path = Create("settings.ini", "[S]\r\nk=ア\r\n");
    TIniFile(path).WriteString("S", "port", "Caf\xE9\xE9:in");
    EXPECT_EQ(Contents(path), "\xEF\xBB\xBF[S]\r\nk=ア\r\nport=Caf\xE9\xE9:in\r\n");
    const TIniFile later(path);
    EXPECT_EQ(later.ReadString("S", "k", ""), "ア");
    EXPECT_EQ(later.ReadString("S", "port", ""), "Caf\xE9\xE9:in");
}

// Half-width katakana in CP932 form UTF-8 characters only here and there: names of an
// old note.ini still read as CP932.
TEST_F(IniEncodingTest, HalfWidthKatakanaOfAShiftJisFileReadAsShiftJis)
{
    const std::vector<std::string> names{"ﾊﾞｽﾄﾞﾗﾑ", "ｽﾈｱ", "ﾊｲﾊｯﾄ", "ﾃｨﾝﾊﾟﾆ", "ﾃｨ"};
    std::string file = "[GS]\r\n";
    for (size_t i = 0; i < names.size(); ++i) file += "00" + std::to_string(i) + "=" + names[i] + "\r\n";
    const TIniFile ini(Create("note.ini", ToCp932(file)));
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(ini.ReadString("GS", "00" + std::to_string(i), ""), names[i]);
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
