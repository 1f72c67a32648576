/*
 * Wraps a Qt push button as a windowed control: Qt's clicked signal goes through
 * RunFromEventLoop() into Click(), which hands a nonzero modal result to the parent form and then
 * runs OnClick.
 */
#include <QPushButton>

#include "EventLoops.h"
#include "Forms.h"
#include "QtBridge.h"
#include "StdCtrls.h"

namespace {
QPushButton* PushButton(const TControl* control) { return static_cast<QPushButton*>(control->Widget()); }

QPushButton* NewButton()
{
    auto* button = new QPushButton;
    // Enter on a focused button presses it, as on the platform.
    button->setAutoDefault(true);
    button->resize(75, 25);  // the platform's default size
    return button;
}
}  // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner, NewButton())
{
    SetClickOnRelease(false);  // the button's own click runs OnClick
    QObject::connect(PushButton(this), &QPushButton::clicked,
                     [this] { vcl::detail::RunFromEventLoop([this] { Click(); }); });
}

void TButton::SetDefault(bool isDefault)
{
    default_ = isDefault;
    PushButton(this)->setDefault(isDefault);
}

void TButton::SetCancel(bool isCancel) { cancel_ = isCancel; }

void TButton::SetModalResult(int result) { modalResult_ = result; }

void TButton::Click()
{
    // Zero leaves the form's result alone. Any other value is set before OnClick runs, so a
    // handler can still replace it on the form.
    if (modalResult_ != 0)
        if (TForm* form = ParentForm()) form->SetModalResult(modalResult_);
    if (OnClick) OnClick(this);
}

void TButton::CaptionChanged() { PushButton(this)->setText(vcl::detail::ToQt(Caption())); }
