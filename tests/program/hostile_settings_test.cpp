// A settings file left by another version or edited by hand: every key the program reads
// holds the same odd value at once. The program starts, every page and both dialogs show,
// a note plays, and what the close writes back is what each key's read makes of the value.
#include "Harness.h"

#include <QTest>
#include <QTimer>

#include <cctype>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "drums/UnitFormDrumColor.h"
#include "frame/SettingsKeys.h"
#include "frame/UnitFormMain.h"
#include "platform/inifile/IniFiles.h"
#include "programlist/UnitFormProgramList.h"

namespace {

const std::string Port = "Synth:in";
// The screen size the tests count on; OnTheScreen measures windows against it.
constexpr int ScreenWidth = 1920, ScreenHeight = 1080;

// How a key's read treats what it finds.
enum class Read {
    Ranged,     // an integer inside [minimum, maximum], otherwise the default
    Boolean,    // any number other than 0 is true, anything else the default
    Unchecked,  // every integer that reads is used unchanged (colours, font sizes)
    Text,       // used as it stands, cut at the profile buffer's size
    Window,     // a window's place or size: checked for being on the screen below
};

// One setting and the rule for reading it. minimum and maximum matter only for Ranged. Text and
// Window leave all three numbers at 0, because their checks do not use them.
struct Key {
    const char* section;
    const char* key;
    Read read;
    int defaultValue = 0;
    int minimum = 0, maximum = 0;
};

namespace s = settings;
// clang-format off
const Key Keys[] = {
    {s::FormMain, s::Top, Read::Window}, {s::FormMain, s::Left, Read::Window},
    {s::FormMain, s::Height, Read::Window}, {s::FormMain, s::Width, Read::Window},
    {s::FormMain, s::ShowHint, Read::Boolean, 1},
    {s::FormMain, s::DrumListName, Read::Text},
    {s::FormMain, s::DrumFontName, Read::Text},
    {s::FormMain, s::DrumFontSize, Read::Unchecked, 9},
    {s::FormMain, s::DrumFontCharacterSet, Read::Ranged, 128, 0, 255},
    {s::FormMain, s::DrumFontBold, Read::Boolean, 0}, {s::FormMain, s::DrumFontItalic, Read::Boolean, 0},
    {s::FormMain, s::DrumBackColor, Read::Unchecked, 0x800000},
    {s::FormMain, s::DrumForeColor, Read::Unchecked, 0xFFFFFF},
    {s::FormMain, s::DrumReverseBackColor, Read::Unchecked, 0xFFFF00},
    {s::FormMain, s::DrumReverseForeColor, Read::Unchecked, 0},
    {s::FormMain, s::BinaryFontName, Read::Text},
    {s::FormMain, s::BinaryFontSize, Read::Unchecked, 9},
    {s::FormMain, s::BinaryFontCharacterSet, Read::Ranged, 128, 0, 255},
    {s::FormMain, s::BinaryFontBold, Read::Boolean, 0}, {s::FormMain, s::BinaryFontItalic, Read::Boolean, 0},
    {s::Midi, s::InDeviceName, Read::Text},
    {s::Midi, s::Channel, Read::Ranged, 1, 1, 16},
    {s::NoteParameter, s::Transpose, Read::Ranged, 0, -60, 50},
    {s::NoteParameter, s::OnVelocity, Read::Ranged, 120, 0, 127},
    {s::NoteParameter, s::OffVelocity, Read::Ranged, 40, 0, 127},
    {s::NoteParameter, s::ChannelPressure, Read::Ranged, 40, 0, 127},
    {s::NoteParameter, s::PolyPressure, Read::Ranged, 40, 0, 127},
    {s::ProgramChange, s::Program, Read::Ranged, 0, 0, 127},
    {s::ControlChange, "Modulation", Read::Ranged, 0, 0, 127},
    {s::ControlChange, "Breath", Read::Ranged, 0, 0, 127},
    {s::ControlChange, "Foot", Read::Ranged, 0, 0, 127},
    {s::ControlChange, "PortamentoTime", Read::Ranged, 0, 0, 127},
    {s::ControlChange, "Volume", Read::Ranged, 100, 0, 127},
    {s::ControlChange, "Panpot", Read::Ranged, 64, 0, 127},
    {s::ControlChange, "Expression", Read::Ranged, 127, 0, 127},
    {s::ControlChange, "Effect1", Read::Ranged, 40, 0, 127},
    {s::ControlChange, "Effect3", Read::Ranged, 0, 0, 127},
    {s::ControlChange, "Effect4", Read::Ranged, 0, 0, 127},
    {s::ControlChange, "Hold1", Read::Boolean, 0}, {s::ControlChange, "Portamento", Read::Boolean, 0},
    {s::ControlChange, "Sostenuto", Read::Boolean, 0}, {s::ControlChange, "Soft", Read::Boolean, 0},
    {s::ControlChange, "Mono", Read::Boolean, 0},
    {s::ControlChange, "PitchBendRange", Read::Ranged, 2, 0, 24},
    {s::ControlChange, "MasterFineTune", Read::Ranged, 0, -8192, 8192},
    {s::ControlChange, "MasterCoarseTune", Read::Ranged, 0, -64, 64},
    {s::SystemExclusiveSend, s::Interval, Read::Ranged, 100, 5, 500},
    {s::SystemExclusiveSend, s::PacketSize, Read::Ranged, 1024, 128, 2048},
    {s::FilePath, s::Binary, Read::Text}, {s::FilePath, s::Text, Read::Text},
    {s::FormProgramList, s::Top, Read::Window}, {s::FormProgramList, s::Left, Read::Window},
    {s::FormProgramList, s::Height, Read::Window}, {s::FormProgramList, s::Width, Read::Window},
    {s::FormProgramList, s::ListName, Read::Text},
    {s::FormProgramList, s::FontName, Read::Text},
    {s::FormProgramList, s::FontSize, Read::Unchecked, 9},
    {s::FormProgramList, s::CharacterSet, Read::Ranged, 128, 0, 255},
    {s::FormProgramList, s::FontBold, Read::Boolean, 0}, {s::FormProgramList, s::FontItalic, Read::Boolean, 0},
    {s::FormProgramList, s::Columns, Read::Ranged, 3, 1, 5},
};
// clang-format on

struct Odd {
    const char* name;
    std::string text;
    // Empty when the text does not read as an integer, in which case the key falls back to its
    // default.
    std::optional<int> number;  // what the platform's integer read makes of it
};

// Far beyond the 2,047 bytes a string read keeps, in every key at once.
const std::string Long(8 << 10, 'x');
// Digits only, but far too large for an integer, so it must count as no number.
const std::string LongDigits(8 << 10, '7');

// Decimal values that do not fit are no numbers at all: 2147483648 must not wrap to INT_MIN. Hex
// values are taken as 32-bit patterns, so $FFFFFFFF is -1. In the last entry the literal is split
// so that the 2 does not join the octal escape, and the length 3 keeps the NUL inside the string.
const Odd Odds[] = {
    {"Empty", "", std::nullopt},
    {"Letters", "abc", std::nullopt},
    {"MinusOne", "-1", -1},
    {"Zero", "0", 0},
    {"One", "1", 1},
    {"TenThousand", "10000", 10000},
    {"Largest", "2147483647", INT_MAX},
    {"Smallest", "-2147483648", INT_MIN},
    {"TwoTo31", "2147483648", std::nullopt},
    {"TwoTo63", "9223372036854775808", std::nullopt},
    {"TenTo30", "1000000000000000000000000000000", std::nullopt},
    {"Float", "1.5", std::nullopt},
    {"LeadingBlanks", "   12", 12},
    {"TrailingJunk", "12junk", std::nullopt},
    {"LeadingJunk", "x12", std::nullopt},
    {"HexAllBits", "$FFFFFFFF", -1},
    {"HexTop", "0x7FFFFFFF", INT_MAX},
    {"HexBeyond24Bits", "$12345678", 0x12345678},
    {"SystemColour", "$800000FF", int(0x800000FFu)},
    {"Long", Long, std::nullopt},
    {"LongDigits", LongDigits, std::nullopt},
    {"InvalidUtf8", "\xFF\xFE\x80\xC3", std::nullopt},
    {"Nul", std::string("1\0" "2", 3), std::nullopt},
};

// Builds a settings file in which each entry of Keys holds value. Only OutDeviceName keeps a real
// port, since the tests need an open output to play on.
std::string OddSettings(const std::string& value)
{
    // Duplicate sections would hide the later one's keys, so the port joins its section.
    std::map<std::string, std::string> sections{{s::Midi, std::string(s::OutDeviceName) + "=" + Port + "\r\n"}};
    // Gathers the lines by section, so each section is written once. With "-1", [Midi] becomes
    // OutDeviceName=Synth:in, then InDeviceName=-1 and Channel=-1.
    for (const Key& key : Keys) sections[key.section] += std::string(key.key) + "=" + value + "\r\n";
    std::string file;
    for (const auto& [name, lines] : sections) file += "[" + name + "]\r\n" + lines;
    // Custom colour lines of every shape: short keys, no value, a long value.
    file += "[ColorDialog]\r\nColorA=" + value + "\r\nC=1\r\nColorB=\r\n=FF\r\nColorCC=" + value + "\r\n";
    return file;
}

// True when a visible form of positive size overlaps the screen by at least one pixel. A form 635
// wide at left -100 passes, as its right edge is at 535; one at left 1920 does not. The sums use
// 64 bits because a left near INT_MAX plus a width would overflow an int.
bool OnTheScreen(TForm* form)
{
    const int left = form->Left(), top = form->Top();
    return form->Showing() && form->Width() > 0 && form->Height() > 0 && left < ScreenWidth &&
           top < ScreenHeight && int64_t(left) + form->Width() > 0 && int64_t(top) + form->Height() > 0;
}

class OddSettingsTest : public ProgramTest, public ::testing::WithParamInterface<Odd> {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Both dialogs are answered as cancelled, so none waits for a user; the font button
        // pressed in UseEverything relies on this.
        vcl::testing::SetColorDialogAnswerer([](TColorDialog&) { return false; });
        vcl::testing::SetFontDialogAnswerer([](TFont&) { return false; });
    }

