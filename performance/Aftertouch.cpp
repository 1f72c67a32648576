// The two aftertouch buttons: any mouse button presses with the slider's amount and
// releases with 0. Their amounts are only shown until the next press.
#include "frame/UnitFormMain.h"
#include "performance/Keyboard.h"
#include "performance/MidiMessages.h"
#include "performance/PanelDefaults.h"

namespace {
constexpr uint8_t Released = 0;
}  // namespace

void TFormMain::ButtonChannelPressureMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    MidiOutput->SendShortMessage(midimsg::OnChannel(midimsg::ChannelPressure, Channel),
                                 uint8_t(ScrollBarChannelPressure->Position()), 0);
    channelPressureChannel_ = Channel;
}

void TFormMain::ButtonChannelPressureMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    MidiOutput->SendShortMessage(
        midimsg::OnChannel(midimsg::ChannelPressure, ReleaseChannel(channelPressureChannel_)), Released, 0);
}

// Presses the note the lowest sounding on-screen key sounds, on the channel it sounds on,
// though the transpose or the channel changed since; with none sounding nothing goes out
// and the last pressed note stays the one to release.
void TFormMain::ButtonPolyPressureMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    for (int key = keyboard::FirstKey; key <= keyboard::LastKey; ++key) {
        if (!KeyOn[size_t(key)]) continue;
        const StartedNote sounding = keyNotes_[size_t(key)];
        MidiOutput->SendShortMessage(midimsg::OnChannel(midimsg::PolyKeyPressure, sounding.channel),
                                     sounding.note, uint8_t(ScrollBarPolyPressure->Position()));
        PolyPressureKey = sounding.note;
        polyPressureChannel_ = sounding.channel;
        return;
    }
}

// Releases the note of the last press where it was pressed, whatever sounds or transposes now.
void TFormMain::ButtonPolyPressureMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    MidiOutput->SendShortMessage(
        midimsg::OnChannel(midimsg::PolyKeyPressure, ReleaseChannel(polyPressureChannel_)), PolyPressureKey,
        Released);
}

void TFormMain::ScrollBarChannelPressureChange(TObject*)
{
    LabelChannelPressureValue->SetCaption(IntToStr(ScrollBarChannelPressure->Position()));
}

void TFormMain::ScrollBarPolyPressureChange(TObject*)
{
    LabelPolyPressureValue->SetCaption(IntToStr(ScrollBarPolyPressure->Position()));
}

void TFormMain::LabelChannelPressureValueDblClick(TObject*)
{
    ScrollBarChannelPressure->SetPosition(defaults::Pressure);
}

void TFormMain::LabelPolyPressureValueDblClick(TObject*)
{
    ScrollBarPolyPressure->SetPosition(defaults::Pressure);
}
