// The program list dialog: opening, presses on the list, the set, columns and font, closing.
#include "programlist/UnitFormProgramList.h"

#include "frame/UnitFormMain.h"
#include "platform/inifile/IniFiles.h"
#include "programlist/ProgramNames.h"
#include "resources/FormProgramListCaptions.h"
#include "resources/FormProgramListLayout.h"

TFormProgramList* FormProgramList = nullptr;

namespace {

constexpr uint8_t LeftButtonKey = 60;
constexpr uint8_t OtherButtonKey = 72;  // an octave higher

uint8_t TestNoteKey(TMouseButton button)
{
    return button == TMouseButton::mbLeft ? LeftButtonKey : OtherButtonKey;
}

// The main page shows programs from 0 or from 1; list indexes always count from 0.
int DisplayOffset() { return FormMain->RadioProgramRange->ItemIndex(); }

void ShowInProgramField(int listIndex)
{
    FormMain->SpinEditProgram->SetText(IntToStr(listIndex + DisplayOffset()));
}

}  // namespace

TFormProgramList::TFormProgramList(TComponent* AOwner) : TForm(AOwner)
{
    BuildFormProgramListLayout(*this);
}

void TFormProgramList::FormCreate(TObject*)
{
    PanelButton->SetCaption("");
    PanelButton->SetAlign(alBottom);
    ListMain->SetAlign(alClient);
    {
        const TIniFile ini(FormMain->IniFileName);
        const TIniFile programs(ProgramNamesFileName());
        ReadSettings(ini, programs);
    }
    ComboProgramListChange(this);
    SetProgramListHints(*this);
}

void TFormProgramList::ComboProgramListChange(TObject*)
{
    ListMain->Items()->Clear();
    const TIniFile programs(ProgramNamesFileName());
    const std::string set = ComboProgramList->ItemIndex() < 0 ? "" : ComboProgramList->Text();
    FillProgramNames(programs, set, *ListMain->Items());
}

void TFormProgramList::FormShow(TObject*)
{
    ResultIndex = FormMain->SpinEditProgram->Value() - DisplayOffset();
    ListMain->SetItemIndex(ResultIndex);  // none when the list has no such entry
    FormMain->SendProgramChange();
    CurrentIndex = ResultIndex;
    SetShowHint(FormMain->MenuFileHint->Checked());
}

// A left press has already moved the selection; other buttons leave it where it is.
void TFormProgramList::ListMainMouseDown(TObject*, TMouseButton Button, TShiftState, int, int)
{
    const int index = ListMain->ItemIndex();
    ShowInProgramField(index);
    if (index != CurrentIndex) {
        FormMain->SendProgramChange();
        CurrentIndex = index;
    }
    // After the program change, so the test note sounds with the new program.
    FormMain->NoteOn(TestNoteKey(Button));
}

void TFormProgramList::ListMainMouseUp(TObject*, TMouseButton Button, TShiftState, int, int)
{
    FormMain->NoteOff(TestNoteKey(Button));
}

// A double click arrives as two presses and releases already; nothing more to do.
void TFormProgramList::ListMainDblClick(TObject*) {}

void TFormProgramList::SpinEditColumnChange(TObject*) { ListMain->SetColumns(SpinEditColumn->Value()); }

void TFormProgramList::ButtonFontSetClick(TObject*)
{
    FontDialog->Font().Assign(ListMain->Font());
    if (FontDialog->Execute()) ListMain->Font().Assign(FontDialog->Font());
}

// OK keeps the program last sent from the dialog, which the keyboard may have moved the
// selection away from.
void TFormProgramList::ButtonOKClick(TObject*)
{
    if (ListMain->ItemIndex() < 0) {
        ShowMessage(caption::programlist::NothingSelected);
        return;
    }
    ResultIndex = CurrentIndex;
    SetModalResult(mrOk);
}

void TFormProgramList::ButtonCancelClick(TObject*) { Close(); }

// Every way of closing ends here. A port that refuses the program change or a settings
// file that cannot be written is shown, but never keeps the dialog from closing.
void TFormProgramList::FormClose(TObject*, TCloseAction&)
{
    ShowInProgramField(ResultIndex);
    try {
        FormMain->SendProgramChange();
    } catch (const Exception& error) {
        Application->HandleException(error);
    }
    // The normal bounds come back from the window system as an event: take it before saving.
    SetWindowState(wsNormal);
    Application->ProcessMessages();
    try {
        WriteSettings();
    } catch (const EIniFileException& refusal) {
        Application->HandleException(refusal);
    }
}

void TFormMain::LabelProgramClick(TObject*) { FormProgramList->ShowModal(); }
