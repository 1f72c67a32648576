// The program list dialog: picks a program by name from program.ini.
#pragma once

#include "platform/vcl/Vcl.h"

class TFormProgramList : public TForm {
public:
    explicit TFormProgramList(TComponent* AOwner);
};

extern TFormProgramList* FormProgramList;
