// How long the real program takes, on the ALSA sequencer or on JACK: from a PC key press to
// the note-on at a peer, and from a note-on sent to the program's input to the monitor's
// line on the screen. The peer is this program: a client "latency" with ports "in" (the
// program's stored output) and "out" (its stored input). run.sh starts it, then the program,
// and hands over the program's window on stdin.
//
//   bench_midi_latency alsa|jack ROUNDS     prints "ready", reads the window id, measures
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <alsa/asoundlib.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Microseconds = std::chrono::microseconds;

long long Now() { return std::chrono::duration_cast<Microseconds>(Clock::now().time_since_epoch()).count(); }

constexpr uint8_t NoteOn = 0x90, NoteOff = 0x80;
constexpr auto ArrivalTimeout = std::chrono::seconds(3);

// The peer on one MIDI system: notes the time of each note-on and note-off that arrives,
// and sends a note-on when asked.
class Peer {
public:
    virtual ~Peer() = default;
    virtual void SendNoteOn(uint8_t note) = 0;
    // The time (Now()) the last message of this kind arrived; 0 before the first.
    long long LastArrival(uint8_t command) const { return (command == NoteOn ? on_ : off_).load(); }

protected:
    void Arrived(uint8_t status, uint8_t velocity)
    {
        const uint8_t command = status & 0xF0;
        if (command == NoteOn && velocity > 0) on_ = Now();
        if (command == NoteOff || (command == NoteOn && velocity == 0)) off_ = Now();
    }

private:
    std::atomic<long long> on_{0};
    std::atomic<long long> off_{0};
};

class AlsaPeer : public Peer {
public:
    AlsaPeer()
    {
        if (snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, 0) < 0) throw std::runtime_error("no sequencer");
        snd_seq_set_client_name(seq_, "latency");
        const unsigned type = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;
        in_ = snd_seq_create_simple_port(seq_, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE, type);
        out_ = snd_seq_create_simple_port(seq_, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, type);
        reader_ = std::thread([this] { Read(); });
        reader_.detach();  // ends with the process
    }
    void SendNoteOn(uint8_t note) override
    {
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        snd_seq_ev_set_noteon(&event, 0, note, 64);
        snd_seq_ev_set_source(&event, out_);
        snd_seq_ev_set_subs(&event);
        snd_seq_ev_set_direct(&event);
        snd_seq_event_output_direct(seq_, &event);
    }

private:
    void Read()
    {
        for (;;) {
            snd_seq_event_t* event;
            if (snd_seq_event_input(seq_, &event) < 0) continue;
            if (event->type == SND_SEQ_EVENT_NOTEON) Arrived(NoteOn, event->data.note.velocity);
            if (event->type == SND_SEQ_EVENT_NOTEOFF) Arrived(NoteOff, 0);
        }
    }

    snd_seq_t* seq_ = nullptr;
    int in_ = -1, out_ = -1;
    std::thread reader_;
};

class JackPeer : public Peer {
public:
    JackPeer()
    {
        client_ = jack_client_open("latency", JackNoStartServer, nullptr);
        if (!client_) throw std::runtime_error("no JACK server");
        in_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        out_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client_, Process, this);
        jack_activate(client_);
    }
    // The note goes out at the start of the next cycle, as any JACK client's would.
    void SendNoteOn(uint8_t note) override { pending_ = note + 1; }

private:
    static int Process(jack_nframes_t frames, void* self)
    {
        auto& peer = *static_cast<JackPeer*>(self);
        void* in = jack_port_get_buffer(peer.in_, frames);
        for (uint32_t i = 0, count = jack_midi_get_event_count(in); i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, in, i) == 0 && event.size == 3)
                peer.Arrived(event.buffer[0], event.buffer[2]);
        }
        void* out = jack_port_get_buffer(peer.out_, frames);
        jack_midi_clear_buffer(out);
        if (const int pending = peer.pending_.exchange(0)) {
            const jack_midi_data_t noteOn[3] = {NoteOn, jack_midi_data_t(pending - 1), 64};
            jack_midi_event_write(out, 0, noteOn, sizeof noteOn);
        }
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* in_ = nullptr;
    jack_port_t* out_ = nullptr;
    std::atomic<int> pending_{0};  // note + 1 to send, 0 for none
};

