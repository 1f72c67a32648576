// The window system's key events as the platform's key strokes. A press maps to its
// virtual key once; the key's repeats and its release keep that key, found again by the
// physical key, since Shift or a layout switch in between change what Qt reports for it.
// Where the window system may send a repeat as a plain release and press, a release
// waits a moment and goes only when no press of its key came and the key is up.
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
    // Runs the key-up of a release that waited.
    using KeyUp = std::function<void(QWidget* receiver, uint16_t virtualKey, Qt::KeyboardModifiers modifiers)>;
    explicit KeyStrokes(KeyUp keyUp);

    // The virtual key of a press (0 for a key without one), after the releases of other
    // keys still waiting.
    uint16_t Press(const QKeyEvent& event);
    // The virtual key of a release to run now: 0 for a key without one, or while it waits.
    uint16_t Release(QWidget* receiver, const QKeyEvent& event);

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
    struct WaitingRelease {
        PhysicalKey key;
        uint16_t virtualKey;
        Qt::KeyboardModifiers modifiers;
        QPointer<QWidget> receiver;
    };
    static PhysicalKey PhysicalKeyOf(const QKeyEvent& event);
    bool ReleasesWait() const;
    void RunWaitingReleasesOfKeysUp();
    void Forget(const PhysicalKey& key);

    KeyUp keyUp_;
    KeyMapper mapper_;
    std::vector<HeldKey> held_;
    std::vector<WaitingRelease> waiting_;
    QTimer waitTimer_;
    bool everyRepeatMarked_;
};

}  // namespace vcl::detail
