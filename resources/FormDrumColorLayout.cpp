// The drum colour dialog's components, made by code as a form resource would make them.
// The sample stands at the top left; under it the font button spans two rows of buttons,
// beside it the colours at rest and then the pressed colours, background above text;
// Cancel and OK close the bottom right corner.
#include "resources/FormDrumColorLayout.h"

#include <string>

#include "drums/UnitFormDrumColor.h"
#include "resources/LayoutBuilding.h"

namespace {

using layout::Bounds;

// The dialog's controls stand on the dialog itself, in its font.
template <class Control>
Control* Place(TFormDrumColor& form, Control*& member, const std::string& name, Bounds bounds)
{
    // Copies the form's font as it is now, so the form's own font has to be set before the first
    // control is placed. The inner Place fills `member`, which is then returned in the control's
    // real type.
    layout::Place(form, member, name, &form, bounds)->Font().Assign(form.Font());
    return member;
}

constexpr int ClientWidth = 321;
constexpr int ClientHeight = 160;
constexpr int CharacterPixels = 12;

constexpr int Margin = 8;
constexpr int Gap = 6;
constexpr int ButtonHeight = 25;
constexpr int FirstRowTop = 48;
// 48 + 25 + 6 = 79. The font button reaches from the first row to the end of this one, 79 + 25 -
// 48 = 56 pixels high.
constexpr int SecondRowTop = FirstRowTop + ButtonHeight + Gap;
// Counted up from the bottom edge: 160 - 8 - 25 = 127.
constexpr int BottomRowTop = ClientHeight - Margin - ButtonHeight;

constexpr int FontColumnWidth = 100;
constexpr int RestColumnWidth = 68;
// Takes the width that the other two columns leave: 321 - 16 - 100 - 68 - 12 = 125. Widening
// either of them narrows this one by as much.
constexpr int PressedColumnWidth = ClientWidth - 2 * Margin - FontColumnWidth - RestColumnWidth - 2 * Gap;
constexpr int FontColumnLeft = Margin;
constexpr int RestColumnLeft = FontColumnLeft + FontColumnWidth + Gap;
// 114 + 68 + 6 = 188, so the column ends at 188 + 125 = 313, one margin short of the client width.
constexpr int PressedColumnLeft = RestColumnLeft + RestColumnWidth + Gap;

constexpr int CloseButtonWidth = 84;
constexpr int OkLeft = ClientWidth - Margin - CloseButtonWidth;
// The closing buttons are placed from the right: OK at 321 - 8 - 84 = 229, Cancel at 229 - 6 - 84
// = 139.
constexpr int CancelLeft = OkLeft - Gap - CloseButtonWidth;

struct ButtonEntry {
    // A pointer to member names the form's field without needing a form, which lets the table be
    // constexpr; BuildControls applies it to the actual form.
    TButton* TFormDrumColor::*button;
    const char* name;
    const char* caption;
    Bounds bounds;
};

// In tab order.
// clang-format off
constexpr ButtonEntry Buttons[] = {
    {&TFormDrumColor::ButtonOK,               "ButtonOK",               "OK",                   {OkLeft,            BottomRowTop, CloseButtonWidth,   ButtonHeight}},
    {&TFormDrumColor::ButtonFont,             "ButtonFont",             "フォント変更(&F)",     {FontColumnLeft,    FirstRowTop,  FontColumnWidth,    SecondRowTop + ButtonHeight - FirstRowTop}},
    {&TFormDrumColor::ButtonBackColor,        "ButtonBackColor",        "背景色(&B)",           {RestColumnLeft,    FirstRowTop,  RestColumnWidth,    ButtonHeight}},
    {&TFormDrumColor::ButtonForeColor,        "ButtonForeColor",        "文字色(&C)",           {RestColumnLeft,    SecondRowTop, RestColumnWidth,    ButtonHeight}},
    {&TFormDrumColor::ButtonReverseBackColor, "ButtonReverseBackColor", "クリック時背景色(&R)", {PressedColumnLeft, FirstRowTop,  PressedColumnWidth, ButtonHeight}},
    {&TFormDrumColor::ButtonReverseForeColor, "ButtonReverseForeColor", "クリック時文字色(&V)", {PressedColumnLeft, SecondRowTop, PressedColumnWidth, ButtonHeight}},
    {&TFormDrumColor::ButtonCancel,           "ButtonCancel",           "キャンセル",           {CancelLeft,        BottomRowTop, CloseButtonWidth,   ButtonHeight}},
};
// clang-format on

void BuildDialog(TFormDrumColor& form)
{
    form.SetName("FormDrumColor");
    form.SetCaption("フォント／色の選択");
    form.SetBorderStyle(bsDialog);
    form.SetColor(clBtnFace);
    // Has to come before BuildControls, since each control copies this font when it is placed.
    layout::SetJapaneseFont(form.Font(), CharacterPixels);
    form.SetClientWidth(ClientWidth);
    form.SetClientHeight(ClientHeight);
}

void BuildControls(TFormDrumColor& form)
{
    // The size of 0 by 0 is only a placeholder: AutoSize, switched on below, takes the size from
    // the caption.
    Place(form, form.StaticTextDrum, "StaticTextDrum", {Margin, Margin, 0, 0});
    form.StaticTextDrum->SetBorderStyle(sbsSingle);
    form.StaticTextDrum->SetAutoSize(true);  // fits the caption in the chosen font
    form.StaticTextDrum->SetCaption("Acoustic Bass Drum");

    // The position in the table becomes the tab order, from 0 for OK to 6 for Cancel, whatever the
    // place on screen. Moving an entry therefore changes how the keyboard walks the dialog.
    int order = 0;
    for (const ButtonEntry& entry : Buttons) {
        // The `form.*entry.button` is the field itself, not a copy, so placing the button also
        // fills the form's member that the handlers use later.
        TButton* button = Place(form, form.*entry.button, entry.name, entry.bounds);
        button->SetCaption(entry.caption);
        button->SetTabOrder(order++);
    }
    // Enter presses the default button and Escape the cancel button, even while another control
    // has the focus.
    form.ButtonOK->SetDefault(true);
    form.ButtonCancel->SetCancel(true);
}

void BindHandlers(TFormDrumColor& form)
{
    // The handlers capture this plain pointer, so the form has to outlive every event its controls
    // can raise.
    TFormDrumColor* f = &form;
    form.OnCreate = [f](TObject* s) { f->FormCreate(s); };
    form.OnShow = [f](TObject* s) { f->FormShow(s); };
    // Press and release are bound separately, so the sample can react for as long as the button is
    // held.
    form.StaticTextDrum->OnMouseDown = [f](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        f->StaticTextDrumMouseDown(s, b, sh, x, y);
    };
    form.StaticTextDrum->OnMouseUp = [f](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        f->StaticTextDrumMouseUp(s, b, sh, x, y);
    };
    form.ButtonFont->OnClick = [f](TObject* s) { f->ButtonFontClick(s); };
    form.ButtonBackColor->OnClick = [f](TObject* s) { f->ButtonBackColorClick(s); };
    form.ButtonForeColor->OnClick = [f](TObject* s) { f->ButtonForeColorClick(s); };
    form.ButtonReverseBackColor->OnClick = [f](TObject* s) { f->ButtonReverseBackColorClick(s); };
    form.ButtonReverseForeColor->OnClick = [f](TObject* s) { f->ButtonReverseForeColorClick(s); };
    form.ButtonOK->OnClick = [f](TObject* s) { f->ButtonOKClick(s); };
    form.ButtonCancel->OnClick = [f](TObject* s) { f->ButtonCancelClick(s); };
}

}  // namespace

// The order is fixed: the controls copy the font that BuildDialog sets, and BindHandlers
// dereferences the buttons and the sample that BuildControls creates.
void BuildFormDrumColorLayout(TFormDrumColor& form)
{
    BuildDialog(form);
    BuildControls(form);
    BindHandlers(form);
}
