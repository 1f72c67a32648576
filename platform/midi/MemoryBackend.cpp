// The in-memory system: devices from the test's lists, flags read at the moment of each call.
#include "MemoryBackend.h"

#include <algorithm>

#include "Backend.h"
#include "InputQueue.h"

namespace midi {

namespace {

const char* const RefusesMessageText = "MIDIデバイスがメッセージを受け付けません";
const char* const RefusesCloseText = "MIDIデバイスを閉じられません";
const char* const LayerFailsText = "MIDI出力を使えません";

std::mutex installedMutex;
std::shared_ptr<MemoryBackend> installed;

// Returns a copy of the pointer, so the backend stays alive for the caller even if
// UseMemoryBackend replaces it as soon as the lock is released.
std::shared_ptr<MemoryBackend> Installed()
{
    std::lock_guard lock(installedMutex);
    return installed;
}

}  // namespace

// The ports reach the backend's private records through this one class.
class MemorySystemAccess {
public:
    // Each of these four locks mutex_ itself, and std::mutex is not recursive, so code already
    // holding it must not call them.
    static void Log(MemoryBackend& backend, std::string event)
    {
        std::lock_guard lock(backend.mutex_);
        backend.events_.push_back(std::move(event));
    }
    static void Record(MemoryBackend& backend, SentMessage message)
    {
        std::lock_guard lock(backend.mutex_);
        backend.sent_.push_back(std::move(message));
    }
    static void Listen(MemoryBackend& backend, int device, std::shared_ptr<InputQueue> queue)
    {
        std::lock_guard lock(backend.mutex_);
        backend.listeners_.push_back({device, std::move(queue)});
    }
    // Finds the listener by its queue's address, not by device number, so two ports open on one
    // device are removed separately. A queue no longer listed is simply not found, which lets both
    // Close and the destructor call this.
    static void StopListening(MemoryBackend& backend, const InputQueue* queue)
    {
        std::lock_guard lock(backend.mutex_);
        std::erase_if(backend.listeners_, [&](const auto& l) { return l.queue.get() == queue; });
    }
};

namespace {

using Access = MemorySystemAccess;

// The shared pointer keeps the backend alive as long as the port. Flags are looked up by device
// number at each call, but name_ is fixed at opening, so renaming the device later does not change
// what this port records.
class MemoryOutputPort : public OutputPort {
public:
    MemoryOutputPort(std::shared_ptr<MemoryBackend> backend, int device, std::string name)
        : backend_(std::move(backend)), device_(device), name_(std::move(name))
    {
    }

    void Send(const uint8_t* data, size_t size) override
    {
        // Device -1 has no entry in outputs, and at() would throw std::out_of_range for it, so it
        // is tested first and can't be made to refuse. A refused message throws before Record and
        // stays out of Sent().
        if (device_ >= 0 && Device().refusesMessages) throw SystemError(RefusesMessageText);
        Access::Record(*backend_, {name_, std::vector<uint8_t>(data, data + size)});
    }

    void Close() override
    {
        // A refused close throws before anything is logged, so Events() lists only closes that
        // succeeded.
        if (device_ >= 0 && Device().refusesToClose) throw SystemError(RefusesCloseText);
        Access::Log(*backend_, "close output " + name_);
    }

private:
    const MemoryDevice& Device() const { return backend_->outputs.at(size_t(device_)); }

    std::shared_ptr<MemoryBackend> backend_;
    int device_;
    std::string name_;
};

class MemoryInputPort : public InputPort {
public:
    // queue_ copies the parameter because the body then moves it into the listener list;
    // StopListening later compares that copy's address.
    MemoryInputPort(std::shared_ptr<MemoryBackend> backend, int device,
                    std::shared_ptr<InputQueue> queue)
        : backend_(std::move(backend)), device_(device), queue_(queue)
    {
        Access::Log(*backend_, "open input " + Name());
        Access::Listen(*backend_, device_, std::move(queue));
    }
    // Covers a port destroyed without a successful Close: a refused one is still listening, and
    // the backend would go on delivering to its queue.
    ~MemoryInputPort() override { Access::StopListening(*backend_, queue_.get()); }

    void Close() override
    {
        if (backend_->inputs.at(size_t(device_)).refusesToClose) throw SystemError(RefusesCloseText);
        Access::StopListening(*backend_, queue_.get());
        Access::Log(*backend_, "close input " + Name());
    }

private:
    std::string Name() const { return backend_->inputs.at(size_t(device_)).name; }