    // Every page, both dialogs, a note from the PC keyboard and one from the program list.
    void UseEverything()
    {
        // Page 0 comes last, because the key press and the program label that follow are used
        // there.
        for (int page : {1, 2, 0}) ClickPageTab(page);
        PressKey(Qt::Key_A);
        ReleaseKey(Qt::Key_A);

        bool listShown = false;
        // Must be queued before the click below: the click returns only when the program list has
        // been closed, and this runs in the list's own event loop. It closes the list, so without
        // it the test would wait for ever. Capturing the local by reference is in order, as the
        // function is still inside the click then.
        QTimer::singleShot(0, [&] {
            // Taken before Close, since a closed form no longer counts as showing.
            listShown = OnTheScreen(FormProgramList);
            QTest::mousePress(FormProgramList->ListMain->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(FormProgramList->ListMain->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
            FormProgramList->Close();
        });
        QTest::mouseClick(FormMain->LabelProgram->Widget(), Qt::LeftButton);
        EXPECT_TRUE(listShown) << "program list at " << FormProgramList->Left() << "," << FormProgramList->Top()
                               << " " << FormProgramList->Width() << "x" << FormProgramList->Height();

        ClickPageTab(1);
        bool colourShown = false;
        // The same arrangement as for the program list: queued first, run while the colour form is
        // open, and ending with its Close so that the click can return.
        QTimer::singleShot(0, [&] {
            colourShown = FormDrumColor->Showing();
            QTest::mouseClick(FormDrumColor->ButtonFont->Widget(), Qt::LeftButton);
            FormDrumColor->Close();
        });
        QTest::mouseClick(FormMain->ButtonDrumFontSet->Widget(), Qt::LeftButton);
        EXPECT_TRUE(colourShown);
        ProcessEvents();
    }
};

TEST_P(OddSettingsTest, EveryKeyReadsAsItsCheckSaysAndIsWrittenBackSane)
{
    const Odd& odd = GetParam();
    AddOutputs({Port});
    WriteSettings(OddSettings(odd.text));
    ASSERT_TRUE(Boot());
    // Top, Left, Height and Width hold the odd value too, so a place such as 10000 must have been
    // replaced by one on the screen.
    EXPECT_TRUE(OnTheScreen(FormMain)) << "main window at " << FormMain->Left() << "," << FormMain->Top() << " "
                                       << FormMain->Width() << "x" << FormMain->Height();
    UseEverything();
    EXPECT_TRUE(OnTheScreen(FormMain));
    CloseByMenu();
    EXPECT_FALSE(FormMain->Showing());

    // The form object outlives its close, so its IniFileName can still be used. Reading through
    // TIniFile compares values as the program would see them at its next start.
    const TIniFile written(FormMain->IniFileName);
    for (const Key& key : Keys) {
        SCOPED_TRACE(std::string(key.section) + "." + key.key);
        const std::string text = written.ReadString(key.section, key.key, "(missing)");
        // A key the close did not write comes back as this default and ends the test here.
        ASSERT_NE(text, "(missing)");
        // ReadInteger cannot report failure, so two different defaults reveal it. "abc" gives
        // INT_MIN and then 0, hence no number. A stored -2147483648 gives INT_MIN both times and a
        // stored 0 gives 0 both times, so both count as numbers.
        const std::optional<int> number = written.ReadInteger(key.section, key.key, INT_MIN) == INT_MIN &&
                                                  written.ReadInteger(key.section, key.key, 0) == 0
                                              ? std::nullopt
                                              : std::optional<int>(written.ReadInteger(key.section, key.key, 0));
        switch (key.read) {
        case Read::Ranged: {
            // An out-of-range value becomes the default, not the nearest limit: Channel=10000 is
            // written back as 1, and Interval=1 as 100 rather than 5. Transpose=-1 lies within -60
            // to 50 and stays.
            const bool inRange = odd.number && *odd.number >= key.minimum && *odd.number <= key.maximum;
            EXPECT_EQ(text, std::to_string(inRange ? *odd.number : key.defaultValue));
            break;
        }
        case Read::Boolean:
            // Always written as 1 or 0: "-1" and "   12" become 1. "abc" becomes the default,
            // which is 1 for ShowHint and 0 for Hold1.
            EXPECT_EQ(text, (odd.number ? *odd.number != 0 : key.defaultValue != 0) ? "1" : "0");
            break;
        case Read::Unchecked:
            // Written in decimal whatever the form it was read in: $12345678 comes back as
            // 305419896.
            EXPECT_EQ(text, std::to_string(odd.number.value_or(key.defaultValue)));
            break;
        case Read::Text:
            // Only the length is checked, because what is left of bytes that are not valid text is
            // not laid down here.
            EXPECT_LE(text.size(), 2047u);
            break;
        case Read::Window:
            // The exact place is free, as an off-screen one is replaced; it only has to be a
            // number again.
            EXPECT_TRUE(number.has_value()) << text;
            break;
        }
    }
}

// Test names in googletest may hold only letters, digits and underscores and must be unique, which
// the name field has to respect.
INSTANTIATE_TEST_SUITE_P(Values, OddSettingsTest, ::testing::ValuesIn(Odds),
                         [](const auto& info) { return std::string(info.param.name); });

// One value of a megabyte: the program gets its first 2,047 bytes, and the close keeps
// the rest of the file around it.
TEST_F(ProgramTest, AMegabyteValueIsCutAndTheFileAroundItKept)
{
    AddOutputs({Port});
    const std::string name(1 << 20, 'N');
    WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\n[FormMain]\r\nDrumFontName=" + name +
                  "\r\nMine=kept\r\n");
    ASSERT_TRUE(Boot());
    // 1 << 20 is 1,048,576 characters, of which the first 2,047 remain.
    EXPECT_EQ(FormMain->DrumFont().Name(), name.substr(0, 2047));
    // Makes the pads, so they too have to take the very long font name.
    ClickPageTab(1);
    CloseByMenu();
    const std::string file = ReadSettings();
    // The line break on both sides pins the whole line: a value one character longer or shorter
    // would not match.
    EXPECT_NE(file.find("\r\nDrumFontName=" + name.substr(0, 2047) + "\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nMine=kept\r\n"), std::string::npos);
}

// note.ini and program.ini of any quality: the drum page, every drum set, the program list
// and its test note work, and what shows comes from the lines that do read.
struct OddData {
    // Used as the test's name, so the rule for googletest names holds here as well; notes becomes
    // note.ini and programs becomes program.ini.
    const char* name;
    std::string notes, programs;
};

// Gives sections [Set0] to [Set<count-1>], each naming 035 and 000, in a form that serves for
// note.ini and program.ini alike.
std::string ManySets(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += "[Set" + std::to_string(i) + "]\r\n035=Kick\r\n000=Name\r\n";
    return text;
}

// The fixed seed gives the same 20,000 bytes on each run with the same standard library, so a
// failure can be repeated.
const std::string Junk = [] {
    std::mt19937 random{11};
    std::string bytes;
    for (int i = 0; i < 20000; ++i) bytes += char(std::uniform_int_distribution<int>(0, 255)(random));
    return bytes;
}();

// HugeName holds 102,400 characters, against the 2,047 a caption may have. The entries with a NUL
// give their length explicitly, since a plain literal would end at the first NUL.
const OddData OddDataFiles[] = {
    {"Empty", "", ""},
    {"NoSections", "035=Kick\r\n", "000=Piano\r\n"},
    {"DuplicateKeys", "[Kit]\r\n035=First\r\n035=Second\r\n", "[GM]\r\n1=A\r\n1=B\r\n"},
    {"HugeName", "[Kit]\r\n035=" + std::string(100 << 10, 'K') + "\r\n",
     "[GM]\r\n1=" + std::string(100 << 10, 'P') + "\r\n"},
    {"NumbersOutOfRange", "[Kit]\r\n-1=a\r\n128=b\r\n99999999999=c\r\n0035=d\r\n35 =e\r\n",
     "[GM]\r\n-1=a\r\n99999999999=b\r\n"},
    {"ThousandsOfSets", ManySets(3000), ManySets(3000)},
    {"CrOnlyAndMixed", "[Kit]\r035=Kick\n036=Snare\r\n[Two]\r000=x", "[GM]\r1=A\n2=B\r\n3=C"},
    {"Nul", std::string("[Kit]\r\n035=Ki\0ck\r\n\0\0\0", 18), std::string("[GM]\r\n1=Pi\0ano\r\n", 16)},
    {"BinaryJunk", Junk, Junk},
    {"OnlyBrackets", "[\r\n]\r\n[]\r\n[[x]]\r\n=\r\n", "[\r\n]\r\n[]\r\n=\r\n"},
};

class OddDataFilesTest : public ProgramTest, public ::testing::WithParamInterface<OddData> {};

TEST_P(OddDataFilesTest, DrumSetsAndTheProgramListStillWork)
{
    AddOutputs({Port});
    WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\n");
    WriteFile("note.ini", GetParam().notes);
    WriteFile("program.ini", GetParam().programs);
    ASSERT_TRUE(Boot());
    ClickPageTab(1);
    const int sets = FormMain->ComboDrumList->Items()->Count();
    // The limit of 20 keeps ThousandsOfSets short. A file without sections may give no sets at
    // all, and then the loop does nothing.
    for (int i = 0; i < std::min(sets, 20); ++i) {
        FormMain->ComboDrumList->SetItemIndex(i);
        FormMain->ComboDrumListChange(FormMain->ComboDrumList);
    }
    // Looks at the pads after the last set tried. HugeName has a single set, so its long name is
    // the one in force here.
    for (TStaticText* pad : FormMain->DrumKeys) EXPECT_LE(pad->Caption().size(), 2047u);
    ClearSent();
    QTest::mousePress(FormMain->DrumKeys[35]->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(FormMain->DrumKeys[35]->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
    // One note-on and one note-off: playing depends on the pad's number, not on whether a name
    // could be read.
    EXPECT_EQ(Sent().size(), 2u);

    ClickPageTab(0);
    bool shown = false;
    // Queued before the click on the program label, which returns only after this has closed the
    // list.
    QTimer::singleShot(0, [&] {
        shown = FormProgramList->Showing();
        for (int i = 0; i < std::min(FormProgramList->ComboProgramList->Items()->Count(), 5); ++i) {
            FormProgramList->ComboProgramList->SetItemIndex(i);
            // An event without a handler is empty and must not be called.
            if (FormProgramList->ComboProgramList->OnChange)
                FormProgramList->ComboProgramList->OnChange(FormProgramList->ComboProgramList);
            // Clicks near the top of the list for each set, also where a set has left the list
            // without entries.
            QTest::mousePress(FormProgramList->ListMain->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(FormProgramList->ListMain->Widget(), Qt::LeftButton, {}, QPoint(5, 5));
        }
        FormProgramList->Close();
    });
    QTest::mouseClick(FormMain->LabelProgram->Widget(), Qt::LeftButton);
    EXPECT_TRUE(shown);
    CloseByMenu();
    EXPECT_FALSE(FormMain->Showing());
}

INSTANTIATE_TEST_SUITE_P(Files, OddDataFilesTest, ::testing::ValuesIn(OddDataFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Text files of any bytes in the hex sender: Send queues, packet by packet, exactly the
// bytes of the pieces cut behind each F7 that have an even number of digits, and shows the
// message once for each piece that has an odd number.
TEST_F(ProgramTest, AnyTextLoadedIntoTheSenderSendsItsEvenPiecesAndReportsTheOddOnes)
{
    AddOutputs({Port});
    // 128 is the smallest packet size the setting accepts, so messages are split as often as
    // possible.
    WriteSettings("[Midi]\r\nOutDeviceName=" + Port + "\r\n[SystemExclusiveSend]\r\nPacketSize=128\r\n");
    ASSERT_TRUE(Boot());
    ClickPageTab(2);
    const auto file = (Folder() / "odd.txt").string();
    // Stands in for the user's choice: the load button gets odd.txt, which each round writes anew.
    vcl::testing::SetOpenDialogAnswerer([&](TOpenDialog& dialog) {
        dialog.FileName = file;
        return true;
    });
    static const char characters[] = "0123456789abcdefABCDEF F7f7 \r\n\t\0xX\x80\xFF\xC3\xA9\x81";
    // The length comes from sizeof, less the closing NUL, because the set has a NUL of its own in
    // the middle that would otherwise end the string.
    const std::string alphabet(characters, sizeof characters - 1);
    std::mt19937 random{5};
    size_t bytesSent = 0, messagesShown = 0;  // the rounds reach both outcomes
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::string bytes;
        // Zero is possible, so an empty file can come up as well.
        const int size = std::uniform_int_distribution<int>(0, 600)(random);
        // Each fourth round draws from all 256 byte values; the others draw from the set above,
        // rich in hex digits and F7, so that whole messages really occur.
        for (int i = 0; i < size; ++i)
            bytes += round % 4 == 0 ? char(std::uniform_int_distribution<int>(0, 255)(random))
                                    : alphabet[size_t(std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(random))];
        WriteFile("odd.txt", bytes);
        QTest::mouseClick(FormMain->ButtonOutLoadText->Widget(), Qt::LeftButton);

        // What the Send of the memo's text must give.
        std::string text = UpperCase(FormMain->MemoMidiOut->Text());
        // Line breaks go before the text is cut, so an F at the end of a line and a 7 at the start
        // of the next form an F7. Searching from the start each time also finds a break that an
        // erase has just brought together.
        for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 2);
        std::string expected;
        size_t oddPieces = 0;
        // Cuts behind each F7 wherever it stands, even across byte borders: "0F70" gives "0F7" and
        // "0", both odd, so two messages and no bytes. A text ending in F7 leaves one last empty
        // piece, which has an even count of 0 and adds nothing.
        for (size_t start = 0; start <= text.size();) {
            const size_t f7 = text.find("F7", start);
            const size_t end = f7 == std::string::npos ? text.size() : f7 + 2;
            std::string digits;
            // Other characters are passed over: "F0 4x1 F7" gives the digits F041F7. The cast
            // matters because isdigit is undefined for negative values, which bytes from 0x80 up
            // can have as char.
            for (size_t i = start; i < end; ++i)
                if (std::isdigit(static_cast<unsigned char>(text[i])) || (text[i] >= 'A' && text[i] <= 'F'))
                    digits += text[i];
            // An odd piece is left out whole, not sent up to its last full pair.
            if (digits.size() % 2) ++oddPieces;
            else
                for (size_t i = 0; i < digits.size(); i += 2) expected += char(std::stoi(digits.substr(i, 2), nullptr, 16));
            if (f7 == std::string::npos) break;
            start = end;
        }

        ClearSent();
        ClearMessages();
        QTest::mouseClick(FormMain->ButtonSend->Widget(), Qt::LeftButton);
        // Calls the timer's handler directly instead of waiting for the interval. The send is over
        // when the timer is disabled; the limit of 1000 keeps one that never ends from hanging the
        // test.
        for (int tick = 0; tick < 1000 && FormMain->TimerMidiOut->Enabled(); ++tick)
            FormMain->TimerMidiOut->OnTimer(FormMain->TimerMidiOut);
        std::string sent;
        for (const Bytes& packet : Sent()) {
            EXPECT_GE(packet.size(), 1u);
            EXPECT_LE(packet.size(), 128u);
            sent.append(packet.begin(), packet.end());
        }
        // Packets are joined before comparing, so where the sender splits is free within 1 to 128
        // bytes.
        EXPECT_EQ(sent, expected);
        EXPECT_EQ(Messages().size(), bytes.empty() ? 0u : oddPieces);
        bytesSent += sent.size();
        messagesShown += Messages().size();
    }
    // Guards the test itself: had the random texts given hardly any bytes or messages, the
    // comparisons above would pass without proving much.
    EXPECT_GT(bytesSent, 1000u);
    EXPECT_GT(messagesShown, 20u);
}

}  // namespace
