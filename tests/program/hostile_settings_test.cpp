// A settings file left by another version or edited by hand: every key the program reads
// holds the same odd value at once. The program starts, every page and both dialogs show,
// a note plays, and what the close writes back is what each key's read makes of the value.
#include "Harness.h"

#include <QTest>
#include <QTimer>

#include <climits>
#include <functional>
#include <map>
#include <optional>

#include "drums/UnitFormDrumColor.h"
#include "frame/SettingsKeys.h"
#include "frame/UnitFormMain.h"
#include "platform/inifile/IniFiles.h"
#include "programlist/UnitFormProgramList.h"

namespace {

const std::string Port = "Synth:in";
constexpr int ScreenWidth = 1920, ScreenHeight = 1080;

// How a key's read treats what it finds.
enum class Read {
    Ranged,     // an integer inside [minimum, maximum], otherwise the default
    Boolean,    // any number other than 0 is true, anything else the default
    Unchecked,  // every integer that reads is used unchanged (colours, font sizes)
    Text,       // used as it stands, cut at the profile buffer's size
    Window,     // a window's place or size: checked for being on the screen below
};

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
    std::optional<int> number;  // what the platform's integer read makes of it
};

// Far beyond the 2,047 bytes a string read keeps, in every key at once.
const std::string Long(8 << 10, 'x');
const std::string LongDigits(8 << 10, '7');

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

std::string OddSettings(const std::string& value)
{
    // Duplicate sections would hide the later one's keys, so the port joins its section.
    std::map<std::string, std::string> sections{{s::Midi, std::string(s::OutDeviceName) + "=" + Port + "\r\n"}};
    for (const Key& key : Keys) sections[key.section] += std::string(key.key) + "=" + value + "\r\n";
    std::string file;
    for (const auto& [name, lines] : sections) file += "[" + name + "]\r\n" + lines;
    // Custom colour lines of every shape: short keys, no value, a long value.
    file += "[ColorDialog]\r\nColorA=" + value + "\r\nC=1\r\nColorB=\r\n=FF\r\nColorCC=" + value + "\r\n";
    return file;
}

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
        vcl::testing::SetColorDialogAnswerer([](TColorDialog&) { return false; });
        vcl::testing::SetFontDialogAnswerer([](TFont&) { return false; });
    }

    // Every page, both dialogs, a note from the PC keyboard and one from the program list.
    void UseEverything()
    {
        for (int page : {1, 2, 0}) ClickPageTab(page);
        PressKey(Qt::Key_A);
        ReleaseKey(Qt::Key_A);

        bool listShown = false;
        QTimer::singleShot(0, [&] {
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
    EXPECT_TRUE(OnTheScreen(FormMain)) << "main window at " << FormMain->Left() << "," << FormMain->Top() << " "
                                       << FormMain->Width() << "x" << FormMain->Height();
    UseEverything();
    EXPECT_TRUE(OnTheScreen(FormMain));
    CloseByMenu();
    EXPECT_FALSE(FormMain->Showing());

    const TIniFile written(FormMain->IniFileName);
    for (const Key& key : Keys) {
        SCOPED_TRACE(std::string(key.section) + "." + key.key);
        const std::string text = written.ReadString(key.section, key.key, "(missing)");
        ASSERT_NE(text, "(missing)");
        const std::optional<int> number = written.ReadInteger(key.section, key.key, INT_MIN) == INT_MIN &&
                                                  written.ReadInteger(key.section, key.key, 0) == 0
                                              ? std::nullopt
                                              : std::optional<int>(written.ReadInteger(key.section, key.key, 0));
        switch (key.read) {
        case Read::Ranged: {
            const bool inRange = odd.number && *odd.number >= key.minimum && *odd.number <= key.maximum;
            EXPECT_EQ(text, std::to_string(inRange ? *odd.number : key.defaultValue));
            break;
        }
        case Read::Boolean:
            EXPECT_EQ(text, (odd.number ? *odd.number != 0 : key.defaultValue != 0) ? "1" : "0");
            break;
        case Read::Unchecked:
            EXPECT_EQ(text, std::to_string(odd.number.value_or(key.defaultValue)));
            break;
        case Read::Text:
            EXPECT_LE(text.size(), 2047u);
            break;
        case Read::Window:
            EXPECT_TRUE(number.has_value()) << text;
            break;
        }
    }
}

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
    EXPECT_EQ(FormMain->DrumFont().Name(), name.substr(0, 2047));
    ClickPageTab(1);
    CloseByMenu();
    const std::string file = ReadSettings();
    EXPECT_NE(file.find("\r\nDrumFontName=" + name.substr(0, 2047) + "\r\n"), std::string::npos);
    EXPECT_NE(file.find("\r\nMine=kept\r\n"), std::string::npos);
}

}  // namespace
