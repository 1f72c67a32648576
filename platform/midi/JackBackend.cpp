// JACK: each component is a client of its own whose one port is connected to the chosen
// device. Sends pass a lock-free ring buffer that the process callback empties without
// ever waiting; received events go from the process callback straight to the queue.
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "Backend.h"
#include "InputQueue.h"
#include "JackNames.h"

namespace midi {

namespace {

const char* const OutputClientName = "Tavorin";
const char* const InputClientName = "Tavorin-In";
const char* const OutputPortName = "out";
const char* const InputPortName = "in";
const char* const BufferFullText = "MIDI出力バッファがいっぱいです";
const char* const ServerGoneText = "JACKサーバーとの接続が切れました";

// Room for a few seconds of the densest traffic the program makes (bulk dumps).
constexpr size_t RingBytes = size_t(1) << 20;
// The longest a close waits for queued events to go out.
constexpr auto DrainTime = std::chrono::milliseconds(500);
// The longest an open waits for the server to start using a new connection.
constexpr auto ConnectTime = std::chrono::seconds(2);

void Silent(const char*) {}

// A client of the server; it notes when the server goes away.
class JackClient {
public:
    // Nothing when no server answers; never starts one. libjack picks the server from
    // JACK_DEFAULT_SERVER, as every JACK program does.
    static std::unique_ptr<JackClient> Open(const char* name)
    {
        static std::once_flag silenced;
        std::call_once(silenced, [] {
            jack_set_error_function(Silent);
            jack_set_info_function(Silent);
        });
        jack_status_t status;
        jack_client_t* client = jack_client_open(name, JackNoStartServer, &status);
        if (!client) return nullptr;
        return std::unique_ptr<JackClient>(new JackClient(client));
    }
    ~JackClient() { jack_client_close(client_); }
    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;

    jack_client_t* Handle() const { return client_; }
    bool Gone() const { return gone_; }

    // Full names of the other clients' MIDI ports with these flags.
    std::vector<std::string> OtherMidiPorts(unsigned long flags) const
    {
        std::vector<std::string> names;
        const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
        for (size_t i = 0; ports && ports[i]; ++i) {
            jack_port_t* port = jack_port_by_name(client_, ports[i]);
            if (port && jack_port_is_mine(client_, port)) continue;
            names.emplace_back(ports[i]);
        }
        if (ports) jack_free(ports);
        return names;
    }

private:
    explicit JackClient(jack_client_t* client) : client_(client)
    {
        jack_on_info_shutdown(client_, OnShutdown, this);
    }
    static void OnShutdown(jack_status_t, const char*, void* self) { static_cast<JackClient*>(self)->gone_ = true; }

    jack_client_t* client_;
    std::atomic<bool> gone_{false};
};

// The client's one port; activating the client makes its process callback run. Both are
// undone by the destructor.
class ActivePort {
public:
    ActivePort(JackClient& client, const char* name, unsigned long flags)
        : client_(client), port_(jack_port_register(client.Handle(), name, JACK_DEFAULT_MIDI_TYPE, flags, 0))
    {
    }
    ~ActivePort()
    {
        // Deactivating waits for a running process callback: nothing touches the port after.
        if (active_) jack_deactivate(client_.Handle());
        if (port_) jack_port_unregister(client_.Handle(), port_);
    }
    ActivePort(const ActivePort&) = delete;
    ActivePort& operator=(const ActivePort&) = delete;

    bool Activate(JackProcessCallback process, void* arg)
    {
        if (!port_) return false;
        jack_set_process_callback(client_.Handle(), process, arg);
        active_ = jack_activate(client_.Handle()) == 0;
        return active_;
    }
    jack_port_t* Port() const { return port_; }
    // A connection is made at once but used by the server only from a later cycle on:
    // both wait (a little) until the process callback sees it, so that what is sent right
    // after opening is not lost on the way.
    bool ConnectTo(const std::string& other)
    {
        if (jack_connect(client_.Handle(), jack_port_name(port_), other.c_str()) != 0) return false;
        WaitUntilLive();
        return true;
    }
    bool ConnectFrom(const std::string& other)
    {
        if (jack_connect(client_.Handle(), other.c_str(), jack_port_name(port_)) != 0) return false;
        WaitUntilLive();
        return true;
    }

