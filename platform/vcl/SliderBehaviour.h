// What scroll bars and track bars share: keys that move them as on the platform (up and
// left toward Min, Page Up and Page Down by a large change), and one change report per
// new position.
#pragma once

#include <functional>

class QAbstractSlider;

namespace vcl::detail {
// True when the key was one of the slider's keys and moved it.
bool StepByKey(QAbstractSlider& slider, int qtKey);

// Runs onChange as a handler when the position differs from the last one reported.
void ReportIfMoved(const QAbstractSlider& slider, int& lastPosition, const std::function<void()>& onChange);
}  // namespace vcl::detail
