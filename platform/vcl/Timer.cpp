/*
 * Runs OnTimer at a set interval by means of a QTimer. The setters store their value and leave
 * starting and stopping to Apply, so Enabled and Interval can be set in either order.
 */
#include <QTimer>

#include "EventLoops.h"
#include "ExtCtrls.h"

struct TTimer::Impl {
    QTimer timer;
    bool enabled = true;  // the platform's timers start enabled
    int interval = 1000;

    void Apply()
    {
        // An interval of 0 or less stops the timer though Enabled still reads true; QTimer would
        // fire a 0 interval on each pass of the event loop.
        if (enabled && interval > 0)
            timer.start(interval);
        else
            timer.stop();
    }
};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), impl_(new Impl)
{
    QObject::connect(&impl_->timer, &QTimer::timeout, [this] {
        vcl::detail::RunFromEventLoop([this] {
            if (OnTimer) OnTimer(this);
        });
    });
    impl_->Apply();
}

TTimer::~TTimer() = default;

bool TTimer::Enabled() const { return impl_->enabled; }

void TTimer::SetEnabled(bool enabled)
{
    // Without this, writing true to a running timer would start its current interval over.
    if (impl_->enabled == enabled) return;
    impl_->enabled = enabled;
    impl_->Apply();
}

int TTimer::Interval() const { return impl_->interval; }

void TTimer::SetInterval(int milliseconds)
{
    if (impl_->interval == milliseconds) return;
    impl_->interval = milliseconds;
    impl_->Apply();  // a running timer starts over with the new interval
}
