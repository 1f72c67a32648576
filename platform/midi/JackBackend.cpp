// JACK: both components share one client of the server, with one port for each open
// component, connected to the chosen device. Sends pass a lock-free ring buffer that the
// process callback empties without ever waiting; received events go from the process
// callback straight to the queue.
#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <array>
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "Backend.h"
#include "InputQueue.h"
#include "JackMemoryLock.h"
#include "JackNames.h"

namespace midi {

namespace {

const char* const ClientName = "Tavorin";
const char* const OutputPortName = "out";
const char* const InputPortName = "in";
const char* const BufferFullText = "MIDI出力バッファがいっぱいです";
const char* const ServerGoneText = "JACKサーバーとの接続が切れました";

// Room for a few seconds of the densest traffic the program makes (bulk dumps).
constexpr size_t RingBytes = size_t(1) << 20;
// The longest a close waits for queued events to go out.
constexpr auto DrainTime = std::chrono::milliseconds(500);
// The longest the first use of a new connection waits for the server to start using it.
constexpr auto ConnectTime = std::chrono::seconds(2);

void Silent(const char*) {}

// What an open port does in each cycle of the server.
class CycleWork {
public:
    virtual void Cycle(jack_nframes_t frames) = 0;

protected:
    ~CycleWork() = default;
};

// The program's client of the server, shared by the output and the input component: each
// client of its own would cost start-up a second round with the server. It notes when the
// server goes away, and runs the cycle work of the open ports.
class JackClient {
public:
    // Nothing when no server answers; never starts one. libjack picks the server from
    // JACK_DEFAULT_SERVER, as every JACK program does. The client is active from the start:
    // a port opened later only joins the cycle, which is quick, and an idle cycle costs
    // next to nothing. Any thread.
    static std::shared_ptr<JackClient> Open()
    {
        static std::once_flag silenced;
        std::call_once(silenced, [] {
            jack_set_error_function(Silent);
            jack_set_info_function(Silent);
        });
        jack_client_t* handle = nullptr;
        {
            const JackLocksOnTouch lockOnTouch;
            jack_status_t status;
            handle = jack_client_open(ClientName, JackNoStartServer, &status);
        }
        if (!handle) return nullptr;
        std::shared_ptr<JackClient> client(new JackClient(handle));
        // The port table lies in the server's memory, touched for the first time by a port
        // list: one here pages it in, off the thread that makes the components' device lists.
        client->MidiPorts(0);
        client->Activate();
        return client;
    }
    ~JackClient()
    {
        if (!client_) return;
        if (active_) jack_deactivate(client_);
        jack_client_close(client_);
    }
    JackClient(const JackClient&) = delete;
    JackClient& operator=(const JackClient&) = delete;

    // None once let go.
    jack_client_t* Handle() const { return client_; }
    bool Gone() const { return gone_; }

    // Closes the handle of a client whose server has gone, while the ports made on it live
    // on as objects that do nothing. libjack maps the server's memory once for all clients
    // of the process and maps a new server's only when no client of the old one is left:
    // a new client opened beside this one would work on the dead server's memory.
    void LetGo()
    {
        if (!gone_ || !client_) return;
        jack_client_close(client_);
        client_ = nullptr;
    }

    // Full names of the MIDI ports with these flags, this client's own too: the input lists
    // the program's own output port as any other device.
    std::vector<std::string> MidiPorts(unsigned long flags) const
    {
        std::vector<std::string> names;
        const char** ports = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, flags);
        for (size_t i = 0; ports && ports[i]; ++i) names.emplace_back(ports[i]);
        if (ports) jack_free(ports);
        return names;
    }

    // The process callback runs `work` in every cycle from now on.
    bool Attach(CycleWork& work)
    {
        if (!Activate()) return false;
        for (auto& slot : work_) {
            CycleWork* empty = nullptr;
            if (slot.compare_exchange_strong(empty, &work)) return true;
        }
        return false;
    }

