/*
 * Moves a slider by key and reports each new position once. StepByKey goes through setValue, so a
 * key raises valueChanged like any other move, and an owner connected to that signal can call
 * ReportIfMoved from there.
 */
#include "SliderBehaviour.h"

#include <QAbstractSlider>

#include "EventLoops.h"

namespace vcl::detail {

bool StepByKey(QAbstractSlider& slider, int qtKey)
{
    // setValue clamps to the slider's range: at 95 with page step 10 and maximum 100, Page Down
    // gives 100. A key listed here returns true even when the slider is already at its end.
    switch (qtKey) {
    case Qt::Key_Left:
    case Qt::Key_Up: slider.setValue(slider.value() - slider.singleStep()); return true;
    case Qt::Key_Right:
    case Qt::Key_Down: slider.setValue(slider.value() + slider.singleStep()); return true;
    case Qt::Key_PageUp: slider.setValue(slider.value() - slider.pageStep()); return true;
    case Qt::Key_PageDown: slider.setValue(slider.value() + slider.pageStep()); return true;
    case Qt::Key_Home: slider.setValue(slider.minimum()); return true;
    case Qt::Key_End: slider.setValue(slider.maximum()); return true;
    default: return false;
    }
}

void ReportIfMoved(const QAbstractSlider& slider, int& lastPosition, const std::function<void()>& onChange)
{
    if (slider.value() == lastPosition) return;
    // Stored before the callback runs, so a handler that moves the slider again is compared with
    // this position, not the one before it.
    lastPosition = slider.value();
    RunFromEventLoop(onChange);
}

}  // namespace vcl::detail
