// A musician's session of hours through the program's own handlers, on in-memory MIDI
// devices: notes from the PC keys and the on-screen keyboard, controllers, switches and
// the channel, the synth-wide buttons, programs picked in the program list dialog, drum
// pads, the drum colour dialog with its colour and font dialogs, SysEx sent by the hex
// sender, the input monitor receiving, saved and cleared, and switches of the output and
// the input port, round after round. From 10^3 operations on: the resident memory, the
// heap, the Qt objects and widgets alive, the running timers, the open files and the
// threads; per kind of operation its mean cost over the first and over the last 10,000
// operations. Every round must end every note it began, send each hex text whole and keep
// the monitor's data and files whole; any message box ends the run. The settings that the
// close writes afterwards must read back as they were written.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QPixmapCache>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <string>
#include <tuple>

#include "RunningProgram.h"
#include "drums/UnitFormDrumColor.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Dispatch.h"
#include "programlist/UnitFormProgramList.h"

namespace {

using Clock = std::chrono::steady_clock;
using Form = TFormMain;

constexpr int MainPage = 0, DrumPage = 1, BinaryPage = 2;
constexpr int NoInputItem = 0;  // the input port box's first item; item k >= 1 is device k - 1

// ---- the user's hands

void ClickPageTab(int index)
{
    auto* tabs = FormMain->PageMain->Widget()->findChild<QTabBar*>();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

void Click(TControl* control) { QTest::mouseClick(control->Widget(), Qt::LeftButton); }

// Where the user's keys go: the focused control, else the main window.
QWidget* KeyTarget()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : FormMain->Widget();
}

void SendKey(QEvent::Type type, int qtKey)
{
    QKeyEvent event(type, qtKey, Qt::NoModifier);
    QApplication::sendEvent(KeyTarget(), &event);
}

// ---- what the program shows and holds

int MonitorLines() { return FormMain->MemoMidiIn->Lines()->Count(); }

QListWidget* ProgramList() { return static_cast<QListWidget*>(FormProgramList->ListMain->Widget()); }

// A SysEx message of `size` bytes, and its hexadecimal text as the user types it.
std::vector<uint8_t> Sysex(size_t size, int seed)
{
    std::vector<uint8_t> bytes(size);
    bytes.front() = 0xF0;
    for (size_t i = 1; i + 1 < size; ++i) bytes[i] = uint8_t((seed + i * 7) & 0x7F);
    bytes.back() = 0xF7;
    return bytes;
}

std::string HexText(const std::vector<uint8_t>& bytes)
{
    std::string text;
    char digits[4];
    for (uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x ", byte);
        text += digits;
    }
    return text;
}

// ---- what lives in the process

struct Census {
    long residentBytes = 0;
    size_t heapBytes = 0;  // handed out by malloc and not freed
    size_t objects = 0;
    size_t widgets = 0;
    size_t timers = 0;
    size_t openFiles = 0;
    size_t threads = 0;
    size_t pooledThreads = 0;  // Qt's own pool: started for large image work, ended when idle
};

void CountTree(const QObject* object, Census& census)
{
    ++census.objects;
    census.timers += QAbstractEventDispatcher::instance()->registeredTimers(const_cast<QObject*>(object)).size();
    for (const QObject* child : object->children()) CountTree(child, census);
}

Census TakeCensus()
{
    Census census;
    census.residentBytes = ResidentBytes();
    census.heapBytes = mallinfo2().uordblks;
    CountTree(QCoreApplication::instance(), census);
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (!window->parent()) CountTree(window, census);
    census.widgets = size_t(QApplication::allWidgets().size());
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        ++census.threads;
        if (ReadWholeFile((task.path() / "comm").string()) == "Thread (pooled)\n") ++census.pooledThreads;
    }
    for ([[maybe_unused]] const auto& file : std::filesystem::directory_iterator("/proc/self/fd")) ++census.openFiles;
    return census;
}

