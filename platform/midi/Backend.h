// The one interface every MIDI backend (ALSA sequencer, JACK, in-memory, none) offers the
// components. A system is taken when a component is created and keeps that device list.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "StreamParser.h"

namespace midi {

class InputQueue;

// The system refused; the text is shown to the user as it is.
class SystemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Device -1 of the output side: the program's own port, connected to nothing.
inline constexpr const char* OwnOutputPortName = "Tavorin:out (unconnected)";

// The largest system exclusive chunk one event carries; longer chunks go out in several.
inline constexpr size_t MaxSysexEventBytes = 4096;

// Calls `send` for each event a unit goes out as: the unit itself, or a long system
// exclusive chunk in parts of at most MaxSysexEventBytes (flags kept on the first and last).
template <typename Send>
void ForEachOutgoingEvent(const StreamEvent& unit, Send&& send)
{
    if (unit.kind != StreamEvent::Kind::SysexChunk || unit.bytes.size() <= MaxSysexEventBytes) {
        if (!unit.bytes.empty()) send(unit);
        return;
    }
    for (size_t offset = 0; offset < unit.bytes.size(); offset += MaxSysexEventBytes) {
        const size_t size = std::min(MaxSysexEventBytes, unit.bytes.size() - offset);
        const bool last = offset + size == unit.bytes.size();
        send(StreamEvent{unit.kind, unit.bytes.subspan(offset, size), unit.sysexStart && offset == 0,
                         unit.sysexEnd && last});
    }
}

class OutputPort {
public:
    virtual ~OutputPort() = default;
    // Raw bytes as the program hands them over; raises SystemError when refused.
    virtual void Send(const uint8_t* data, size_t size) = 0;
    // Raises SystemError when refused; the port then stays open.
    virtual void Close() = 0;
};

class InputPort {
public:
    virtual ~InputPort() = default;
    // Raises SystemError when refused. After it returns, nothing more reaches the queue.
    virtual void Close() = 0;
};

class OutputSystem {
public:
    virtual ~OutputSystem() = default;
    virtual std::vector<std::string> DeviceNames() const = 0;
    // Device -1 is the own port. Nothing (no exception) when the device can't be opened.
    virtual std::unique_ptr<OutputPort> Open(int device) = 0;
};

class InputSystem {
public:
    virtual ~InputSystem() = default;
    virtual std::vector<std::string> DeviceNames() const = 0;
    // The port hands every byte it receives to `queue`, from the system's own thread.
    virtual std::unique_ptr<InputPort> Open(int device, std::shared_ptr<InputQueue> queue) = 0;
};

// The system the components use from now on (BackendChoice.cpp). Raises SystemError
// only when the layer itself cannot work.
std::unique_ptr<OutputSystem> TakeOutputSystem();
std::unique_ptr<InputSystem> TakeInputSystem();
// Lets the system that the components will take start connecting in the background.
void PrepareSystem();

// Each backend's entry (nullptr: that system is not there).
bool AlsaSequencerPresent();
std::unique_ptr<OutputSystem> TakeAlsaOutputSystem();  // raises SystemError
std::unique_ptr<InputSystem> TakeAlsaInputSystem();    // raises SystemError
void OpenJackClientEarly();  // the Take functions then find the client (or wait for it)
std::unique_ptr<OutputSystem> TakeJackOutputSystem();
std::unique_ptr<InputSystem> TakeJackInputSystem();
bool MemoryBackendInstalled();
std::unique_ptr<OutputSystem> TakeMemoryOutputSystem();  // when a test installed one
std::unique_ptr<InputSystem> TakeMemoryInputSystem();

}  // namespace midi
