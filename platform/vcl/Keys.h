// Qt key events as the platform's virtual-key codes and shift states.
#pragma once

#include <Qt>

#include <cstdint>

#include "../sysutils/Classes.h"

class QKeyEvent;

namespace vcl::detail {

// Letters, digits and named keys go by the key Qt reports. The keys whose virtual key the
// layout decides go by where they lie, as the platform's US and Japanese (JIS) layouts
// place them, when the window system tells the physical key; otherwise as on US keys.
class KeyMapper {
public:
    uint16_t VirtualKey(const QKeyEvent& event);  // 0 when the key has none

private:
    // The layout the keys showed last. Each placed key but one types something on a JIS
    // keyboard that it does not type on a US one; the ';' key types ';' on both.
    bool japanese_ = false;
};

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers);
TShiftState ShiftOf(Qt::MouseButtons buttons);

}  // namespace vcl::detail
