// The ALSA sequencer: one client for the program, one port per open component, subscribed
// to the chosen device. Kept thin: the stream parser and AlsaEvents do the MIDI work.
#include <alsa/asoundlib.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "AlsaDevices.h"
#include "AlsaEvents.h"
#include "Backend.h"
#include "InputQueue.h"

namespace midi {

namespace {

const char* const SequencerDevice = "/dev/snd/seq";
const char* const ClientName = "Tavorin";
const char* const OutputPortName = "out";
const char* const InputPortName = "in";
const char* const CannotOpenText = "ALSAシーケンサーを開けません";
const char* const SendFailedText = "MIDIメッセージを送れません";

// The largest input pool the kernel grants a client.
constexpr size_t InputPoolCells = 2000;

// The ports each device list offers: other programs send to an output's, read from an input's.
constexpr unsigned OutputDeviceCapabilities = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
constexpr unsigned InputDeviceCapabilities = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

std::string AlsaText(const char* what, int error) { return std::string(what) + ": " + snd_strerror(error); }

// The program's one sequencer client, shared by the components while any of them lives.
class Sequencer {
public:
    static std::shared_ptr<Sequencer> Shared()
    {
        static std::mutex mutex;
        static std::weak_ptr<Sequencer> shared;
        std::lock_guard lock(mutex);
        if (auto sequencer = shared.lock()) return sequencer;
        auto sequencer = std::make_shared<Sequencer>();
        shared = sequencer;
        return sequencer;
    }

    Sequencer()
    {
        snd_lib_error_set_handler(SilentAlsaError);
        // Non-blocking: a full buffer makes a send fail instead of waiting.
        const int error = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
        if (error < 0) throw SystemError(AlsaText(CannotOpenText, error));
        snd_seq_set_client_name(seq_, ClientName);
        // The kernel keeps an event's bytes for us in cells of one event's size. With the
        // default pool a system exclusive event of more than about 5 kB (a bulk dump sent
        // by another program) could never be handed over and was refused to its sender;
        // the largest pool takes about 55 kB, and the read buffer must hold that as well.
        snd_seq_set_client_pool_input(seq_, InputPoolCells);
        snd_seq_set_input_buffer_size(seq_, (InputPoolCells + 1) * sizeof(snd_seq_event_t));
    }
    ~Sequencer() { snd_seq_close(seq_); }
    Sequencer(const Sequencer&) = delete;
    Sequencer& operator=(const Sequencer&) = delete;

    snd_seq_t* Handle() const { return seq_; }

    // Other clients' ports with all these capabilities, named "client:port".
    std::vector<AlsaDevice> Devices(unsigned capabilities) const
    {
        std::vector<AlsaDevice> devices;
        snd_seq_client_info_t* client;
        snd_seq_port_info_t* port;
        snd_seq_client_info_alloca(&client);
        snd_seq_port_info_alloca(&port);
        snd_seq_client_info_set_client(client, -1);
        while (snd_seq_query_next_client(seq_, client) >= 0) {
            const int id = snd_seq_client_info_get_client(client);
            if (id == SND_SEQ_CLIENT_SYSTEM || id == snd_seq_client_id(seq_)) continue;
            snd_seq_port_info_set_client(port, id);
            snd_seq_port_info_set_port(port, -1);
            while (snd_seq_query_next_port(seq_, port) >= 0) {
                const unsigned caps = snd_seq_port_info_get_capability(port);
                if ((caps & capabilities) != capabilities || (caps & SND_SEQ_PORT_CAP_NO_EXPORT)) continue;
                devices.push_back({std::string(snd_seq_client_info_get_name(client)) + ":" +
                                       snd_seq_port_info_get_name(port),
                                   *snd_seq_port_info_get_addr(port)});
            }
        }
        return devices;
    }

    // Where a device of a list taken earlier with these capabilities stands now.
    std::optional<snd_seq_addr_t> AddressNow(const std::vector<AlsaDevice>& listed, int device,
                                             unsigned capabilities) const
    {
        return CurrentAddress(listed, size_t(device), Devices(capabilities));
    }

    int CreatePort(const char* name, unsigned capabilities) const
    {
        return snd_seq_create_simple_port(seq_, name, capabilities,
                                          SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    }

private:
    snd_seq_t* seq_ = nullptr;
};

std::vector<std::string> NamesOf(const std::vector<AlsaDevice>& devices)
{
    std::vector<std::string> names;
    for (const auto& device : devices) names.push_back(device.name);
    return names;
}

class AlsaOutputPort : public OutputPort {
public:
    AlsaOutputPort(std::shared_ptr<Sequencer> sequencer, int port)
        : sequencer_(std::move(sequencer)), port_(port)
    {
    }
    ~AlsaOutputPort() override { snd_seq_delete_simple_port(sequencer_->Handle(), port_); }

    void Send(const uint8_t* data, size_t size) override
    {
        int failure = 0;
        parser_.Feed(data, size, [&](const StreamEvent& unit) {
            ForEachOutgoingEvent(unit, [&](const StreamEvent& part) {
                if (failure < 0) return;
                snd_seq_event_t event = AlsaEventFor(part);
                snd_seq_ev_set_source(&event, port_);
                snd_seq_ev_set_subs(&event);
                snd_seq_ev_set_direct(&event);
                const int result = snd_seq_event_output_direct(sequencer_->Handle(), &event);
                if (result < 0) failure = result;
            });
        });
        if (failure < 0) throw SystemError(AlsaText(SendFailedText, failure));
    }

