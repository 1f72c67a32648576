// Starts a program and reports how long it took from exec until its first top-level window
// was mapped on the X display, as a user sees the window appear. The window is the first
// mapped one whose _NET_WM_PID is the started process (and, with -n, whose title is NAME:
// a message box before the main window does not count); it is then asked to close as a
// window manager would (WM_DELETE_WINDOW), and killed only if it does not go.
// Usage: map_timer [-n NAME] COMMAND [ARGUMENTS...]
// Prints one line: milliseconds width height.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

// Times a child process from spawn to its first matching MapNotify, using one X connection opened
// beforehand. main selects map events on the root window before it spawns the command, then tests
// each mapped window by pid and, if asked, by title. Once the figure is printed, the window gets a
// close message and the child is reaped. Exit status is 2 when the measurement could not start, 1
// when no window came or the child had to be killed, and 0 otherwise.
extern char** environ;

namespace {

constexpr int MapTimeoutMs = 20000;
constexpr int CloseTimeoutMs = 10000;

// Monotonic, so setting the wall clock during a run cannot bend the result. 2 s and 500000 ns give
// 2000.5.
double NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// xcb hands out replies allocated with malloc that the caller must release, hence std::free and
// not delete.
template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Waits for a server round trip. The 0 asks the server to create an unknown name, so XCB_ATOM_NONE
// comes back only when the request itself fails.
xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, uint16_t(std::strlen(name)), name), nullptr), std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Asks for one 32-bit unit. An absent property or one of another type yields no value bytes, hence
// nullopt, which never equals a child's pid.
std::optional<pid_t> WindowPid(xcb_connection_t* x, xcb_window_t window, xcb_atom_t pidAtom)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
        std::free);
    if (!reply || xcb_get_property_value_length(reply.get()) < 4) return std::nullopt;
    return pid_t(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
}

// The length counts 32-bit units, so titles are cut at 4096 bytes. The value has no terminating
// zero, so its length must be passed along.
std::string WindowTitle(xcb_connection_t* x, xcb_window_t window, xcb_atom_t nameAtom)
{
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(x, xcb_get_property(x, 0, window, nameAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                               nullptr),
        std::free);
    if (!reply) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       size_t(xcb_get_property_value_length(reply.get())));
}

// Polls every 5 ms. A true result means the child has been reaped, so its pid must not be waited
// for or signalled afterwards.
bool Exited(pid_t child, int timeoutMs)
{
    const double deadline = NowMs() + timeoutMs;
    while (NowMs() < deadline) {
        if (waitpid(child, nullptr, WNOHANG) == child) return true;
        poll(nullptr, 0, 5);
    }
    return false;
}

void AskToClose(xcb_connection_t* x, xcb_window_t window)
{
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = Atom(x, "WM_PROTOCOLS");
    message.data.data32[0] = Atom(x, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // Requests sit in xcb's buffer until flushed, and the wait that follows never touches the
    // connection.
    xcb_flush(x);
}

}  // namespace

int main(int argc, char** argv)
{
    std::optional<std::string> title;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "-n") == 0) {
        title = argv[2];
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [-n NAME] COMMAND [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    // argv ends with a null pointer, so its tail serves as the child's argument vector unchanged.
    char** command = argv + first;
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "map_timer: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const xcb_atom_t pidAtom = Atom(x, "_NET_WM_PID");
    const xcb_atom_t nameAtom = Atom(x, "_NET_WM_NAME");
    // Top-level windows are the root's children: their maps reach us as MapNotify.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // The server handles requests in order, so this reply proves the event mask is in force and no
    // early map can be missed.
    std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));  // selected before the start

    pid_t child = 0;
    const double started = NowMs();
    if (posix_spawnp(&child, command[0], nullptr, nullptr, command, environ) != 0) {
        std::fprintf(stderr, "map_timer: cannot start %s\n", command[0]);
        return 2;
    }

    pollfd display{xcb_get_file_descriptor(x), POLLIN, 0};
    std::optional<double> mappedAfter;
    xcb_window_t window = XCB_WINDOW_NONE;
    bool ended = false;
    while (!mappedAfter && !ended && NowMs() - started < MapTimeoutMs) {
        xcb_generic_event_t* event = xcb_poll_for_event(x);
        if (!event) {
            ended = xcb_connection_has_error(x) || waitpid(child, nullptr, WNOHANG) == child;
            // Wakes as soon as the display has data; the 50 ms limit lets a child that exits
            // silently be noticed.
            if (!ended) poll(&display, 1, 50);
            continue;
        }
        // Taken before the property queries below, so their round trips do not add to the figure.
        const double at = NowMs();
        // The top bit marks events sent by another client and is masked off before comparing.
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if (!map->override_redirect && WindowPid(x, map->window, pidAtom) == child &&
                (!title || WindowTitle(x, map->window, nameAtom) == *title)) {
                mappedAfter = at - started;
                window = map->window;
            }
        }
        std::free(event);
    }
    if (!mappedAfter) {
        std::fprintf(stderr, "map_timer: %s mapped no window\n", command[0]);
        if (!ended) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
        return 1;
    }

    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), nullptr),
                                             std::free);
    std::printf("%.2f %d %d\n", *mappedAfter, geometry ? geometry->width : 0, geometry ? geometry->height : 0);
    // Puts the figure out before the close, which may take up to ten seconds or fail.
    std::fflush(stdout);

    AskToClose(x, window);
    if (!Exited(child, CloseTimeoutMs)) {
        std::fprintf(stderr, "map_timer: %s did not close; killed\n", command[0]);
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return 1;
    }
    xcb_disconnect(x);
    return 0;
}
