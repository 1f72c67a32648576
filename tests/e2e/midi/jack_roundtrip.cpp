// Drives the real JACK backend: sends to jack_midi_dump and checks what it printed, then
// loops the program's own output port into TMidiInput and checks what arrives.
// Usage: e2e_midi_jack DUMP-PORT DUMP-OUTPUT-FILE, or e2e_midi_jack --server-stops
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/midi/MidiIO.h"

namespace {

using Bytes = std::vector<uint8_t>;

const char* const OwnOutputPort = "Tavorin:out";
constexpr int TimeoutMs = 8000;

int failures = 0;

void Check(bool ok, const std::string& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    if (!ok) ++failures;
}

std::string Hex(const Bytes& bytes, size_t limit = 16)
{
    std::string text;
    char hex[4];
    for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
        std::snprintf(hex, sizeof hex, "%02x ", bytes[i]);
        text += hex;
    }
    if (bytes.size() > limit) text += "... (" + std::to_string(bytes.size()) + " bytes)";
    return text;
}

bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > TimeoutMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

int FindDevice(const std::vector<std::string>& names, const std::string& name)
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return int(i);
    return -2;
}

Bytes Sysex(size_t size)
{
    Bytes message(size);
    for (size_t i = 0; i < size; ++i) message[i] = uint8_t((i * 7) % 128);
    message.front() = 0xF0;
    message.back() = 0xF7;
    return message;
}

// jack_midi_dump prints one event a line: "<time>: <hex bytes> [description]".
std::vector<Bytes> ReadDump(const std::string& file)
{
    std::vector<Bytes> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::istringstream fields(line.substr(colon + 1));
        Bytes bytes;
        std::string field;
        while (fields >> field && field.size() == 2 && std::isxdigit(uint8_t(field[0])) &&
               std::isxdigit(uint8_t(field[1])))
            bytes.push_back(uint8_t(std::stoul(field, nullptr, 16)));
        if (!bytes.empty()) events.push_back(bytes);
    }
    return events;
}

void SendToDump(TMidiOutput& output, const std::string& dumpPort, const std::string& dumpFile)
{
    std::vector<std::string> names;
    for (int i = 0; i < output.DeviceCount(); ++i) {
        output.SetDeviceID(i);
        names.push_back(output.ProductName());
    }
    const int device = FindDevice(names, dumpPort);
    Check(device >= 0, "output devices list " + dumpPort);
    if (device < 0) return;
    output.SetDeviceID(device);
    output.OpenDevice();
    Check(output.DeviceHandle() != 0, "output port opens on " + dumpPort);
    if (output.DeviceHandle() == 0) return;

    const Bytes gsReset = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};
    const Bytes longSysex = Sysex(2048);
    output.SendShortMessage(0x90, 0x3C, 0x64);
    output.SendShortMessage(0xC0, 0x05, 0x00);
    output.SendShortMessage(0xD0, 0x40, 0x00);
    output.SendLongMessage(gsReset.data(), gsReset.size());
    output.SendLongMessage(longSysex.data(), longSysex.size());
    output.CloseDevice();

    const std::vector<Bytes> expected = {{0x90, 0x3C, 0x64}, {0xC0, 0x05}, {0xD0, 0x40}, gsReset, longSysex};
    std::vector<Bytes> dumped;
    WaitFor([&] { return (dumped = ReadDump(dumpFile)).size() >= expected.size(); });
    Check(dumped.size() == expected.size(),
          "jack_midi_dump got " + std::to_string(dumped.size()) + " of " + std::to_string(expected.size()) + " events");
    for (size_t i = 0; i < expected.size() && i < dumped.size(); ++i)
        Check(dumped[i] == expected[i], "dumped event " + std::to_string(i) + ": " + Hex(dumped[i]));
}

