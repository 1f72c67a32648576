// An in-memory MIDI system for tests: named devices, scripted failures, a record of every
// message sent and input injected from any thread as the system would deliver it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace midi {

class InputQueue;

struct SentMessage {
    std::string port;            // device name, or the own port's name for device -1
    std::vector<uint8_t> bytes;  // as handed to the system: a short message's own length,
                                 // or the whole long message
    bool operator==(const SentMessage&) const = default;
};

struct MemoryDevice {
    std::string name;
    bool failsToOpen = false;
    bool refusesToClose = false;
    bool refusesMessages = false;
};

class MemoryBackend {
public:
    // Devices as the components see them when created; change flags at any time.
    std::vector<MemoryDevice> outputs;
    std::vector<MemoryDevice> inputs;
    bool outputLayerFails = false;  // creating TMidiOutput raises

    std::vector<SentMessage> Sent() const;
    void ClearSent();
    // "open output NAME", "close output NAME", "open input NAME", "close input NAME" in order
    std::vector<std::string> Events() const;

    // Bytes arriving at input device `device`, split and queued as the system would.
    void Inject(int device, const std::vector<uint8_t>& bytes);
    // The system's own buffer ahead of input device `device` overran: events were dropped
    // before they reached the queue, as the system reports it.
    void Overrun(int device);

private:
    friend class MemorySystemAccess;  // the ports opened on this backend (MemoryBackend.cpp)

    struct Listener {
        int device;
        std::shared_ptr<InputQueue> queue;
    };
    std::vector<std::shared_ptr<InputQueue>> ListenersOf(int device) const;

    mutable std::mutex mutex_;  // guards the records below; the device lists are the test's
    std::vector<SentMessage> sent_;
    std::vector<std::string> events_;
    std::vector<Listener> listeners_;  // open input ports
};

// Components created from now on use this backend, until UseSystemBackend().
void UseMemoryBackend(std::shared_ptr<MemoryBackend> backend);
void UseSystemBackend();

}  // namespace midi
