/*
 * Ties each controller's settings key to its controls, range, default, colour, setter and getter,
 * so that one row drives both the panel and the stored field. The rows hold member pointers, so
 * the table needs no form of its own and callers supply the form and the TControlChange to work
 * on. A row has either a slider with a value label or a check box, and the lookups and SentMarkOf
 * rely on that split. A new row also needs the array size raised in the header and here; a size
 * raised without a row would leave an entry full of null pointers.
 */
#include "performance/ControllerSettings.h"

#include "frame/UnitFormMain.h"
#include "performance/UnitClassControlChange.h"

namespace {
using F = TFormMain;
using C = TControlChange;
}  // namespace

// clang-format off
const std::array<ControllerSetting, 18> ControllerSettings = {{
    {"Modulation", &F::ScrollBarModulation, &F::LabelModulationValue, nullptr, 0, 127, 0, clSilver,
     [](C& c, int v) { c.SetModulation(uint8_t(v)); },      [](const C& c) { return int(c.Modulation); }},
    {"Breath", &F::ScrollBarBreath, &F::LabelBreathValue, nullptr, 0, 127, 0, clSilver,
     [](C& c, int v) { c.SetBreath(uint8_t(v)); },          [](const C& c) { return int(c.Breath); }},
    {"Foot", &F::ScrollBarFoot, &F::LabelFootValue, nullptr, 0, 127, 0, clSilver,
     [](C& c, int v) { c.SetFoot(uint8_t(v)); },            [](const C& c) { return int(c.Foot); }},
    {"PortamentoTime", &F::ScrollBarPortamentoTime, &F::LabelPortamentoTimeValue, nullptr, 0, 127, 0, clSilver,
     [](C& c, int v) { c.SetPortamentoTime(uint8_t(v)); },  [](const C& c) { return int(c.PortamentoTime); }},
    {"Volume", &F::ScrollBarVolume, &F::LabelVolumeValue, nullptr, 0, 127, 100, clSilver,
     [](C& c, int v) { c.SetVolume(uint8_t(v)); },          [](const C& c) { return int(c.Volume); }},
    {"Panpot", &F::ScrollBarPanpot, &F::LabelPanpotValue, nullptr, 0, 127, 64, clSilver,
     [](C& c, int v) { c.SetPanpot(uint8_t(v)); },          [](const C& c) { return int(c.Panpot); }},
    {"Expression", &F::ScrollBarExpression, &F::LabelExpressionValue, nullptr, 0, 127, 127, clSilver,
     [](C& c, int v) { c.SetExpression(uint8_t(v)); },      [](const C& c) { return int(c.Expression); }},
    {"Effect1", &F::ScrollBarEffect1, &F::LabelEffect1Value, nullptr, 0, 127, 40, clSilver,
     [](C& c, int v) { c.SetEffect1(uint8_t(v)); },         [](const C& c) { return int(c.Effect1); }},
    {"Effect3", &F::ScrollBarEffect3, &F::LabelEffect3Value, nullptr, 0, 127, 0, clSilver,
     [](C& c, int v) { c.SetEffect3(uint8_t(v)); },         [](const C& c) { return int(c.Effect3); }},
    {"Effect4", &F::ScrollBarEffect4, &F::LabelEffect4Value, nullptr, 0, 127, 0, clSilver,
     [](C& c, int v) { c.SetEffect4(uint8_t(v)); },         [](const C& c) { return int(c.Effect4); }},
    {"Hold1", nullptr, nullptr, &F::CheckHold1, 0, 1, 0, clBtnFace,
     [](C& c, int v) { c.SetHold1(v != 0); },               [](const C& c) { return int(c.Hold1); }},
    {"Portamento", nullptr, nullptr, &F::CheckPortamento, 0, 1, 0, clSilver,
     [](C& c, int v) { c.SetPortamento(v != 0); },          [](const C& c) { return int(c.Portamento); }},
    {"Sostenuto", nullptr, nullptr, &F::CheckSostenuto, 0, 1, 0, clBtnFace,
     [](C& c, int v) { c.SetSostenuto(v != 0); },           [](const C& c) { return int(c.Sostenuto); }},
    {"Soft", nullptr, nullptr, &F::CheckSoft, 0, 1, 0, clBtnFace,
     [](C& c, int v) { c.SetSoft(v != 0); },                [](const C& c) { return int(c.Soft); }},
    {"Mono", nullptr, nullptr, &F::CheckMono, 0, 1, 0, clBtnFace,
     [](C& c, int v) { c.SetMono(v != 0); },                [](const C& c) { return int(c.Mono); }},
    {"PitchBendRange", &F::ScrollBarPitchBendRange, &F::LabelPitchBendRangeValue, nullptr, 0, 24, 2, clBtnFace,
     [](C& c, int v) { c.SetPitchBendRange(uint8_t(v)); },  [](const C& c) { return int(c.PitchBendRange); }},
    {"MasterFineTune", &F::ScrollBarMasterFineTune, &F::LabelmasterFineTuneValue, nullptr, -8192, 8192, 0, clBtnFace,
     [](C& c, int v) { c.SetMasterFineTune(v); },           [](const C& c) { return int(c.MasterFineTune); }},
    {"MasterCoarseTune", &F::ScrollBarMasterCoarseTune, &F::LabelMasterCoarseTuneValue, nullptr, -64, 64, 0, clBtnFace,
     [](C& c, int v) { c.SetMasterCoarseTune(int8_t(v)); }, [](const C& c) { return int(c.MasterCoarseTune); }},
}};
// clang-format on

const ControllerSetting& ControllerRow(TScrollBar* TFormMain::*slider)
{
    // A linear search that returns the first match: ScrollBarVolume is found at the fifth row. The
    // slider must not be null, since a null one would match Hold1, the first switch row.
    for (const ControllerSetting& row : ControllerSettings)
        if (row.slider == slider) return row;
    // The result is a reference and cannot stand for "not found", so callers use the row without a
    // test and a missing one ends in this exception.
    throw Exception("no controller row for this slider");
}

// The type of the member pointer picks the overload: &F::CheckMono comes here, a slider member
// goes to the other one, and a bare nullptr would be ambiguous.
const ControllerSetting& ControllerRow(TCheckBox* TFormMain::*check)
{
    // The ten slider rows before Hold1 have a null check and are passed over; a null argument
    // would match the very first of them, Modulation.
    for (const ControllerSetting& row : ControllerSettings)
        if (row.check == check) return row;
    // SwitchClicked looks up its row first, so this exception leaves the box's colour and the
    // stored field as they were.
    throw Exception("no controller row for this check box");
}

// Returns the common base class so that a caller can treat labels and check boxes alike. The
// pointer is the form's own member, not a new control.
TControl* SentMarkOf(TFormMain& form, const ControllerSetting& row)
{
    // The check member tells the two kinds of row apart. It has to be tested first, because a
    // switch row has a null value member that must not be dereferenced.
    if (row.check) return form.*row.check;
    // For the Volume row this gives LabelVolumeValue, while Hold1 has already returned CheckHold1
    // above.
    return form.*row.value;
}
