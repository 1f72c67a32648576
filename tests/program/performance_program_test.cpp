// Pitch bend, the name-label defaults of the note parameters and the program change.
#include "performance_fixture.h"

namespace {

// One bar position with the bytes it must send. The status byte carries the channel counted from
// zero, so channel 2 gives 0xE1. The two data bytes are position + 8192 split into seven-bit
// halves, the low half first.
struct PitchBendCase {
    const char* name;
    int position;
    Bytes sent;  // on channel 2
};

class PitchBendTest : public PerformanceTest, public ::testing::WithParamInterface<PitchBendCase> {};

TEST_P(PitchBendTest, PositionGivesItsDataBytesAndLabel)
{
    BootWithPort(2);
    // A case equal to the bar's current position would be no move and so send nothing. Starting
    // from 4321 makes each case a real change, also the one at 0.
    FormMain->TrackBarPitchBend->SetPosition(4321);  // away from every case
    // Drops what the move to 4321 sent, so that the comparison sees a single message.
    ClearSent();
    FormMain->TrackBarPitchBend->SetPosition(GetParam().position);
    EXPECT_EQ(Sent(), std::vector<Bytes>{GetParam().sent});
    EXPECT_EQ(FormMain->LabelPitchBendValue->Caption(), std::to_string(GetParam().position));
}

// Worked numbers: -1 becomes 8191 = 63 * 128 + 127, so the low byte is 127 and the high byte 63.
// Position 8192 would give 16384, one more than fourteen bits hold, so it is sent with the bytes
// of 8191 while the label still reads 8192.
INSTANTIATE_TEST_SUITE_P(
    Positions, PitchBendTest,
    ::testing::Values(PitchBendCase{"Lowest", -8192, {0xE1, 0, 0}},
                      PitchBendCase{"MinusOne", -1, {0xE1, 127, 63}},
                      PitchBendCase{"Centre", 0, {0xE1, 0, 64}},
                      PitchBendCase{"One", 1, {0xE1, 1, 64}},
                      PitchBendCase{"BelowTop", 8191, {0xE1, 127, 127}},
                      PitchBendCase{"TopSentAsBelowTop", 8192, {0xE1, 127, 127}}),
    [](const auto& info) { return std::string(info.param.name); });

using NoteParameterTest = PerformanceTest;

TEST_F(NoteParameterTest, PitchBendNameDoubleClickCentresOnlyWhenMoved)
{
    BootWithPort();
    DoubleClick(FormMain->LabelPitchBend);
    // The bar already stands at 0, so centring it is no change and no message may go out.
    EXPECT_TRUE(Sent().empty());
    FormMain->TrackBarPitchBend->SetPosition(2000);
    ClearSent();
    DoubleClick(FormMain->LabelPitchBend);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xE0, 0, 64}}));
    EXPECT_EQ(FormMain->LabelPitchBendValue->Caption(), "0");
}

TEST_F(NoteParameterTest, NameDoubleClicksPutDefaultsBackAndSendNothing)
{
    BootWithPort();
    // `moved` must differ from `standard`, or the double click would have nothing to put back.
    struct Row { TLabel* name; TScrollBar* bar; TLabel* value; int moved, standard; };
    TFormMain* f = FormMain;
    const Row rows[] = {{f->LabelTranspose, f->ScrollBarTranspose, f->LabelTransposeValue, -60, 0},
                        {f->LabelOnVelocity, f->ScrollBarOnVelocity, f->LabelOnVelocityValue, 100, 120},
                        {f->LabelOffVelocity, f->ScrollBarOffVelocity, f->LabelOffVelocityValue, 1, 40}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name->Name());
        row.bar->SetPosition(row.moved);
        EXPECT_EQ(row.value->Caption(), std::to_string(row.moved));
        DoubleClick(row.name);
        EXPECT_EQ(row.bar->Position(), row.standard);
        EXPECT_EQ(row.value->Caption(), std::to_string(row.standard));
        DoubleClick(row.name);  // already there: nothing changes
        EXPECT_EQ(row.bar->Position(), row.standard);
    }
    // The form keeps these values in fields of its own beside the bars, so the reset has to reach
    // them as well as the captions.
    EXPECT_EQ(f->Transpose, 0);
    EXPECT_EQ(f->OnVelocity, 120);
    EXPECT_EQ(f->OffVelocity, 40);
    EXPECT_TRUE(Sent().empty());
}

// `offset` is both the item of the range choice and the lowest number shown, so the byte sent is
// the typed number minus `offset`: 128 with offset 1 gives 127.
struct ProgramCase {
    const char* name;
    int offset;        // item of the range choice
    std::string typed;
    Bytes sent;        // on channel 3; empty for none
    std::string message;
};

