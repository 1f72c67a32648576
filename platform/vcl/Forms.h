// Forms, the application object and the screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Controls.h"
#include "Menus.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
using TBorderIcons = unsigned;
constexpr TBorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4;

class TButton;
namespace vcl::detail {
class Loop;
}

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;
    void BeforeDestruction() override;  // runs OnDestroy, the whole form still alive

    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show) { showHint_ = show; }
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* menu);
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);
    void SetClientWidth(int width);
    void SetClientHeight(int height);
    QWidget* ClientWidget() const override;

    int ShowModal();  // runs the event loop until the form closes; returns ModalResult
    void Close();     // runs OnClose; the action decides whether the form closes
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);  // non-zero closes a modal form
    bool Showing() const;

    // Run by the application right after the form is made and its global assigned.
    void DoCreate();

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;
    TNotifyEvent OnDestroy;

    struct Impl;

protected:
    void AdjustClient() override;
    void CaptionChanged() override;

private:
    friend class TApplication;
    void ApplyBorder();
    std::unique_ptr<Impl> impl_;
    bool keyPreview_ = false;
    bool showHint_ = false;
    TMainMenu* menu_ = nullptr;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    int modalResult_ = 0;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    void Initialize();
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title);
    std::string ExeName() const;
    int HintHidePause() const { return hintHidePause_; }
    void SetHintHidePause(int milliseconds) { hintHidePause_ = milliseconds; }
    TForm* MainForm() const { return mainForm_; }

    // Makes the form with the application as owner, assigns the reference, then runs its
    // OnCreate. The first form made is the main form.
    template <class T>
    void CreateForm(T*& reference)
    {
        T* form = new T(this);
        reference = form;
        Adopt(form);
        form->DoCreate();
    }

    // Shows the main form and runs the event loop until it closes.
    void Run();
    void Terminate();
    void ProcessMessages();

    // The default exception handler: shows the message in a modal box.
    void HandleException(const std::exception& error);
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

private:
    friend class TForm;
    void Adopt(TForm* form);
    bool ownsQt_ = false;
    bool ownsScreen_ = false;
    bool terminated_ = false;
    vcl::detail::Loop* loop_ = nullptr;
    std::optional<std::string> errorShown_;  // the text of the error box that is open
    std::vector<std::string> errorsWaiting_;
    std::string title_;
    int hintHidePause_ = 2500;
    TForm* mainForm_ = nullptr;
};

// The application object for the life of the program; made by the program entry.
extern TApplication* Application;

enum TCursor { crDefault = 0, crHourGlass = -11 };

class TScreen {
public:
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    int Width() const;         // primary monitor
    int Height() const;
    int DesktopLeft() const;   // all monitors together
    int DesktopTop() const;
    int DesktopWidth() const;
    int DesktopHeight() const;

private:
    TCursor cursor_ = crDefault;
};

extern TScreen* Screen;

// Message box flags
constexpr unsigned MB_OK = 0x0, MB_YESNO = 0x4, MB_ICONERROR = 0x10, MB_ICONQUESTION = 0x20,
                   MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1, IDYES = 6, IDNO = 7;