    // Process callback, every cycle.
    void NoteCycle()
    {
        const int cycles = connectedCycles_.load(std::memory_order_relaxed);
        if (cycles < SettleCycles && jack_port_connected(port_) > 0)
            connectedCycles_.store(cycles + 1, std::memory_order_release);
    }

private:
    // The first cycles of a new connection are the likeliest to overrun, and a cycle that
    // overruns loses its events: the connection counts as live after a few.
    static constexpr int SettleCycles = 3;

    void WaitUntilLive() const
    {
        const auto deadline = std::chrono::steady_clock::now() + ConnectTime;
        while (connectedCycles_.load(std::memory_order_acquire) < SettleCycles && !client_.Gone() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    JackClient& client_;
    jack_port_t* port_;
    bool active_ = false;
    std::atomic<int> connectedCycles_{0};  // cycles that saw the connection, up to SettleCycles
};

std::vector<std::string> DisplayNames(const std::vector<std::string>& ports)
{
    std::vector<std::string> names;
    for (const auto& port : ports) names.push_back(JackDeviceName(port));
    return names;
}

// Each event sits in the ring as its length (uint32_t) followed by its bytes.
class JackOutputPort : public OutputPort {
public:
    static std::unique_ptr<OutputPort> Open(JackClient& client, const std::string* target)
    {
        std::unique_ptr<JackOutputPort> opened(new JackOutputPort(client));
        if (!opened->ring_) return nullptr;
        opened->port_ = std::make_unique<ActivePort>(client, OutputPortName, JackPortIsOutput);
        opened->cycle_ = opened->port_.get();
        if (!opened->port_->Activate(Process, opened.get())) return nullptr;
        if (target && !opened->port_->ConnectTo(*target)) return nullptr;
        return opened;
    }
    ~JackOutputPort() override
    {
        port_.reset();
        if (ring_) jack_ringbuffer_free(ring_);
    }

    void Send(const uint8_t* data, size_t size) override
    {
        if (client_.Gone()) throw SystemError(ServerGoneText);
        // Staged whole first: a message the ring can't take is refused, not cut.
        staged_.clear();
        StreamParser parser = parser_;
        parser.Feed(data, size, [this](const StreamEvent& unit) {
            ForEachOutgoingEvent(unit, [this](const StreamEvent& part) {
                const auto length = uint32_t(part.bytes.size());
                const auto* header = reinterpret_cast<const uint8_t*>(&length);
                staged_.insert(staged_.end(), header, header + sizeof length);
                staged_.insert(staged_.end(), part.bytes.begin(), part.bytes.end());
            });
        });
        if (staged_.size() > jack_ringbuffer_write_space(ring_)) throw SystemError(BufferFullText);
        jack_ringbuffer_write(ring_, reinterpret_cast<const char*>(staged_.data()), staged_.size());
        parser_ = parser;
    }

    // What the program sent last still reaches the server: the process callback gets a
    // moment to empty the ring before the port goes with the object.
    void Close() override
    {
        const auto deadline = std::chrono::steady_clock::now() + DrainTime;
        while (jack_ringbuffer_read_space(ring_) > 0 && !client_.Gone() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    explicit JackOutputPort(JackClient& client) : client_(client), ring_(jack_ringbuffer_create(RingBytes)) {}

    static int Process(jack_nframes_t frames, void* self)
    {
        auto& out = *static_cast<JackOutputPort*>(self);
        out.cycle_->NoteCycle();
        void* buffer = jack_port_get_buffer(out.cycle_->Port(), frames);
        jack_midi_clear_buffer(buffer);
        uint32_t length;
        while (jack_ringbuffer_read_space(out.ring_) >= sizeof length) {
            jack_ringbuffer_peek(out.ring_, reinterpret_cast<char*>(&length), sizeof length);
            jack_midi_data_t* slot = jack_midi_event_reserve(buffer, 0, length);
            if (!slot) break;  // this cycle's buffer is full: the rest goes in the next one
            jack_ringbuffer_read_advance(out.ring_, sizeof length);
            jack_ringbuffer_read(out.ring_, reinterpret_cast<char*>(slot), length);
        }
        return 0;
    }

    JackClient& client_;
    jack_ringbuffer_t* ring_;
    std::unique_ptr<ActivePort> port_;
    // The process callback's own copy: it may still run while port_ is being reset, and
    // unique_ptr clears itself before the deactivation that stops the callback.
    ActivePort* cycle_ = nullptr;
    StreamParser parser_;
    std::vector<uint8_t> staged_;
};

class JackInputPort : public InputPort {
public:
    static std::unique_ptr<InputPort> Open(JackClient& client, const std::string& source,
                                           std::shared_ptr<InputQueue> queue)
    {
        std::unique_ptr<JackInputPort> opened(new JackInputPort(std::move(queue)));
        opened->port_ = std::make_unique<ActivePort>(client, InputPortName, JackPortIsInput);
        opened->cycle_ = opened->port_.get();
        if (!opened->port_->Activate(Process, opened.get()) || !opened->port_->ConnectFrom(source)) return nullptr;
        return opened;
    }

    void Close() override { port_.reset(); }

private:
    explicit JackInputPort(std::shared_ptr<InputQueue> queue) : queue_(std::move(queue)) {}

    static int Process(jack_nframes_t frames, void* self)
    {
        auto& in = *static_cast<JackInputPort*>(self);
        in.cycle_->NoteCycle();
        void* buffer = jack_port_get_buffer(in.cycle_->Port(), frames);
        const uint32_t count = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0) in.queue_->Receive(event.buffer, event.size);
        }
        return 0;
    }

    std::shared_ptr<InputQueue> queue_;
    std::unique_ptr<ActivePort> port_;
    ActivePort* cycle_ = nullptr;  // the process callback's own copy, as on the output side
};

class JackOutputSystem : public OutputSystem {
public:
    explicit JackOutputSystem(std::unique_ptr<JackClient> client)
        : client_(std::move(client)), ports_(client_->OtherMidiPorts(JackPortIsInput))
    {
    }

    std::vector<std::string> DeviceNames() const override { return DisplayNames(ports_); }

    std::unique_ptr<OutputPort> Open(int device) override
    {
        if (client_->Gone()) return nullptr;
        return JackOutputPort::Open(*client_, device == -1 ? nullptr : &ports_.at(size_t(device)));
    }

private:
    std::unique_ptr<JackClient> client_;
    std::vector<std::string> ports_;  // full names, as the server knows them
};

class JackInputSystem : public InputSystem {
public:
    explicit JackInputSystem(std::unique_ptr<JackClient> client)
        : client_(std::move(client)), ports_(client_->OtherMidiPorts(JackPortIsOutput))
    {
    }

    std::vector<std::string> DeviceNames() const override { return DisplayNames(ports_); }

    std::unique_ptr<InputPort> Open(int device, std::shared_ptr<InputQueue> queue) override
    {
        if (client_->Gone()) return nullptr;
        return JackInputPort::Open(*client_, ports_.at(size_t(device)), std::move(queue));
    }

private:
    std::unique_ptr<JackClient> client_;
    std::vector<std::string> ports_;
};

}  // namespace

std::unique_ptr<OutputSystem> TakeJackOutputSystem()
{
    auto client = JackClient::Open(OutputClientName);
    if (!client) return nullptr;
    return std::make_unique<JackOutputSystem>(std::move(client));
}

std::unique_ptr<InputSystem> TakeJackInputSystem()
{
    auto client = JackClient::Open(InputClientName);
    if (!client) return nullptr;
    return std::make_unique<JackInputSystem>(std::move(client));
}

}  // namespace midi
