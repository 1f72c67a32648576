// What users do with a large text in the hex sender and the monitor, through the program's
// own chain (the key, mouse or window event, the memo, its change report and the byte
// counter, the view painting what changed), at 1 and 10 MB of SysEx loaded side by side:
// pasting 1 and 10 MB of hex at the start, in the middle and at the end, undoing and
// redoing it; Ctrl+A then Delete, Backspace or a key; cutting half the text; a mouse drag
// held below the memo; Shift+Ctrl+End; Page Down held through the text; the wheel; a resize
// and a font change with the text loaded; the monitor's Ctrl+A, Ctrl+C and resize at a
// million lines. Each figure is the time from the input to its change painted, and the
// resident growth; repeated edits show whether the memory stays flat.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <chrono>

#include "RunningProgram.h"
#include "SampleInput.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/memo/MemoView.h"

namespace {

using Clock = std::chrono::steady_clock;
using vcl::memo::MemoView;

// The text a load of `bytes` gives: two digits and a blank per byte, the last blank dropped.
QString HexText(size_t bytes)
{
    static const char Digits[] = "0123456789ABCDEF";
    const std::string file = SysexFile(bytes);
    std::string text(bytes * 3 - 1, ' ');
    for (size_t i = 0; i < bytes; ++i) {
        text[3 * i] = Digits[static_cast<unsigned char>(file[i]) >> 4];
        text[3 * i + 1] = Digits[static_cast<unsigned char>(file[i]) & 0x0F];
    }
    return QString::fromLatin1(text);
}

MemoView& View(TMemo* memo) { return *static_cast<MemoView*>(memo->Widget()); }
MemoView& Sender() { return View(FormMain->MemoMidiOut); }
const std::string& SenderText() { return FormMain->MemoMidiOut->Text(); }

size_t Megabytes(int64_t value) { return size_t(value) << 20; }

// A .syx of `bytes` loaded through the load button, shown, with the focus in the memo.
void LoadSyx(RunningProgram& program, size_t bytes)
{
    const std::string file = (program.Folder() / "dump.syx").string();
    WriteWholeFile(file, SysexFile(bytes));
    vcl::testing::SetOpenDialogAnswerer([file](TOpenDialog& dialog) {
        dialog.FileName = file;
        return true;
    });
    FormMain->ButtonOutLoadBinary->Click();
    Sender().setFocus();
    QApplication::processEvents();
}

// The view's work for one input: the input itself, then the event loop until the change is
// painted. Milliseconds.
template <class Input>
double Timed(Input input)
{
    const auto start = Clock::now();
    input();
    QApplication::processEvents();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Key(QWidget& widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(&widget, key, modifiers);
}

// The slowest and the mean of a series of inputs, and the memory they left behind.
struct Figures {
    double slowest = 0;
    double total = 0;
    int count = 0;
    void Add(double ms)
    {
        slowest = std::max(slowest, ms);
        total += ms;
        ++count;
    }
    double Mean() const { return count ? total / count : 0; }
};

void Report(benchmark::State& state, const std::string& name, const Figures& figures)
{
    state.counters[name + "_ms"] = figures.Mean();
    state.counters[name + "_slowest_ms"] = figures.slowest;
}

void ReportGrowth(benchmark::State& state, const std::string& name, long before)
{
    state.counters[name + "_rss_MB"] = double(ResidentBytes() - before) / double(1 << 20);
}

// Where a place of `where` stands: 0 the start, 1 the middle, 2 the end.
size_t PlaceIn(size_t size, int64_t where) { return where == 0 ? 0 : where == 1 ? size / 2 : size; }

// Ctrl+V of `clip` MB of hex with the caret at the start, middle or end of `loaded` MB, then
// Ctrl+Z (the paste undone) and Ctrl+Z again (the undo undone), each checked byte for byte.
void BM_PasteUndoRedo(benchmark::State& state)
{
    RunningProgram program;
    LoadSyx(program, Megabytes(state.range(0)));
    const std::string loaded = SenderText();
    const QString clip = HexText(Megabytes(state.range(1)));
    const std::string clipBytes = clip.toStdString();
    QApplication::clipboard()->setText(clip);
    const size_t at = PlaceIn(loaded.size(), state.range(2));
    std::string pasted = loaded;
    pasted.insert(at, clipBytes);
    Figures paste, undo, redo;
    const long before = ResidentBytes();
    for (auto _ : state) {
        Sender().Select(at, at);
        QApplication::processEvents();
        paste.Add(Timed([] { Key(Sender(), Qt::Key_V, Qt::ControlModifier); }));
        undo.Add(Timed([] { Key(Sender(), Qt::Key_Z, Qt::ControlModifier); }));
        if (SenderText() != loaded) state.SkipWithError("the undo did not give the loaded text back");
        redo.Add(Timed([] { Key(Sender(), Qt::Key_Z, Qt::ControlModifier); }));
        if (SenderText() != pasted) state.SkipWithError("the redo did not give the pasted text back");
        Key(Sender(), Qt::Key_Z, Qt::ControlModifier);
    }
    Report(state, "paste", paste);
    Report(state, "undo", undo);
    Report(state, "redo", redo);
    ReportGrowth(state, "all", before);
}
BENCHMARK(BM_PasteUndoRedo)->ArgNames({"MB", "clipMB", "where"})->ArgsProduct({{1, 10}, {1, 10}, {0, 1, 2}})
    ->Iterations(3)->Unit(benchmark::kMillisecond);

// Ctrl+A, then Delete (0), Backspace (1) or a key (2) over the whole text; undo and redo.
void BM_ReplaceAllSelected(benchmark::State& state)
{
    RunningProgram program;
    LoadSyx(program, Megabytes(state.range(0)));
    const std::string loaded = SenderText();
    const Qt::Key keys[] = {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_A};
    const Qt::Key key = keys[state.range(1)];
    const std::string expected = key == Qt::Key_A ? "a" : "";
    Figures selectAll, erase, undo, redo;
    const long before = ResidentBytes();
    for (auto _ : state) {
        selectAll.Add(Timed([] { Key(Sender(), Qt::Key_A, Qt::ControlModifier); }));
        erase.Add(Timed([key] { Key(Sender(), key); }));
        if (SenderText() != expected) state.SkipWithError("the selection was not replaced");
        undo.Add(Timed([] { Key(Sender(), Qt::Key_Z, Qt::ControlModifier); }));
        if (SenderText() != loaded) state.SkipWithError("the undo did not give the text back");
        redo.Add(Timed([] { Key(Sender(), Qt::Key_Z, Qt::ControlModifier); }));
        if (SenderText() != expected) state.SkipWithError("the redo did not replace it again");
        Key(Sender(), Qt::Key_Z, Qt::ControlModifier);
    }
    Report(state, "select_all", selectAll);
    Report(state, "replace", erase);
    Report(state, "undo", undo);
    Report(state, "redo", redo);
    ReportGrowth(state, "all", before);
}
BENCHMARK(BM_ReplaceAllSelected)->ArgNames({"MB", "key"})->ArgsProduct({{1, 10}, {0, 1, 2}})->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Shift+Ctrl+End from the middle, Ctrl+X; undo and redo.
void BM_CutHalf(benchmark::State& state)
{
    RunningProgram program;
    LoadSyx(program, Megabytes(state.range(0)));
    const std::string loaded = SenderText();
    const size_t middle = loaded.size() / 2;
    Figures select, cut, undo, redo;
    const long before = ResidentBytes();
    for (auto _ : state) {
        Sender().Select(middle, middle);
        QApplication::processEvents();
        select.Add(Timed([] { Key(Sender(), Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier); }));
        cut.Add(Timed([] { Key(Sender(), Qt::Key_X, Qt::ControlModifier); }));
        if (SenderText() != loaded.substr(0, middle) ||
            QApplication::clipboard()->text().size() != qsizetype(loaded.size() - middle))
            state.SkipWithError("the cut went wrong");
        undo.Add(Timed([] { Key(Sender(), Qt::Key_Z, Qt::ControlModifier); }));
        redo.Add(Timed([] { Key(Sender(), Qt::Key_Z, Qt::ControlModifier); }));
        Key(Sender(), Qt::Key_Z, Qt::ControlModifier);
        if (SenderText() != loaded) state.SkipWithError("the undo did not give the text back");
    }
    Report(state, "select_to_end", select);
    Report(state, "cut", cut);
    Report(state, "undo", undo);
    Report(state, "redo", redo);
    ReportGrowth(state, "all", before);
}
BENCHMARK(BM_CutHalf)->ArgName("MB")->Arg(1)->Arg(10)->Iterations(3)->Unit(benchmark::kMillisecond);

// Shift+Ctrl+End with the caret at the start: right after the load (0), once the view has
// had its pause (1), and right after a key typed at the start (2).
void BM_SelectToEnd(benchmark::State& state)
{
    Figures select;
    for (auto _ : state) {
        RunningProgram program;
        LoadSyx(program, Megabytes(state.range(0)));
        if (state.range(1) >= 1) {
            const auto until = Clock::now() + std::chrono::seconds(2);
            while (Clock::now() < until) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        if (state.range(1) == 2) Key(Sender(), Qt::Key_A);
        Sender().Select(0, 0);
        QApplication::processEvents();
        select.Add(Timed([] { Key(Sender(), Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier); }));
        if (Sender().SelectionEnd() != SenderText().size() || Sender().SelectionStart() != 0)
            state.SkipWithError("not selected");
    }
    Report(state, "select_to_end", select);
}
BENCHMARK(BM_SelectToEnd)->ArgNames({"MB", "after"})->ArgsProduct({{1, 10}, {0, 1, 2}})->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Page Down auto-repeating from the start until the caret stands on the last row.
void BM_PageDownHeld(benchmark::State& state)
{
    RunningProgram program;
    LoadSyx(program, Megabytes(state.range(0)));
    Figures pages;
    for (auto _ : state) {
        Sender().Select(0, 0);
        QApplication::processEvents();
        for (size_t caret = SIZE_MAX; Sender().Caret() != caret;) {
            caret = Sender().Caret();
            pages.Add(Timed([] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(&Sender(), &press);
            }));
        }
        if (Sender().TopRow() + uint64_t(Sender().VisibleRows()) < Sender().RowCount())
            state.SkipWithError("Page Down stopped before the end");
    }
    Report(state, "page", pages);
    state.counters["pages"] = pages.count;
}
BENCHMARK(BM_PageDownHeld)->ArgName("MB")->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

// A notch of the wheel down at the start, in the middle and at the end of the text.
void BM_Wheel(benchmark::State& state)
{
    RunningProgram program;
    LoadSyx(program, Megabytes(state.range(0)));
    const size_t at = PlaceIn(SenderText().size(), state.range(1));
    Figures wheel;
    for (auto _ : state) {
        Sender().Select(at, at);
        QApplication::processEvents();
        for (int notch = 0; notch < 20; ++notch)
            wheel.Add(Timed([] {
                QWidget* area = Sender().viewport();
                const QPointF inside(area->width() / 2, area->height() / 2);
                QWheelEvent wheelEvent(inside, area->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                                       Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(area, &wheelEvent);
            }));
    }
    Report(state, "notch", wheel);
}
BENCHMARK(BM_Wheel)->ArgNames({"MB", "where"})->ArgsProduct({{1, 10}, {0, 1, 2}})->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Notes when a timer event reaches the widget.
struct TickStamps : QObject {
    explicit TickStamps(QObject& watched) { watched.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Timer) last = Clock::now();
        return false;
    }
    Clock::time_point last = Clock::now();
};

// The left button pressed on the first row and held below the memo: every tick of the
// view's drag timer scrolls a row and extends the selection. From the start, and from the
// middle (the press there after a scroll).
void BM_DragBelow(benchmark::State& state)
{
    RunningProgram program;
    LoadSyx(program, Megabytes(state.range(0)));
    MemoView& view = Sender();
    QWidget* area = view.viewport();
    Figures ticks;
    for (auto _ : state) {
        view.Select(PlaceIn(SenderText().size(), state.range(1)), PlaceIn(SenderText().size(), state.range(1)));
        QApplication::processEvents();
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        const size_t anchor = view.Anchor();
        QTest::mouseMove(area, QPoint(20, area->height() + 20));
        QApplication::processEvents();
        // From the delivery of each tick of the drag timer to its change painted.
        TickStamps stamps(view);
        constexpr int Ticks = 40;
        for (int tick = 0; tick < Ticks;) {
            const size_t caret = view.Caret();
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (view.Caret() == caret) continue;
            QApplication::processEvents();
            ticks.Add(std::chrono::duration<double, std::milli>(Clock::now() - stamps.last).count());
            ++tick;
        }
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(20, area->height() + 20));
        if (view.Anchor() != anchor || view.Caret() <= anchor) state.SkipWithError("the drag did not select");
    }
    Report(state, "tick", ticks);
}
BENCHMARK(BM_DragBelow)->ArgNames({"MB", "where"})->ArgsProduct({{1, 10}, {0, 1}})->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The main window made wider and narrower again (every row wraps anew), with the view at
// the start, in the middle and at the end of the text.
void BM_Resize(benchmark::State& state)
{
    RunningProgram program;
    LoadSyx(program, Megabytes(state.range(0)));
    const size_t at = PlaceIn(SenderText().size(), state.range(1));
    Sender().Select(at, at);
    QApplication::processEvents();
    QWidget* window = FormMain->Widget();
    const QSize size = window->size();
    Figures resize;
    const long before = ResidentBytes();
    for (auto _ : state) {
        resize.Add(Timed([&] { window->resize(size.width() + 37, size.height()); }));
        resize.Add(Timed([&] { window->resize(size); }));
    }
    Report(state, "resize", resize);
    ReportGrowth(state, "all", before);
}
BENCHMARK(BM_Resize)->ArgNames({"MB", "where"})->ArgsProduct({{1, 10}, {0, 1, 2}})->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The page's font set through its button, bigger and back, with the caret in the middle.
void BM_FontChange(benchmark::State& state)
{
    RunningProgram program;
    LoadSyx(program, Megabytes(state.range(0)));
    const size_t at = PlaceIn(SenderText().size(), state.range(1));
    Sender().Select(at, at);
    QApplication::processEvents();
    Figures change;
    int size = 14;
    for (auto _ : state) {
        for (int points : {size + 2, size}) {
            vcl::testing::SetFontDialogAnswerer([points](TFont& font) {
                font.SetSize(points);
                return true;
            });
            change.Add(Timed([] { FormMain->ButtonBinaryFontSet->Click(); }));
        }
    }
    Report(state, "font", change);
}
BENCHMARK(BM_FontChange)->ArgNames({"MB", "where"})->ArgsProduct({{1, 10}, {0, 1, 2}})->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// 1,000 keys typed and erased in the middle, and 100 pastes of 1 MB of hex each undone:
// the memory before and after, which should not grow with the repeats.
void BM_RepeatedEdits(benchmark::State& state)
{
    RunningProgram program;
    LoadSyx(program, Megabytes(state.range(0)));
    const std::string loaded = SenderText();
    const size_t middle = loaded.size() / 2;
    QApplication::clipboard()->setText(HexText(Megabytes(1)));
    auto pasteAndUndo = [&] {
        Sender().Select(middle, middle);
        Key(Sender(), Qt::Key_V, Qt::ControlModifier);
        Key(Sender(), Qt::Key_Z, Qt::ControlModifier);
        QApplication::processEvents();
    };
    auto typeAndErase = [&] {
        Sender().Select(middle, middle);
        Key(Sender(), Qt::Key_A);
        Key(Sender(), Qt::Key_Backspace);
        QApplication::processEvents();
    };
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) pasteAndUndo(), typeAndErase();  // the buffers settle
        const long start = ResidentBytes();
        for (int i = 0; i < 1000; ++i) typeAndErase();
        const long afterKeys = ResidentBytes();
        for (int i = 0; i < 100; ++i) pasteAndUndo();
        const long afterPastes = ResidentBytes();
        state.counters["keys_rss_MB"] = double(afterKeys - start) / double(1 << 20);
        state.counters["pastes_rss_MB"] = double(afterPastes - afterKeys) / double(1 << 20);
        if (SenderText() != loaded) state.SkipWithError("the text changed");
    }
}
BENCHMARK(BM_RepeatedEdits)->ArgName("MB")->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond);

