#include "KeyStrokes.h"

#include <QGuiApplication>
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

std::vector<KeyStrokes::HeldKey>::iterator KeyStrokes::Find(const PhysicalKey& key, const QWidget* window)
{
    return std::find_if(held_.begin(), held_.end(),
                        [&](const HeldKey& held) { return held.key == key && held.window == window; });
}

std::vector<KeyStrokes::HeldKey>::iterator KeyStrokes::FindHold(unsigned hold)
{
    return std::find_if(held_.begin(), held_.end(), [&](const HeldKey& held) { return held.hold == hold; });
}

KeyStrokes::Press KeyStrokes::Pressed(QWidget* receiver, const QKeyEvent& event)
{
    const PhysicalKey key = PhysicalKeyOf(event);
    // A release of this key still waiting was the first half of a repeat: the key is held.
    std::erase_if(waiting_, [&](const WaitingRelease& release) { return release.key == key; });
    RunWaitingReleasesOfKeysUp();
    std::erase_if(held_, [](const HeldKey& held) { return !held.window; });
    auto held = Find(key, receiver->window());
    if (held != held_.end() && held->state != HoldState::Down) {
        // Ended here while held on: its repeats stay unheard, marked or not (Qt marks none
        // where the server sends repeats as presses alone). While the program kept the
        // keyboard its release would have come to one of its windows and forgotten the
        // key; otherwise a fresh press means its release went to another program, and the
        // key begins anew.
        if (event.isAutoRepeat() || !held->releaseMayGoElsewhere) return {0, 0};
        held_.erase(held);
        held = held_.end();
    }
    if (held != held_.end()) {
        ++held->pressesRunning;
        return {held->virtualKey, held->hold};
    }
    const uint16_t virtualKey = mapper_.VirtualKey(event);
    if (virtualKey == 0) return {0, 0};
    held_.push_back({++lastHold_, key, virtualKey, receiver, receiver->window(), 1, HoldState::Down, false, false});
    return {virtualKey, lastHold_};
}

void KeyStrokes::PressHandled(unsigned hold)
{
    const auto held = FindHold(hold);
    if (held == held_.end() || --held->pressesRunning > 0 || held->state != HoldState::EndsAfterPress) return;
    const HeldKey ended = *held;
    // A key let go meanwhile is over; one still held stays ended, its repeats unheard.
    if (ended.released)
        held_.erase(held);
    else
        held->state = HoldState::Ended;
    if (ended.receiver) keyUp_(ended.receiver, ended.virtualKey, QGuiApplication::keyboardModifiers());
}

uint16_t KeyStrokes::Release(QWidget* receiver, const QKeyEvent& event)
{
    const PhysicalKey key = PhysicalKeyOf(event);
    RunWaitingReleasesOfKeysUp();
    const auto held = Find(key, receiver->window());
    const bool heldHere = held != held_.end();
    if (heldHere && held->state == HoldState::Down && held->pressesRunning > 0)
        held->state = HoldState::EndsAfterPress;  // its key-down handlers ran a loop
    // Only a hold still Down has its key-up here: an ended key has none left, and one
    // ending after its press has it from PressHandled. A key pressed before this window
    // had the keyboard has one without a hold.
    const bool down = heldHere && held->state == HoldState::Down;
    const unsigned hold = down ? held->hold : 0;
    const uint16_t virtualKey = down ? held->virtualKey : heldHere ? 0 : mapper_.VirtualKey(event);
    if (!ReleasesWait()) {
        if (down) held_.erase(held);
        KeyIsUp(key);
        return virtualKey;
    }
    // Only once it is known not to be half of a repeat does the release end anything,
    // the memory of the windows that ended the key included.
    waiting_.push_back({hold, key, virtualKey, event.modifiers(), receiver});
    if (!waitTimer_.isActive()) waitTimer_.start();
    return 0;
}

// The key is up: where a window ended it, it is over, and its next press there begins it
// anew; one ending after its press ends for good.
void KeyStrokes::KeyIsUp(const PhysicalKey& key)
{
    std::erase_if(held_, [&](const HeldKey& held) { return held.key == key && held.state == HoldState::Ended; });
    for (HeldKey& held : held_)
        if (held.key == key && held.state == HoldState::EndsAfterPress) held.released = true;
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
        KeyIsUp(release.key);
        if (release.hold != 0) {
            const auto held = FindHold(release.hold);
            // Ended meanwhile: its key-up has run, or runs after its press.
            if (held == held_.end() || held->state != HoldState::Down) continue;
            held_.erase(held);
        }
        if (release.virtualKey != 0 && release.receiver)
            keyUp_(release.receiver, release.virtualKey, release.modifiers);
    }
}

void KeyStrokes::EndKeysOf(const QWidget* window)
{
    EndKeys([window](const QWidget* heldIn) { return heldIn == window; });
}

void KeyStrokes::EndAllKeys()
{
    EndKeys([](const QWidget*) { return true; });
}

// The keys' releases now go to the other program: a fresh press of a key that was held
// here is a new key.
void KeyStrokes::ProgramLostKeyboard()
{
    EndAllKeys();
    for (HeldKey& held : held_) held.releaseMayGoElsewhere = true;
}

// A release waiting for a repeat is the key's end like any other: when it comes, the key
// is ended already and only forgotten. The key-ups run from
// the event loop, after what took the keyboard, so that no handler of the window that
// lost it is in the middle of running.
void KeyStrokes::EndKeys(const std::function<bool(const QWidget* window)>& inWindow)
{
    for (HeldKey& held : held_) {
        if (held.state != HoldState::Down || !held.window || !inWindow(held.window)) continue;
        if (held.pressesRunning > 0) {
            held.state = HoldState::EndsAfterPress;
            continue;
        }
        held.state = HoldState::Ended;
        RunKeyUpLater(held);
    }
}

// A window closed meanwhile hears nothing more.
void KeyStrokes::RunKeyUpLater(const HeldKey& held)
{
    QTimer::singleShot(0, &waitTimer_, [this, receiver = held.receiver, virtualKey = held.virtualKey] {
        if (receiver && receiver->window()->isVisible())
            keyUp_(receiver, virtualKey, QGuiApplication::keyboardModifiers());
    });
}

}  // namespace vcl::detail
