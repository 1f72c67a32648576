// The input monitor through the program's own chain: the input component's notice, the
// main window's MidiInputMidiInput, the memo and its change report, the byte counter and
// the view on the shown binary page. Per event at 1,000 and at 1,000,000 lines, the first
// and the last 10,000 of a million, the memory a line costs, a steady 1,000 events/s over
// a million lines shown, and floods of 50,000 events/s.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "RunningProgram.h"
#include "SampleInput.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_EventAtLines(benchmark::State& state)
{
    RunningProgram program;
    long serial = 0;
    Deliver(program, state.range(0), serial);
    constexpr long PerIteration = 1000;
    for (auto _ : state) Deliver(program, PerIteration, serial);
    state.SetItemsProcessed(state.iterations() * PerIteration);
    state.counters["per_event"] = benchmark::Counter(double(state.iterations() * PerIteration),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    if (!program.messages.empty()) state.SkipWithError("a message box came up");
}
BENCHMARK(BM_EventAtLines)->ArgName("lines")->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// The rate over the first and the last 10,000 of a million lines, and the resident memory
// the million took.
void BM_MillionLines(benchmark::State& state)
{
    for (auto _ : state) {
        RunningProgram program;
        long serial = 0;
        const long before = ResidentBytes();
        constexpr long Lines = 1'000'000, Measured = 10'000;
        auto start = Clock::now();
        Deliver(program, Measured, serial);
        const double first = std::chrono::duration<double>(Clock::now() - start).count();
        Deliver(program, Lines - 2 * Measured, serial);
        start = Clock::now();
        Deliver(program, Measured, serial);
        const double last = std::chrono::duration<double>(Clock::now() - start).count();
        const long after = ResidentBytes();
        state.counters["first_10k_per_s"] = double(Measured) / first;
        state.counters["last_10k_per_s"] = double(Measured) / last;
        state.counters["last_vs_first"] = first / last;
        state.counters["rss_per_line"] = double(after - before) / double(Lines);
        if (MonitorLines() != Lines || !program.messages.empty()) state.SkipWithError("lines went missing");
    }
}
BENCHMARK(BM_MillionLines)->Iterations(1)->Unit(benchmark::kSecond);

// A device thread delivering `perMillisecond` events every millisecond for `seconds`, as a
// system callback does, while the event loop runs; the longest single pass of the loop is
// the longest the window stood still.
struct Flood {
    long lost = 0;
    long shown = 0;
    double longestPassMs = 0;
    double seconds = 0;
};

Flood RunFlood(RunningProgram& program, int perMillisecond, double seconds, long& serial)
{
    const int before = MonitorLines();
    const size_t boxesBefore = program.messages.size();
    std::atomic<bool> done{false};
    std::atomic<long> sent{0};
    std::thread device([&] {
        long deviceSerial = serial;
        const auto start = Clock::now();
        auto next = start;
        while (Clock::now() - start < std::chrono::duration<double>(seconds)) {
            next += std::chrono::milliseconds(1);
            std::this_thread::sleep_until(next);
            program.Midi().Inject(0, NoteOns(perMillisecond, deviceSerial));
            sent += perMillisecond;
        }
        done = true;
    });
    // Until the device is done and no line has come for 200 ms: lost events never come.
    Flood flood;
    const auto start = Clock::now();
    auto quietSince = Clock::now();
    int shownBefore = MonitorLines();
    for (;;) {
        const auto passStart = Clock::now();
        QApplication::processEvents();
        const auto passEnd = Clock::now();
        flood.longestPassMs = std::max(flood.longestPassMs,
                                       std::chrono::duration<double, std::milli>(passEnd - passStart).count());
        if (!done || MonitorLines() != shownBefore) quietSince = passEnd;
        shownBefore = MonitorLines();
        if (done && passEnd - quietSince > std::chrono::milliseconds(200)) break;
        std::this_thread::yield();
    }
    device.join();
    serial += sent;
    flood.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    flood.shown = MonitorLines() - before;
    flood.lost = sent - flood.shown;
    if (program.messages.size() != boxesBefore && flood.lost == 0) flood.lost = -1;  // a box, but nothing lost?
    return flood;
}

void ReportFlood(benchmark::State& state, const Flood& flood)
{
    state.counters["lost"] = double(flood.lost);
    state.counters["shown_per_s"] = double(flood.shown) / flood.seconds;
    state.counters["longest_pass_ms"] = flood.longestPassMs;
    if (flood.lost != 0) state.SkipWithError("events were lost");
}

// 1,000 events/s for 60 s with a million lines shown.
void BM_SteadyOverAMillionLines(benchmark::State& state)
{
    for (auto _ : state) {
        RunningProgram program;
        long serial = 0;
        Deliver(program, 1'000'000, serial);
        ReportFlood(state, RunFlood(program, 1, double(state.range(0)), serial));
    }
}
BENCHMARK(BM_SteadyOverAMillionLines)->ArgName("seconds")->Arg(60)->Iterations(1)->Unit(benchmark::kSecond);

// 50,000 events/s, from an empty monitor and over a million lines.
void BM_FiftyThousandPerSecond(benchmark::State& state)
{
    for (auto _ : state) {
        RunningProgram program;
        long serial = 0;
        Deliver(program, state.range(0), serial);
        ReportFlood(state, RunFlood(program, 50, 10, serial));
    }
}
BENCHMARK(BM_FiftyThousandPerSecond)->ArgName("lines")->Arg(0)->Arg(1'000'000)->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