// The monitor at 100,000 and 1,000,000 lines: Ctrl+A, Ctrl+C, and a resize of the window.
void BM_MonitorSelectCopyResize(benchmark::State& state)
{
    RunningProgram program;
    long serial = 0;
    Deliver(program, state.range(0), serial);
    MemoView& monitor = View(FormMain->MemoMidiIn);
    monitor.setFocus();
    QWidget* window = FormMain->Widget();
    const QSize size = window->size();
    Figures selectAll, copy, resize;
    const long before = ResidentBytes();
    for (auto _ : state) {
        selectAll.Add(Timed([&] { Key(monitor, Qt::Key_A, Qt::ControlModifier); }));
        copy.Add(Timed([&] { Key(monitor, Qt::Key_C, Qt::ControlModifier); }));
        if (QApplication::clipboard()->text().count(QLatin1Char('\n')) < state.range(0) - 1)
            state.SkipWithError("not copied");
        resize.Add(Timed([&] { window->resize(size.width() + 37, size.height()); }));
        resize.Add(Timed([&] { window->resize(size); }));
    }
    Report(state, "select_all", selectAll);
    Report(state, "copy", copy);
    Report(state, "resize", resize);
    ReportGrowth(state, "all", before);
}
BENCHMARK(BM_MonitorSelectCopyResize)->ArgName("lines")->Arg(100'000)->Arg(1'000'000)->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
