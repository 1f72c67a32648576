// The program list dialog's form layout: its components with names, places, texts and
// ranges; handlers are bound last, so that the initial values written here run none.
#pragma once

class TFormProgramList;

void BuildFormProgramListLayout(TFormProgramList& form);

// The hints of the dialog's controls, set by its creation handler.
void SetProgramListHints(TFormProgramList& form);
