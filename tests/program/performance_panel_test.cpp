// The controller panel: slider rows, their value and name labels, the switches and the
// aftertouch buttons, byte for byte on the wire.
#include "performance_fixture.h"

#include "performance/UnitClassControlChange.h"

namespace {

using F = TFormMain;

// Moves the panel's sliders, switches and aftertouch buttons and checks the bytes sent, the
// captions and the colours. The slider rows share one test, fed from a table whose expected
// messages come from Cc, Rpn and FineTune. A sent value turns silver or clBtnFace depending on its
// control, and a change of channel turns it aqua, which the tests use to see whether a later step
// repaints it. Aftertouch works differently: its sliders only set an amount, and a button's
// release goes to the note or channel its press used. The last test covers the panel without a
// port.
std::vector<Bytes> Rpn(uint8_t channelStatus, uint8_t parameter, uint8_t msb)
{
    return {{channelStatus, 0x64, parameter}, {channelStatus, 0x65, 0}, {channelStatus, 0x06, msb}};
}

// Holds pointers to members rather than controls, since the table is built before any form exists;
// each test applies them to the FormMain it has booted.
struct RowCase {
    const char* name;
    TScrollBar* F::*slider;
    TLabel* F::*nameLabel;
    TLabel* F::*value;
    int moved;                   // a position other than the default
    int standard;                // the default
    // Written for status 0xB1. The test overwrites the first byte of each message when it repeats
    // the send on channel 1.
    std::vector<Bytes> sentMoved;  // on channel 2
    // Silver for the rows that send one controller, clBtnFace for the three that send a parameter
    // sequence.
    TColor sentColor;
};

std::vector<Bytes> Cc(uint8_t controller, uint8_t value) { return {{0xB1, controller, value}}; }

// The value is shifted by 8192 and split into two 7-bit halves, so -8192 gives 0 and 0, and the
// default 0 gives 64 and 0. The low half follows as controller 0x26, after the parameter has been
// chosen.
std::vector<Bytes> FineTune(uint8_t msb, uint8_t lsb)
{
    auto bytes = Rpn(0xB1, 1, msb);
    bytes.push_back({0xB1, 0x26, lsb});
    return bytes;
}

// clang-format off
const RowCase Rows[] = {
    {"Modulation", &F::ScrollBarModulation, &F::LabelModulation, &F::LabelModulationValue, 5, 0, Cc(1, 5), clSilver},
    {"Breath", &F::ScrollBarBreath, &F::LabelBreath, &F::LabelBreathValue, 6, 0, Cc(2, 6), clSilver},
    {"Foot", &F::ScrollBarFoot, &F::LabelFoot, &F::LabelFootValue, 7, 0, Cc(4, 7), clSilver},
    {"PortamentoTime", &F::ScrollBarPortamentoTime, &F::LabelPortamento, &F::LabelPortamentoTimeValue, 8, 0, Cc(5, 8), clSilver},
    {"Volume", &F::ScrollBarVolume, &F::LabelVolume, &F::LabelVolumeValue, 90, 100, Cc(7, 90), clSilver},
    {"Expression", &F::ScrollBarExpression, &F::LabelExpression, &F::LabelExpressionValue, 0, 127, Cc(11, 0), clSilver},
    {"Panpot", &F::ScrollBarPanpot, &F::LabelPanpot, &F::LabelPanpotValue, 127, 64, Cc(10, 127), clSilver},
    {"Effect1", &F::ScrollBarEffect1, &F::LabelEffect1, &F::LabelEffect1Value, 41, 40, Cc(91, 41), clSilver},
    {"Effect3", &F::ScrollBarEffect3, &F::LabelEffect3, &F::LabelEffect3Value, 93, 0, Cc(93, 93), clSilver},
    {"Effect4", &F::ScrollBarEffect4, &F::LabelEffect4, &F::LabelEffect4Value, 94, 0, Cc(94, 94), clSilver},
    {"PitchBendRange", &F::ScrollBarPitchBendRange, &F::LabelPitchBendRange, &F::LabelPitchBendRangeValue, 24, 2, Rpn(0xB1, 0, 24), clBtnFace},
    {"MasterFineTune", &F::ScrollBarMasterFineTune, &F::LabelMasterFineTune, &F::LabelmasterFineTuneValue, -8192, 0, FineTune(0, 0), clBtnFace},
    {"MasterCoarseTune", &F::ScrollBarMasterCoarseTune, &F::LabelMasterCoarseTune, &F::LabelMasterCoarseTuneValue, -64, 0, Rpn(0xB1, 2, 0), clBtnFace},
};
// clang-format on

class SliderRowTest : public PerformanceTest, public ::testing::WithParamInterface<RowCase> {
protected:
    // Looks the control up on each call, so it may be used only once the program has booted.
    TScrollBar* Slider() { return FormMain->*GetParam().slider; }
    TLabel* Value() { return FormMain->*GetParam().value; }
    TLabel* Name() { return FormMain->*GetParam().nameLabel; }
};

// Moving sends and paints the sent colour; the value label sends the same again; the name
// label sends the default, and nothing once the slider stands there.
TEST_P(SliderRowTest, MoveResendAndDefault)
{
    const RowCase& row = GetParam();
    BootWithPort(2);
    // Values count as unsent after a boot; without this the colour check after the move could pass
    // by itself.
    ASSERT_EQ(Value()->Color(), clAqua);
    Slider()->SetPosition(row.moved);
    EXPECT_EQ(Sent(), row.sentMoved);
    EXPECT_EQ(Value()->Caption(), std::to_string(row.moved));
    EXPECT_EQ(Value()->Color(), row.sentColor);

    FormMain->RadioChannel->SetItemIndex(0);  // aqua again, and channel 1 from here
    ClearSent();
    DoubleClick(Value());
    std::vector<Bytes> onChannelOne = row.sentMoved;
    // Every message in a row is a control change, so replacing the status byte is enough to move
    // the whole sequence to channel 1.
    for (Bytes& message : onChannelOne) message[0] = 0xB0;
    EXPECT_EQ(Sent(), onChannelOne);
    EXPECT_EQ(Value()->Caption(), std::to_string(row.moved));
    EXPECT_EQ(Value()->Color(), row.sentColor);

    // Changing the channel makes the mark aqua again, so the colour checked below has to come from
    // the double click.
    FormMain->RadioChannel->SetItemIndex(1);
    ClearSent();
    DoubleClick(Name());
    EXPECT_EQ(Slider()->Position(), row.standard);
    EXPECT_EQ(Value()->Caption(), std::to_string(row.standard));
    // Only the count is compared, as the table holds no bytes for the default: one message for
    // Volume, three for PitchBendRange, four for MasterFineTune.
    EXPECT_EQ(Sent().size(), row.sentMoved.size());
    EXPECT_EQ(Value()->Color(), row.sentColor);

    FormMain->RadioChannel->SetItemIndex(0);
    ClearSent();
    DoubleClick(Name());
    // The slider already stands at its default, so setting it changes nothing, and neither a send
    // nor a repaint follows. The value label would have sent here.
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Value()->Color(), clAqua);
}

