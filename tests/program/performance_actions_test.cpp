// Send All, Default, All Note Off, GS reset and GM System On on the wire, and what they
// leave on the main page.
#include "performance_fixture.h"

#include "performance/UnitClassControlChange.h"

namespace {

// Clicks the panel's action buttons and compares the whole message stream with expected lists,
// then looks at the colours the actions leave. ControllerMarks gathers the controls whose colour
// tells the state: clBtnFace once an action has sent their values, clAqua while they count as
// unsent. DefaultControllers builds the stream for a panel at its defaults and Joined puts such
// lists in order. Tests boot through the fixture, with an open port or after a failed switch, and
// clear the record before the action they check. The last test shows how far each action gets when
// its first send fails.
std::vector<TControl*> ControllerMarks()
{
    TFormMain* f = FormMain;
    return {f->LabelModulationValue, f->LabelBreathValue,     f->LabelFootValue,
            f->LabelPortamentoTimeValue, f->LabelVolumeValue, f->LabelPanpotValue,
            f->LabelExpressionValue, f->LabelEffect1Value,    f->LabelEffect3Value,
            f->LabelEffect4Value,    f->CheckHold1,           f->CheckPortamento,
            f->CheckSostenuto,       f->CheckSoft,            f->CheckMono,
            f->LabelPitchBendRangeValue, f->LabelmasterFineTuneValue, f->LabelMasterCoarseTuneValue};
}

// The whole controller state at its defaults, as Send All sends it.
std::vector<Bytes> DefaultControllers(uint8_t n)
{
    // The channel n is zero-based, so n = 2 gives 0xB2 for channel 3.
    const uint8_t b = uint8_t(0xB0 + n);
    // Ten slider controllers come first, then four switches, three registered parameters and the
    // mono-off message: 10 + 4 + 3 + 4 + 3 + 1 = 25. Controllers 100 and 101 choose the parameter
    // and must come before its data entry in 6, or the value would land on the one chosen before.
    // Fine tune needs 38 as well: its 0 is sent as 64 * 128 + 0 = 8192.
    return {{b, 1, 0},    {b, 2, 0},    {b, 4, 0},    {b, 5, 0},    {b, 7, 100},  {b, 10, 64},
            {b, 11, 127}, {b, 91, 40},  {b, 93, 0},   {b, 94, 0},   {b, 64, 0},   {b, 65, 0},
            {b, 66, 0},   {b, 67, 0},   {b, 100, 0},  {b, 101, 0},  {b, 6, 2},    {b, 100, 1},
            {b, 101, 0},  {b, 6, 64},   {b, 38, 0},   {b, 100, 2},  {b, 101, 0},  {b, 6, 64},
            {b, 127, 0}};
}

// Keeps the order of the parts and of the messages in them, since comparing with Sent() depends on
// order.
std::vector<Bytes> Joined(std::initializer_list<std::vector<Bytes>> parts)
{
    std::vector<Bytes> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class ActionsTest : public PerformanceTest {
protected:
    // Uses EXPECT with the control's name, so one run lists every mark with the wrong colour.
    void ExpectMarks(TColor color)
    {
        for (TControl* control : ControllerMarks()) EXPECT_EQ(control->Color(), color) << control->Name();
    }
};

TEST_F(ActionsTest, SendAllSendsTheProgramAndTheWholeStateAndPaintsItSent)
{
    // With a minimum of 0 the program number is sent as written, 7. Channel 3 shows as 2 in the
    // status bytes 0xC2 and 0xB2.
    BootWithPort(3, "[ProgramChange]\r\nMinimumValue=0\r\nProgram(0-127)=7\r\n");
    // Guards the expected list itself: a message lost from DefaultControllers would otherwise
    // weaken each comparison made with it.
    ASSERT_EQ(DefaultControllers(2).size(), 25u);
    LeftClick(FormMain->ButtonSendAll);
    EXPECT_EQ(Sent(), Joined({{{0xC2, 7}}, DefaultControllers(2)}));
    ExpectMarks(clBtnFace);
    EXPECT_EQ(FormMain->SpinEditProgram->Color(), clWhite);
}

// The text is what the program box holds when Send All is clicked. An empty box is passed over
// without a message, whereas "0" is reported, because the display counts from 1 by default.
struct RefusedBoxCase {
    const char* name;
    std::string text;
    std::vector<std::string> messages;
};

class SendAllRefusedBoxTest : public ActionsTest, public ::testing::WithParamInterface<RefusedBoxCase> {};

TEST_P(SendAllRefusedBoxTest, ControllersStillGoOutAndTheBoxKeepsItsColour)
{
    BootWithPort();
    FormMain->SpinEditProgram->SetText(GetParam().text);
    LeftClick(FormMain->ButtonSendAll);
    EXPECT_EQ(Messages(), GetParam().messages);
    // No 0xC0 message comes out, yet all 25 controller messages do: a refused program number does
    // not stop the rest. The box stays aqua because its value was not sent.
    EXPECT_EQ(Sent(), DefaultControllers(0));
    ExpectMarks(clBtnFace);
    EXPECT_EQ(FormMain->SpinEditProgram->Color(), clAqua);
}

INSTANTIATE_TEST_SUITE_P(Boxes, SendAllRefusedBoxTest,
                         ::testing::Values(RefusedBoxCase{"Empty", "", {}},
                                           RefusedBoxCase{"OutOfRange", "0", {"プログラム番号の範囲外です"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, DefaultWritesEveryValueBackInOrderOnTheCurrentChannel)
{
    // Every setting differs from its default, so each value written back makes its control send.
    BootWithPort(10, "[ProgramChange]\r\nMinimumValue=0\r\nProgram(0-127)=5\r\n"
                     "[NoteParameter]\r\nTranspose=3\r\nOnVelocity=90\r\nOffVelocity=10\r\n"
                     "ChannelPressure=1\r\nPolyPressure=2\r\n"
                     "[ControlChange]\r\nModulation=1\r\nBreath=2\r\nFoot=3\r\nPortamentoTime=4\r\n"
                     "Volume=5\r\nPanpot=6\r\nExpression=7\r\nEffect1=8\r\nEffect3=9\r\nEffect4=10\r\n"
                     "Hold1=1\r\nPortamento=1\r\nSostenuto=1\r\nSoft=1\r\nMono=1\r\n"
                     "PitchBendRange=12\r\nMasterFineTune=100\r\nMasterCoarseTune=-3\r\n");
    TFormMain* f = FormMain;
    f->TrackBarPitchBend->SetPosition(-50);
    f->SpinEditDeviceID->SetValue(5);
    ClearSent();
    LeftClick(f->ButtonDefault);
    const uint8_t b = 0xB9;
    // These 27 messages come from the controls as they are set back, in the order in which Default
    // sets them. It differs from Send All: portamento goes off before its time is set, and
    // expression precedes panpot.
    const std::vector<Bytes> writes = {
        {0xC9, 0},     {0xE9, 0, 64}, {b, 1, 0},     {b, 2, 0},     {b, 4, 0},   {b, 65, 0},
        {b, 5, 0},     {b, 7, 100},   {b, 11, 127},  {b, 10, 64},   {b, 91, 40}, {b, 93, 0},
        {b, 94, 0},    {b, 64, 0},    {b, 66, 0},    {b, 67, 0},    {b, 127, 0}, {b, 100, 0},
        {b, 101, 0},   {b, 6, 2},     {b, 100, 1},   {b, 101, 0},   {b, 6, 64},  {b, 38, 0},
        {b, 100, 2},   {b, 101, 0},   {b, 6, 64}};
    // After the write-back the program and the full state are sent once more, so the stream is 27
    // + 1 + 25 = 53 messages long.
    EXPECT_EQ(Sent(), Joined({writes, {{0xC9, 0}}, DefaultControllers(9)}));
    EXPECT_TRUE(Messages().empty());

    EXPECT_EQ(f->Channel, 10);
    EXPECT_EQ(f->RadioProgramRange->ItemIndex(), 1);
    // The display counts from 1 again, so program byte 0 is shown as "1".
    EXPECT_EQ(f->SpinEditProgram->Text(), "1");
    EXPECT_EQ(f->SpinEditProgram->Color(), clWhite);
    EXPECT_EQ(f->Transpose, 0);
    EXPECT_EQ(f->OnVelocity, 120);
    EXPECT_EQ(f->OffVelocity, 40);
    EXPECT_EQ(f->LabelChannelPressureValue->Caption(), "40");
    EXPECT_EQ(f->LabelPolyPressureValue->Caption(), "40");
    EXPECT_EQ(f->SpinEditDeviceID->Value(), 17);
    EXPECT_FALSE(f->CheckMono->Checked());
    ExpectMarks(clBtnFace);
}

TEST_F(ActionsTest, DefaultOnAnAllDefaultPanelRunsNoHandler)
{
    BootWithPort();
    ASSERT_EQ(FormMain->RadioProgramRange->ItemIndex(), 1);
    ASSERT_EQ(FormMain->SpinEditProgram->Text(), "1");
    LeftClick(FormMain->ButtonDefault);
    // Nothing on the panel changes, so the controls send nothing by themselves. Only the program
    // goes out twice, once when it is set back and once with the full state.
    EXPECT_EQ(Sent(), Joined({{{0xC0, 0}}, {{0xC0, 0}}, DefaultControllers(0)}));
    EXPECT_EQ(FormMain->SpinEditProgram->Color(), clWhite);
    ExpectMarks(clBtnFace);
}

TEST_F(ActionsTest, AllNoteOffSilencesEveryChannelAndPutsTheKeysAtRest)
{
    BootWithPort(5);
    // A bend off centre shows the difference from letting go of the last key: All Note Off leaves
    // it at 700 and sends no centre message.
    FormMain->TrackBarPitchBend->SetPosition(700);
    PressKey(Qt::Key_A);  // 60
    PressKey(Qt::Key_W);  // 61
    ClearSent();
    LeftClick(FormMain->ButtonAllNoteOff);
    std::vector<Bytes> expected;
    // All 16 channels are silenced although channel 5 is chosen, each with controller 120 before
    // 123.
    for (uint8_t n = 0; n < 16; ++n) {
        expected.push_back({uint8_t(0xB0 + n), 120, 0});
        expected.push_back({uint8_t(0xB0 + n), 123, 0});
    }
    EXPECT_EQ(Sent(), expected);
    for (int key = 60; key <= 77; ++key) {
        // Both keys are still held down here, but their flags are off and their shapes have their
        // resting colours, black for 61 and white for 60.
        EXPECT_FALSE(FormMain->KeyOn[size_t(key)]) << key;
        const bool black = key == 61 || key == 63 || key == 66 || key == 68 || key == 70 || key == 73 || key == 75;
        EXPECT_EQ(FormMain->KeyShapes[size_t(key)]->Brush().Color(), black ? clBlack : clWhite) << key;
    }
    EXPECT_EQ(FormMain->TrackBarPitchBend->Position(), 700);
}

// The box shows 1 to 32 and the wire carries 0 to 31, so 17 goes out as 0x10.
struct GsResetCase {
    const char* name;
    int deviceId;
    uint8_t sentId;
};

class GsResetTest : public ActionsTest, public ::testing::WithParamInterface<GsResetCase> {};

TEST_P(GsResetTest, SendsTheDeviceIdLessOneAndMarksTheValuesUnsent)
{
    BootWithPort();
    // Sends everything first so that the marks stand at clBtnFace; right after a boot they are
    // aqua already and the check below would prove nothing.
    LeftClick(FormMain->ButtonSendAll);
    ClearSent();
    FormMain->SpinEditDeviceID->SetValue(GetParam().deviceId);
    LeftClick(FormMain->ButtonGsReset);
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xF0, 0x41, GetParam().sentId, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}}));
    ExpectMarks(clAqua);
    EXPECT_EQ(FormMain->SpinEditProgram->Color(), clAqua);
    // The reset marks the values as unsent but does not change them, so the volume is still 100.
    EXPECT_EQ(FormMain->ControlChange->Volume, 100);
}

INSTANTIATE_TEST_SUITE_P(DeviceIds, GsResetTest,
                         ::testing::Values(GsResetCase{"Lowest", 1, 0x00}, GsResetCase{"Standard", 17, 0x10},
                                           GsResetCase{"Highest", 32, 0x1F}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, GmSystemOnIsBroadcastAndMarksTheValuesUnsent)
{
    BootWithPort(7);
    LeftClick(FormMain->ButtonSendAll);
    ClearSent();
    LeftClick(FormMain->ButtonGmSystemOn);
    // Channel 7 leaves no trace in the message, which is the same for every channel.
    EXPECT_EQ(Sent(), (std::vector<Bytes>{{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}}));
    ExpectMarks(clAqua);
    EXPECT_EQ(FormMain->SpinEditProgram->Color(), clAqua);
}

TEST_F(ActionsTest, DeviceIdLabelDoubleClickShowsSeventeenAgain)
{
    BootWithPort();
    FormMain->SpinEditDeviceID->SetValue(5);
    DoubleClick(FormMain->LabelDeviceID);
    EXPECT_EQ(FormMain->SpinEditDeviceID->Value(), 17);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ActionsTest, WithoutAPortEachActionStopsAtItsFirstSend)
{
    BootWithoutPort();
    TFormMain* f = FormMain;
    LeftClick(f->ButtonSendAll);
    // One message instead of one for each value shows that Send All gives up at the first failure.
    EXPECT_EQ(Messages(), std::vector<std::string>{NoPortText});
    ExpectMarks(clAqua);

    // Default gets as far as the program display and number.
    ClearMessages();
    // Moves the display and the volume off their defaults to see where Default stops: the display
    // and number are set back, the program's send fails, and the volume stays at 20.
    f->RadioProgramRange->SetItemIndex(0);
    f->ScrollBarVolume->SetPosition(20);
    LeftClick(f->ButtonDefault);
    EXPECT_EQ(Messages(), std::vector<std::string>{NoPortText});
    EXPECT_EQ(f->RadioProgramRange->ItemIndex(), 1);
    EXPECT_EQ(f->SpinEditProgram->Text(), "1");
    EXPECT_EQ(f->ScrollBarVolume->Position(), 20);

    ClearMessages();
    // Set by hand, because no press can turn a key on without a port. It must stay on, as the
    // failed action has silenced nothing.
    f->KeyOn[62] = true;
    LeftClick(f->ButtonAllNoteOff);
    EXPECT_EQ(Messages(), std::vector<std::string>{NoPortText});
    EXPECT_TRUE(f->KeyOn[62]);

    // Silver is neither of the colours checked for after the actions, so any repainting by a
    // failed reset would show.
    f->LabelVolumeValue->SetColor(clSilver);
    for (TButton* reset : {f->ButtonGsReset, f->ButtonGmSystemOn}) {
        SCOPED_TRACE(reset->Name());
        ClearMessages();
        LeftClick(reset);
        EXPECT_EQ(Messages(), std::vector<std::string>{NoPortText});
        EXPECT_EQ(f->LabelVolumeValue->Color(), clSilver);
    }
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
