// Qt key events as the platform's virtual-key codes and shift states.
#pragma once

#include <Qt>

#include <cstdint>

#include "../sysutils/Classes.h"

class QKeyEvent;

namespace vcl::detail {

// The virtual-key code of the key (US layout), 0 when it has none.
uint16_t VirtualKey(const QKeyEvent& event);
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers);
TShiftState ShiftOf(Qt::MouseButtons buttons);

}  // namespace vcl::detail
