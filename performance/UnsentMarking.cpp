// Aqua on every value that the tone generator may hold differently.
#include "frame/UnitFormMain.h"

// Changes colours only: nothing is sent and the stored values stay. SendProgramChange turns the
// program box white again, and Send All resets the controller marks. A new controller needs an
// entry here too.
void TFormMain::MarkParametersUnsent()
{
    TControl* const unsent[] = {
        SpinEditProgram,
        LabelModulationValue, LabelBreathValue, LabelFootValue, LabelPortamentoTimeValue,
        LabelVolumeValue, LabelPanpotValue, LabelExpressionValue, LabelEffect1Value,
        LabelEffect3Value, LabelEffect4Value,
        CheckHold1, CheckPortamento, CheckSostenuto, CheckSoft, CheckMono,
        LabelPitchBendRangeValue, LabelmasterFineTuneValue, LabelMasterCoarseTuneValue,
    };
    for (TControl* control : unsent) control->SetColor(clAqua);
}
