#include "Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QWidget>

#include "Dialogs.h"
#include "Dispatch.h"
#include "EventLoops.h"
#include "MenuBar.h"
#include "QtBridge.h"

namespace {
// The top-level window of a form: its close box takes the road of TForm::Close.
class FormWindow : public QWidget {
public:
    TForm* form = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (form) vcl::detail::RunFromEventLoop([this] { form->Close(); });
    }

    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!form || event->spontaneous()) return;
        // Shown by a handler, the form's OnShow is still a handler of its own: its error is
        // shown now, not carried back into the handler that showed the form.
        const vcl::detail::OutsideHandlers own;
        vcl::detail::RunFromEventLoop([this] {
            if (form->OnShow) form->OnShow(form);
        });
    }
};
}  // namespace

struct TForm::Impl {
    FormWindow* window;
    QWidget* client;
    QMenuBar* menuBar = nullptr;
    vcl::detail::Loop* modalLoop = nullptr;

    int MenuBarHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }
};

namespace {
QWidget* NewFormWindow()
{
    auto* window = new FormWindow;
    // A click on the form, or on a control that takes no focus (a label, a shape, a
    // panel), leaves the focus where it was. With no control focused the form still gets
    // the keys, as Qt gives them to the window itself then.
    window->setFocusPolicy(Qt::NoFocus);
    window->resize(320, 240);
    return window;
}
}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, NewFormWindow()), impl_(new Impl)
{
    impl_->window = static_cast<FormWindow*>(Widget());
    impl_->window->form = this;
    impl_->client = new QWidget(impl_->window);
    AddMouseSurface(impl_->client);
    SetClickOnRelease(true);
    SetVisible(false);  // forms appear when shown
    ApplyBorder();
    AdjustClient();
}

// Forms are made with new, so each delete, whether by its owner, the application or
// caFree, comes here before the derived form's members go.
void TForm::BeforeDestruction()
{
    try {
        vcl::RunGuarded([this] {
            if (OnDestroy) OnDestroy(this);
        });
    } catch (...) {
        // Nothing may leave the road to the destructor; the form goes anyway.
    }
}

TForm::~TForm()
{
    DestroyComponents();
    impl_->window->form = nullptr;
    impl_->window->hide();
    if (Application && Application->mainForm_ == this) Application->mainForm_ = nullptr;
}

QWidget* TForm::ClientWidget() const { return impl_->client; }

void TForm::AdjustClient()
{
    const int width = Width(), height = Height(), barHeight = impl_->MenuBarHeight();
    if (impl_->menuBar) impl_->menuBar->setGeometry(0, 0, width, barHeight);
    impl_->client->setGeometry(0, barHeight, width, std::max(0, height - barHeight));
}

void TForm::CaptionChanged() { impl_->window->setWindowTitle(vcl::detail::ToQt(Caption())); }

void TForm::SetMenu(TMainMenu* menu)
{
    if (menu_ && menu_ != menu) vcl::detail::AttachMenuBar(*menu_->Items(), nullptr);
    menu_ = menu;
    if (!menu) {
        delete impl_->menuBar;
        impl_->menuBar = nullptr;
    } else {
        if (!impl_->menuBar) {
            impl_->menuBar = new QMenuBar(impl_->window);
            impl_->menuBar->show();
        }
        vcl::detail::AttachMenuBar(*menu->Items(), impl_->menuBar);
    }
    AdjustClient();
    Realign();
}

void TForm::SetBorderStyle(TFormBorderStyle style)
{
    borderStyle_ = style;
    ApplyBorder();
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    borderIcons_ = icons;
    ApplyBorder();
}

void TForm::ApplyBorder()
{
    QWidget* window = impl_->window;
    const bool sizeable = borderStyle_ == bsSizeable;
    const bool dialog = borderStyle_ == bsDialog;
    Qt::WindowFlags flags = (dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    if (borderStyle_ != bsNone) flags |= Qt::WindowTitleHint;
    else flags |= Qt::FramelessWindowHint;
    if (borderIcons_ & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!dialog && (borderIcons_ & biMinimize)) flags |= Qt::WindowMinimizeButtonHint;
    if (sizeable && (borderIcons_ & biMaximize)) flags |= Qt::WindowMaximizeButtonHint;
    const bool shown = window->isVisible();
    window->setWindowFlags(flags);
    if (sizeable) {
        window->setMinimumSize(vcl::detail::AtLeastMinimumWindow({0, 0}));
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        window->setFixedSize(vcl::detail::AtLeastMinimumWindow(window->size()));
    }
    if (shown) window->show();
}

TWindowState TForm::WindowState() const
{
    const Qt::WindowStates state = impl_->window->windowState();
    if (state & Qt::WindowMinimized) return wsMinimized;
    if (state & Qt::WindowMaximized) return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState state)
{
    static constexpr Qt::WindowState States[] = {Qt::WindowNoState, Qt::WindowMinimized,
                                                 Qt::WindowMaximized};
    impl_->window->setWindowState(States[state]);
}

void TForm::SetClientWidth(int width) { SetWidth(width); }

void TForm::SetClientHeight(int height) { SetHeight(height + impl_->MenuBarHeight()); }

bool TForm::Showing() const { return impl_->window->isVisible(); }

void TForm::DoCreate()
{
    vcl::RunGuarded([this] {
        if (OnCreate) OnCreate(this);
    });
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != mrNone && impl_->modalLoop) impl_->modalLoop->Quit();
}

int TForm::ShowModal()
{
    if (impl_->modalLoop) return mrNone;
    QWidget* window = impl_->window;
    vcl::detail::Loop loop;
    impl_->modalLoop = &loop;
    modalResult_ = mrNone;
    auto finish = [&] {
        impl_->modalLoop = nullptr;
        SetVisible(false);
        window->setWindowModality(Qt::NonModal);
    };
    window->setWindowModality(Qt::ApplicationModal);
    try {
        SetVisible(true);
        window->raise();
        window->activateWindow();
        // The platform's modal loop: a result closes the form unless OnClose says no or
        // fails. OnClose is a handler of its own, also when a handler opened the form: its
        // error is shown now, not carried back into the handler that opened it.
        for (;;) {
            if (modalResult_ == mrNone) loop.Exec();
            if (modalResult_ == mrNone) continue;
            TCloseAction action = caHide;
            bool raised = true;
            {
                const vcl::detail::OutsideHandlers own;
                vcl::detail::RunFromEventLoop([&] {
                    if (OnClose) OnClose(this, action);
                    raised = false;
                });
            }
            if (!raised && action != caNone) break;
            modalResult_ = mrNone;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return modalResult_;
}

void TForm::Close()
{
    if (impl_->modalLoop) {
        SetModalResult(mrCancel);  // the modal loop runs OnClose
        return;
    }
    TCloseAction action = caHide;
    bool raised = true;  // an error in OnClose keeps the form open, as caNone does
    vcl::RunGuarded([&] {
        if (OnClose) OnClose(this, action);
        raised = false;
    });
    if (raised || action == caNone) return;
    if (Application && Application->MainForm() == this) {
        SetVisible(false);
        Application->Terminate();
        return;
    }
    switch (action) {
    case caMinimize:
        impl_->window->showMinimized();
        break;
    case caFree: {
        SetVisible(false);
        QPointer<QWidget> window = impl_->window;
        QTimer::singleShot(0, QCoreApplication::instance(), [this, window] {
            if (window) delete this;
        });
        break;
    }
    default:
        SetVisible(false);
        break;
    }
}
