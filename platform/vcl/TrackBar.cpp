/*
 * Wraps a horizontal Qt slider as a track bar control and turns its value changes into OnChange
 * calls. The range, position and step sizes live in the slider itself, while the tick style,
 * marks, frequency and orientation are also kept in the control. SetTickStyle is the one place
 * that turns the tick settings into slider settings, so each setter that affects ticks stores its
 * value and calls it again.
 */
#include <QKeyEvent>
#include <QSlider>

#include "ComCtrls.h"
#include "EventLoops.h"
#include "SliderBehaviour.h"

namespace {
class TrackBarWidget : public QSlider {
public:
    TrackBarWidget() : QSlider(Qt::Horizontal) { setFocusPolicy(Qt::StrongFocus); }
    int lastPosition = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (vcl::detail::StepByKey(*this, event->key()))
            event->accept();
        else
            QSlider::keyPressEvent(event);
    }
};

// The cast holds because the constructor hands TWinControl a TrackBarWidget as its widget.
TrackBarWidget* Slider(const TControl* control) { return static_cast<TrackBarWidget*>(control->Widget()); }
}  // namespace

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner, new TrackBarWidget)
{
    SetClickOnRelease(false);
    TrackBarWidget* slider = Slider(this);
    slider->setRange(0, 10);
    slider->setSingleStep(1);
    slider->setPageStep(2);
    slider->resize(150, 45);
    QObject::connect(slider, &QSlider::valueChanged, [this, slider] {
        vcl::detail::ReportIfMoved(*slider, slider->lastPosition, [this] {
            if (OnChange) OnChange(this);
        });
    });
    SetTickStyle(tsAuto);
}

int TTrackBar::Min() const { return Slider(this)->minimum(); }
int TTrackBar::Max() const { return Slider(this)->maximum(); }
void TTrackBar::SetMin(int v)
{
    // Raising the minimum above the current value makes Qt move the value as well, so valueChanged
    // can fire in here.
    Slider(this)->setMinimum(v);
    // With manual ticks the interval is the whole span, so it has to follow the new range.
    SetTickStyle(tickStyle_);
    vcl::detail::RaiseDeferredError();
}
void TTrackBar::SetMax(int v)
{
    Slider(this)->setMaximum(v);
    SetTickStyle(tickStyle_);
    vcl::detail::RaiseDeferredError();
}
int TTrackBar::Position() const { return Slider(this)->value(); }
void TTrackBar::SetPosition(int position)
{
    Slider(this)->setValue(position);
    vcl::detail::RaiseDeferredError();
}
int TTrackBar::LineSize() const { return Slider(this)->singleStep(); }
void TTrackBar::SetLineSize(int v) { Slider(this)->setSingleStep(v); }
int TTrackBar::PageSize() const { return Slider(this)->pageStep(); }
void TTrackBar::SetPageSize(int v) { Slider(this)->setPageStep(v); }

void TTrackBar::SetFrequency(int v)
{
    frequency_ = v;
    SetTickStyle(tickStyle_);
}

// Manual ticks with none set leave the marks at the two ends only.
void TTrackBar::SetTickStyle(TTickStyle style)
{
    tickStyle_ = style;
    TrackBarWidget* slider = Slider(this);
    if (style == tsNone) {
        slider->setTickPosition(QSlider::NoTicks);
        return;
    }
    static constexpr QSlider::TickPosition Positions[] = {QSlider::TicksBelow, QSlider::TicksAbove,
                                                          QSlider::TicksBothSides};
    slider->setTickPosition(Positions[tickMarks_]);
    // A range of 0 to 10 gives an interval of 10. The interval is held at 1 or more because Qt
    // takes 0 as a request to choose one from the step sizes.
    const int span = std::max(1, slider->maximum() - slider->minimum());
    slider->setTickInterval(style == tsManual ? span : std::max(1, frequency_));
}

void TTrackBar::SetTickMarks(TTickMark marks)
{
    tickMarks_ = marks;
    SetTickStyle(tickStyle_);
}

void TTrackBar::SetSelStart(int v) { selStart_ = v; }
void TTrackBar::SetSelEnd(int v) { selEnd_ = v; }

void TTrackBar::SetOrientation(TTrackBarOrientation orientation)
{
    orientation_ = orientation;
    Slider(this)->setOrientation(orientation == trHorizontal ? Qt::Horizontal : Qt::Vertical);
}
