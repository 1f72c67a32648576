// The drum colour dialog: the drum pads' font and their four colours.
#pragma once

#include "platform/vcl/Vcl.h"

class TFormDrumColor : public TForm {
public:
    explicit TFormDrumColor(TComponent* AOwner);
};

extern TFormDrumColor* FormDrumColor;
