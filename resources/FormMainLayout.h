// The main window's form layout: every component made by code, as a form resource would
// make it, with its name, place, texts, ranges and initial values. Handlers are bound last,
// so that the initial values written here run none of them.
#pragma once

#include "frame/UnitFormMain.h"
#include "resources/LayoutBuilding.h"

namespace layout {

// A panel that only holds other controls: no bevel text.
TPanel* PlacePanel(TFormMain& form, TPanel*& member, const std::string& name, TWinControl* parent,
                   Bounds bounds);

// Each page's controls, in the order the layout builds them.
void BuildMainPage(TFormMain& form);
void BindMainPage(TFormMain& form);

}  // namespace layout

// The whole layout; the form's constructor runs it.
void BuildFormMainLayout(TFormMain& form);
