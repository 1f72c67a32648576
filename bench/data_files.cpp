// What the program's data files cost to read, through its own handlers: the program list
// filled from a program.ini set, the drum pads named from note.ini, the whole start-up
// with a large note.ini, and the hex sender's file loads. Sizes side by side show the
// cost per entry or per megabyte staying flat; peak_MB is the growth of the resident
// memory's peak over the run.
//
// "settled" files were last changed seconds before, as a user's data files are: the INI
// layer then trusts their stamp and reads them once. A file changed within the last
// seconds is read again at every lookup, as its stamp could miss a second change.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "frame/ProgramEntry.h"
#include "frame/UnitFormMain.h"
#include "platform/midi/MemoryBackend.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Testing.h"
#include "programlist/UnitFormProgramList.h"

namespace {

std::string ThreeDigits(int n)
{
    char text[16];
    std::snprintf(text, sizeof text, "%03d", n);
    return text;
}

// A program folder with the program file, the given data files and an open port.
class ProgramFolder {
public:
    ProgramFolder()
    {
        char pattern[] = "/tmp/tavorin-bench-XXXXXX";
        folder_ = mkdtemp(pattern);
        Write("tavorin", "");
        Write("tavorin.ini", "[Midi]\r\nOutDeviceName=Synth:in\r\n");
        midi_ = std::make_shared<midi::MemoryBackend>();
        midi_->outputs = {{"Synth:in"}};
        midi::UseMemoryBackend(midi_);
        vcl::testing::SetMessageBoxAnswerer([](const vcl::testing::MessageBoxCall&) { return 1; });
        vcl::testing::SetScreenMetrics({1920, 1080, 0, 0, 1920, 1080});
    }
    ~ProgramFolder()
    {
        Stop();
        midi::UseSystemBackend();
        vcl::testing::Reset();
        std::filesystem::remove_all(folder_);
    }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
    }
    bool Start()
    {
        running_ = !StartTavorin({PathOf("tavorin")});
        return running_;
    }
    void Stop()
    {
        if (running_) FinishTavorin();
        running_ = false;
    }

private:
    std::filesystem::path folder_;
    std::shared_ptr<midi::MemoryBackend> midi_;
    bool running_ = false;
};

// One set of `count` entries "001=Program name 1", ...
std::string ProgramSet(int count)
{
    std::string text = "[Big]\r\n";
    for (int i = 1; i <= count; ++i) text += ThreeDigits(i) + "=Program name " + std::to_string(i) + "\r\n";
    return text;
}

// Drum sets of 128 names each, as many as make `megabytes`; the last set is "Last".
std::string DrumSets(int megabytes)
{
    const size_t size = size_t(megabytes) << 20;
    std::string text;
    for (int set = 0; text.size() < size; ++set) {
        text += "[Set " + std::to_string(set) + "]\r\n";
        for (int n = 0; n < 128; ++n) text += ThreeDigits(n) + "=Drum name " + std::to_string(n) + "\r\n";
    }
    text += "[Last]\r\n";
    for (int n = 0; n < 128; ++n) text += ThreeDigits(n) + "=Last drum " + std::to_string(n) + "\r\n";
    return text;
}

// Long enough for the INI layer to trust a file's stamp.
void LetFilesSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(3100)); }

long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
    return 0;
}

// Growth of the resident memory's peak from here to Report().
class PeakMemory {
public:
    PeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from now
        base_ = StatusKilobytes("VmRSS:");
    }
    void Report(benchmark::State& state) const
    {
        state.counters["peak_MB"] = double(StatusKilobytes("VmHWM:") - base_) / 1024;
    }

private:
    long base_;
};