void LoopOwnPortIntoInput(TMidiOutput& output)
{
    output.SetDeviceID(-1);
    output.OpenDevice();
    Check(output.DeviceHandle() != 0, "own output port opens unconnected");
    if (output.DeviceHandle() == 0) return;

    TMidiInput input(nullptr);
    std::vector<std::string> names;
    for (int i = 0; i < input.DeviceCount(); ++i) {
        input.SetDeviceID(i);
        names.push_back(input.ProductName());
    }
    const int device = FindDevice(names, OwnOutputPort);
    Check(device >= 0, std::string("input devices list ") + OwnOutputPort);
    if (device < 0) return;
    input.SetDeviceID(device);
    input.OpenDevice();
    Check(input.DeviceHandle() != 0, "input port opens");
    if (input.DeviceHandle() == 0) return;

    std::vector<Bytes> received;
    int overflows = 0;
    input.OnMidiInput = [&](TObject*) {
        auto event = input.ReadEvent();
        if (!event) return;
        if (event->StatusByte == 0xF0)
            received.emplace_back(event->SysexData(), event->SysexData() + event->SysexLength());
        else
            received.push_back({event->StatusByte, event->DataByte1, event->DataByte2});
    };
    input.OnOverflow = [&](TObject*) { ++overflows; };
    input.StartInput();

    const Bytes message = Sysex(10000);
    for (size_t offset = 0; offset < message.size(); offset += 1024)
        output.SendLongMessage(message.data() + offset, std::min<size_t>(1024, message.size() - offset));
    output.SendShortMessage(0xF8, 0, 0);
    output.SendShortMessage(0xFE, 0, 0);
    output.SendShortMessage(0xF1, 0x12, 0);
    output.SendShortMessage(0xFA, 0, 0);

    const std::vector<Bytes> expected = {Bytes(message.begin(), message.begin() + 4096),
                                         Bytes(message.begin() + 4096, message.begin() + 8192),
                                         Bytes(message.begin() + 8192, message.end()),
                                         {0xF1, 0x12, 0x00},
                                         {0xFA, 0x00, 0x00}};
    WaitFor([&] { return received.size() >= expected.size(); });
    QElapsedTimer settle;  // anything more (F8, FE) would show up now
    settle.start();
    while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    Check(received.size() == expected.size(),
          "input got " + std::to_string(received.size()) + " of " + std::to_string(expected.size()) + " events");
    for (size_t i = 0; i < expected.size() && i < received.size(); ++i)
        Check(received[i] == expected[i], "input event " + std::to_string(i) + ": " + Hex(received[i]));
    Check(overflows == 0, "no overflow");

    // More than the ring can take is refused at once, with the layer's text.
    Bytes huge = Sysex(size_t(2) << 20);
    try {
        output.SendLongMessage(huge.data(), huge.size());
        Check(false, "a send larger than the buffer raises");
    } catch (const EmidioutputError& error) {
        Check(error.Message() == "MIDI出力バッファがいっぱいです", "a send larger than the buffer raises: " + error.Message());
    }
    output.SendShortMessage(0xFA, 0, 0);  // and the port goes on
    WaitFor([&] { return received.size() > expected.size(); });
    Check(received.size() == expected.size() + 1 && received.back() == Bytes{0xFA, 0x00, 0x00},
          "the port still sends after a refusal");

    // The two ports share the program's one client: the input closes and opens again while
    // the output keeps running, and the output goes on between.
    input.CloseDevice();
    output.SendShortMessage(0xFA, 0, 0);
    input.SetDeviceID(device);
    input.OpenDevice();
    Check(input.DeviceHandle() != 0, "input port opens again beside the open output");
    if (input.DeviceHandle() == 0) return;
    input.StartInput();
    const size_t before = received.size();
    output.SendShortMessage(0xF1, 0x34, 0);
    WaitFor([&] { return received.size() > before; });
    Check(received.size() == before + 1 && received.back() == Bytes{0xF1, 0x34, 0x00},
          "the input opened again receives");

    input.CloseDevice();
    output.CloseDevice();
}

// Keeps sending on the own port while run.sh stops the server: the sends must come back
// with the layer's error instead of hanging or crashing. The port is closed and the client
// let go only once run.sh says the server is gone (a line on stdin): a client leaving while
// jackd shuts down can make jackd die of SIGPIPE before it cleans up its shared memory.
void SendWhileTheServerStops()
{
    TMidiOutput output(nullptr);
    output.OpenDevice();
    Check(output.DeviceHandle() != 0, "own output port opens");
    std::printf("ready\n");
    std::string refusal;
    QElapsedTimer timer;
    timer.start();
    while (output.DeviceHandle() != 0 && refusal.empty() && timer.elapsed() < TimeoutMs) {
        try {
            output.SendShortMessage(0x90, 0x3C, 0x40);
        } catch (const EmidioutputError& error) {
            refusal = error.Message();
        }
        QThread::msleep(5);
    }
    Check(refusal == "JACKサーバーとの接続が切れました", "send after the server stopped raises: " + refusal);

    std::string line;
    std::getline(std::cin, line);
    output.CloseDevice();
    Check(output.DeviceHandle() == 0, "the port closes without a server");
}

}  // namespace

int main(int argc, char** argv)
{
    const bool serverStops = argc == 2 && std::string(argv[1]) == "--server-stops";
    if (argc != 3 && !serverStops) {
        std::fprintf(stderr, "usage: %s DUMP-PORT DUMP-OUTPUT-FILE | --server-stops\n", argv[0]);
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // every line reaches the log, even if the run dies
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        if (serverStops) {
            SendWhileTheServerStops();
        } else {
            // One component for both, as in the program: its port is opened again, its
            // client stays.
            TMidiOutput output(nullptr);
            SendToDump(output, argv[1], argv[2]);
            LoopOwnPortIntoInput(output);
        }
    } catch (const std::exception& error) {
        Check(false, std::string("raised: ") + error.what());
    }
    return failures == 0 ? 0 : 1;
}
