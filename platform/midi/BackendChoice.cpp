// Which system the components talk to: a test's in-memory one, else the ALSA sequencer,
// else a running JACK server, else none at all (no devices).
#include "Backend.h"

namespace midi {

namespace {

class NoOutputSystem : public OutputSystem {
public:
    std::vector<std::string> DeviceNames() const override { return {}; }
    std::unique_ptr<OutputPort> Open(int) override { return nullptr; }
};

class NoInputSystem : public InputSystem {
public:
    std::vector<std::string> DeviceNames() const override { return {}; }
    std::unique_ptr<InputPort> Open(int, std::shared_ptr<InputQueue>) override { return nullptr; }
};

}  // namespace

std::unique_ptr<OutputSystem> TakeOutputSystem()
{
    if (auto memory = TakeMemoryOutputSystem()) return memory;
    if (AlsaSequencerPresent()) return TakeAlsaOutputSystem();
    if (auto jack = TakeJackOutputSystem()) return jack;
    return std::make_unique<NoOutputSystem>();
}

void PrepareSystem()
{
    if (MemoryBackendInstalled() || AlsaSequencerPresent()) return;
    OpenJackClientEarly();
}

std::unique_ptr<InputSystem> TakeInputSystem()
{
    if (auto memory = TakeMemoryInputSystem()) return memory;
    if (AlsaSequencerPresent()) return TakeAlsaInputSystem();
    if (auto jack = TakeJackInputSystem()) return jack;
    return std::make_unique<NoInputSystem>();
}

}  // namespace midi
