// What a memo costs: a line added at 1,000 and at 1,000,000 lines, and a 2 MB line set,
// typed into and resized.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <memory>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace {

const std::string monitorLine = "F0 41 10 42 12 40 00 7F 00 41 F7";

// A shown form with a memo as the program's MIDI monitors have it.
struct MemoOnForm {
    MemoOnForm()
    {
        form = std::make_unique<TForm>(nullptr);
        form->SetBounds(0, 0, 700, 500);
        memo = new TMemo(form.get());
        memo->SetParent(form.get());
        memo->SetBounds(10, 10, 320, 400);
        memo->SetScrollBars(ssVertical);
        memo->SetWordWrap(true);
        memo->OnChange = [this](TObject*) { ++changes; };
        form->Show();
        Pass();
    }
    // One pass of the event loop: the widget lays out and paints what changed.
    static void Pass() { QApplication::processEvents(); }
    std::unique_ptr<TForm> form;
    TMemo* memo;
    long changes = 0;
};

// Adds lines in passes of the event loop, as MIDI input arrives; the lines added are
// taken away again outside the timing, so the memo keeps its size.
void BM_AddLine(benchmark::State& state)
{
    MemoOnForm shown;
    TStrings* lines = shown.memo->Lines();
    for (int64_t i = 0; i < state.range(0); ++i) lines->Add(monitorLine);
    shown.Pass();

    constexpr int perPass = 100;
    for (auto _ : state) {
        for (int i = 0; i < perPass; ++i) lines->Add(monitorLine);
        shown.Pass();
        state.PauseTiming();
        for (int i = 0; i < perPass; ++i) lines->Delete(lines->Count() - 1);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * perPass);
    state.counters["per_add"] = benchmark::Counter(double(state.iterations() * perPass),
                                                   benchmark::Counter::kIsRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_AddLine)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

std::string LongLine(bool blanks)
{
    std::string line;
    while (line.size() < 2'000'000) line += blanks ? "F0 41 10 " : "F04110";
    return line;
}

void BM_LongLineSetText(benchmark::State& state)
{
    MemoOnForm shown;
    const std::string line = LongLine(state.range(0));
    for (auto _ : state) {
        shown.memo->SetText(line);
        shown.Pass();
    }
}
BENCHMARK(BM_LongLineSetText)->ArgName("blanks")->Arg(0)->Arg(1)->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void BM_LongLineTypeKey(benchmark::State& state)
{
    MemoOnForm shown;
    const std::string line = LongLine(state.range(0));
    shown.memo->SetText(line);
    QWidget* view = shown.memo->Widget();
    QKeyEvent toEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(view, &toEnd);
    shown.Pass();
    for (auto _ : state) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "A");
        QApplication::sendEvent(view, &key);
        shown.Pass();
    }
    if (shown.memo->Text().size() != line.size() + size_t(state.iterations()))
        state.SkipWithError("the typed keys did not reach the text");
}
BENCHMARK(BM_LongLineTypeKey)->ArgName("blanks")->Arg(0)->Arg(1)->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_LongLineResize(benchmark::State& state)
{
    MemoOnForm shown;
    shown.memo->SetText(LongLine(state.range(0)));
    shown.Pass();
    int width = shown.memo->Width();
    for (auto _ : state) {
        width = width == 320 ? 360 : 320;
        shown.memo->SetWidth(width);
        shown.Pass();
    }
}
BENCHMARK(BM_LongLineResize)->ArgName("blanks")->Arg(0)->Arg(1)->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
