// The MIDI layer's throughput: received events up to OnMidiInput on the user-interface
// thread, and messages and bytes through the senders down to the system.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>
#include <thread>
#include <vector>

#include "platform/midi/MemoryBackend.h"
#include "platform/midi/MidiIO.h"
#include "platform/midi/StreamParser.h"

namespace {

// Runs the MIDI input and output components and the stream parser by themselves, without the
// program's forms. The component benchmarks first install a fresh in-memory system with one output
// and one input, which this function returns so that they can inject events or clear what was
// sent. They close their device before switching back to the system backend. The parser benchmark
// needs no device at all.
std::shared_ptr<midi::MemoryBackend> InstallMemorySystem()
{
    auto system = std::make_shared<midi::MemoryBackend>();
    system->outputs = {{"synth:in"}};
    system->inputs = {{"keyboard:out"}};
    midi::UseMemoryBackend(system);
    return system;
}

// Batches below the queue's 1,024 events: none may be lost on the way.
void BM_InputToUserInterface(benchmark::State& state)
{
    const auto batch = int(state.range(0));
    auto system = InstallMemorySystem();
    TMidiInput input(nullptr);
    int received = 0;
    int lost = 0;
    input.OnMidiInput = [&](TObject*) {
        // Takes one event per notice and counts it only if ReadEvent delivers one.
        if (input.ReadEvent()) ++received;
    };
    input.OnOverflow = [&](TObject*) { ++lost; };
    input.OpenDevice();
    input.StartInput();

    for (auto _ : state) {
        // Starts each batch from zero, while lost carries over: one overflow ends every later wait
        // too, since a lost event would never bring received up to batch.
        received = 0;
        std::thread device([&] {
            for (int i = 0; i < batch; ++i) system->Inject(0, {0x90, uint8_t(i & 0x7F), 0x40});
        });
        while (received < batch && lost == 0) QCoreApplication::processEvents();
        device.join();
    }
    if (lost) state.SkipWithError("events were lost below the queue's size");
    state.SetItemsProcessed(state.iterations() * batch);
    input.CloseDevice();
    midi::UseSystemBackend();
}
// Wall-clock time, because part of the work runs on the device thread, which the main thread's CPU
// time would leave out.
BENCHMARK(BM_InputToUserInterface)->Arg(100)->Arg(1000)->UseRealTime();

void BM_SendShortMessage(benchmark::State& state)
{
    auto system = InstallMemorySystem();
    TMidiOutput output(nullptr);
    output.SetDeviceID(0);
    output.OpenDevice();
    int sent = 0;
    for (auto _ : state) {
        output.SendShortMessage(0x90, uint8_t(sent & 0x7F), 0x40);
        // Empties the record of sent messages outside the timing, so it doesn't grow with the
        // iteration count.
        if (++sent % 4096 == 0) {
            state.PauseTiming();
            system->ClearSent();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    output.CloseDevice();
    midi::UseSystemBackend();
}
BENCHMARK(BM_SendShortMessage);

void BM_SendLongMessage(benchmark::State& state)
{
    auto system = InstallMemorySystem();
    TMidiOutput output(nullptr);
    output.SetDeviceID(0);
    output.OpenDevice();
    std::vector<uint8_t> message(size_t(state.range(0)), 0x11);
    message.front() = 0xF0;
    message.back() = 0xF7;
    int sent = 0;
    for (auto _ : state) {
        output.SendLongMessage(message.data(), message.size());
        // Clears more often than for short messages: 256 messages of 65,536 bytes already make 16
        // MB.
        if (++sent % 256 == 0) {
            state.PauseTiming();
            system->ClearSent();
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    output.CloseDevice();
    midi::UseSystemBackend();
}
BENCHMARK(BM_SendLongMessage)->Arg(11)->Arg(4096)->Arg(65536);

// What the ALSA and JACK senders add to every send: splitting the bytes into events.
void BM_SplitForTheSystem(benchmark::State& state)
{
    std::vector<uint8_t> packet;
    // Seven bytes, three messages: a note-on, a second one under running status (0x3E 0x41), and a
    // two-byte program change.
    for (int i = 0; i < 256; ++i) packet.insert(packet.end(), {0x90, 0x3C, 0x40, 0x3E, 0x41, 0xC0, 0x05});
    // One 1,024-byte SysEx closes the packet, so it totals 256 * 7 + 1,024 = 2,816 bytes and the
    // next Feed starts on a message boundary.
    for (int i = 0; i < 1024; ++i) packet.push_back(i == 0 ? 0xF0 : i == 1023 ? 0xF7 : 0x11);
    midi::StreamParser parser;
    size_t units = 0;
    for (auto _ : state) {
        parser.Feed(packet.data(), packet.size(), [&](const midi::StreamEvent&) { ++units; });
        benchmark::DoNotOptimize(units);
    }
    state.SetBytesProcessed(state.iterations() * int64_t(packet.size()));
}
BENCHMARK(BM_SplitForTheSystem);

}  // namespace
