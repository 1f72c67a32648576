// Drives the real JACK backend: sends to jack_midi_dump and checks what it printed, then
// loops the program's own output port into TMidiInput and checks what arrives.
// Usage: e2e_midi_jack DUMP-PORT DUMP-OUTPUT-FILE
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <fstream>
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

void SendToDump(const std::string& dumpPort, const std::string& dumpFile)
{
    TMidiOutput output(nullptr);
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

void LoopOwnPortIntoInput()
{
    TMidiOutput output(nullptr);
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
    input.CloseDevice();
    output.CloseDevice();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DUMP-PORT DUMP-OUTPUT-FILE\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        SendToDump(argv[1], argv[2]);
        LoopOwnPortIntoInput();
    } catch (const std::exception& error) {
        Check(false, std::string("raised: ") + error.what());
    }
    return failures == 0 ? 0 : 1;
}