// ---- the session

constexpr const char* Settings =
    "[Midi]\r\nOutDeviceName=Synth A:in\r\nInDeviceName=Keys A\r\n"
    "[SystemExclusiveSend]\r\nInterval=5\r\nPacketSize=128\r\n";

class Session {
public:
    explicit Session(RunningProgram& program) : program_(program)
    {
        vcl::testing::SetReleasesWaitForRepeats(false);
        // Each choice also keeps one custom colour, as the user adds one in the dialog.
        vcl::testing::SetColorDialogAnswerer([this](TColorDialog& dialog) {
            dialog.Color = TColor(0x102030 * (round_ % 7 + 1) & 0xFFFFFF);
            char line[32];
            std::snprintf(line, sizeof line, "Color%c=%06X", char('A' + next_ % 16), unsigned(next_ * 0x10101 & 0xFFFFFF));
            TStrings& custom = *dialog.CustomColors();
            if (custom.Count() < 16) custom.Add(line);
            else custom.Put(int(next_ % 16), line);
            ++next_;
            return true;
        });
        vcl::testing::SetFontDialogAnswerer([this](TFont& font) {
            chosenFont_ = FontNames[round_ % std::size(FontNames)];
            font.SetName(chosenFont_);
            font.SetSize(9 + int(round_ % 4));
            return true;
        });
        vcl::testing::SetSaveDialogAnswerer([this](TSaveDialog& dialog) {
            dialog.FileName = (program_.Folder() / ("monitor." + dialog.DefaultExt)).string();
            return true;
        });
    }

    // Faces as a Japanese user picks them; they need not be installed.
    static constexpr const char* FontNames[] = {"ＭＳ 明朝", "IPAゴシック", "Noto Sans CJK JP", "游ゴシック"};

    void ToMainPage() { ClickPageTab(MainPage); }
    void ToDrumPage() { ClickPageTab(DrumPage); }
    void ToBinaryPage() { ClickPageTab(BinaryPage); }

    void PcKey()
    {
        static constexpr int Keys[] = {Qt::Key_A, Qt::Key_W, Qt::Key_S, Qt::Key_E, Qt::Key_D, Qt::Key_F,
                                       Qt::Key_T, Qt::Key_G, Qt::Key_Y, Qt::Key_H, Qt::Key_U, Qt::Key_J,
                                       Qt::Key_K, Qt::Key_O, Qt::Key_L, Qt::Key_P};
        const int key = Keys[next_++ % std::size(Keys)];
        SendKey(QEvent::KeyPress, key);
        SendKey(QEvent::KeyRelease, key);
    }

    void ScreenKey()
    {
        TShape* shape = FormMain->KeyShapes[size_t(60 + next_++ % 18)];
        const Qt::MouseButton button = next_ % 5 == 0 ? Qt::RightButton : Qt::LeftButton;
        QTest::mousePress(shape->Widget(), button, {}, QPoint(3, 3));
        QTest::mouseRelease(shape->Widget(), button, {}, QPoint(3, 3));
    }

    // A key step up or down on a slider, as the user takes one with the arrow keys.
    void Controller()
    {
        static constexpr TScrollBar* Form::*Sliders[] = {
            &Form::ScrollBarModulation, &Form::ScrollBarBreath, &Form::ScrollBarFoot,
            &Form::ScrollBarPortamentoTime, &Form::ScrollBarVolume, &Form::ScrollBarExpression,
            &Form::ScrollBarPanpot, &Form::ScrollBarEffect1, &Form::ScrollBarEffect3,
            &Form::ScrollBarEffect4, &Form::ScrollBarPitchBendRange, &Form::ScrollBarMasterFineTune,
            &Form::ScrollBarMasterCoarseTune, &Form::ScrollBarChannelPressure};
        const size_t which = next_++ % (std::size(Sliders) + 1);
        QWidget* slider = which < std::size(Sliders) ? (FormMain->*Sliders[which])->Widget()
                                                     : FormMain->TrackBarPitchBend->Widget();
        QTest::keyClick(slider, round_ % 2 ? Qt::Key_Right : Qt::Key_Left);
    }