    // After it returns the process callback no longer touches `work`.
    void Detach(CycleWork& work)
    {
        for (auto& slot : work_) {
            CycleWork* attached = &work;
            slot.compare_exchange_strong(attached, nullptr);
        }
        // A cycle that saw the work before it was taken out has begun by now: wait for it.
        // The callback never waits itself, so this is one cycle's work at most.
        const uint64_t begun = cyclesBegun_.load();
        while (cyclesDone_.load() < begun) std::this_thread::yield();
    }

private:
    explicit JackClient(jack_client_t* client) : client_(client)
    {
        jack_on_info_shutdown(client_, OnShutdown, this);
        jack_set_process_callback(client_, Process, this);
    }
    bool Activate()
    {
        if (!active_) active_ = jack_activate(client_) == 0;
        return active_;
    }
    static void OnShutdown(jack_status_t, const char*, void* self) { static_cast<JackClient*>(self)->gone_ = true; }

    static int Process(jack_nframes_t frames, void* self)
    {
        auto& client = *static_cast<JackClient*>(self);
        client.cyclesBegun_.fetch_add(1);
        for (auto& slot : client.work_)
            if (CycleWork* work = slot.load()) work->Cycle(frames);
        client.cyclesDone_.fetch_add(1);
        return 0;
    }

    jack_client_t* client_;
    std::atomic<bool> gone_{false};
    bool active_ = false;
    // One port per component. Sequentially consistent throughout: Detach relies on a cycle
    // that read a slot before it was cleared having counted itself in cyclesBegun_.
    std::array<std::atomic<CycleWork*>, 2> work_{};
    std::atomic<uint64_t> cyclesBegun_{0};
    std::atomic<uint64_t> cyclesDone_{0};
};

// The client the components share: made by the first that asks, or early on a thread of
// its own, and kept to the end of the run, so that a component which fails at once (an
// input without devices) does not close it under the next. A new one once the server has
// gone, the old one let go first. Components are made and ports opened on one thread.
class SharedClient {
public:
    static SharedClient& Instance()
    {
        static SharedClient instance;
        return instance;
    }

    // Opening and activating take the server a while (libjack maps and locks the server's
    // shared memory into the process, the server makes the client's thread): started early,
    // they run while the program builds its windows.
    void OpenEarly()
    {
        if (!client_ && !early_.valid()) early_ = std::async(std::launch::async, &JackClient::Open);
    }

    std::shared_ptr<JackClient> Get()
    {
        if (early_.valid()) {
            client_ = early_.get();
            if (!client_) return nullptr;  // no server then: that was this component's try
        }
        if (client_ && client_->Gone()) {
            client_->LetGo();
            client_ = nullptr;
        }
        if (!client_) client_ = JackClient::Open();
        return client_;
    }

private:
    std::future<std::shared_ptr<JackClient>> early_;
    std::shared_ptr<JackClient> client_;
};

// A port of the client, running its owner's work each cycle from Activate on. Both are
// undone by the destructor.
class ActivePort {
public:
    ActivePort(JackClient& client, const char* name, unsigned long flags)
        : client_(client), port_(jack_port_register(client.Handle(), name, JACK_DEFAULT_MIDI_TYPE, flags, 0))
    {
    }
    ~ActivePort()
    {
        if (work_) client_.Detach(*work_);
        if (port_ && client_.Handle()) jack_port_unregister(client_.Handle(), port_);
    }
    ActivePort(const ActivePort&) = delete;
    ActivePort& operator=(const ActivePort&) = delete;

    bool Activate(CycleWork& work)
    {
        if (!port_ || !client_.Attach(work)) return false;
        work_ = &work;
        return true;
    }
    jack_port_t* Port() const { return port_; }
    bool ConnectTo(const std::string& other)
    {
        return jack_connect(client_.Handle(), jack_port_name(port_), other.c_str()) == 0;
    }
    bool ConnectFrom(const std::string& other)
    {
        return jack_connect(client_.Handle(), other.c_str(), jack_port_name(port_)) == 0;
    }

