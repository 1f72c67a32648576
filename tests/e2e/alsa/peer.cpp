// The far end of the program's ALSA ports, for run.sh: prints every MIDI message it gets
// as one line, "<microseconds since the epoch> <hex bytes>", flushed at once, until it is
// stopped with a signal. Bytes are rebuilt with alsa-lib's own coder or read off the raw
// device, so that the check does not rely on the program's own event code.
//
//   e2e_alsa_peer seq NAME      a client NAME with one writable port; prints "ready C:P" first
//   e2e_alsa_peer raw DEVICE    reads a raw MIDI device (hw:0,2): running status written out,
//                               a system exclusive message on one line
//   e2e_alsa_peer send NAME     a client NAME with one readable port; prints "ready C:P", then
//                               sends each line of stdin (hex bytes) as one event, printing
//                               the time it went out
//   e2e_alsa_peer flood NAME    a client NAME with one readable port; prints "ready C:P", then
//                               runs each line of stdin, printing "<microseconds> sent N" after:
//     burst N                   N note-ons as fast as they can be written, those that the
//                               receiver refused (a full pool, a port going away) counted too
//                               ("sent N refused R")
//     steady RATE SECONDS FILE  RATE note-ons a second, paced, for SECONDS; each one's line as
//                               the program's monitor shows it goes into FILE
//                               Note-on k (from 0 in each line) is on channel k / 16384 % 16,
//                               key k % 128, velocity k / 128 % 128 + 1 (never 0: a note-off).
#include <alsa/asoundlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

long long NowMicroseconds()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void PrintMessage(const uint8_t* bytes, size_t size)
{
    std::printf("%lld", NowMicroseconds());
    for (size_t i = 0; i < size; ++i) std::printf(" %02X", bytes[i]);
    std::printf("\n");
    std::fflush(stdout);
}

int Fail(const char* what, int error)
{
    std::fprintf(stderr, "e2e_alsa_peer: %s: %s\n", what, snd_strerror(error));
    return 1;
}

// A client NAME with one port; prints "ready C:P". Nothing (after saying why) on failure.
snd_seq_t* OpenClient(const char* name, int direction, const char* portName, unsigned capabilities, int& port)
{
    snd_seq_t* seq;
    if (int error = snd_seq_open(&seq, "default", direction, 0); error < 0) {
        Fail("cannot open the sequencer", error);
        return nullptr;
    }
    snd_seq_set_client_name(seq, name);
    port = snd_seq_create_simple_port(seq, portName, capabilities,
                                      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    if (port < 0) {
        Fail("cannot create the port", port);
        return nullptr;
    }
    std::printf("ready %d:%d\n", snd_seq_client_id(seq), port);
    std::fflush(stdout);
    return seq;
}

int RunSequencerPeer(const char* name)
{
    int port;
    snd_seq_t* seq = OpenClient(name, SND_SEQ_OPEN_INPUT, "in", SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE, port);
    if (!seq) return 1;
    // Room for the largest event the program sends, so that each event stays one line.
    snd_seq_set_client_pool_input(seq, 2000);
    snd_seq_set_input_buffer_size(seq, 65536);

    snd_midi_event_t* coder;
    constexpr size_t MaxEventBytes = 65536;
    if (int error = snd_midi_event_new(MaxEventBytes, &coder); error < 0) return Fail("no coder", error);
    snd_midi_event_no_status(coder, 1);  // every message with its own status byte
    std::vector<uint8_t> bytes(MaxEventBytes);
    for (;;) {
        snd_seq_event_t* event;
        const int result = snd_seq_event_input(seq, &event);
        if (result == -ENOSPC) {
            std::printf("overrun\n");
            std::fflush(stdout);
            continue;
        }
        if (result < 0) return Fail("cannot read", result);
        if (event->type == SND_SEQ_EVENT_PORT_SUBSCRIBED || event->type == SND_SEQ_EVENT_PORT_UNSUBSCRIBED) continue;
        snd_midi_event_reset_decode(coder);
        const long size = snd_midi_event_decode(coder, bytes.data(), long(bytes.size()), event);
        if (size > 0) PrintMessage(bytes.data(), size_t(size));
    }
}

// Bytes per message after a status byte, for a raw stream (0: system exclusive, to F7).
size_t DataBytesOf(uint8_t status)
{
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 1;
    case 0xF0:
        switch (status) {
        case 0xF1:
        case 0xF3:
            return 1;
        case 0xF2:
            return 2;
        default:
            return 0;
        }
    default:
        return 2;
    }
}