    void Switch()
    {
        static constexpr TCheckBox* Form::*Checks[] = {&Form::CheckHold1, &Form::CheckPortamento,
                                                       &Form::CheckSostenuto, &Form::CheckSoft,
                                                       &Form::CheckMono};
        Click(FormMain->*Checks[next_++ % std::size(Checks)]);
    }

    void Channel()
    {
        auto buttons = FormMain->RadioChannel->Widget()->findChildren<QAbstractButton*>();
        QTest::mouseClick(buttons[qsizetype(round_ % buttons.size())], Qt::LeftButton);
    }

    void SynthAction()
    {
        static constexpr TButton* Form::*Buttons[] = {&Form::ButtonSendAll, &Form::ButtonDefault,
                                                      &Form::ButtonAllNoteOff, &Form::ButtonGsReset,
                                                      &Form::ButtonGmSystemOn};
        Click(FormMain->*Buttons[round_ % std::size(Buttons)]);
    }

    // Opened from the main page, two names pressed and let go, closed in one of three ways.
    void ProgramListDialog()
    {
        QTimer::singleShot(0, [this] {
            QListWidget* list = ProgramList();
            for (int pick = 0; pick < 2; ++pick) {
                QListWidgetItem* item = list->item(int((round_ * 2 + pick) % list->count()));
                list->scrollToItem(item);
                const QPoint at = list->visualItemRect(item).center();
                QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
            }
            if (round_ % 5 == 0) {
                Click(FormProgramList->ButtonFontSet);
                listFont_ = chosenFont_;
                QTest::keyClick(FormProgramList->SpinEditColumn->Widget(), round_ % 10 ? Qt::Key_Up : Qt::Key_Down);
            }
            switch (round_ % 3) {
            case 0: Click(FormProgramList->ButtonOK); break;
            case 1: Click(FormProgramList->ButtonCancel); break;
            default: QTest::keyClick(list, Qt::Key_Escape); break;
            }
        });
        Click(FormMain->LabelProgram);
    }

    void DrumPad()
    {
        TStaticText* pad = FormMain->DrumKeys[size_t(35 + next_++ % 47)];
        QTest::mousePress(pad->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseRelease(pad->Widget(), Qt::LeftButton, {}, QPoint(3, 3));
    }

    // A colour at rest, the font and a pressed colour, kept with OK or dropped with Cancel.
    void ColourDialog()
    {
        QTimer::singleShot(0, [this] {
            Click(FormDrumColor->ButtonBackColor);
            Click(FormDrumColor->ButtonFont);
            Click(FormDrumColor->ButtonReverseBackColor);
            if (round_ % 2) drumFont_ = chosenFont_;
            Click(round_ % 2 ? FormDrumColor->ButtonOK : FormDrumColor->ButtonCancel);
        });
        Click(FormMain->ButtonDrumFontSet);
    }

    // Notes and a SysEx message from the input device, until the monitor shows them all.
    void MonitorInput()
    {
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 19; ++i) bytes.insert(bytes.end(), {0x90, uint8_t(i + 40), uint8_t(next_ & 0x7F)});
        const auto sysex = Sysex(24, int(next_++));
        bytes.insert(bytes.end(), sysex.begin(), sysex.end());
        const int expected = MonitorLines() + 20;
        program_.Midi().Inject(inputDevice_, bytes);
        while (MonitorLines() < expected) QApplication::processEvents();
        received_.append(bytes.begin(), bytes.end());
        for (size_t at = 0; at < 19 * 3; at += 3) receivedText_ += HexLine(bytes, at, 3, "") + "\r\n";
        receivedText_ += HexLine(sysex, 0, sysex.size(), " ") + "\r\n";
    }

