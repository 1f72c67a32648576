// File, font and colour dialogs and the message boxes.
#pragma once

#include "../sysutils/Classes.h"
#include "Graphics.h"

using TOpenOptions = unsigned;
constexpr TOpenOptions ofOverwritePrompt = 1, ofHideReadOnly = 2, ofPathMustExist = 4,
                       ofFileMustExist = 8, ofEnableSizing = 16;

class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}
    std::string DefaultExt;
    std::string Filter;  // "description|*.ext|description|*.*"
    std::string InitialDir;
    std::string FileName;
    std::string Title;
    TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
    virtual bool Execute();  // true when the user chose a file, now in FileName
};

class TSaveDialog : public TOpenDialog {
public:
    explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}
    bool Execute() override;
};

class TFontDialog : public TComponent {
public:
    explicit TFontDialog(TComponent* AOwner) : TComponent(AOwner) {}
    TFont& Font() { return font_; }
    unsigned Options = 0;  // none: no effects section
    bool Execute();

private:
    TFont font_;
};

// Custom colours are lines "ColorA=BBGGRR" .. "ColorP=BBGGRR" in CustomColors.
class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* AOwner) : TComponent(AOwner) {}
    TColor Color = clBlack;
    TStrings* CustomColors() { return &customColors_; }
    bool Execute();

private:
    TStringList customColors_;
};

constexpr int mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7;
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8;

// The simple modal box with an OK button and the application title as caption.
void ShowMessage(const std::string& text);
// The confirmation box: title "確認", question icon, "はい(&Y)" and "いいえ(&N)"; returns mrYes or mrNo.
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);