int RunRawPeer(const char* device)
{
    snd_rawmidi_t* in;
    if (int error = snd_rawmidi_open(&in, nullptr, device, 0); error < 0) return Fail("cannot open the device", error);
    std::printf("ready %s\n", device);
    std::fflush(stdout);
    std::vector<uint8_t> message;
    uint8_t runningStatus = 0;
    bool inSysex = false;
    for (;;) {
        uint8_t buffer[4096];
        const ssize_t count = snd_rawmidi_read(in, buffer, sizeof buffer);
        if (count < 0) return Fail("cannot read", int(count));
        for (ssize_t i = 0; i < count; ++i) {
            const uint8_t byte = buffer[i];
            if (byte >= 0xF8) {
                PrintMessage(&byte, 1);
                continue;
            }
            if (inSysex) {
                message.push_back(byte);
                if (byte == 0xF7) {
                    PrintMessage(message.data(), message.size());
                    message.clear();
                    inSysex = false;
                }
                continue;
            }
            if (byte == 0xF0) {
                message.assign(1, byte);
                inSysex = true;
                runningStatus = 0;
                continue;
            }
            if (byte & 0x80) {
                message.assign(1, byte);
                runningStatus = byte < 0xF0 ? byte : 0;
            } else if (message.empty()) {
                if (!runningStatus) continue;  // data without a status: not a message
                message = {runningStatus, byte};
            } else {
                message.push_back(byte);
            }
            if (message.size() == 1 + DataBytesOf(message[0])) {
                PrintMessage(message.data(), message.size());
                message.clear();
            }
        }
    }
}

// From our port to everyone subscribed to it, at once rather than through a queue.
void ToSubscribersNow(snd_seq_event_t& event, int port)
{
    snd_seq_ev_set_source(&event, port);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
}

// Each line of stdin, as hex bytes, goes out as one event (a system exclusive message of
// any length too, as a client of the sequencer may send it) to the port's subscribers.
int RunSequencerSender(const char* name)
{
    int port;
    snd_seq_t* seq = OpenClient(name, SND_SEQ_OPEN_OUTPUT, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, port);
    if (!seq) return 1;

    std::string line;
    while (std::getline(std::cin, line)) {
        std::vector<uint8_t> bytes;
        unsigned value;
        int used;
        for (const char* p = line.c_str(); std::sscanf(p, " %2x%n", &value, &used) == 1; p += used)
            bytes.push_back(uint8_t(value));
        if (bytes.empty()) continue;
        snd_midi_event_t* coder;
        if (int error = snd_midi_event_new(bytes.size(), &coder); error < 0) return Fail("no coder", error);
        snd_seq_event_t event;
        snd_seq_ev_clear(&event);
        const long encoded = snd_midi_event_encode(coder, bytes.data(), long(bytes.size()), &event);
        if (encoded != long(bytes.size()) || event.type == SND_SEQ_EVENT_NONE) {
            std::fprintf(stderr, "e2e_alsa_peer: not one message: %s\n", line.c_str());
            return 1;
        }
        ToSubscribersNow(event, port);
        const long long sentAt = NowMicroseconds();
        if (int error = snd_seq_event_output_direct(seq, &event); error < 0) return Fail("cannot send", error);
        snd_midi_event_free(coder);
        std::printf("%lld sent %zu\n", sentAt, bytes.size());
        std::fflush(stdout);
    }
    return 0;
}

snd_seq_event_t NumberedNoteOn(int port, long k)
{
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    snd_seq_ev_set_noteon(&event, int(k / 16384 % 16), int(k % 128), int(k / 128 % 128 + 1));
    ToSubscribersNow(event, port);
    return event;
}

int RunFlood(const char* name)
{
    int port;
    snd_seq_t* seq = OpenClient(name, SND_SEQ_OPEN_OUTPUT, "out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, port);
    if (!seq) return 1;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream command(line);
        std::string what;
        long count = 0;
        long refused = 0;
        command >> what;
        if (what == "burst") {
            long n = 0;
            command >> n;
            for (; count < n; ++count) {
                snd_seq_event_t event = NumberedNoteOn(port, count);
                // Refused while the receiver's pool is full, and while its port goes
                // away under the flood (the check switches the program's input meanwhile).
                if (snd_seq_event_output_direct(seq, &event) < 0) ++refused;
            }
        } else if (what == "steady") {
            long rate = 0, seconds = 0;
            std::string file;
            command >> rate >> seconds >> file;
            std::ofstream expected(file);
            // A millisecond's events at a time, each batch at its own time from the start.
            const auto start = std::chrono::steady_clock::now();
            const long total = rate * seconds;
            for (long tick = 0; count < total; ++tick) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(tick));
                for (const long due = std::min(total, (tick + 1) * rate / 1000); count < due; ++count) {
                    snd_seq_event_t event = NumberedNoteOn(port, count);
                    if (int error = snd_seq_event_output_direct(seq, &event); error < 0) return Fail("cannot send", error);
                    char text[16];
                    std::snprintf(text, sizeof text, "%02X %02X %02X\r\n", 0x90 + event.data.note.channel,
                                  event.data.note.note, event.data.note.velocity);
                    expected << text;
                }
            }
        } else {
            std::fprintf(stderr, "e2e_alsa_peer: not a command: %s\n", line.c_str());
            return 1;
        }
        std::printf("%lld sent %ld refused %ld\n", NowMicroseconds(), count, refused);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode == "seq") return RunSequencerPeer(argv[2]);
    if (mode == "raw") return RunRawPeer(argv[2]);
    if (mode == "send") return RunSequencerSender(argv[2]);
    if (mode == "flood") return RunFlood(argv[2]);
    std::fprintf(stderr, "usage: e2e_alsa_peer seq NAME | raw DEVICE | send NAME | flood NAME\n");
    return 2;
}
