/*
 * Asks the X server over Qt's own xcb connection whether it will report held keys as presses
 * alone, and whether a given key is down at this moment. Both calls wait for the server's answer
 * and free the reply with free, as xcb requires. Without an X11 connection they return a fixed
 * answer and send nothing.
 */
#include "X11Keyboard.h"

#include <QGuiApplication>

#include <xcb/xcb.h>
// The header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>

namespace vcl::detail {
namespace {
xcb_connection_t* X11Connection()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}
}  // namespace

bool WindowSystemMarksEveryRepeat()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection) return true;
    // Qt has opened XKB on its connection already; the flag holds for this client only.
    const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!xkb || !xkb->present) return false;
    constexpr uint32_t detectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_xkb_per_client_flags_reply_t* reply = xcb_xkb_per_client_flags_reply(
        connection,
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, detectable, detectable, 0, 0, 0),
        nullptr);
    // The reply carries the flags in force after the request, so a server that ignored it counts
    // as a refusal, as does a failed call.
    const bool granted = reply && (reply->value & detectable);
    std::free(reply);
    return granted;
}

std::optional<bool> KeyDownAtServer(quint32 nativeScanCode)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || nativeScanCode == 0 || nativeScanCode > 255) return std::nullopt;
    xcb_query_keymap_reply_t* reply =
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!reply) return std::nullopt;
    // The keymap is 32 bytes with one bit per key code: code 38 is bit 6 of byte 4.
    const bool down = reply->keys[nativeScanCode / 8] & (1u << (nativeScanCode % 8));
    std::free(reply);
    return down;
}

}  // namespace vcl::detail
