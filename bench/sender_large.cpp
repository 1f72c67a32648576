// The hex sender with SysEx files of 1 and 10 MB, through the program's own handlers:
// loading a .syx through the load button into the memo and showing it, with the memory it
// takes; a key typed at the start, in the middle and at the end of that one line of text,
// up to its change shown; Send (parse and cut into packets); saving as .syx and as .txt.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>

#include <chrono>

#include "RunningProgram.h"
#include "SampleInput.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/memo/MemoView.h"

namespace {

using Clock = std::chrono::steady_clock;

vcl::memo::MemoView& View() { return *static_cast<vcl::memo::MemoView*>(FormMain->MemoMidiOut->Widget()); }

// Runs the click handler of a button as a click does, the dialog answered with `file`.
void ClickWithFile(TButton* button, const std::string& file)
{
    const auto answer = [file](TOpenDialog& dialog) {
        dialog.FileName = file;
        return true;
    };
    vcl::testing::SetOpenDialogAnswerer(answer);
    vcl::testing::SetSaveDialogAnswerer(answer);
    button->Click();
    QApplication::processEvents();  // the view lays out and paints what is on screen
}

size_t Megabytes(const benchmark::State& state) { return size_t(state.range(0)) << 20; }

std::string WriteSysexFile(RunningProgram& program, size_t bytes)
{
    const std::string file = (program.Folder() / "dump.syx").string();
    WriteWholeFile(file, SysexFile(bytes));
    return file;
}

// A fresh program for each load; the growth is that of the first, before the freed
// buffers of earlier loads could be handed out again.
void BM_LoadSyx(benchmark::State& state)
{
    long growth = -1;
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<RunningProgram>();
        const std::string file = WriteSysexFile(*program, Megabytes(state));
        const long before = ResidentBytes();
        state.ResumeTiming();
        ClickWithFile(FormMain->ButtonOutLoadBinary, file);
        state.PauseTiming();
        if (growth < 0) growth = ResidentBytes() - before;
        if (FormMain->MemoMidiOut->Text().size() != Megabytes(state) * 3 - 1) state.SkipWithError("not loaded");
        program.reset();
        state.ResumeTiming();
    }
    state.counters["rss_per_file_byte"] = double(growth) / double(Megabytes(state));
    state.SetBytesProcessed(int64_t(state.iterations() * Megabytes(state)));
}
BENCHMARK(BM_LoadSyx)->ArgName("MB")->Arg(1)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

// A key typed with the caret at the start, in the middle (the third place) or at the end.
void BM_TypeKey(benchmark::State& state)
{
    RunningProgram program;
    ClickWithFile(FormMain->ButtonOutLoadBinary, WriteSysexFile(program, Megabytes(state)));
    vcl::memo::MemoView& view = View();
    view.setFocus();
    const size_t size = FormMain->MemoMidiOut->Text().size();
    const size_t at = state.range(1) == 0 ? 0 : state.range(1) == 1 ? size / 2 : size;
    view.Select(at, at);
    QApplication::processEvents();
    double slowest = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
        QApplication::sendEvent(&view, &key);
        QApplication::processEvents();
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["slowest_ms"] = slowest;
    if (FormMain->MemoMidiOut->Text().size() != size + size_t(state.iterations())) state.SkipWithError("the keys went astray");
}
BENCHMARK(BM_TypeKey)->ArgNames({"MB", "where"})->ArgsProduct({{1, 10}, {0, 1, 2}})->Iterations(20)
    ->Unit(benchmark::kMillisecond);

void BM_Send(benchmark::State& state)
{
    RunningProgram program;
    ClickWithFile(FormMain->ButtonOutLoadBinary, WriteSysexFile(program, Megabytes(state)));
    for (auto _ : state) {
        FormMain->ButtonSend->Click();
        state.PauseTiming();
        if (FormMain->SendQueue.size() != Megabytes(state) / 1024) state.SkipWithError("wrong packets");
        FormMain->SendQueue.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * FormMain->MemoMidiOut->Text().size()));
}
BENCHMARK(BM_Send)->ArgName("MB")->Arg(1)->Arg(10)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state)
{
    RunningProgram program;
    ClickWithFile(FormMain->ButtonOutLoadBinary, WriteSysexFile(program, Megabytes(state)));
    const bool binary = state.range(1) == 0;
    const std::string file = (program.Folder() / (binary ? "saved.syx" : "saved.txt")).string();
    for (auto _ : state)
        ClickWithFile(binary ? FormMain->ButtonOutSaveBinary : FormMain->ButtonOutSaveText, file);
    const std::string saved = ReadWholeFile(file);
    if (saved.size() != (binary ? Megabytes(state) : Megabytes(state) * 3 - 1)) state.SkipWithError("not saved");
}
BENCHMARK(BM_Save)->ArgNames({"MB", "text"})->ArgsProduct({{1, 10}, {0, 1}})->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
