// A JACK peer for the end-to-end checks, one client with one port.
//
// As a source (port "out"): once something is connected to it, sends note-ons at a steady
// rate, bursts too large for any receiver's queue, or one long system exclusive message,
// timed by the server's frames; then prints how many short messages it sent.
//   e2e_jack_peer CLIENT [--rate N] [--seconds S] [--burst-every S --burst N]
//                        [--sysex N] [--expect FILE] [--delay S] [--start-on usr1]
// The sending starts S seconds (default 1) after the port is first connected, or with
// --start-on usr1 that long after the peer gets SIGUSR1 (a receiver may connect and let go
// before the moment the check wants). Message i is
// 9c nn vv with c = (i >> 14) & 15, nn = i & 7F and vv = (i >> 7) & 7F, so a receiver's log
// shows which came and in which order. --expect writes the text an input monitor shows for
// everything sent, one "SS D1 D2" line each with CR LF.
//
// As a recorder (port "in"): appends the bytes of every event that reaches it to FILE,
// until it is stopped.
//   e2e_jack_peer CLIENT --record FILE
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Plan {
    double rate = 0;
    double seconds = 0;
    double burstEvery = 0;
    long burst = 0;
    long sysex = 0;
    double delay = 1;
    bool startOnSignal = false;
    std::string expect;
    std::string record;
};

struct Peer {
    Plan plan;
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    jack_nframes_t sampleRate = 48000;
    bool started = false;
    jack_nframes_t startFrame = 0;
    long sent = 0;               // short messages
    long bursts = 0;
    std::vector<uint8_t> sysex;  // what is left of the long message
    std::atomic<bool> done{false};
    jack_ringbuffer_t* received = nullptr;  // from the process callback to the file
    std::atomic<bool> overrun{false};
};

std::atomic<bool> stopped{false};
std::atomic<bool> signalled{false};  // SIGUSR1 came

void Message(long i, uint8_t* bytes)
{
    bytes[0] = uint8_t(0x90 | ((i >> 14) & 0x0F));
    bytes[1] = uint8_t(i & 0x7F);
    bytes[2] = uint8_t((i >> 7) & 0x7F);
}

// Several messages in one event: the receiver's parser takes a chunk of any size.
long SendMessages(Peer& s, void* buffer, long count, size_t perEvent)
{
    long done = 0;
    while (done < count) {
        const size_t n = std::min<size_t>(perEvent, size_t(count - done));
        if (jack_midi_max_event_size(buffer) < n * 3) break;
        jack_midi_data_t* data = jack_midi_event_reserve(buffer, 0, n * 3);
        if (!data) break;
        for (size_t k = 0; k < n; ++k) Message(s.sent + done + long(k), data + 3 * k);
        done += long(n);
    }
    s.sent += done;
    return done;
}

int Record(jack_nframes_t frames, Peer& s)
{
    void* buffer = jack_port_get_buffer(s.port, frames);
    const uint32_t count = jack_midi_get_event_count(buffer);
    for (uint32_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, buffer, i) != 0) continue;
        if (jack_ringbuffer_write_space(s.received) < event.size) {
            s.overrun = true;
            continue;
        }
        jack_ringbuffer_write(s.received, reinterpret_cast<const char*>(event.buffer), event.size);
    }
    return 0;
}

int Process(jack_nframes_t frames, void* arg)
{
    auto& s = *static_cast<Peer*>(arg);
    if (s.received) return Record(frames, s);
    void* buffer = jack_port_get_buffer(s.port, frames);
    jack_midi_clear_buffer(buffer);
    if (s.done) return 0;
    // A receiver may reopen its port right after connecting (the monitor's start-up does),
    // so the sending starts a moment after the connection.
    if (!s.started) {
        if (s.plan.startOnSignal ? !signalled : jack_port_connected(s.port) == 0) return 0;
        s.started = true;
        s.startFrame = jack_last_frame_time(s.client) + jack_nframes_t(s.plan.delay * s.sampleRate);
    }
    if (jack_last_frame_time(s.client) < s.startFrame) return 0;
    const double elapsed = double(jack_last_frame_time(s.client) - s.startFrame) / s.sampleRate;

    if (!s.sysex.empty()) {
        // Receivers such as jack_midi_dump take events of at most 4,096 bytes.
        const size_t n = std::min({jack_midi_max_event_size(buffer), s.sysex.size(), size_t(1024)});
        if (n > 0 && jack_midi_event_write(buffer, 0, s.sysex.data(), n) == 0)
            s.sysex.erase(s.sysex.begin(), s.sysex.begin() + long(n));
        if (s.sysex.empty() && s.plan.rate == 0) s.done = true;
        return 0;
    }
    if (s.plan.burstEvery > 0 && elapsed >= s.plan.burstEvery * double(s.bursts + 1) && elapsed < s.plan.seconds) {
        SendMessages(s, buffer, s.plan.burst, size_t(s.plan.burst));
        ++s.bursts;
    }
    const long due = long(s.plan.rate * std::min(elapsed, s.plan.seconds)) + s.bursts * s.plan.burst;
    if (due > s.sent) SendMessages(s, buffer, due - s.sent, 64);
    if (elapsed >= s.plan.seconds && due <= s.sent) s.done = true;
    return 0;
}