void PerItem(benchmark::State& state, int64_t items, const char* name)
{
    state.counters[name] = benchmark::Counter(double(state.iterations() * items),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The user picks a set in the dialog: program.ini is read and the list filled.
void BM_FillProgramList(benchmark::State& state)
{
    const int entries = int(state.range(0));
    ProgramFolder program;
    program.Write("program.ini", ProgramSet(entries));
    if (state.range(1)) LetFilesSettle();
    if (!program.Start()) return state.SkipWithError("the program did not start");
    const PeakMemory memory;
    for (auto _ : state) FormProgramList->ComboProgramListChange(nullptr);
    if (FormProgramList->ListMain->Items()->Count() != entries) state.SkipWithError("entries missing");
    PerItem(state, entries, "per_entry");
    memory.Report(state);
}
BENCHMARK(BM_FillProgramList)->ArgNames({"entries", "settled"})
    ->ArgsProduct({{1'000, 4'000, 16'000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The user picks the last drum set of a large note.ini: 128 names read from it.
void BM_ChooseDrumSet(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    ProgramFolder program;
    program.Write("note.ini", DrumSets(megabytes));
    if (state.range(1)) LetFilesSettle();
    if (!program.Start()) return state.SkipWithError("the program did not start");
    TComboBox* sets = FormMain->ComboDrumList;
    sets->SetItemIndex(sets->Items()->Count() - 1);
    const PeakMemory memory;
    for (auto _ : state) FormMain->ComboDrumListChange(nullptr);
    if (FormMain->DrumKeys[127]->Caption() != "Last drum 127") state.SkipWithError("names missing");
    PerItem(state, megabytes, "per_MB");
    memory.Report(state);
}
BENCHMARK(BM_ChooseDrumSet)->ArgNames({"MB", "settled"})->ArgsProduct({{4, 40}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The whole start-up with a large note.ini: its set names, the chosen set's names, the
// settings and the forms.
void BM_StartUpWithNoteIni(benchmark::State& state)
{
    const int megabytes = int(state.range(0));
    ProgramFolder program;
    program.Write("note.ini", DrumSets(megabytes));
    LetFilesSettle();
    const PeakMemory memory;
    for (auto _ : state) {
        if (!program.Start()) return state.SkipWithError("the program did not start");
        state.PauseTiming();
        program.Stop();
        state.ResumeTiming();
    }
    PerItem(state, megabytes, "per_MB");
    memory.Report(state);
}
BENCHMARK(BM_StartUpWithNoteIni)->ArgName("MB")->Arg(0)->Arg(4)->Arg(40)->Unit(benchmark::kMillisecond);

// The close writes every setting, each write synced to the disk with its folder: into a
// new file (every key new), or into the file it wrote before (nothing changed, nothing
// written).
void BM_CloseWritesTheSettings(benchmark::State& state)
{
    const bool unchanged = state.range(0) != 0;
    ProgramFolder program;
    for (auto _ : state) {
        state.PauseTiming();
        if (!unchanged) std::filesystem::remove(program.PathOf("tavorin.ini"));
        if (!program.Start()) return state.SkipWithError("the program did not start");
        state.ResumeTiming();
        FormMain->Close();
        state.PauseTiming();
        program.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloseWritesTheSettings)->ArgName("unchanged")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The hex sender loads a file of `megabytes`, as bytes or as text, into its memo.
void LoadIntoSender(benchmark::State& state, bool binary)
{
    const int megabytes = int(state.range(0));
    ProgramFolder program;
    std::string bytes(size_t(megabytes) << 20, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = binary ? char(i % 0x80) : "F0 41 10\r\n"[i % 10];
    program.Write("data.bin", bytes);
    if (!program.Start()) return state.SkipWithError("the program did not start");
    vcl::testing::SetOpenDialogAnswerer([&](TOpenDialog& dialog) {
        dialog.FileName = program.PathOf("data.bin");
        return true;
    });
    TButton* load = binary ? FormMain->ButtonOutLoadBinary : FormMain->ButtonOutLoadText;
    for (auto _ : state) {
        load->Click();
        state.PauseTiming();
        FormMain->MemoMidiOut->SetText("");
        state.ResumeTiming();
    }
    PerItem(state, megabytes, "per_MB");
}
void BM_LoadBinaryIntoSender(benchmark::State& state) { LoadIntoSender(state, true); }
void BM_LoadTextIntoSender(benchmark::State& state) { LoadIntoSender(state, false); }
BENCHMARK(BM_LoadBinaryIntoSender)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTextIntoSender)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