    // What came since the last clear, saved as .syx and as .txt, must be in the files whole.
    void MonitorSave()
    {
        Click(FormMain->ButtonInSaveBinary);
        Click(FormMain->ButtonInSaveText);
        if (ReadWholeFile((program_.Folder() / "monitor.syx").string()) != received_ ||
            ReadWholeFile((program_.Folder() / "monitor.txt").string()) != receivedText_)
            fault_ = "a monitor file differs from what came";
    }

    void MonitorClear()
    {
        Click(FormMain->ButtonInClear);
        received_.clear();
        receivedText_.clear();
    }

    void BinaryFont()
    {
        Click(FormMain->ButtonBinaryFontSet);
        binaryFont_ = chosenFont_;
    }

    // The settings file that the close writes after the session holds the fonts and custom
    // colours last chosen, and reads back as exactly what it was: the next start and close
    // write it again byte for byte. Empty when all is well.
    std::string CheckSettingsReadBack()
    {
        const std::string customColours = FormMain->ColorDialog->CustomColors()->Text();
        const std::string written = program_.CloseAndStartAgain();
        const std::string again = program_.CloseAndStartAgain();
        if (written != again) return "the settings read back differ from those written";
        std::vector<std::string> lines = {"\r\nDrumFontName=" + drumFont_ + "\r\n",
                                          "\r\nBinaryFontName=" + binaryFont_ + "\r\n",
                                          "\r\nFontName=" + listFont_ + "\r\n"};
        for (size_t start = 0, end; (end = customColours.find("\r\n", start)) != std::string::npos; start = end + 2)
            lines.push_back("\r\n" + customColours.substr(start, end - start + 2));
        for (const std::string& line : lines)
            if (written.find(line) == std::string::npos) return "the settings lack the line " + line.substr(2);
        return {};
    }

