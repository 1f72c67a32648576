// What only an X server can tell or do about the keyboard. Under any other window system
// these ask nothing.
#pragma once

#include <QtGlobal>

#include <optional>

namespace vcl::detail {

// True when every release the window system reports without Qt's auto-repeat mark is the
// key's real release. An X server repeats a held key as a release and a press, which Qt
// marks only when it finds the press already queued; asked for XKB's detectable
// auto-repeat, the server repeats with presses alone. False when it refuses. Wayland
// repeats in the client and marks its repeats; other platforms repeat nothing.
bool WindowSystemMarksEveryRepeat();

// Whether the X server holds the key of this key code down now; nothing elsewhere.
std::optional<bool> KeyDownAtServer(quint32 nativeScanCode);

}  // namespace vcl::detail