bool WriteExpected(const std::string& file, long count)
{
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    for (long i = 0; i < count; ++i) {
        uint8_t m[3];
        Message(i, m);
        std::fprintf(out, "%02X %02X %02X\r\n", m[0], m[1], m[2]);
    }
    return std::fclose(out) == 0;
}

// Until stopped: what the process callback received goes to the file as it comes.
bool RecordUntilStopped(Peer& s)
{
    FILE* out = std::fopen(s.plan.record.c_str(), "wb");
    if (!out) return false;
    std::vector<char> chunk(1 << 16);
    for (bool last = false; !last;) {
        last = stopped;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (size_t n = jack_ringbuffer_read(s.received, chunk.data(), chunk.size()))
            std::fwrite(chunk.data(), 1, n, out);
        std::fflush(out);
    }
    return std::fclose(out) == 0 && !s.overrun;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CLIENT [--rate N] [--seconds S] [--burst-every S --burst N] "
                             "[--sysex N] [--expect FILE] [--delay S] | CLIENT --record FILE\n", argv[0]);
        return 2;
    }
    Peer s;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const char* value = argv[i + 1];
        if (option == "--rate") s.plan.rate = std::atof(value);
        else if (option == "--seconds") s.plan.seconds = std::atof(value);
        else if (option == "--burst-every") s.plan.burstEvery = std::atof(value);
        else if (option == "--burst") s.plan.burst = std::atol(value);
        else if (option == "--sysex") s.plan.sysex = std::atol(value);
        else if (option == "--expect") s.plan.expect = value;
        else if (option == "--delay") s.plan.delay = std::atof(value);
        else if (option == "--record") s.plan.record = value;
        else if (option == "--start-on" && std::string(value) == "usr1") s.plan.startOnSignal = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (s.plan.sysex > 1) {
        s.sysex.assign(size_t(s.plan.sysex), 0x12);
        s.sysex.front() = 0xF0;
        s.sysex.back() = 0xF7;
    }
    const bool recording = !s.plan.record.empty();
    if (recording) s.received = jack_ringbuffer_create(size_t(16) << 20);
    std::signal(SIGTERM, [](int) { stopped = true; });
    std::signal(SIGINT, [](int) { stopped = true; });
    std::signal(SIGUSR1, [](int) { signalled = true; });

    s.client = jack_client_open(argv[1], JackNoStartServer, nullptr);
    if (!s.client) {
        std::fprintf(stderr, "no JACK server\n");
        return 1;
    }
    s.sampleRate = jack_get_sample_rate(s.client);
    s.port = jack_port_register(s.client, recording ? "in" : "out", JACK_DEFAULT_MIDI_TYPE,
                                recording ? JackPortIsInput : JackPortIsOutput, 0);
    if (!s.port || jack_set_process_callback(s.client, Process, &s) != 0 || jack_activate(s.client) != 0) {
        std::fprintf(stderr, "could not start the client\n");
        return 1;
    }
    bool ok = true;
    if (recording) {
        ok = RecordUntilStopped(s);
    } else {
        // Without work the client only offers its port, until it is stopped.
        while (!s.done && !stopped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the last cycle's events leave
    }
    jack_deactivate(s.client);
    jack_client_close(s.client);
    if (recording) {
        jack_ringbuffer_free(s.received);
        return ok ? 0 : 1;
    }
    if (!s.plan.expect.empty() && !WriteExpected(s.plan.expect, s.sent)) return 1;
    std::printf("%ld\n", s.sent);
    return 0;
}
