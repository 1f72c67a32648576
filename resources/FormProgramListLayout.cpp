// The program list dialog's components, made by code as a form resource would make them.
#include "resources/FormProgramListLayout.h"

#include <string>

#include "programlist/UnitFormProgramList.h"
#include "resources/FormProgramListCaptions.h"
#include "resources/LayoutBuilding.h"

namespace {

using layout::Bounds;

// The dialog's controls take the dialog's font.
template <class Control>
Control* Place(TFormProgramList& form, Control*& member, const std::string& name,
               TWinControl* parent, Bounds bounds)
{
    // The form's font is taken as it stands at this call, so BuildDialog has to set face, size and
    // charset before anything is placed.
    layout::Place(form, member, name, parent, bounds)->Font().Assign(form.Font());
    return member;
}

// Until the settings give the dialog's place.
constexpr int DialogWidth = 600;
constexpr int DialogHeight = 300;
constexpr int DialogFontPoints = 9;
// Feeds both the list's columns and the spin edit's starting value, so the two agree at first;
// keep it within the edit's range of 1 to 5.
constexpr int LayoutColumns = 3;

// The bar of buttons under the list.
constexpr int BarHeight = 34;
constexpr int Margin = 8;
constexpr int Gap = 6;
constexpr int RowTop = 5;
constexpr int RowHeight = 24;
constexpr int FontButtonWidth = 112;
constexpr int ColumnEditLeft = 144;
constexpr int ColumnEditWidth = 44;
// 144 + 44 + 6 + 2 = 196, two pixels more than the usual gap after the column edit.
constexpr int SetListLeft = ColumnEditLeft + ColumnEditWidth + Gap + 2;
constexpr int CloseButtonWidth = 84;
// The bar's right half is reckoned leftwards from the dialog's width: OK starts at 600 - 8 - 84 =
// 508 and Cancel at 508 - 6 - 84 = 418.
constexpr int OkLeft = DialogWidth - Margin - CloseButtonWidth;
constexpr int CancelLeft = OkLeft - Gap - CloseButtonWidth;
// The set list gets what is left between the column edit and Cancel: 418 - 6 - 196 = 216. Widening
// a button or the margin shrinks it.
constexpr int SetListWidth = CancelLeft - Gap - SetListLeft;

void BuildDialog(TFormProgramList& form)
{
    form.SetName("FormProgramList");
    form.SetCaption(caption::programlist::Window);
    form.SetBorderStyle(bsSizeable);
    form.SetBorderIcons(biSystemMenu | biMaximize);
    form.SetColor(clBtnFace);
    form.Font().SetName(caption::programlist::FontFace);
    form.Font().SetSize(DialogFontPoints);
    form.Font().SetCharset(SHIFTJIS_CHARSET);
    form.SetWidth(DialogWidth);
    form.SetHeight(DialogHeight);
}

void BuildList(TFormProgramList& form)
{
    // The list is 300 - 34 = 266 high, so it ends exactly where the button bar begins.
    Place(form, form.ListMain, "ListMain", &form, {0, 0, DialogWidth, DialogHeight - BarHeight});
    form.ListMain->SetColumns(LayoutColumns);
}

void BuildButtonBar(TFormProgramList& form)
{
    using namespace caption::programlist;
    Place(form, form.PanelButton, "PanelButton", &form, {0, DialogHeight - BarHeight, DialogWidth, BarHeight});
    form.PanelButton->SetCaption("PanelButton");  // cleared by the creation handler
    // The bar's controls are children of this panel, so it must exist before them and their
    // coordinates count from its top left corner.
    TPanel* bar = form.PanelButton;

    Place(form, form.ButtonFontSet, "ButtonFontSet", bar, {Margin, RowTop, FontButtonWidth, RowHeight});
    form.ButtonFontSet->SetCaption(ButtonFontSet);
    // Four pixels lower than the row, which centres the 16-pixel label in the 24-pixel row. It
    // spans 126 to 142, just short of the edit at 144.
    Place(form, form.LabelColumn, "LabelColumn", bar, {Margin + FontButtonWidth + Gap, RowTop + 4, 16, 16});
    form.LabelColumn->SetCaption(LabelColumn);
    Place(form, form.SpinEditColumn, "SpinEditColumn", bar, {ColumnEditLeft, RowTop, ColumnEditWidth, RowHeight});
    form.SpinEditColumn->SetMinValue(1);
    form.SpinEditColumn->SetMaxValue(5);
    form.SpinEditColumn->SetValue(LayoutColumns);
    form.SpinEditColumn->SetEditorEnabled(false);  // only its arrows change it
    // The set list widens and narrows with the dialog; Cancel and OK keep to its right edge.
    Place(form, form.ComboProgramList, "ComboProgramList", bar, {SetListLeft, RowTop, SetListWidth, RowHeight});
    // The user can only pick a listed set, not type a name.
    form.ComboProgramList->SetStyle(csDropDownList);
    form.ComboProgramList->SetAnchors(akLeft | akTop | akRight);
    Place(form, form.ButtonCancel, "ButtonCancel", bar, {CancelLeft, RowTop, CloseButtonWidth, RowHeight});
    form.ButtonCancel->SetCaption(ButtonCancel);
    // Esc acts as a click on this button, as Enter does for the default button OK.
    form.ButtonCancel->SetCancel(true);
    form.ButtonCancel->SetAnchors(akTop | akRight);
    Place(form, form.ButtonOK, "ButtonOK", bar, {OkLeft, RowTop, CloseButtonWidth, RowHeight});
    form.ButtonOK->SetCaption(ButtonOK);
    form.ButtonOK->SetDefault(true);
    form.ButtonOK->SetAnchors(akTop | akRight);

    // Has no parent or bounds, being no control of the window; the form owns it and frees it.
    form.FontDialog = new TFontDialog(&form);
    form.FontDialog->SetName("FontDialog");
}

void SetTabOrder(TFormProgramList& form)
{
    form.ListMain->SetTabOrder(0);
    form.PanelButton->SetTabOrder(1);
    // Left to right as on the bar. LabelColumn is missing because a label takes no focus.
    TWinControl* const inBar[] = {form.ButtonFontSet, form.SpinEditColumn, form.ComboProgramList,
                                  form.ButtonCancel, form.ButtonOK};
    int order = 0;
    // Tab order counts within one parent, so numbering starts again at 0 inside the panel.
    for (TWinControl* control : inBar) control->SetTabOrder(order++);
}

void BindHandlers(TFormProgramList& form)
{
    // The handlers keep this pointer, so the form must stay at its address for as long as they can
    // be called.
    TFormProgramList* f = &form;
    form.OnCreate = [f](TObject* s) { f->FormCreate(s); };
    form.OnShow = [f](TObject* s) { f->FormShow(s); };
    // The action is passed on by reference, so a change made by FormClose reaches the caller.
    form.OnClose = [f](TObject* s, TCloseAction& action) { f->FormClose(s, action); };
    form.ListMain->OnMouseDown = [f](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        f->ListMainMouseDown(s, b, sh, x, y);
    };
    form.ListMain->OnMouseUp = [f](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        f->ListMainMouseUp(s, b, sh, x, y);
    };
    form.ListMain->OnDblClick = [f](TObject* s) { f->ListMainDblClick(s); };
    form.ComboProgramList->OnChange = [f](TObject* s) { f->ComboProgramListChange(s); };
    form.SpinEditColumn->OnChange = [f](TObject* s) { f->SpinEditColumnChange(s); };
    form.ButtonFontSet->OnClick = [f](TObject* s) { f->ButtonFontSetClick(s); };
    form.ButtonOK->OnClick = [f](TObject* s) { f->ButtonOKClick(s); };
    form.ButtonCancel->OnClick = [f](TObject* s) { f->ButtonCancelClick(s); };
}

}  // namespace

// The order matters: BuildDialog sets the font the controls take, and the list and bar must be
// created before SetTabOrder and BindHandlers dereference them.
void BuildFormProgramListLayout(TFormProgramList& form)
{
    BuildDialog(form);
    BuildList(form);
    BuildButtonBar(form);
    SetTabOrder(form);
    BindHandlers(form);
}
