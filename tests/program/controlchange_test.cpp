// The controller state's setters, refusals and Send All, byte for byte on the wire.
#include "Harness.h"

#include <functional>

#include "frame/UnitFormMain.h"
#include "performance/UnitClassControlChange.h"

namespace {

// Boots the whole program against a fake output port, then drives the controller state and
// compares the MIDI bytes sent and the messages shown with exact lists. Two tables feed the
// parameterised tests: one of accepted values with their bytes, one of values just outside a limit
// or further with their refusal text. The single tests cover the channel, SendAll(), a start with
// no port open, and the marking of unsent labels. Tests start the program first, through
// BootWithPort() or Boot(), because State() reaches through FormMain. What start-up sent is
// cleared there, so Sent() holds the test's own traffic.
class ControlChangeTest : public ProgramTest {
protected:
    void BootWithPort(int channel = 1)
    {
        AddOutputs({"Synth:in"});
        WriteSettings("[Midi]\r\nOutDeviceName=Synth:in\r\nChannel=" + std::to_string(channel) + "\r\n");
        ASSERT_TRUE(Boot());
        ClearSent();
    }
    TControlChange& State() { return *FormMain->ControlChange; }
};

// One row of the accepted values. The name becomes the suffix of the test's name, so it must be
// unique and hold just letters, digits and underscores.
struct SetterCase {
    const char* name;
    std::function<void(TControlChange&)> call;
    std::vector<Bytes> sent;  // on channel 1
};

class SetterTest : public ControlChangeTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SetterTest, SendsItsMessages)
{
    // Channel 1 gives the status byte 0xB0 that the table's rows expect.
    BootWithPort();
    GetParam().call(State());
    EXPECT_EQ(Sent(), GetParam().sent);
    // An accepted value must not bring up a message either.
    EXPECT_TRUE(Messages().empty());
}