// Used by TEST_P and TEST_F alike. GetParam() has a value only in the TEST_P cases; calling it
// from one of the TEST_F tests aborts the run.
class ProgramChangeTest : public PerformanceTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramChangeTest, EnterSendsTheShownProgramOrRefusesIt)
{
    const ProgramCase& c = GetParam();
    BootWithPort(3, "[ProgramChange]\r\nMinimumValue=" + std::to_string(c.offset) + "\r\n");
    TypeInto(FormMain->SpinEditProgram, c.typed);
    // Aqua marks a number not sent yet, white one that has been sent.
    EXPECT_EQ(FormMain->SpinEditProgram->Color(), clAqua);
    PressEnter(FormMain->SpinEditProgram);
    // An empty `sent` has to become an empty list; wrapping it would expect one message without
    // bytes.
    EXPECT_EQ(Sent(), c.sent.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.sent});
    EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
    // A refused or empty entry keeps the unsent colour, so the box does not claim a program the
    // synth never got.
    EXPECT_EQ(FormMain->SpinEditProgram->Color(), c.sent.empty() ? clAqua : clWhite);
}

const char* const OutOfRange = "プログラム番号の範囲外です";

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramChangeTest,
    ::testing::Values(ProgramCase{"FromOneLowest", 1, "1", {0xC2, 0}, ""},
                      ProgramCase{"FromOneHighest", 1, "128", {0xC2, 127}, ""},
                      ProgramCase{"FromOneZero", 1, "0", {}, OutOfRange},
                      ProgramCase{"FromOneAbove", 1, "129", {}, OutOfRange},
                      ProgramCase{"FromZeroLowest", 0, "0", {0xC2, 0}, ""},
                      ProgramCase{"FromZeroHighest", 0, "127", {0xC2, 127}, ""},
                      ProgramCase{"FromZeroAbove", 0, "128", {}, OutOfRange},
                      ProgramCase{"Typed200", 0, "200", {}, OutOfRange},
                      ProgramCase{"DecimalPoint", 1, "5.0", {}, "プログラム番号に小数点は使えません"},
                      ProgramCase{"Empty", 1, "", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramChangeTest, DoubleClickSendsAndOneTypedDigitMarksItUnsentAgain)
{
    // The key Program(0-127) holds the program counted from zero; with MinimumValue=0 the box
    // shows the same number, 12.
    BootWithPort(1, "[ProgramChange]\r\nMinimumValue=0\r\nProgram(0-127)=12\r\n");
    DoubleClick(FormMain->SpinEditProgram);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xC0, 12}}));
    EXPECT_EQ(FormMain->SpinEditProgram->Color(), clWhite);
    QTest::keyClicks(EditOf(FormMain->SpinEditProgram), "3");
    EXPECT_EQ(FormMain->SpinEditProgram->Color(), clAqua);
}

TEST_F(ProgramChangeTest, ClickSelectsTheWholeText)
{
    BootWithPort(1, "[ProgramChange]\r\nMinimumValue=0\r\nProgram(0-127)=105\r\n");
    LeftClick(FormMain->SpinEditProgram);
    EXPECT_EQ(FormMain->SpinEditProgram->SelText(), "105");
    // A single click only selects, while the double click in the test above sends.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ProgramChangeTest, SwitchingTheDisplayKeepsTheProgramAndTheColour)
{
    BootWithPort(1, "[ProgramChange]\r\nMinimumValue=0\r\nProgram(0-127)=127\r\n");
    TSpinEdit* box = FormMain->SpinEditProgram;
    // Sending first turns the box white, so a switch that marked the number unsent would show as
    // aqua.
    PressEnter(box);
    ASSERT_EQ(box->Color(), clWhite);
    FormMain->RadioProgramRange->SetItemIndex(1);
    EXPECT_EQ(box->Text(), "128");
    EXPECT_EQ(box->Color(), clWhite);
    FormMain->RadioProgramRange->SetItemIndex(0);
    EXPECT_EQ(box->Text(), "127");
    EXPECT_EQ(box->Color(), clWhite);
    // The one message is that of Enter: both switches rewrite the text, 127 to 128 and back,
    // without sending.
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(ProgramChangeTest, WithoutAPortTheErrorIsShownAndTheBoxStaysUnsent)
{
    BootWithoutPort();
    PressEnter(FormMain->SpinEditProgram);
    EXPECT_EQ(Messages(), std::vector<std::string>{NoPortText});
    EXPECT_EQ(FormMain->SpinEditProgram->Color(), clAqua);

    // The bar has moved, its label still shows where the last send left it.
    ClearMessages();
    FormMain->TrackBarPitchBend->SetPosition(300);
    EXPECT_EQ(Messages(), std::vector<std::string>{NoPortText});
    EXPECT_EQ(FormMain->LabelPitchBendValue->Caption(), "0");
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
