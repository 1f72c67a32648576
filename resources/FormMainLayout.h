// The main window's form layout: every component made by code, as a form resource would
// make it, with its name, place, texts, ranges and initial values. Handlers are bound last,
// so that the initial values written here run none of them.
#pragma once

#include <string>

#include "frame/UnitFormMain.h"

namespace layout {

struct Bounds {
    int left, top, width, height;
};

// Makes a control owned by the form, stores it in its member and places it.
template <class Control>
Control* Place(TFormMain& form, Control*& member, const std::string& name, TWinControl* parent,
               Bounds bounds)
{
    member = new Control(&form);
    member->SetName(name);
    member->SetParent(parent);
    member->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    return member;
}

// Makes a component without a window, owned by the form.
template <class Component>
Component* Make(TFormMain& form, Component*& member, const std::string& name)
{
    member = new Component(&form);
    member->SetName(name);
    return member;
}

// A panel that only holds other controls: no bevel text.
TPanel* PlacePanel(TFormMain& form, TPanel*& member, const std::string& name, TWinControl* parent,
                   Bounds bounds);

void SetJapaneseFont(TFont& font, int characterPixels);

// Each page's controls, in the order the layout builds them.
void BuildMainPage(TFormMain& form);
void BindMainPage(TFormMain& form);

}  // namespace layout

// The whole layout; the form's constructor runs it.
void BuildFormMainLayout(TFormMain& form);
