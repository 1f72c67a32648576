// Channel, pitch bend, transpose, velocities and the program display.
#include "frame/UnitFormMain.h"
#include "performance/MidiMessages.h"
#include "performance/PanelDefaults.h"

#include <algorithm>

void TFormMain::RadioChannelClick(TObject*)
{
    Channel = uint8_t(RadioChannel->ItemIndex() + 1);
    MarkParametersUnsent();
}

namespace {
void SendPitchBend(TMidiOutput& output, uint8_t channel, int position)
{
    const int value = std::min(position + midimsg::PitchBendCentre, midimsg::PitchBendTop);
    output.SendShortMessage(midimsg::OnChannel(midimsg::PitchBend, channel), uint8_t(value % 128),
                            uint8_t(value / 128));
}

uint16_t ChannelBit(uint8_t channel) { return uint16_t(1u << (channel - 1)); }
}  // namespace

// The bend goes to the current channel. A change of channel sends nothing, so a bend left
// off centre on an earlier channel is still there: the return to the centre ends it too.
void TFormMain::TrackBarPitchBendChange(TObject*)
{
    const int position = TrackBarPitchBend->Position();
    SendPitchBend(*MidiOutput, Channel, position);
    if (position != 0) {
        bentChannels_ |= ChannelBit(Channel);
    } else {
        bentChannels_ &= uint16_t(~ChannelBit(Channel));
        for (uint8_t channel = 1; channel <= midimsg::Channels; ++channel) {
            if (!(bentChannels_ & ChannelBit(channel))) continue;
            SendPitchBend(*MidiOutput, channel, 0);
            bentChannels_ &= uint16_t(~ChannelBit(channel));
        }
    }
    LabelPitchBendValue->SetCaption(IntToStr(position));
}

void TFormMain::ScrollBarTransposeChange(TObject*)
{
    Transpose = int8_t(ScrollBarTranspose->Position());
    LabelTransposeValue->SetCaption(IntToStr(Transpose));
}

void TFormMain::ScrollBarOnVelocityChange(TObject*)
{
    OnVelocity = uint8_t(ScrollBarOnVelocity->Position());
    LabelOnVelocityValue->SetCaption(IntToStr(OnVelocity));
}

void TFormMain::ScrollBarOffVelocityChange(TObject*)
{
    OffVelocity = uint8_t(ScrollBarOffVelocity->Position());
    LabelOffVelocityValue->SetCaption(IntToStr(OffVelocity));
}

// Keeps the shown number on the same program and the box's colour as it was.
void TFormMain::RadioProgramRangeClick(TObject*)
{
    const TColor color = SpinEditProgram->Color();
    if (RadioProgramRange->ItemIndex() == 1) {
        SpinEditProgram->SetMinValue(1);
        SpinEditProgram->SetMaxValue(128);
        SpinEditProgram->SetValue(SpinEditProgram->Value() + 1);
    } else {
        SpinEditProgram->SetMinValue(0);
        SpinEditProgram->SetMaxValue(127);
        SpinEditProgram->SetValue(SpinEditProgram->Value() - 1);
    }
    SpinEditProgram->SetColor(color);
}

void TFormMain::SpinEditProgramChange(TObject*) { SpinEditProgram->SetColor(clAqua); }

// A double-click on a name puts its value back; the change handler runs only on a change.
void TFormMain::LabelPitchBendDblClick(TObject*) { TrackBarPitchBend->SetPosition(defaults::PitchBend); }
void TFormMain::LabelTransposeDblClick(TObject*) { ScrollBarTranspose->SetPosition(defaults::Transpose); }
void TFormMain::LabelOnVelocityDblClick(TObject*) { ScrollBarOnVelocity->SetPosition(defaults::OnVelocity); }
void TFormMain::LabelOffVelocityDblClick(TObject*) { ScrollBarOffVelocity->SetPosition(defaults::OffVelocity); }