    // A connection is made at once but used by the server only from a later cycle on: what
    // is sent before that is lost on the way. Waits (a little) until the cycles see it.
    void WaitUntilLive() const
    {
        const auto deadline = std::chrono::steady_clock::now() + ConnectTime;
        while (connectedCycles_.load(std::memory_order_acquire) < SettleCycles && !client_.Gone() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The owner's cycle work, every cycle.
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

    JackClient& client_;
    jack_port_t* port_;
    CycleWork* work_ = nullptr;
    std::atomic<int> connectedCycles_{0};  // cycles that saw the connection, up to SettleCycles
};

// The client to open a port with: after the server went away and was started again, the
// ports of the list, known by name, are reached through a new one. None while no server
// answers.
std::shared_ptr<JackClient> LiveClient(std::shared_ptr<JackClient>& client)
{
    if (client->Gone())
        if (auto fresh = SharedClient::Instance().Get()) client = std::move(fresh);
    return client->Gone() ? nullptr : client;
}

std::vector<std::string> DisplayNames(const std::vector<std::string>& ports)
{
    std::vector<std::string> names;
    for (const auto& port : ports) names.push_back(JackDeviceName(port));
    return names;
}

// Each event sits in the ring as its length (uint32_t) followed by its bytes.
class JackOutputPort : public OutputPort, private CycleWork {
public:
    // The open returns once the connection is made, not once the server uses it: the start-up
    // opens the saved port and sends nothing, so the window need not wait for the server's
    // cycles. The first send waits instead.
    static std::unique_ptr<OutputPort> Open(std::shared_ptr<JackClient> client, const std::string* target)
    {
        std::unique_ptr<JackOutputPort> opened(new JackOutputPort(std::move(client)));
        if (!opened->ring_) return nullptr;
        opened->port_ = std::make_unique<ActivePort>(*opened->client_, OutputPortName, JackPortIsOutput);
        opened->cycle_ = opened->port_.get();
        if (!opened->port_->Activate(*opened)) return nullptr;
        if (target && !opened->port_->ConnectTo(*target)) return nullptr;
        opened->connectionToSettle_ = target != nullptr;
        return opened;
    }
    ~JackOutputPort() override
    {
        port_.reset();
        if (ring_) jack_ringbuffer_free(ring_);
    }

    void Send(const uint8_t* data, size_t size) override
    {
        if (client_->Gone()) throw SystemError(ServerGoneText);
        if (connectionToSettle_) {
            port_->WaitUntilLive();
            connectionToSettle_ = false;
        }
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
        while (jack_ringbuffer_read_space(ring_) > 0 && !client_->Gone() &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

private:
    explicit JackOutputPort(std::shared_ptr<JackClient> client)
        : client_(std::move(client)), ring_(jack_ringbuffer_create(RingBytes))
    {
    }

    void Cycle(jack_nframes_t frames) override
    {
        cycle_->NoteCycle();
        void* buffer = jack_port_get_buffer(cycle_->Port(), frames);
        jack_midi_clear_buffer(buffer);
        uint32_t length;
        while (jack_ringbuffer_read_space(ring_) >= sizeof length) {
            jack_ringbuffer_peek(ring_, reinterpret_cast<char*>(&length), sizeof length);
            jack_midi_data_t* slot = jack_midi_event_reserve(buffer, 0, length);
            if (!slot) break;  // this cycle's buffer is full: the rest goes in the next one
            jack_ringbuffer_read_advance(ring_, sizeof length);
            jack_ringbuffer_read(ring_, reinterpret_cast<char*>(slot), length);
        }
    }

    std::shared_ptr<JackClient> client_;
    jack_ringbuffer_t* ring_;
    std::unique_ptr<ActivePort> port_;
    // The process callback's own copy: it may still run while port_ is being reset, and
    // unique_ptr clears itself before the destructor that takes the work out of the cycle.
    ActivePort* cycle_ = nullptr;
    bool connectionToSettle_ = false;  // connected, but no send has waited for it yet
    StreamParser parser_;
    std::vector<uint8_t> staged_;
};

class JackInputPort : public InputPort, private CycleWork {
public:
    // The open returns once the server uses the connection: what the device sends after it
    // arrives.
    static std::unique_ptr<InputPort> Open(std::shared_ptr<JackClient> client, const std::string& source,
                                           std::shared_ptr<InputQueue> queue)
    {
        std::unique_ptr<JackInputPort> opened(new JackInputPort(std::move(client), std::move(queue)));
        opened->port_ = std::make_unique<ActivePort>(*opened->client_, InputPortName, JackPortIsInput);
        opened->cycle_ = opened->port_.get();
        if (!opened->port_->Activate(*opened) || !opened->port_->ConnectFrom(source)) return nullptr;
        opened->port_->WaitUntilLive();
        return opened;
    }

    void Close() override { port_.reset(); }

private:
    JackInputPort(std::shared_ptr<JackClient> client, std::shared_ptr<InputQueue> queue)
        : client_(std::move(client)), queue_(std::move(queue))
    {
    }

    void Cycle(jack_nframes_t frames) override
    {
        cycle_->NoteCycle();
        void* buffer = jack_port_get_buffer(cycle_->Port(), frames);
        const uint32_t count = jack_midi_get_event_count(buffer);
        for (uint32_t i = 0; i < count; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) == 0) queue_->Receive(event.buffer, event.size);
        }
    }

    std::shared_ptr<JackClient> client_;
    std::shared_ptr<InputQueue> queue_;
    std::unique_ptr<ActivePort> port_;
    ActivePort* cycle_ = nullptr;  // the process callback's own copy, as on the output side
};

class JackOutputSystem : public OutputSystem {
public:
    explicit JackOutputSystem(std::shared_ptr<JackClient> client)
        : client_(std::move(client)), ports_(client_->MidiPorts(JackPortIsInput))
    {
    }

    std::vector<std::string> DeviceNames() const override { return DisplayNames(ports_); }

    std::unique_ptr<OutputPort> Open(int device) override
    {
        auto client = LiveClient(client_);
        if (!client) return nullptr;
        return JackOutputPort::Open(std::move(client), device == -1 ? nullptr : &ports_.at(size_t(device)));
    }

private:
    std::shared_ptr<JackClient> client_;
    std::vector<std::string> ports_;  // full names, as the server knows them
};

class JackInputSystem : public InputSystem {
public:
    explicit JackInputSystem(std::shared_ptr<JackClient> client)
        : client_(std::move(client)), ports_(client_->MidiPorts(JackPortIsOutput))
    {
    }

    std::vector<std::string> DeviceNames() const override { return DisplayNames(ports_); }

    std::unique_ptr<InputPort> Open(int device, std::shared_ptr<InputQueue> queue) override
    {
        auto client = LiveClient(client_);
        if (!client) return nullptr;
        return JackInputPort::Open(std::move(client), ports_.at(size_t(device)), std::move(queue));
    }

private:
    std::shared_ptr<JackClient> client_;
    std::vector<std::string> ports_;
};

}  // namespace

void OpenJackClientEarly() { SharedClient::Instance().OpenEarly(); }

std::unique_ptr<OutputSystem> TakeJackOutputSystem()
{
    auto client = SharedClient::Instance().Get();
    if (!client) return nullptr;
    return std::make_unique<JackOutputSystem>(std::move(client));
}

std::unique_ptr<InputSystem> TakeJackInputSystem()
{
    auto client = SharedClient::Instance().Get();
    if (!client) return nullptr;
    return std::make_unique<JackInputSystem>(std::move(client));
}

}  // namespace midi