// A switch sends 65 for on and 0 for off, but mono changes the controller itself: 126 with value
// 1, or 127 with value 0. The tunings select a registered parameter with controllers 100 and 101,
// then send the data with 6 and, for fine tune, 38. Fine tune is offset by 8192 and split into
// 7-bit halves: 1000 gives 9192, which is 71 * 128 + 104, so 0x47 and 0x68. The top values would
// overflow and are held at the maximum: 8192 gives 0x7F 0x7F, and coarse tune 64 gives 0x7F. A
// repeated value is sent again.
INSTANTIATE_TEST_SUITE_P(
    Table, SetterTest,
    ::testing::Values(
        SetterCase{"Modulation", [](auto& c) { c.SetModulation(1); }, {{0xB0, 0x01, 0x01}}},
        SetterCase{"Breath", [](auto& c) { c.SetBreath(2); }, {{0xB0, 0x02, 0x02}}},
        SetterCase{"Foot", [](auto& c) { c.SetFoot(4); }, {{0xB0, 0x04, 0x04}}},
        SetterCase{"PortamentoTime", [](auto& c) { c.SetPortamentoTime(5); }, {{0xB0, 0x05, 0x05}}},
        SetterCase{"Volume", [](auto& c) { c.SetVolume(127); }, {{0xB0, 0x07, 0x7F}}},
        SetterCase{"Panpot", [](auto& c) { c.SetPanpot(0); }, {{0xB0, 0x0A, 0x00}}},
        SetterCase{"Expression", [](auto& c) { c.SetExpression(11); }, {{0xB0, 0x0B, 0x0B}}},
        SetterCase{"Hold1On", [](auto& c) { c.SetHold1(true); }, {{0xB0, 0x40, 0x41}}},
        SetterCase{"Hold1Off", [](auto& c) { c.SetHold1(false); }, {{0xB0, 0x40, 0x00}}},
        SetterCase{"Portamento", [](auto& c) { c.SetPortamento(true); }, {{0xB0, 0x41, 0x41}}},
        SetterCase{"Sostenuto", [](auto& c) { c.SetSostenuto(true); }, {{0xB0, 0x42, 0x41}}},
        SetterCase{"Soft", [](auto& c) { c.SetSoft(true); }, {{0xB0, 0x43, 0x41}}},
        SetterCase{"Effect1", [](auto& c) { c.SetEffect1(40); }, {{0xB0, 0x5B, 0x28}}},
        SetterCase{"Effect3", [](auto& c) { c.SetEffect3(3); }, {{0xB0, 0x5D, 0x03}}},
        SetterCase{"Effect4", [](auto& c) { c.SetEffect4(4); }, {{0xB0, 0x5E, 0x04}}},
        SetterCase{"MonoOn", [](auto& c) { c.SetMono(true); }, {{0xB0, 0x7E, 0x01}}},
        SetterCase{"MonoOff", [](auto& c) { c.SetMono(false); }, {{0xB0, 0x7F, 0x00}}},
        SetterCase{"PitchBendRange24", [](auto& c) { c.SetPitchBendRange(24); },
                   {{0xB0, 0x64, 0x00}, {0xB0, 0x65, 0x00}, {0xB0, 0x06, 0x18}}},
        SetterCase{"FineTuneZero", [](auto& c) { c.SetMasterFineTune(0); },
                   {{0xB0, 0x64, 0x01}, {0xB0, 0x65, 0x00}, {0xB0, 0x06, 0x40}, {0xB0, 0x26, 0x00}}},
        SetterCase{"FineTuneLowest", [](auto& c) { c.SetMasterFineTune(-8192); },
                   {{0xB0, 0x64, 0x01}, {0xB0, 0x65, 0x00}, {0xB0, 0x06, 0x00}, {0xB0, 0x26, 0x00}}},
        SetterCase{"FineTuneTop", [](auto& c) { c.SetMasterFineTune(8192); },
                   {{0xB0, 0x64, 0x01}, {0xB0, 0x65, 0x00}, {0xB0, 0x06, 0x7F}, {0xB0, 0x26, 0x7F}}},
        SetterCase{"FineTuneOdd", [](auto& c) { c.SetMasterFineTune(1000); },
                   {{0xB0, 0x64, 0x01}, {0xB0, 0x65, 0x00}, {0xB0, 0x06, 0x47}, {0xB0, 0x26, 0x68}}},
        SetterCase{"CoarseTuneLowest", [](auto& c) { c.SetMasterCoarseTune(-64); },
                   {{0xB0, 0x64, 0x02}, {0xB0, 0x65, 0x00}, {0xB0, 0x06, 0x00}}},
        SetterCase{"CoarseTuneTop", [](auto& c) { c.SetMasterCoarseTune(64); },
                   {{0xB0, 0x64, 0x02}, {0xB0, 0x65, 0x00}, {0xB0, 0x06, 0x7F}}},
        SetterCase{"SameValueTwice", [](auto& c) { c.SetVolume(9); c.SetVolume(9); },
                   {{0xB0, 0x07, 0x09}, {0xB0, 0x07, 0x09}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The channel is the low half of the status byte, counted from zero, so channel 3 gives 0xB2. All
// three messages must carry it, or the range would reach a different channel than its parameter
// selection.
TEST_F(ControlChangeTest, PitchBendRangeGoesOutOnTheCurrentChannel)
{
    BootWithPort(3);
    State().SetPitchBendRange(2);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB2, 0x64, 0x00}, {0xB2, 0x65, 0x00}, {0xB2, 0x06, 0x02}}));
}

// One row of the refused values: the call, the field it must leave alone and the exact text shown.
struct RefusalCase {
    const char* name;
    std::function<void(TControlChange&)> call;
    // Reads the field as int, so that fields of different types fit one signature.
    std::function<int(const TControlChange&)> field;
    std::string message;
};

class RefusalTest : public ControlChangeTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ShowsItsTextKeepsTheFieldAndSendsNothing)
{
    BootWithPort();
    // Taken after the start, so the test does not depend on what the field's initial value is.
    const int before = GetParam().field(State());
    GetParam().call(State());
    EXPECT_EQ(GetParam().field(State()), before);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{GetParam().message});
}

