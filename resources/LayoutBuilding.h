// Making a form's components by code, as a form resource would make them.
#pragma once

#include <string>

#include "platform/vcl/Vcl.h"

namespace layout {

struct Bounds {
    int left, top, width, height;
};

// Makes a control owned by the form, stores it in its member and places it.
template <class Control>
Control* Place(TForm& form, Control*& member, const std::string& name, TWinControl* parent, Bounds bounds)
{
    member = new Control(&form);
    member->SetName(name);
    member->SetParent(parent);
    member->SetBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    return member;
}

// Makes a component without a window, owned by the form.
template <class Component>
Component* Make(TForm& form, Component*& member, const std::string& name)
{
    member = new Component(&form);
    member->SetName(name);
    return member;
}

// The forms' Japanese face; a negative height gives the character height, as the
// platform's font heights do.
inline void SetJapaneseFont(TFont& font, int characterPixels)
{
    font.SetName("ＭＳ Ｐゴシック");
    font.SetCharset(SHIFTJIS_CHARSET);
    font.SetHeight(-characterPixels);
}

}  // namespace layout
