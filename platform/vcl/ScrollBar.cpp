#include <QKeyEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include "EventLoops.h"
#include "SliderBehaviour.h"
#include "StdCtrls.h"

namespace {
class ScrollBarWidget : public QScrollBar {
public:
    ScrollBarWidget() : QScrollBar(Qt::Horizontal) { setFocusPolicy(Qt::StrongFocus); }
    TScrollBar* owner = nullptr;
    int lastPosition = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (vcl::detail::StepByKey(*this, event->key()))
            event->accept();
        else
            QScrollBar::keyPressEvent(event);
    }

    // Qt sizes the thumb by the page step, which is LargeChange here; the platform sizes
    // it by the page size, and with that at 0 the thumb has one fixed size: the style's
    // smallest, whatever the range. Painting and hit testing both read this option.
    void initStyleOption(QStyleOptionSlider* option) const override
    {
        QScrollBar::initStyleOption(option);
        option->pageStep = 0;
    }
};

ScrollBarWidget* Bar(const TControl* control) { return static_cast<ScrollBarWidget*>(control->Widget()); }

void ReportPosition(TScrollBar* owner)
{
    ScrollBarWidget* bar = Bar(owner);
    vcl::detail::ReportIfMoved(*bar, bar->lastPosition, [owner] {
        if (owner->OnChange) owner->OnChange(owner);
    });
}
}  // namespace

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner, new ScrollBarWidget)
{
    ScrollBarWidget* bar = Bar(this);
    bar->owner = this;
    bar->setRange(0, 100);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->resize(121, 17);  // the platform's default size
    QObject::connect(bar, &QScrollBar::valueChanged, [this] { ReportPosition(this); });
}

int TScrollBar::Min() const { return Bar(this)->minimum(); }
int TScrollBar::Max() const { return Bar(this)->maximum(); }
void TScrollBar::SetMin(int v)
{
    Bar(this)->setMinimum(v);
    vcl::detail::RaiseDeferredError();
}

void TScrollBar::SetMax(int v)
{
    Bar(this)->setMaximum(v);
    vcl::detail::RaiseDeferredError();
}

void TScrollBar::SetParams(int position, int min, int max)
{
    ScrollBarWidget* bar = Bar(this);
    {
        const QSignalBlocker blocker(bar);
        bar->setRange(min, max);
        bar->setValue(position);
    }
    ReportPosition(this);
    vcl::detail::RaiseDeferredError();
}

int TScrollBar::Position() const { return Bar(this)->value(); }
// A write's change handler is part of the handler that wrote: its error ends both.
void TScrollBar::SetPosition(int position)
{
    Bar(this)->setValue(position);
    vcl::detail::RaiseDeferredError();
}
int TScrollBar::SmallChange() const { return Bar(this)->singleStep(); }
void TScrollBar::SetSmallChange(int v) { Bar(this)->setSingleStep(v); }
int TScrollBar::LargeChange() const { return Bar(this)->pageStep(); }
void TScrollBar::SetLargeChange(int v) { Bar(this)->setPageStep(v); }

void TScrollBar::SetKind(TScrollBarKind kind)
{
    kind_ = kind;
    Bar(this)->setOrientation(kind == sbHorizontal ? Qt::Horizontal : Qt::Vertical);
}
