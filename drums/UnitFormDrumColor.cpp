/*
 * Edits the drum pads' colours and font on copies, so that the pads stay as they are until OK.
 * Each showing takes the colours and font from the main window, the buttons change them through
 * the main window's own font and colour dialogs, and OK writes them back to it and to the pads.
 * The sample pad carries the edited font itself and shows the pressed colours while the mouse
 * button is down. FormMain must be set before the dialog is shown.
 */
#include "drums/UnitFormDrumColor.h"

#include <utility>

#include "frame/UnitFormMain.h"
#include "resources/FormDrumColorLayout.h"

TFormDrumColor* FormDrumColor = nullptr;

namespace {
// Where the dialog opens, from the main window's top left corner.
constexpr int OffsetBelowMainWindow = 200;
constexpr int OffsetRightOfMainWindow = 50;
}  // namespace

TFormDrumColor::TFormDrumColor(TComponent* AOwner) : TForm(AOwner) { BuildFormDrumColorLayout(*this); }

// Only the hint texts are set here; FormShow decides at each showing whether they appear, from the
// main window's menu item.
void TFormDrumColor::FormCreate(TObject*)
{
    const std::pair<TControl*, const char*> hints[] = {
        {StaticTextDrum, "設定されているフォント／色を表示します。クリックに反応します"},
        {ButtonFont, "フォント変更のダイアログを表示します"},
        {ButtonBackColor, "通常の背景色を設定するダイアログを表示します"},
        {ButtonForeColor, "通常の文字色を設定するダイアログを表示します"},
        {ButtonReverseBackColor, "クリックした時の背景色を設定するダイアログを表示します"},
        {ButtonReverseForeColor, "クリックした時の文字色を設定するダイアログを表示します"},
        {ButtonCancel, "設定を中止してこのダイアログを閉じます"},
        {ButtonOK, "設定を反映してこのダイアログを閉じます"},
    };
    for (const auto& [control, text] : hints) control->SetHint(text);
}

void TFormDrumColor::FormShow(TObject*)
{
    SetShowHint(FormMain->MenuFileHint->Checked());
    BackColor = FormMain->DrumBackColor;
    ForeColor = FormMain->DrumForeColor;
    ReverseBackColor = FormMain->DrumReverseBackColor;
    ReverseForeColor = FormMain->DrumReverseForeColor;
    // ButtonOKClick uses every pad pointer without a null test, and the dialog can open before the
    // drum page has ever been shown. When the pads exist already the call returns at once.
    FormMain->MakeDrumPads();  // OK gives them the edits
    SetTop(FormMain->Top() + OffsetBelowMainWindow);
    SetLeft(FormMain->Left() + OffsetRightOfMainWindow);
    StaticTextDrum->SetColor(BackColor);
    // With the font comes its colour: that of a held first pad while it is held.
    StaticTextDrum->Font().Assign(FormMain->DrumFont());
}

void TFormDrumColor::StaticTextDrumMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    StaticTextDrum->SetColor(ReverseBackColor);
    StaticTextDrum->Font().SetColor(ReverseForeColor);
}

void TFormDrumColor::StaticTextDrumMouseUp(TObject*, TMouseButton, TShiftState, int, int)
{
    StaticTextDrum->SetColor(BackColor);
    StaticTextDrum->Font().SetColor(ForeColor);
}

void TFormDrumColor::ButtonFontClick(TObject*)
{
    TFontDialog* dialog = FormMain->FontDialog;
    dialog->Font().Assign(StaticTextDrum->Font());
    if (dialog->Execute()) StaticTextDrum->Font().Assign(dialog->Font());
}

// The colours at rest open on what the sample shows; the pressed ones on the edited fields.
void TFormDrumColor::ButtonBackColorClick(TObject*)
{
    TColorDialog* dialog = FormMain->ColorDialog;
    dialog->Color = StaticTextDrum->Color();
    if (!dialog->Execute()) return;
    BackColor = dialog->Color;
    StaticTextDrum->SetColor(BackColor);
}

void TFormDrumColor::ButtonForeColorClick(TObject*)
{
    TColorDialog* dialog = FormMain->ColorDialog;
    dialog->Color = StaticTextDrum->Font().Color();
    if (!dialog->Execute()) return;
    ForeColor = dialog->Color;
    StaticTextDrum->Font().SetColor(ForeColor);
}

void TFormDrumColor::ButtonReverseBackColorClick(TObject*)
{
    TColorDialog* dialog = FormMain->ColorDialog;
    dialog->Color = ReverseBackColor;
    // The sample is not recoloured here: a pressed colour shows on it only at the next mouse
    // press.
    if (dialog->Execute()) ReverseBackColor = dialog->Color;
}

void TFormDrumColor::ButtonReverseForeColorClick(TObject*)
{
    TColorDialog* dialog = FormMain->ColorDialog;
    dialog->Color = ReverseForeColor;
    if (dialog->Execute()) ReverseForeColor = dialog->Color;
}

void TFormDrumColor::ButtonOKClick(TObject*)
{
    FormMain->DrumBackColor = BackColor;
    FormMain->DrumForeColor = ForeColor;
    FormMain->DrumReverseBackColor = ReverseBackColor;
    FormMain->DrumReverseForeColor = ReverseForeColor;
    // The pressed colours need no step here, as the pads read them from the main window at each
    // press. DrumPadFont is not updated either: once the pads exist, DrumFont answers with the
    // first pad's font.
    for (TStaticText* pad : FormMain->DrumKeys) {
        pad->SetColor(BackColor);
        pad->Font().Assign(StaticTextDrum->Font());
    }
    Close();
}

// The edits are dropped: the next showing starts from the main window's values.
void TFormDrumColor::ButtonCancelClick(TObject*) { Close(); }