    // A SysEx message typed into the sender and sent, until the timer has stopped.
    void HexSend()
    {
        sentSysex_ = Sysex(100, int(round_));
        FormMain->MemoMidiOut->SetText(HexText(sentSysex_));
        Click(FormMain->ButtonSend);
        while (!FormMain->SendQueue.empty() || FormMain->TimerMidiOut->Enabled())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    void OutputPort()
    {
        vcl::RunGuarded([] {
            TMenuItem* menu = FormMain->MenuOutDevice;
            menu->Items(menu->Items(1)->Checked() ? 2 : 1)->Click();
        });
    }

    // The other device, chosen with the arrow keys on the closed box.
    void InputPort()
    {
        auto* combo = static_cast<QComboBox*>(FormMain->ComboMidiInDevice->Widget());
        QTest::keyClick(combo, combo->currentIndex() == 1 ? Qt::Key_Down : Qt::Key_Up);
        inputDevice_ = combo->currentIndex() - 1;
        received_.clear();
        receivedText_.clear();
    }

    // The round's messages: every note begun was ended on its port and channel, and the
    // hex text went out whole. Empty when all is well.
    std::string CheckRound()
    {
        std::map<std::tuple<std::string, int, int>, int> sounding;
        bool sysexSent = false;
        for (const midi::SentMessage& message : program_.Midi().Sent()) {
            const uint8_t kind = message.bytes[0] & 0xF0;
            if (message.bytes == sentSysex_) sysexSent = true;
            if (kind != 0x90 && kind != 0x80) continue;
            const bool on = kind == 0x90 && message.bytes[2] != 0;
            sounding[{message.port, message.bytes[0] & 0x0F, message.bytes[1]}] += on ? 1 : -1;
        }
        program_.Midi().ClearSent();
        for (const auto& [note, count] : sounding)
            if (count > 0) return "a note was left sounding";
        if (!sysexSent) return "the hex text did not go out whole";
        if (FormMain->MidiInData != received_) return "the monitor's data differs from what came";
        if (!fault_.empty()) return fault_;
        if (!program_.messages.empty()) return "a message came up: " + program_.messages.front();
        ++round_;
        return {};
    }

    uint64_t Round() const { return round_; }

private:
    static std::string HexLine(const std::vector<uint8_t>& bytes, size_t at, size_t count, const char* end)
    {
        std::string line;
        char digits[4];
        for (size_t i = 0; i < count; ++i) {
            std::snprintf(digits, sizeof digits, i + 1 < count ? "%02X " : "%02X", bytes[at + i]);
            line += digits;
        }
        return line + end;
    }

    RunningProgram& program_;
    uint64_t round_ = 0;
    uint64_t next_ = 0;  // turns through keys, sliders, pads
    int inputDevice_ = 0;
    std::string received_;      // bytes the monitor was given since its last clear
    std::string receivedText_;  // and the lines it shows for them
    std::string fault_;
    std::string chosenFont_;  // the font dialog's last answer
    std::string drumFont_ = "ＭＳ Ｐゴシック", binaryFont_ = "ＭＳ ゴシック", listFont_ = "ＭＳ Ｐゴシック";
    std::vector<uint8_t> sentSysex_;
};

struct Step {
    const char* kind;
    void (Session::*run)();
    int times;
    int everyRounds;
};

// One round, in the order a player moves through the pages.
constexpr Step Round[] = {
    {"page", &Session::ToMainPage, 1, 1},
    {"pc_key", &Session::PcKey, 8, 1},
    {"screen_key", &Session::ScreenKey, 4, 1},
    {"controller", &Session::Controller, 6, 1},
    {"switch", &Session::Switch, 2, 1},
    {"channel", &Session::Channel, 1, 1},
    {"synth_action", &Session::SynthAction, 1, 1},
    {"program_list", &Session::ProgramListDialog, 1, 1},
    {"output_port", &Session::OutputPort, 1, 20},
    {"page", &Session::ToDrumPage, 1, 1},
    {"drum_pad", &Session::DrumPad, 6, 1},
    {"colour_dialog", &Session::ColourDialog, 1, 1},
    {"page", &Session::ToBinaryPage, 1, 1},
    {"monitor_input", &Session::MonitorInput, 2, 1},
    {"hex_send", &Session::HexSend, 1, 1},
    {"binary_font", &Session::BinaryFont, 1, 10},
    {"monitor_save", &Session::MonitorSave, 1, 10},
    {"monitor_clear", &Session::MonitorClear, 1, 10},
    {"input_port", &Session::InputPort, 1, 20},
};

constexpr long CensusPoints[] = {1'000, 2'000, 5'000, 10'000, 20'000, 50'000,
                                 100'000, 200'000, 500'000, 1'000'000, 2'000'000, 5'000'000};
constexpr long Baseline = 1'000;  // by then every dialog, page and port has been used once
constexpr long Window = 10'000;   // the operations timed at the start and at the end

struct Cost {
    double firstSeconds = 0, lastSeconds = 0;
    long first = 0, last = 0;
    double FirstMicros() const { return 1e6 * firstSeconds / double(std::max(1L, first)); }
    double LastMicros() const { return 1e6 * lastSeconds / double(std::max(1L, last)); }
};

// Printed as taken, so that a long run shows its course while it goes.
void PrintCensusHeader()
{
    std::printf("\n%12s %8s %8s %8s %8s %7s %6s %8s %7s\n", "operations", "rss_MB", "heap_MB", "objects",
                "widgets", "timers", "files", "threads", "pooled");
}

void PrintCensus(const char* label, const Census& c)
{
    std::printf("%12s %8.1f %8.1f %8zu %8zu %7zu %6zu %8zu %7zu\n", label, double(c.residentBytes) / 1e6,
                double(c.heapBytes) / 1e6, c.objects, c.widgets, c.timers, c.openFiles, c.threads, c.pooledThreads);
    std::fflush(stdout);
}

void PrintCensus(long operations, const Census& c) { PrintCensus(std::to_string(operations).c_str(), c); }

void PrintCosts(const std::map<std::string, Cost>& costs, long total)
{
    std::printf("\n%-14s %12s %12s %7s   (µs per operation over the first and the last %ld of %ld)\n", "kind",
                "first", "last", "ratio", std::min(Window, total), total);
    for (const auto& [kind, cost] : costs)
        std::printf("%-14s %12.1f %12.1f %7.2f\n", kind.c_str(), cost.FirstMicros(), cost.LastMicros(),
                    cost.LastMicros() / cost.FirstMicros());
    std::fflush(stdout);
}

// Qt's pixmap cache keeps what the style drew, up to its limit, for the life of the process:
// the heap without it tells the program's own growth from the cache filling.
void PrintWithoutPixmapCache()
{
    QPixmapCache::clear();
    malloc_trim(0);
    PrintCensus("no pixmaps", TakeCensus());
}

void BM_Session(benchmark::State& state)
{
    const long total = state.range(0);
    for (auto _ : state) {
        ProgramSetup setup;
        setup.outputs = {"Synth A:in", "Synth B:in"};
        setup.inputs = {"Keys A", "Keys B"};
        setup.settings = Settings;
        setup.dataFiles = true;
        RunningProgram program(setup);
        Session session(program);
        std::map<long, Census> censuses;
        std::map<std::string, Cost> costs;
        long done = 0;
        const long* nextCensus = std::begin(CensusPoints);
        PrintCensusHeader();
        PrintCensus(0L, censuses[0] = TakeCensus());
        while (done < total) {
            for (const Step& step : Round) {
                if (session.Round() % uint64_t(step.everyRounds) != 0) continue;
                Cost& cost = costs[step.kind];
                for (int i = 0; i < step.times; ++i) {
                    const auto start = Clock::now();
                    (session.*step.run)();
                    QApplication::processEvents();
                    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
                    if (done < Window) cost.firstSeconds += seconds, ++cost.first;
                    if (done >= total - Window) cost.lastSeconds += seconds, ++cost.last;
                    ++done;
                }
            }
            if (const std::string fault = session.CheckRound(); !fault.empty()) {
                state.SkipWithError(fault.c_str());
                PrintCosts(costs, done);
                return;
            }
            for (; nextCensus != std::end(CensusPoints) && done >= *nextCensus; ++nextCensus)
                if (*nextCensus < total) PrintCensus(*nextCensus, censuses[*nextCensus] = TakeCensus());
        }
        PrintCensus(done, censuses[done] = TakeCensus());
        PrintWithoutPixmapCache();
        PrintCosts(costs, total);
        if (const std::string fault = session.CheckSettingsReadBack(); !fault.empty()) state.SkipWithError(fault.c_str());
        const Census& early = censuses.lower_bound(Baseline)->second;
        const Census& late = censuses.rbegin()->second;
        state.counters["rss_growth_MB"] = double(late.residentBytes - early.residentBytes) / 1e6;
        state.counters["heap_growth_MB"] = (double(late.heapBytes) - double(early.heapBytes)) / 1e6;
        state.counters["objects_growth"] = double(late.objects) - double(early.objects);
        state.counters["widgets_growth"] = double(late.widgets) - double(early.widgets);
        state.counters["timers_growth"] = double(late.timers) - double(early.timers);
        state.counters["files_growth"] = double(late.openFiles) - double(early.openFiles);
    }
}

// 10^4 and 10^5 operations; a longer session with TAVORIN_SOAK_OPERATIONS=1000000 (half an
// hour on this machine).
void SessionSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(10'000)->Arg(100'000);
    if (const char* operations = std::getenv("TAVORIN_SOAK_OPERATIONS")) benchmark->Arg(std::atol(operations));
}
BENCHMARK(BM_Session)->ArgName("operations")->Apply(SessionSizes)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
