// The buttons that act on the whole tone generator: Send All, Default, All Note Off,
// GS reset and GM System On, and the GS device ID.
#include "frame/UnitFormMain.h"
#include "performance/ControllerSettings.h"
#include "performance/Keyboard.h"
#include "performance/MidiMessages.h"
#include "performance/PanelDefaults.h"
#include "performance/UnitClassControlChange.h"

namespace {

using F = TFormMain;

constexpr int ProgramRangeFromOne = 1;  // item "1～128" of the range choice
constexpr int FirstShownProgram = 1;    // program 0 as "1～128" shows it

// The note parameters and aftertouch amounts, in the order Default writes them.
struct SliderDefault {
    TScrollBar* TFormMain::*slider;
    int value;
};
constexpr SliderDefault NoteParameterDefaults[] = {
    {&F::ScrollBarTranspose, defaults::Transpose},
    {&F::ScrollBarOnVelocity, defaults::OnVelocity},
    {&F::ScrollBarOffVelocity, defaults::OffVelocity},
    {&F::ScrollBarChannelPressure, defaults::Pressure},
    {&F::ScrollBarPolyPressure, defaults::Pressure},
};

// The controller rows in the order Default writes them, the page's order rather than the
// settings file's; each row's default comes from ControllerSettings.
struct ControllerControl {
    TScrollBar* TFormMain::*slider;  // or
    TCheckBox* TFormMain::*check;
};
constexpr ControllerControl ControllerResetOrder[] = {
    {&F::ScrollBarModulation, nullptr},     {&F::ScrollBarBreath, nullptr},
    {&F::ScrollBarFoot, nullptr},           {nullptr, &F::CheckPortamento},
    {&F::ScrollBarPortamentoTime, nullptr}, {&F::ScrollBarVolume, nullptr},
    {&F::ScrollBarExpression, nullptr},     {&F::ScrollBarPanpot, nullptr},
    {&F::ScrollBarEffect1, nullptr},        {&F::ScrollBarEffect3, nullptr},
    {&F::ScrollBarEffect4, nullptr},        {nullptr, &F::CheckHold1},
    {nullptr, &F::CheckSostenuto},          {nullptr, &F::CheckSoft},
    {nullptr, &F::CheckMono},               {&F::ScrollBarPitchBendRange, nullptr},
    {&F::ScrollBarMasterFineTune, nullptr}, {&F::ScrollBarMasterCoarseTune, nullptr},
};

// Writing the default runs the control's handler, and so sends, only when it changes.
void ResetToDefault(TFormMain& form, const ControllerControl& control)
{
    if (control.slider)
        (form.*control.slider)->SetPosition(ControllerRow(control.slider).defaultValue);
    else
        (form.*control.check)->SetChecked(ControllerRow(control.check).defaultValue != 0);
}

}  // namespace

// A refused program box does not stop the controllers; a failed send stops everything.
void TFormMain::ButtonSendAllClick(TObject*)
{
    SendProgramChange();
    ControlChange->SendAll();
    for (const ControllerSetting& row : ControllerSettings) SentMarkOf(*this, row)->SetColor(clBtnFace);
}

void TFormMain::ButtonDefaultClick(TObject*)
{
    RadioProgramRange->SetItemIndex(ProgramRangeFromOne);
    SpinEditProgram->SetValue(FirstShownProgram);
    SendProgramChange();
    TrackBarPitchBend->SetPosition(defaults::PitchBend);
    for (const SliderDefault& d : NoteParameterDefaults) (this->*d.slider)->SetPosition(d.value);
    for (const ControllerControl& control : ControllerResetOrder) ResetToDefault(*this, control);
    SpinEditDeviceID->SetValue(defaults::DeviceId);
    FormMain->ButtonSendAllClick(FormMain);
}

// Silences every channel, not only the current one, and forgets the sounding keys
// without a note-off each; the pitch bend stays where it is.
void TFormMain::ButtonAllNoteOffClick(TObject*)
{
    for (uint8_t channel = 1; channel <= midimsg::Channels; ++channel) {
        const uint8_t status = midimsg::OnChannel(midimsg::ControlChange, channel);
        MidiOutput->SendShortMessage(status, midimsg::CcAllSoundOff, 0);
        MidiOutput->SendShortMessage(status, midimsg::CcAllNotesOff, 0);
    }
    PutKeysAtRest();
}

// The device ID is shown from 1 and sent from 0; the checksum does not cover it.
void TFormMain::ButtonGsResetClick(TObject*)
{
    std::array<uint8_t, midimsg::GsReset.size()> message = midimsg::GsReset;
    message[midimsg::GsResetDeviceIdIndex] = uint8_t(SpinEditDeviceID->Value() - 1);
    MidiOutput->SendLongMessage(message.data(), message.size());
    MarkParametersUnsent();
}

void TFormMain::ButtonGmSystemOnClick(TObject*)
{
    MidiOutput->SendLongMessage(midimsg::GmSystemOn.data(), midimsg::GmSystemOn.size());
    MarkParametersUnsent();
}

void TFormMain::LabelDeviceIDDblClick(TObject*) { SpinEditDeviceID->SetValue(defaults::DeviceId); }
