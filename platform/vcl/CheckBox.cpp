#include <QCheckBox>

#include "EventLoops.h"
#include "QtBridge.h"
#include "StdCtrls.h"

namespace {
QCheckBox* Box(const TControl* control) { return static_cast<QCheckBox*>(control->Widget()); }
}  // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner, new QCheckBox)
{
    Widget()->resize(97, 17);  // the platform's default size
    // Color fills the whole box, as on a label; Qt's buttons would fill with the button face.
    Widget()->setBackgroundRole(QPalette::Window);
    SetClickOnRelease(false);
    // Every change of the state, by the user or by code, is a click.
    QObject::connect(Box(this), &QCheckBox::toggled, [this] {
        vcl::detail::RunFromEventLoop([this] {
            if (OnClick) OnClick(this);
        });
    });
}

bool TCheckBox::Checked() const { return Box(this)->isChecked(); }

void TCheckBox::SetChecked(bool checked)
{
    Box(this)->setChecked(checked);
    vcl::detail::RaiseDeferredError();
}

void TCheckBox::CaptionChanged() { Box(this)->setText(vcl::detail::ToQt(Caption())); }