// The limits themselves are accepted, as the setter table shows for fine tune 8192 and coarse tune
// -64, so 8193 and -65 are the first values refused on their sides.
INSTANTIATE_TEST_SUITE_P(
    Edges, RefusalTest,
    ::testing::Values(
        RefusalCase{"Modulation128", [](auto& c) { c.SetModulation(128); },
                    [](const auto& c) { return int(c.Modulation); }, "モジュレーションの値は0～127でなければなりません"},
        RefusalCase{"Volume255", [](auto& c) { c.SetVolume(255); },
                    [](const auto& c) { return int(c.Volume); }, "ボリュームの値は0～127でなければなりません"},
        RefusalCase{"Effect4_128", [](auto& c) { c.SetEffect4(128); },
                    [](const auto& c) { return int(c.Effect4); }, "エフェクト4の値は0～127でなければなりません"},
        RefusalCase{"PitchBendRange25", [](auto& c) { c.SetPitchBendRange(25); },
                    [](const auto& c) { return int(c.PitchBendRange); }, "ピッチベンド・レンジの値は0～24でなければなりません"},
        RefusalCase{"FineTuneBelow", [](auto& c) { c.SetMasterFineTune(-8193); },
                    [](const auto& c) { return c.MasterFineTune; }, "マスター・ファイン・チューンの値は-8192～8192でなければなりません"},
        RefusalCase{"FineTuneAbove", [](auto& c) { c.SetMasterFineTune(8193); },
                    [](const auto& c) { return c.MasterFineTune; }, "マスター・ファイン・チューンの値は-8192～8192でなければなりません"},
        RefusalCase{"CoarseTuneBelow", [](auto& c) { c.SetMasterCoarseTune(-65); },
                    [](const auto& c) { return int(c.MasterCoarseTune); }, "マスター・コース・チューンの値は-64～64でなければなりません"},
        RefusalCase{"CoarseTuneAbove", [](auto& c) { c.SetMasterCoarseTune(65); },
                    [](const auto& c) { return int(c.MasterCoarseTune); }, "マスター・コース・チューンの値は-64～64でなければなりません"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlChangeTest, SendAllSendsTheStoredStateAs25Messages)
{
    BootWithPort(2);
    auto& c = State();
    // Writing the fields directly bypasses the setters, so nothing goes out before SendAll(). The
    // ten plain values all differ, which would show two swapped controllers. Portamento and
    // sostenuto stay unset and are expected as 0.
    c.Modulation = 1; c.Breath = 2; c.Foot = 3; c.PortamentoTime = 4; c.Volume = 5; c.Panpot = 6;
    c.Expression = 7; c.Effect1 = 8; c.Effect3 = 9; c.Effect4 = 10; c.Hold1 = true; c.Soft = true;
    c.PitchBendRange = 12; c.MasterFineTune = 8192; c.MasterCoarseTune = -64; c.Mono = true;
    c.SendAll();
    // Ten plain controllers, four switches, three messages for the bend range, four for fine tune,
    // three for coarse tune and one for mono make 25. Order matters within each tuning group,
    // since data entry applies to the parameter selected before it.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{
                          {0xB1, 1, 1}, {0xB1, 2, 2}, {0xB1, 4, 3}, {0xB1, 5, 4}, {0xB1, 7, 5},
                          {0xB1, 10, 6}, {0xB1, 11, 7}, {0xB1, 91, 8}, {0xB1, 93, 9}, {0xB1, 94, 10},
                          {0xB1, 64, 65}, {0xB1, 65, 0}, {0xB1, 66, 0}, {0xB1, 67, 65},
                          {0xB1, 100, 0}, {0xB1, 101, 0}, {0xB1, 6, 12},
                          {0xB1, 100, 1}, {0xB1, 101, 0}, {0xB1, 6, 127}, {0xB1, 38, 127},
                          {0xB1, 100, 2}, {0xB1, 101, 0}, {0xB1, 6, 0},
                          {0xB1, 126, 1}}));
}

TEST_F(ControlChangeTest, WithoutAnOpenPortSettersStoreAndNothingIsSentOrShown)
{
    AddOutputs({"Synth:in"});
    ASSERT_TRUE(Boot());  // no saved port: none open
    // Drops anything shown during the start, so the last check covers just the calls below.
    ClearMessages();
    State().SetVolume(99);
    State().SetMasterFineTune(100);
    State().SendAll();
    EXPECT_EQ(State().Volume, 99);
    EXPECT_EQ(State().MasterFineTune, 100);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ControlChangeTest, MarkingLeavesOtherLabelsAndEveryValueAlone)
{
    BootWithPort();
    // The volume label must go from silver to aqua, while the two labels set to the button face
    // colour must keep it.
    FormMain->LabelVolumeValue->SetColor(clSilver);
    FormMain->LabelPitchBendValue->SetColor(clBtnFace);
    FormMain->LabelOnVelocityValue->SetColor(clBtnFace);
    FormMain->MarkParametersUnsent();
    EXPECT_EQ(FormMain->LabelVolumeValue->Color(), clAqua);
    EXPECT_EQ(FormMain->LabelPitchBendValue->Color(), clBtnFace);
    EXPECT_EQ(FormMain->LabelOnVelocityValue->Color(), clBtnFace);
    // The test never moves the scroll bar, so 100 is the position start-up gave it.
    EXPECT_EQ(FormMain->ScrollBarVolume->Position(), 100);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
