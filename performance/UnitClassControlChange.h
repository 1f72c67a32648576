// The controller state of the main page and its Control Change sender.
#pragma once

#include <cstdint>

#include "platform/sysutils/Classes.h"

// Each setter checks its value, stores it and sends it at once. It reaches the output
// port and the channel through FormMain at every send, so a message always goes out on
// the channel of that moment.
class TControlChange : public TObject {
public:
    TControlChange() = default;

    uint8_t Modulation = 0;
    uint8_t Breath = 0;
    uint8_t Foot = 0;
    uint8_t PortamentoTime = 0;
    uint8_t Volume = 0;
    uint8_t Panpot = 0;
    uint8_t Expression = 0;
    bool Hold1 = false;
    bool Portamento = false;
    bool Sostenuto = false;
    bool Soft = false;
    uint8_t Effect1 = 0;
    uint8_t Effect3 = 0;
    uint8_t Effect4 = 0;
    uint8_t PitchBendRange = 0;
    int32_t MasterFineTune = 0;
    int8_t MasterCoarseTune = 0;
    bool Mono = false;

    // Sends one Control Change while a port is open; otherwise sends nothing, silently.
    void SendControlChange(uint8_t controller, uint8_t value);
    // The whole stored state as 25 messages, unchecked.
    void SendAll();

    void SetModulation(uint8_t value);
    void SetBreath(uint8_t value);
    void SetFoot(uint8_t value);
    void SetPortamentoTime(uint8_t value);
    void SetVolume(uint8_t value);
    void SetPanpot(uint8_t value);
    void SetExpression(uint8_t value);
    void SetHold1(bool value);
    void SetPortamento(bool value);
    void SetSostenuto(bool value);
    void SetSoft(bool value);
    void SetEffect1(uint8_t value);
    void SetEffect3(uint8_t value);
    void SetEffect4(uint8_t value);
    void SetPitchBendRange(uint8_t value);
    void SetMasterFineTune(int32_t value);
    void SetMasterCoarseTune(int8_t value);
    void SetMono(bool value);

private:
    // Check, store, send: the three steps every 0..127 setter takes.
    void SetController(uint8_t& field, uint8_t value, uint8_t controller, const char* refusal);
    void SetSwitch(bool& field, bool value, uint8_t controller);
    void SendRegisteredParameter(uint8_t parameter, uint8_t msb);
    void SendPitchBendRange();
    void SendMasterFineTune();
    void SendMasterCoarseTune();
    void SendMono();
};
