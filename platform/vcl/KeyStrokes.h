// The window system's key events as the platform's key strokes. A press maps to its
// virtual key once; the key's repeats and its release keep that key, found again by the
// physical key, since Shift or a layout switch in between change what Qt reports for it.
// Where the window system may send a repeat as a plain release and press, a release
// waits a moment and goes only when no press of its key came and the key is up.
//
// A window hears each key it was pressed in up to one key-up: at the key's release, or
// when the window loses the keyboard to another window, a popup or another program,
// which then gets the release. From then on that window hears the key no more until it
// is pressed again there.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "Keys.h"

class QKeyEvent;

namespace vcl::detail {

class KeyStrokes {
public:
    // Runs a key-up that does not run as its release comes: a release that waited, or the
    // end of a key whose window lost the keyboard.
    using KeyUp = std::function<void(QWidget* receiver, uint16_t virtualKey, Qt::KeyboardModifiers modifiers)>;
    explicit KeyStrokes(KeyUp keyUp);

    // A press (or a repeat) at this widget: its virtual key, 0 for a key without one or
    // a repeat of a key whose window has ended it; and the hold to name to PressHandled.
    struct Press {
        uint16_t virtualKey;
        unsigned hold;
    };
    Press Pressed(QWidget* receiver, const QKeyEvent& event);
    // The key-down handlers of the press have returned. When they brought up what took
    // the keyboard, or the key was let go while they ran, the key-up runs now, after them.
    void PressHandled(unsigned hold);
    // The virtual key of a release to run now: 0 for a key without one, while it waits, or
    // for a key its window has ended already.
    uint16_t Release(QWidget* receiver, const QKeyEvent& event);

    // The window lost the keyboard: each key held in it ends, once.
    void EndKeysOf(const QWidget* window);
    // A popup took the keyboard: every key held ends, once.
    void EndAllKeys();
    // The program lost the keyboard to another program: every key held ends, once, and
    // its release goes there.
    void ProgramLostKeyboard();

private:
    struct PhysicalKey {
        quint32 scanCode;  // the window system's code for the key, 0 where it gives none
        int qtKey;         // what tells keys apart without that code
        bool operator==(const PhysicalKey&) const = default;
    };
    enum class HoldState {
        Down,            // its window hears its repeats and its release
        EndsAfterPress,  // its key-up runs once its key-down handlers return
        Ended,           // its key-up has run; its repeats and release go unheard
    };
    struct HeldKey {
        unsigned hold;  // one key held in one window
        PhysicalKey key;
        uint16_t virtualKey;
        QPointer<QWidget> receiver;
        QPointer<QWidget> window;  // the receiver's window at the press
        int pressesRunning;        // key-down handlers of the key not yet returned
        HoldState state;
        bool released;               // let go while its key-down handlers ran
        bool releaseMayGoElsewhere;  // held when the program lost the keyboard
    };
    struct WaitingRelease {
        unsigned hold;  // 0 for a key released that was not held
        PhysicalKey key;
        uint16_t virtualKey;
        Qt::KeyboardModifiers modifiers;
        QPointer<QWidget> receiver;
    };
    static PhysicalKey PhysicalKeyOf(const QKeyEvent& event);
    bool ReleasesWait() const;
    void RunWaitingReleasesOfKeysUp();
    void KeyIsUp(const PhysicalKey& key);
    std::vector<HeldKey>::iterator Find(const PhysicalKey& key, const QWidget* window);
    std::vector<HeldKey>::iterator FindHold(unsigned hold);
    void EndKeys(const std::function<bool(const QWidget* window)>& inWindow);
    void RunKeyUpLater(const HeldKey& held);

    KeyUp keyUp_;
    KeyMapper mapper_;
    std::vector<HeldKey> held_;
    std::vector<WaitingRelease> waiting_;
    unsigned lastHold_ = 0;
    QTimer waitTimer_;
    bool everyRepeatMarked_;
};

}  // namespace vcl::detail