INSTANTIATE_TEST_SUITE_P(Rows, SliderRowTest, ::testing::ValuesIn(Rows),
                         [](const auto& info) { return std::string(info.param.name); });

using PanelTest = PerformanceTest;

TEST_F(PanelTest, ArrowAndPageClicksStepTheVolume)
{
    BootWithPort();
    // An arrow steps by 1, from 100 to 101, and a click in the trough by 10, to 111.
    ClickScrollBar(FormMain->ScrollBarVolume, QStyle::SC_ScrollBarAddLine);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB0, 7, 101}}));
    EXPECT_EQ(FormMain->LabelVolumeValue->Caption(), "101");
    EXPECT_EQ(FormMain->LabelVolumeValue->Color(), clSilver);
    ClearSent();
    ClickScrollBar(FormMain->ScrollBarVolume, QStyle::SC_ScrollBarAddPage);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB0, 7, 111}}));
    EXPECT_EQ(FormMain->ControlChange->Volume, 111);
}

TEST_F(PanelTest, FineTunePageClickFromTheLeftEndSendsOneSequence)
{
    BootWithPort();
    FormMain->ScrollBarMasterFineTune->SetPosition(-8192);
    EXPECT_EQ(FormMain->LabelmasterFineTuneValue->Caption(), "-8192");
    ClearSent();
    // One page step from the left end must give a single sequence of four messages, not one for
    // each of the ten units passed.
    ClickScrollBar(FormMain->ScrollBarMasterFineTune, QStyle::SC_ScrollBarAddPage);
    EXPECT_EQ(FormMain->ScrollBarMasterFineTune->Position(), -8182);
    // -8182 + 8192 = 10: MSB 0, LSB 10
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB0, 0x64, 1}, {0xB0, 0x65, 0}, {0xB0, 0x06, 0}, {0xB0, 0x26, 10}}));
}

