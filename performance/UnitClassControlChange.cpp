/*
 * Turns the page's controller values into Control Change messages. A setter checks the range where
 * there is one, stores the value in its field and then sends it; SendAll sends the stored fields
 * again without changing them. Each message ends in SendControlChange, which looks up the port and
 * the channel anew. Pitch bend range and the two master tunings take several messages in a fixed
 * order, which SendRegisteredParameter keeps.
 */
#include "performance/UnitClassControlChange.h"

#include <algorithm>

#include "frame/UnitFormMain.h"
#include "performance/MidiMessages.h"

using namespace midimsg;

namespace {
constexpr uint8_t ControllerTop = 127;
constexpr uint8_t PitchBendRangeTop = 24;
constexpr int32_t FineTuneLimit = 8192;
constexpr int8_t CoarseTuneLimit = 64;
constexpr int DataEntryCentre = 64;

uint8_t SwitchValue(bool on) { return on ? SwitchOn : SwitchOff; }

// The 14-bit fine-tune word, its top value sent as the largest the two data bytes hold.
int FineTuneWord(int32_t value) { return std::min(value + FineTuneLimit, 16383); }
// For example, 100 becomes the word 8292 and goes out as MSB 64, LSB 100; 0 becomes 8192, sent as
// 64 and 0; 8192 is held to 16383, sent as 127 and 127.
uint8_t FineTuneMsb(int32_t value) { return uint8_t(FineTuneWord(value) / 128); }
uint8_t FineTuneLsb(int32_t value) { return uint8_t(FineTuneWord(value) % 128); }
// Shifts -64..64 so that 64 means no transposition: -64 gives 0 and 0 gives 64. Both 63 and 64
// give 127, because 128 does not fit a MIDI data byte.
uint8_t CoarseTuneData(int8_t value) { return uint8_t(std::min(value + DataEntryCentre, 127)); }
}  // namespace

void TControlChange::SendControlChange(uint8_t controller, uint8_t value)
{
    // The setters have stored their value before they get here, so what is set while the port is
    // closed still goes out with a later SendAll.
    if (FormMain->MidiOutput->DeviceHandle() == 0) return;
    FormMain->MidiOutput->SendShortMessage(OnChannel(midimsg::ControlChange, FormMain->Channel),
                                           controller, value);
}

// A refused value leaves the field as it was and sends nothing. An accepted one is sent even when
// it equals the stored value.
void TControlChange::SetController(uint8_t& field, uint8_t value, uint8_t controller,
                                   const char* refusal)
{
    if (value > ControllerTop) {
        ShowMessage(refusal);
        return;
    }
    field = value;
    SendControlChange(controller, field);
}

void TControlChange::SetSwitch(bool& field, bool value, uint8_t controller)
{
    field = value;
    SendControlChange(controller, SwitchValue(field));
}

void TControlChange::SetModulation(uint8_t value)
{
    SetController(Modulation, value, CcModulation, "モジュレーションの値は0～127でなければなりません");
}

void TControlChange::SetBreath(uint8_t value)
{
    SetController(Breath, value, CcBreath, "ブレス・コントロールの値は0～127でなければなりません");
}

void TControlChange::SetFoot(uint8_t value)
{
    SetController(Foot, value, CcFoot, "フット・コントロールの値は0～127でなければなりません");
}

void TControlChange::SetPortamentoTime(uint8_t value)
{
    SetController(PortamentoTime, value, CcPortamentoTime,
                  "ポルタメント・タイムの値は0～127でなければなりません");
}

void TControlChange::SetVolume(uint8_t value)
{
    SetController(Volume, value, CcVolume, "ボリュームの値は0～127でなければなりません");
}

void TControlChange::SetPanpot(uint8_t value)
{
    SetController(Panpot, value, CcPanpot, "パンポットの値は0～127でなければなりません");
}

void TControlChange::SetExpression(uint8_t value)
{
    SetController(Expression, value, CcExpression, "エクスプレッションの値は0～127でなければなりません");
}

void TControlChange::SetEffect1(uint8_t value)
{
    SetController(Effect1, value, CcEffect1, "エフェクト1の値は0～127でなければなりません");
}

void TControlChange::SetEffect3(uint8_t value)
{
    SetController(Effect3, value, CcEffect3, "エフェクト3の値は0～127でなければなりません");
}