    void Close() override {}  // the port goes with the object

private:
    std::shared_ptr<Sequencer> sequencer_;
    int port_;
    StreamParser parser_;
};

class AlsaOutputSystem : public OutputSystem {
public:
    AlsaOutputSystem()
        : sequencer_(Sequencer::Shared()), devices_(sequencer_->Devices(OutputDeviceCapabilities))
    {
    }

    std::vector<std::string> DeviceNames() const override { return NamesOf(devices_); }

    std::unique_ptr<OutputPort> Open(int device) override
    {
        std::optional<snd_seq_addr_t> target;
        if (device >= 0 && !(target = sequencer_->AddressNow(devices_, device, OutputDeviceCapabilities)))
            return nullptr;
        const int port = sequencer_->CreatePort(OutputPortName, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ);
        if (port < 0) return nullptr;
        auto opened = std::make_unique<AlsaOutputPort>(sequencer_, port);
        if (target && snd_seq_connect_to(sequencer_->Handle(), port, target->client, target->port) < 0)
            return nullptr;
        return opened;
    }

private:
    std::shared_ptr<Sequencer> sequencer_;
    std::vector<AlsaDevice> devices_;
};

// Reads the client's events on a thread of its own and hands those for its port to the queue.
class AlsaInputPort : public InputPort {
public:
    AlsaInputPort(std::shared_ptr<Sequencer> sequencer, int port, std::shared_ptr<InputQueue> queue)
        : sequencer_(std::move(sequencer)), port_(port), queue_(std::move(queue)),
          wake_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)), reader_([this] { Read(); })
    {
    }
    ~AlsaInputPort() override
    {
        Stop();
        snd_seq_delete_simple_port(sequencer_->Handle(), port_);
    }

    void Close() override { Stop(); }

private:
    void Stop()
    {
        if (!reader_.joinable()) return;
        stopping_ = true;  // seen between events: a flood may never let the reader wait
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
        reader_.join();
        close(wake_);
    }

    void Read()
    {
        snd_seq_t* seq = sequencer_->Handle();
        std::vector<pollfd> fds(size_t(snd_seq_poll_descriptors_count(seq, POLLIN)) + 1);
        snd_seq_poll_descriptors(seq, fds.data() + 1, unsigned(fds.size() - 1), POLLIN);
        fds[0] = {wake_, POLLIN, 0};
        std::vector<uint8_t> bytes;
        for (;;) {
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
            if (fds[0].revents & POLLIN) return;  // Stop()
            snd_seq_event_t* event = nullptr;
            int result;
            while (!stopping_ && ((result = snd_seq_event_input(seq, &event)) >= 0 || result == -ENOSPC)) {
                // The kernel's pool overran and dropped events (what it still held, too):
                // lost input, told as such; reading goes on with what comes next.
                if (result == -ENOSPC) {
                    queue_->ReceiveOverrun();
                    continue;
                }
                if (event->dest.port != port_) continue;
                bytes.clear();
                AppendMidiBytes(*event, bytes);
                if (!bytes.empty()) queue_->Receive(bytes.data(), bytes.size());
            }
        }
    }

    std::shared_ptr<Sequencer> sequencer_;
    int port_;
    std::shared_ptr<InputQueue> queue_;
    int wake_;
    std::atomic<bool> stopping_{false};
    std::thread reader_;
};

class AlsaInputSystem : public InputSystem {
public:
    AlsaInputSystem()
        : sequencer_(Sequencer::Shared()), devices_(sequencer_->Devices(InputDeviceCapabilities))
    {
    }

    std::vector<std::string> DeviceNames() const override { return NamesOf(devices_); }

    std::unique_ptr<InputPort> Open(int device, std::shared_ptr<InputQueue> queue) override
    {
        const auto source = sequencer_->AddressNow(devices_, device, InputDeviceCapabilities);
        if (!source) return nullptr;
        const int port = sequencer_->CreatePort(InputPortName, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE);
        if (port < 0) return nullptr;
        // What the client still holds came for a port closed before, which may have had
        // this port's number: the new port hears only its own device, from its connection on.
        snd_seq_drop_input(sequencer_->Handle());
        if (snd_seq_connect_from(sequencer_->Handle(), port, source->client, source->port) < 0) {
            snd_seq_delete_simple_port(sequencer_->Handle(), port);
            return nullptr;
        }
        return std::make_unique<AlsaInputPort>(sequencer_, port, std::move(queue));
    }

private:
    std::shared_ptr<Sequencer> sequencer_;
    std::vector<AlsaDevice> devices_;
};

}  // namespace

bool AlsaSequencerPresent()
{
    const int fd = open(SequencerDevice, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

std::unique_ptr<OutputSystem> TakeAlsaOutputSystem() { return std::make_unique<AlsaOutputSystem>(); }
std::unique_ptr<InputSystem> TakeAlsaInputSystem() { return std::make_unique<AlsaInputSystem>(); }

}  // namespace midi
