// Keys move a scroll bar or a track bar as on the platform: up and left toward Min,
// Page Up and Page Down by a large change.
#pragma once

class QAbstractSlider;

namespace vcl::detail {
// True when the key was one of the slider's keys and moved it.
bool StepByKey(QAbstractSlider& slider, int qtKey);
}  // namespace vcl::detail