void TControlChange::SetEffect4(uint8_t value)
{
    SetController(Effect4, value, CcEffect4, "エフェクト4の値は0～127でなければなりません");
}

void TControlChange::SetHold1(bool value) { SetSwitch(Hold1, value, CcHold1); }
void TControlChange::SetPortamento(bool value) { SetSwitch(Portamento, value, CcPortamento); }
void TControlChange::SetSostenuto(bool value) { SetSwitch(Sostenuto, value, CcSostenuto); }
void TControlChange::SetSoft(bool value) { SetSwitch(Soft, value, CcSoft); }

// Cannot go through SetSwitch, which sends one controller number with an on or off value: here the
// state decides the controller number itself.
void TControlChange::SetMono(bool value)
{
    Mono = value;
    SendMono();
}

void TControlChange::SetPitchBendRange(uint8_t value)
{
    if (value > PitchBendRangeTop) {
        ShowMessage("ピッチベンド・レンジの値は0～24でなければなりません");
        return;
    }
    PitchBendRange = value;
    SendPitchBendRange();
}

void TControlChange::SetMasterFineTune(int32_t value)
{
    // Both limits are accepted, which makes one value more than 14 bits can tell apart: 8191 and
    // 8192 go out alike, though the field keeps the difference.
    if (value < -FineTuneLimit || value > FineTuneLimit) {
        ShowMessage("マスター・ファイン・チューンの値は-8192～8192でなければなりません");
        return;
    }
    MasterFineTune = value;
    SendMasterFineTune();
}

void TControlChange::SetMasterCoarseTune(int8_t value)
{
    if (value < -CoarseTuneLimit || value > CoarseTuneLimit) {
        ShowMessage("マスター・コース・チューンの値は-64～64でなければなりません");
        return;
    }
    MasterCoarseTune = value;
    SendMasterCoarseTune();
}

// Selects the parameter (number LSB, then MSB) and sends its data entry MSB. The selection
// stays on the tone generator; no null parameter number follows.
void TControlChange::SendRegisteredParameter(uint8_t parameter, uint8_t msb)
{
    // Data entry acts on the parameter selected at that moment, so both number bytes must come
    // first. Otherwise the value would land on the parameter selected before.
    SendControlChange(CcRpnLsb, parameter);
    SendControlChange(CcRpnMsb, 0);
    SendControlChange(CcDataEntryMsb, msb);
}

void TControlChange::SendPitchBendRange()
{
    SendRegisteredParameter(RpnPitchBendSensitivity, PitchBendRange);
}

void TControlChange::SendMasterFineTune()
{
    SendRegisteredParameter(RpnMasterFineTuning, FineTuneMsb(MasterFineTune));
    // Relies on fine tuning still being selected by the call above; no other parameter may be
    // selected in between.
    SendControlChange(CcDataEntryLsb, FineTuneLsb(MasterFineTune));
}

void TControlChange::SendMasterCoarseTune()
{
    SendRegisteredParameter(RpnMasterCoarseTuning, CoarseTuneData(MasterCoarseTune));
}

void TControlChange::SendMono()
{
    // Mono and poly are two separate controllers in MIDI, so leaving mono means sending the poly
    // one, not mono with 0. The 1 asks for a single mono channel.
    if (Mono)
        SendControlChange(CcMonoModeOn, 1);
    else
        SendControlChange(CcPolyModeOn, 0);
}

// The port is tested for each message, not once for the whole run. Each registered parameter must
// be complete before the next is selected, as all of them share the same data entry controllers.
void TControlChange::SendAll()
{
    SendControlChange(CcModulation, Modulation);
    SendControlChange(CcBreath, Breath);
    SendControlChange(CcFoot, Foot);
    SendControlChange(CcPortamentoTime, PortamentoTime);
    SendControlChange(CcVolume, Volume);
    SendControlChange(CcPanpot, Panpot);
    SendControlChange(CcExpression, Expression);
    SendControlChange(CcEffect1, Effect1);
    SendControlChange(CcEffect3, Effect3);
    SendControlChange(CcEffect4, Effect4);
    SendControlChange(CcHold1, SwitchValue(Hold1));
    SendControlChange(CcPortamento, SwitchValue(Portamento));
    SendControlChange(CcSostenuto, SwitchValue(Sostenuto));
    SendControlChange(CcSoft, SwitchValue(Soft));
    SendPitchBendRange();
    SendMasterFineTune();
    SendMasterCoarseTune();
    SendMono();
}
