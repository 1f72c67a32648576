// The window system's key events as the platform's key strokes. A press maps to its
// virtual key once; the key's repeats and its release keep that key, found again by the
// physical key, since Shift or a layout switch in between change what Qt reports for it.
#pragma once

#include <QtGlobal>

#include <cstdint>
#include <vector>

#include "Keys.h"

class QKeyEvent;

namespace vcl::detail {

class KeyStrokes {
public:
    // The virtual key of a press or a release, 0 for a key without one.
    uint16_t Press(const QKeyEvent& event);
    uint16_t Release(const QKeyEvent& event);

private:
    struct PhysicalKey {
        quint32 scanCode;  // the window system's code for the key, 0 where it gives none
        int qtKey;         // what tells keys apart without that code
        bool operator==(const PhysicalKey&) const = default;
    };
    struct HeldKey {
        PhysicalKey key;
        uint16_t virtualKey;
    };
    static PhysicalKey PhysicalKeyOf(const QKeyEvent& event);

    KeyMapper mapper_;
    std::vector<HeldKey> held_;
};

}  // namespace vcl::detail