    std::shared_ptr<MemoryBackend> backend_;
    int device_;
    std::shared_ptr<InputQueue> queue_;
};

// Keeps the list's order, since a name's position is the device number Open takes.
std::vector<std::string> NamesOf(const std::vector<MemoryDevice>& devices)
{
    std::vector<std::string> names;
    for (const auto& device : devices) names.push_back(device.name);
    return names;
}

// The range is checked before indexing: with two devices, 0 and 1 pass unless failsToOpen is set,
// while -1 and 2 fail.
bool Openable(const std::vector<MemoryDevice>& devices, int device)
{
    return device >= 0 && size_t(device) < devices.size() && !devices[size_t(device)].failsToOpen;
}

class MemoryOutputSystem : public OutputSystem {
public:
    explicit MemoryOutputSystem(std::shared_ptr<MemoryBackend> backend) : backend_(std::move(backend)) {}

    std::vector<std::string> DeviceNames() const override { return NamesOf(backend_->outputs); }

    std::unique_ptr<OutputPort> Open(int device) override
    {
        // -1, the program's own port, skips the check because it is not in the list. A failed open
        // returns null and logs no event.
        if (device != -1 && !Openable(backend_->outputs, device)) return nullptr;
        std::string name = device == -1 ? OwnOutputPortName : backend_->outputs[size_t(device)].name;
        Access::Log(*backend_, "open output " + name);
        return std::make_unique<MemoryOutputPort>(backend_, device, std::move(name));
    }

private:
    std::shared_ptr<MemoryBackend> backend_;
};

class MemoryInputSystem : public InputSystem {
public:
    explicit MemoryInputSystem(std::shared_ptr<MemoryBackend> backend) : backend_(std::move(backend)) {}

    std::vector<std::string> DeviceNames() const override { return NamesOf(backend_->inputs); }

    std::unique_ptr<InputPort> Open(int device, std::shared_ptr<InputQueue> queue) override
    {
        if (!Openable(backend_->inputs, device)) return nullptr;
        return std::make_unique<MemoryInputPort>(backend_, device, std::move(queue));
    }

private:
    std::shared_ptr<MemoryBackend> backend_;
};

}  // namespace

std::vector<SentMessage> MemoryBackend::Sent() const
{
    std::lock_guard lock(mutex_);
    return sent_;
}

void MemoryBackend::ClearSent()
{
    std::lock_guard lock(mutex_);
    sent_.clear();
}

std::vector<std::string> MemoryBackend::Events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

// Taken under the lock, delivered to outside it, as a system's thread would.
std::vector<std::shared_ptr<InputQueue>> MemoryBackend::ListenersOf(int device) const
{
    std::vector<std::shared_ptr<InputQueue>> queues;
    std::lock_guard lock(mutex_);
    for (const auto& listener : listeners_)
        if (listener.device == device) queues.push_back(listener.queue);
    return queues;
}

// Every port open on the device gets all the bytes; with none open they are dropped. The shared
// pointers from ListenersOf keep a queue alive even if its port closes during delivery.
void MemoryBackend::Inject(int device, const std::vector<uint8_t>& bytes)
{
    for (const auto& queue : ListenersOf(device)) queue->Receive(bytes.data(), bytes.size());
}

void MemoryBackend::Overrun(int device)
{
    for (const auto& queue : ListenersOf(device)) queue->ReceiveOverrun();
}

// Components made earlier hold their own pointer and stay on their backend. Null uninstalls, which
// is how UseSystemBackend works.
void UseMemoryBackend(std::shared_ptr<MemoryBackend> backend)
{
    std::lock_guard lock(installedMutex);
    installed = std::move(backend);
}

void UseSystemBackend() { UseMemoryBackend(nullptr); }

bool MemoryBackendInstalled() { return Installed() != nullptr; }

// Null means that no backend is installed; a scripted failure throws instead. The flag is read
// only here, so setting it later leaves existing output systems working.
std::unique_ptr<OutputSystem> TakeMemoryOutputSystem()
{
    auto backend = Installed();
    if (!backend) return nullptr;
    if (backend->outputLayerFails) throw SystemError(LayerFailsText);
    return std::make_unique<MemoryOutputSystem>(std::move(backend));
}

std::unique_ptr<InputSystem> TakeMemoryInputSystem()
{
    auto backend = Installed();
    if (!backend) return nullptr;
    return std::make_unique<MemoryInputSystem>(std::move(backend));
}

}  // namespace midi
