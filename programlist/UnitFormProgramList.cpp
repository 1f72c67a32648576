#include "programlist/UnitFormProgramList.h"

TFormProgramList* FormProgramList = nullptr;

TFormProgramList::TFormProgramList(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("プログラムの選択");
    SetBorderIcons(biSystemMenu | biMaximize);
}
