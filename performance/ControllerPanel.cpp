// The controller panel: thirteen slider rows and five switches, each handler one line that
// hands its row of ControllerSettings to the family's helper.
#include "frame/UnitFormMain.h"
#include "performance/ControllerSettings.h"
#include "performance/UnitClassControlChange.h"

namespace {

using F = TFormMain;

// Caption, colour, then the setter: a setter that fails leaves the new value shown.
void SliderChanged(TFormMain& form, TScrollBar* TFormMain::*slider)
{
    // The member pointer is both the key into the table and the way to reach the slider.
    // ControllerRow throws when no row matches, so an unknown slider changes nothing on the form.
    const ControllerSetting& row = ControllerRow(slider);
    const int position = (form.*slider)->Position();
    // Each row with a slider also names a value label, so this pointer needs no null test.
    TLabel* value = form.*row.value;
    value->SetCaption(IntToStr(position));
    value->SetColor(row.sentColor);
    // The position goes on as an int, and the row's setter narrows it to what its field takes:
    // uint8_t for Volume, int8_t for MasterCoarseTune, unchanged for MasterFineTune, whose
    // -8192..8192 would not fit a byte. The row's minimum and maximum are not checked here, so the
    // slider has to keep the range.
    row.set(*form.ControlChange, position);
}

// Sends the shown value again; the colour only after the setter came back.
void ValueResent(TFormMain& form, TScrollBar* TFormMain::*slider)
{
    const ControllerSetting& row = ControllerRow(slider);
    // The setter is called directly because setting the slider to the position it already has
    // would run no change handler, and so nothing would be handed over.
    row.set(*form.ControlChange, (form.*slider)->Position());
    (form.*row.value)->SetColor(row.sentColor);
}

// Moving to the default runs SliderChanged; a slider already there does nothing at all.
void BackToDefault(TFormMain& form, TScrollBar* TFormMain::*slider)
{
    (form.*slider)->SetPosition(ControllerRow(slider).defaultValue);
}

// A switch has no value label, so the check box itself takes the colour. As in SliderChanged the
// colour comes before the setter, so an exception from the setter leaves the box coloured and its
// new tick shown.
void SwitchClicked(TFormMain& form, TCheckBox* TFormMain::*check)
{
    const ControllerSetting& row = ControllerRow(check);
    (form.*check)->SetColor(row.sentColor);
    // Checked() becomes 1 or 0, the range of the switch rows, and the row's setter turns it back
    // into a bool with v != 0.
    row.set(*form.ControlChange, (form.*check)->Checked());
}

}  // namespace

// Each handler must name the slider its own event belongs to: another slider would compile just as
// well, but its position would then be shown and sent instead.
void F::ScrollBarModulationChange(TObject*) { SliderChanged(*this, &F::ScrollBarModulation); }
void F::ScrollBarBreathChange(TObject*) { SliderChanged(*this, &F::ScrollBarBreath); }
void F::ScrollBarFootChange(TObject*) { SliderChanged(*this, &F::ScrollBarFoot); }
void F::ScrollBarPortamentoTimeChange(TObject*) { SliderChanged(*this, &F::ScrollBarPortamentoTime); }
// With the slider moved to 90, the Volume row gives the caption "90", the colour clSilver and the
// call SetVolume(90).
void F::ScrollBarVolumeChange(TObject*) { SliderChanged(*this, &F::ScrollBarVolume); }
void F::ScrollBarExpressionChange(TObject*) { SliderChanged(*this, &F::ScrollBarExpression); }
void F::ScrollBarPanpotChange(TObject*) { SliderChanged(*this, &F::ScrollBarPanpot); }
void F::ScrollBarEffect1Change(TObject*) { SliderChanged(*this, &F::ScrollBarEffect1); }
void F::ScrollBarEffect3Change(TObject*) { SliderChanged(*this, &F::ScrollBarEffect3); }
void F::ScrollBarEffect4Change(TObject*) { SliderChanged(*this, &F::ScrollBarEffect4); }
void F::ScrollBarPitchBendRangeChange(TObject*) { SliderChanged(*this, &F::ScrollBarPitchBendRange); }
// Positions below zero are passed and shown with their sign, so -100 gives the caption "-100" and
// SetMasterFineTune(-100).
void F::ScrollBarMasterFineTuneChange(TObject*) { SliderChanged(*this, &F::ScrollBarMasterFineTune); }
void F::ScrollBarMasterCoarseTuneChange(TObject*) { SliderChanged(*this, &F::ScrollBarMasterCoarseTune); }