// The controller number and the value for "on" are separate things, though both are 65 for
// Portamento, whose message on channel 4 is {0xB3, 65, 65}.
struct SwitchCase {
    const char* name;
    TCheckBox* F::*box;
    uint8_t controller;
    TColor sentColor;
};

class SwitchTest : public PerformanceTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, ClickOnSendsSixtyFiveClickOffSendsZero)
{
    const SwitchCase& c = GetParam();
    BootWithPort(4);
    TCheckBox* box = FormMain->*c.box;
    LeftClick(box);
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(box->Color(), c.sentColor);
    LeftClick(box);
    // Compares both clicks together, so a click that sent twice would show up as well.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB3, c.controller, 65}, {0xB3, c.controller, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Switches, SwitchTest,
                         ::testing::Values(SwitchCase{"Portamento", &F::CheckPortamento, 65, clSilver},
                                           SwitchCase{"Hold1", &F::CheckHold1, 64, clBtnFace},
                                           SwitchCase{"Sostenuto", &F::CheckSostenuto, 66, clBtnFace},
                                           SwitchCase{"Soft", &F::CheckSoft, 67, clBtnFace}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PanelTest, MonoOnAndOffAreTwoControllers)
{
    BootWithPort();
    LeftClick(FormMain->CheckMono);
    EXPECT_EQ(FormMain->CheckMono->Color(), clBtnFace);
    // Going to channel 2 and back makes the mark aqua without touching the box, which stays
    // checked. The final list also shows that the change of channel sends nothing.
    FormMain->RadioChannel->SetItemIndex(0 + 1);
    FormMain->RadioChannel->SetItemIndex(0);
    ASSERT_EQ(FormMain->CheckMono->Color(), clAqua);
    LeftClick(FormMain->CheckMono);
    EXPECT_EQ(FormMain->CheckMono->Color(), clBtnFace);
    // On is controller 126 with value 1 and off is controller 127 with value 0, unlike the other
    // switches, which send two values of one controller.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xB0, 126, 1}, {0xB0, 127, 0}}));
}

TEST_F(PanelTest, ChannelPressureWithEitherButtonAndNoTestNote)
{
    BootWithPort(6);
    FormMain->ScrollBarChannelPressure->SetPosition(99);
    for (int button : {Left, Right}) {
        SCOPED_TRACE(button);
        ClearSent();
        Press(FormMain->ButtonChannelPressure, button);
        Release(FormMain->ButtonChannelPressure, button);
        // With the right button this also shows that no test note is played, since a note-on and a
        // note-off would make four messages.
        EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xD5, 99}, {0xD5, 0}}));
    }
}

TEST_F(PanelTest, PolyPressureNamesTheLowestSoundingKeyAndReleasesThatNote)
{
    BootWithPort();
    FormMain->ScrollBarTranspose->SetPosition(12);
    // The higher key goes down first, so picking the first pressed key instead of the lowest would
    // give 67 + 12 = 79 rather than 64 + 12 = 76.
    PressKey(Qt::Key_G);  // 67
    PressKey(Qt::Key_D);  // 64
    ClearSent();
    Press(FormMain->ButtonPolyPressure);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xA0, 76, 40}}));
    ReleaseKey(Qt::Key_D);
    ReleaseKey(Qt::Key_G);
    // Both keys are up and the transpose has moved, so working out the note anew would miss the
    // one under pressure. The release has to use the note kept from the press.
    FormMain->ScrollBarTranspose->SetPosition(-5);
    ClearSent();
    Release(FormMain->ButtonPolyPressure);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xA0, 76, 0}}));
    // Holds the note as sent, transpose included, and keeps it after the release.
    EXPECT_EQ(FormMain->PolyPressureKey, 76);
}

