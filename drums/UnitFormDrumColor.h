// The drum colour dialog: the drum pads' font and their four colours, edited on a sample
// pad and handed to the main window's pads only by OK.
#pragma once

#include "platform/vcl/Vcl.h"

class TFormDrumColor : public TForm {
public:
    explicit TFormDrumColor(TComponent* AOwner);

    // ---- components of the form layout ----
    TStaticText* StaticTextDrum = nullptr;  // the sample pad
    TButton* ButtonFont = nullptr;
    TButton* ButtonBackColor = nullptr;
    TButton* ButtonForeColor = nullptr;
    TButton* ButtonReverseBackColor = nullptr;
    TButton* ButtonReverseForeColor = nullptr;
    TButton* ButtonCancel = nullptr;
    TButton* ButtonOK = nullptr;

    // ---- handlers ----
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void StaticTextDrumMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void StaticTextDrumMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ButtonFontClick(TObject* Sender);
    void ButtonBackColorClick(TObject* Sender);
    void ButtonForeColorClick(TObject* Sender);
    void ButtonReverseBackColorClick(TObject* Sender);
    void ButtonReverseForeColorClick(TObject* Sender);
    void ButtonOKClick(TObject* Sender);
    void ButtonCancelClick(TObject* Sender);

private:
    // The colours being edited, from the showing to the closing; the font being edited
    // is the sample's own.
    TColor BackColor = clNavy;
    TColor ForeColor = clWhite;
    TColor ReverseBackColor = clAqua;
    TColor ReverseForeColor = clBlack;
};

extern TFormDrumColor* FormDrumColor;
