#include "KeyStrokes.h"

#include <QKeyEvent>

#include <algorithm>

namespace vcl::detail {

KeyStrokes::PhysicalKey KeyStrokes::PhysicalKeyOf(const QKeyEvent& event)
{
    if (event.nativeScanCode() != 0) return {event.nativeScanCode(), 0};
    return {0, event.key() | int(event.modifiers() & Qt::KeypadModifier)};
}

uint16_t KeyStrokes::Press(const QKeyEvent& event)
{
    const PhysicalKey key = PhysicalKeyOf(event);
    for (const HeldKey& held : held_)
        if (held.key == key) return held.virtualKey;
    const uint16_t virtualKey = mapper_.VirtualKey(event);
    if (virtualKey != 0) held_.push_back({key, virtualKey});
    return virtualKey;
}

uint16_t KeyStrokes::Release(const QKeyEvent& event)
{
    const PhysicalKey key = PhysicalKeyOf(event);
    const auto held = std::find_if(held_.begin(), held_.end(), [&](const HeldKey& h) { return h.key == key; });
    if (held == held_.end()) return mapper_.VirtualKey(event);
    const uint16_t virtualKey = held->virtualKey;
    held_.erase(held);
    return virtualKey;
}

}  // namespace vcl::detail