// A double-click on a value label hands over the slider's present position without moving it,
// which also serves when the slider already stands at its default.
void F::LabelModulationValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarModulation); }
void F::LabelBreathValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarBreath); }
void F::LabelFootValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarFoot); }
void F::LabelPortamentoTimeValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarPortamentoTime); }
void F::LabelVolumeValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarVolume); }
void F::LabelExpressionValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarExpression); }
void F::LabelPanpotValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarPanpot); }
void F::LabelEffect1ValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarEffect1); }
void F::LabelEffect3ValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarEffect3); }
void F::LabelEffect4ValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarEffect4); }
void F::LabelPitchBendRangeValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarPitchBendRange); }
// The small m belongs to the identifier, as it does in the label member the table names, so a
// rename has to reach the declarations and the table together.
void F::LabelmasterFineTuneValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarMasterFineTune); }
void F::LabelMasterCoarseTuneValueDblClick(TObject*) { ValueResent(*this, &F::ScrollBarMasterCoarseTune); }

// A double-click on a controller's name takes the default from its row, and the setter is reached
// through the slider's change handler, not from here.
void F::LabelModulationDblClick(TObject*) { BackToDefault(*this, &F::ScrollBarModulation); }
void F::LabelBreathDblClick(TObject*) { BackToDefault(*this, &F::ScrollBarBreath); }
void F::LabelFootDblClick(TObject*) { BackToDefault(*this, &F::ScrollBarFoot); }
// This resets the portamento time slider; the Portamento switch has its own row and is left alone.
void F::LabelPortamentoDblClick(TObject*) { BackToDefault(*this, &F::ScrollBarPortamentoTime); }
// From 80 the slider goes to 100, the default in the Volume row, and the change then calls
// SetVolume(100).
void F::LabelVolumeDblClick(TObject*) { BackToDefault(*this, &F::ScrollBarVolume); }
void F::LabelExpressionDblClick(TObject*) { BackToDefault(*this, &F::ScrollBarExpression); }
void F::LabelPanpotDblClick(TObject*) { BackToDefault(*this, &F::ScrollBarPanpot); }
void F::LabelEffect1DblClick(TObject*) { BackToDefault(*this, &F::ScrollBarEffect1); }
void F::LabelEffect3DblClick(TObject*) { BackToDefault(*this, &F::ScrollBarEffect3); }
void F::LabelEffect4DblClick(TObject*) { BackToDefault(*this, &F::ScrollBarEffect4); }
void F::LabelPitchBendRangeDblClick(TObject*) { BackToDefault(*this, &F::ScrollBarPitchBendRange); }
void F::LabelMasterFineTuneDblClick(TObject*) { BackToDefault(*this, &F::ScrollBarMasterFineTune); }
void F::LabelMasterCoarseTuneDblClick(TObject*) { BackToDefault(*this, &F::ScrollBarMasterCoarseTune); }

// Portamento is the one switch whose row colours the box clSilver; the other four use clBtnFace.
void F::CheckPortamentoClick(TObject*) { SwitchClicked(*this, &F::CheckPortamento); }
void F::CheckHold1Click(TObject*) { SwitchClicked(*this, &F::CheckHold1); }
void F::CheckSostenutoClick(TObject*) { SwitchClicked(*this, &F::CheckSostenuto); }
void F::CheckSoftClick(TObject*) { SwitchClicked(*this, &F::CheckSoft); }
void F::CheckMonoClick(TObject*) { SwitchClicked(*this, &F::CheckMono); }
