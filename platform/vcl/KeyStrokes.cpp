#include "KeyStrokes.h"

#include <QKeyEvent>

#include <algorithm>

#include "Seams.h"
#include "X11Keyboard.h"

namespace vcl::detail {
namespace {
// An X server sends a repeat's release and press together. The wait is long enough for
// the press to follow its release here on a loaded machine, and short enough that a
// note's end is not heard late; where the server can say so, a key it still holds down
// waits on until its press comes or the key is let go.
constexpr int RepeatWaitMilliseconds = 30;
}  // namespace

KeyStrokes::KeyStrokes(KeyUp keyUp)
    : keyUp_(std::move(keyUp)), everyRepeatMarked_(WindowSystemMarksEveryRepeat())
{
    waitTimer_.setSingleShot(true);
    waitTimer_.setInterval(RepeatWaitMilliseconds);
    waitTimer_.callOnTimeout([this] {
        RunWaitingReleasesOfKeysUp();
        if (!waiting_.empty()) waitTimer_.start();
    });
}

KeyStrokes::PhysicalKey KeyStrokes::PhysicalKeyOf(const QKeyEvent& event)
{
    if (event.nativeScanCode() != 0) return {event.nativeScanCode(), 0};
    return {0, event.key() | int(event.modifiers() & Qt::KeypadModifier)};
}

bool KeyStrokes::ReleasesWait() const
{
    return CurrentSeams().releasesWaitForRepeats.value_or(!everyRepeatMarked_);
}

uint16_t KeyStrokes::Press(const QKeyEvent& event)
{
    const PhysicalKey key = PhysicalKeyOf(event);
    // A release of this key still waiting was the first half of a repeat: the key is held.
    std::erase_if(waiting_, [&](const WaitingRelease& release) { return release.key == key; });
    RunWaitingReleasesOfKeysUp();
    for (const HeldKey& held : held_)
        if (held.key == key) return held.virtualKey;
    const uint16_t virtualKey = mapper_.VirtualKey(event);
    if (virtualKey != 0) held_.push_back({key, virtualKey});
    return virtualKey;
}

uint16_t KeyStrokes::Release(QWidget* receiver, const QKeyEvent& event)
{
    const PhysicalKey key = PhysicalKeyOf(event);
    RunWaitingReleasesOfKeysUp();
    const auto held = std::find_if(held_.begin(), held_.end(), [&](const HeldKey& h) { return h.key == key; });
    const uint16_t virtualKey = held != held_.end() ? held->virtualKey : mapper_.VirtualKey(event);
    if (!ReleasesWait()) {
        Forget(key);
        return virtualKey;
    }
    if (virtualKey != 0) {
        waiting_.push_back({key, virtualKey, event.modifiers(), receiver});
        if (!waitTimer_.isActive()) waitTimer_.start();
    }
    return 0;
}

// One at a time, looked up afresh: a key-up handler may run an event loop that brings
// more keys.
void KeyStrokes::RunWaitingReleasesOfKeysUp()
{
    for (;;) {
        const auto up = std::find_if(waiting_.begin(), waiting_.end(), [](const WaitingRelease& release) {
            return !KeyDownAtServer(release.key.scanCode).value_or(false);
        });
        if (up == waiting_.end()) return;
        const WaitingRelease release = *up;
        waiting_.erase(up);
        Forget(release.key);
        if (release.receiver) keyUp_(release.receiver, release.virtualKey, release.modifiers);
    }
}

void KeyStrokes::Forget(const PhysicalKey& key)
{
    std::erase_if(held_, [&](const HeldKey& held) { return held.key == key; });
}

}  // namespace vcl::detail
