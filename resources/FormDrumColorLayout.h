// The drum colour dialog's form layout: its components with names, places and texts;
// handlers are bound last, so that the initial values written here run none.
#pragma once

class TFormDrumColor;

void BuildFormDrumColorLayout(TFormDrumColor& form);