// Waits until the peer got this kind of message after `since`; its time, or 0 on timeout.
long long WaitForArrival(const Peer& peer, uint8_t command, long long since)
{
    const auto deadline = Clock::now() + ArrivalTimeout;
    while (Clock::now() < deadline) {
        const long long at = peer.LastArrival(command);
        if (at > since) return at;
        std::this_thread::sleep_for(Microseconds(100));
    }
    return 0;
}

void Key(Display* display, KeySym key, bool down)
{
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down, CurrentTime);
    XFlush(display);
}

void Pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

std::vector<double> MeasureKeys(Display* display, const Peer& peer, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const long long pressed = Now();
        Key(display, XK_a, true);
        const long long arrived = WaitForArrival(peer, NoteOn, pressed);
        Pause(20);
        const long long released = Now();
        Key(display, XK_a, false);
        WaitForArrival(peer, NoteOff, released);
        if (arrived) times.push_back((arrived - pressed) / 1000.0);
        Pause(50);
    }
    return times;
}

// The monitor's memo on the binary page of the default 635 x 440 window.
struct Area {
    int left = 11, top = 88, width = 289, height = 272;
};

std::vector<char> Grab(Display* display, Window window, const Area& area)
{
    XImage* image = XGetImage(display, window, area.left, area.top, area.width, area.height, AllPlanes, ZPixmap);
    if (!image) return {};
    std::vector<char> pixels(image->data, image->data + size_t(image->bytes_per_line) * image->height);
    XDestroyImage(image);
    return pixels;
}

std::vector<double> MeasureMonitor(Display* display, Window window, Peer& peer, int rounds)
{
    Key(display, XK_Alt_L, true);  // to the binary page
    Key(display, XK_c, true);
    Key(display, XK_c, false);
    Key(display, XK_Alt_L, false);
    Pause(1000);
    const Area area;
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const std::vector<char> before = Grab(display, window, area);
        const long long sent = Now();
        peer.SendNoteOn(uint8_t(40 + i % 40));
        const auto deadline = Clock::now() + ArrivalTimeout;
        while (Clock::now() < deadline && Grab(display, window, area) == before) {
        }
        if (Clock::now() < deadline) times.push_back((Now() - sent) / 1000.0);
        Pause(100);  // the repaint is over
    }
    return times;
}

void Report(const char* what, std::vector<double> times, int rounds)
{
    if (times.empty()) {
        std::printf("%-8s none of %d arrived\n", what, rounds);
        return;
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) { return times[size_t(share * double(times.size() - 1))]; };
    std::printf("%-8s median %6.2f ms   p90 %6.2f   min %6.2f   max %6.2f   (%zu of %d)\n", what, at(0.5), at(0.9),
                times.front(), times.back(), times.size(), rounds);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string system = argc == 3 ? argv[1] : "";
    if (system != "alsa" && system != "jack") {
        std::fprintf(stderr, "usage: bench_midi_latency alsa|jack ROUNDS\n");
        return 2;
    }
    const int rounds = std::max(1, std::atoi(argv[2]));
    std::unique_ptr<Peer> peer;
    try {
        peer = system == "alsa" ? std::unique_ptr<Peer>(new AlsaPeer) : std::unique_ptr<Peer>(new JackPeer);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_midi_latency: %s\n", error.what());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    unsigned long windowId = 0;
    if (!(std::cin >> windowId)) return 1;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const Window window = windowId;
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    Pause(300);

    Report("key", MeasureKeys(display, *peer, rounds), rounds);
    Report("monitor", MeasureMonitor(display, window, *peer, rounds), rounds);
    XCloseDisplay(display);
    std::fflush(stdout);
    std::_Exit(0);  // the reader and the JACK client go with the process
}