// The press goes to the note the lowest key sounds, whatever the transpose and the channel
// are by then, and each release lifts the pressure where its press put it.
TEST_F(PanelTest, AftertouchPressesWhatSoundsAndReleasesWhereItPressed)
{
    BootWithPort();
    PressKey(Qt::Key_D);  // note 64 on channel 1
    // The note already sounding stays at 64 on channel 1, so the pressure must go there and not to
    // 76 on channel 5.
    FormMain->ScrollBarTranspose->SetPosition(12);
    FormMain->RadioChannel->SetItemIndex(4);
    ClearSent();
    Press(FormMain->ButtonPolyPressure);
    FormMain->RadioChannel->SetItemIndex(6);
    Release(FormMain->ButtonPolyPressure);
    Press(FormMain->ButtonChannelPressure);
    FormMain->RadioChannel->SetItemIndex(1);
    Release(FormMain->ButtonChannelPressure);
    // Poly pressure follows the note's channel, hence 0xA0 twice. Channel pressure takes the
    // channel chosen at the press, index 6, and its release stays on 0xD6 although index 1 is
    // chosen by then.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xA0, 64, 40}, {0xA0, 64, 0}, {0xD6, 40}, {0xD6, 0}}));
    EXPECT_EQ(FormMain->PolyPressureKey, 64);
}

TEST_F(PanelTest, PolyPressureWithNothingSoundingReleasesTheLastPressedNote)
{
    BootWithPort();
    Press(FormMain->ButtonPolyPressure, Right);
    EXPECT_TRUE(Sent().empty());
    Release(FormMain->ButtonPolyPressure, Right);
    // Nothing has been pressed since the boot, so the kept note is still 0 and the release goes to
    // that.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xA0, 0, 0}}));
}

TEST_F(PanelTest, AftertouchAmountsOnlyShowUntilTheNextPress)
{
    BootWithPort();
    struct Row { TScrollBar* bar; TLabel* value; };
    const Row rows[] = {{FormMain->ScrollBarChannelPressure, FormMain->LabelChannelPressureValue},
                        {FormMain->ScrollBarPolyPressure, FormMain->LabelPolyPressureValue}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value->Name());
        // Remembers the colour because these labels have no sent or unsent state; neither the move
        // nor the double click may repaint them.
        const TColor color = row.value->Color();
        row.bar->SetPosition(127);
        EXPECT_EQ(row.value->Caption(), "127");
        // On these rows a double click on the value sets the default 40 back, where a controller's
        // value label sends its value again.
        DoubleClick(row.value);
        EXPECT_EQ(row.bar->Position(), 40);
        EXPECT_EQ(row.value->Caption(), "40");
        EXPECT_EQ(row.value->Color(), color);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PanelTest, WithoutAPortSlidersAndSwitchesSendNothingSilentlyButAftertouchFails)
{
    BootWithoutPort();
    FormMain->ScrollBarVolume->SetPosition(50);
    LeftClick(FormMain->CheckHold1);
    DoubleClick(FormMain->LabelPitchBendRangeValue);
    EXPECT_EQ(FormMain->LabelVolumeValue->Caption(), "50");
    // The slider and switches paint themselves as sent and keep the new value even with no port,
    // and report nothing.
    EXPECT_EQ(FormMain->LabelVolumeValue->Color(), clSilver);
    EXPECT_EQ(FormMain->CheckHold1->Color(), clBtnFace);
    EXPECT_EQ(FormMain->LabelPitchBendRangeValue->Color(), clBtnFace);
    EXPECT_EQ(FormMain->ControlChange->Volume, 50);
    EXPECT_TRUE(Messages().empty());

    Press(FormMain->ButtonChannelPressure);
    Release(FormMain->ButtonChannelPressure);
    // The press and the release each try to send, so each reports.
    EXPECT_EQ(Messages(), (std::vector<std::string>{NoPortText, NoPortText}));

    // No key can sound without a port; a key left sounding shows that a failed press
    // does not take its note.
    ClearMessages();
    FormMain->KeyOn[64] = true;
    Press(FormMain->ButtonPolyPressure);
    EXPECT_EQ(Messages(), std::vector<std::string>{NoPortText});
    // The note is kept only after a successful send; otherwise this would be 64 and a later
    // release would go to a note that never had any pressure.
    EXPECT_EQ(FormMain->PolyPressureKey, 0);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
