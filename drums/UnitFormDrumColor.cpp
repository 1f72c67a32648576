#include "drums/UnitFormDrumColor.h"

TFormDrumColor* FormDrumColor = nullptr;

TFormDrumColor::TFormDrumColor(TComponent* AOwner) : TForm(AOwner)
{
    SetCaption("フォント／色の選択");
    SetBorderStyle(bsDialog);
    SetClientWidth(321);
    SetClientHeight(160);
}
