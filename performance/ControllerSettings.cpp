#include "performance/ControllerSettings.h"

#include "frame/UnitFormMain.h"
#include "performance/UnitClassControlChange.h"

namespace {
using F = TFormMain;
using C = TControlChange;
}  // namespace

// clang-format off
const std::array<ControllerSetting, 18> ControllerSettings = {{
    {"Modulation",       &F::ScrollBarModulation,       nullptr,              0,   127, 0,
     [](C& c, int v) { c.SetModulation(uint8_t(v)); },      [](const C& c) { return int(c.Modulation); }},
    {"Breath",           &F::ScrollBarBreath,           nullptr,              0,   127, 0,
     [](C& c, int v) { c.SetBreath(uint8_t(v)); },          [](const C& c) { return int(c.Breath); }},
    {"Foot",             &F::ScrollBarFoot,             nullptr,              0,   127, 0,
     [](C& c, int v) { c.SetFoot(uint8_t(v)); },            [](const C& c) { return int(c.Foot); }},
    {"PortamentoTime",   &F::ScrollBarPortamentoTime,   nullptr,              0,   127, 0,
     [](C& c, int v) { c.SetPortamentoTime(uint8_t(v)); },  [](const C& c) { return int(c.PortamentoTime); }},
    {"Volume",           &F::ScrollBarVolume,           nullptr,              0,   127, 100,
     [](C& c, int v) { c.SetVolume(uint8_t(v)); },          [](const C& c) { return int(c.Volume); }},
    {"Panpot",           &F::ScrollBarPanpot,           nullptr,              0,   127, 64,
     [](C& c, int v) { c.SetPanpot(uint8_t(v)); },          [](const C& c) { return int(c.Panpot); }},
    {"Expression",       &F::ScrollBarExpression,       nullptr,              0,   127, 127,
     [](C& c, int v) { c.SetExpression(uint8_t(v)); },      [](const C& c) { return int(c.Expression); }},
    {"Effect1",          &F::ScrollBarEffect1,          nullptr,              0,   127, 40,
     [](C& c, int v) { c.SetEffect1(uint8_t(v)); },         [](const C& c) { return int(c.Effect1); }},
    {"Effect3",          &F::ScrollBarEffect3,          nullptr,              0,   127, 0,
     [](C& c, int v) { c.SetEffect3(uint8_t(v)); },         [](const C& c) { return int(c.Effect3); }},
    {"Effect4",          &F::ScrollBarEffect4,          nullptr,              0,   127, 0,
     [](C& c, int v) { c.SetEffect4(uint8_t(v)); },         [](const C& c) { return int(c.Effect4); }},
    {"Hold1",            nullptr, &F::CheckHold1,                             0,   1,   0,
     [](C& c, int v) { c.SetHold1(v != 0); },               [](const C& c) { return int(c.Hold1); }},
    {"Portamento",       nullptr, &F::CheckPortamento,                        0,   1,   0,
     [](C& c, int v) { c.SetPortamento(v != 0); },          [](const C& c) { return int(c.Portamento); }},
    {"Sostenuto",        nullptr, &F::CheckSostenuto,                         0,   1,   0,
     [](C& c, int v) { c.SetSostenuto(v != 0); },           [](const C& c) { return int(c.Sostenuto); }},
    {"Soft",             nullptr, &F::CheckSoft,                              0,   1,   0,
     [](C& c, int v) { c.SetSoft(v != 0); },                [](const C& c) { return int(c.Soft); }},
    {"Mono",             nullptr, &F::CheckMono,                              0,   1,   0,
     [](C& c, int v) { c.SetMono(v != 0); },                [](const C& c) { return int(c.Mono); }},
    {"PitchBendRange",   &F::ScrollBarPitchBendRange,   nullptr,              0,   24,  2,
     [](C& c, int v) { c.SetPitchBendRange(uint8_t(v)); },  [](const C& c) { return int(c.PitchBendRange); }},
    {"MasterFineTune",   &F::ScrollBarMasterFineTune,   nullptr,          -8192, 8192,  0,
     [](C& c, int v) { c.SetMasterFineTune(v); },           [](const C& c) { return int(c.MasterFineTune); }},
    {"MasterCoarseTune", &F::ScrollBarMasterCoarseTune, nullptr,            -64,   64,  0,
     [](C& c, int v) { c.SetMasterCoarseTune(int8_t(v)); }, [](const C& c) { return int(c.MasterCoarseTune); }},
}};
// clang-format on
