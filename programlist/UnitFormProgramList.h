// The program list dialog: picks a program by name from program.ini, sounding each pick
// through the main window, and keeps its own settings section.
#pragma once

#include "platform/vcl/Vcl.h"

class TIniFile;

class TFormProgramList : public TForm {
public:
    explicit TFormProgramList(TComponent* AOwner);

    // ---- components of the form layout ----
    TListBox* ListMain = nullptr;
    TPanel* PanelButton = nullptr;
    TButton* ButtonFontSet = nullptr;
    TLabel* LabelColumn = nullptr;
    TSpinEdit* SpinEditColumn = nullptr;
    TComboBox* ComboProgramList = nullptr;
    TButton* ButtonCancel = nullptr;
    TButton* ButtonOK = nullptr;
    TFontDialog* FontDialog = nullptr;

    // ---- handlers ----
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void ListMainMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ListMainMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ListMainDblClick(TObject* Sender);
    void ComboProgramListChange(TObject* Sender);
    void SpinEditColumnChange(TObject* Sender);
    void ButtonFontSetClick(TObject* Sender);
    void ButtonOKClick(TObject* Sender);
    void ButtonCancelClick(TObject* Sender);

    // List index of the program last handed to SendProgramChange from the dialog.
    int CurrentIndex = -1;
    // List index that the close puts back into the program field and sends.
    int ResultIndex = -1;

private:
    void ReadSettings(const TIniFile& ini, const TIniFile& programs);
    void WriteSettings();
};

extern TFormProgramList* FormProgramList;
