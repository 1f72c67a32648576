/*
 * Runs the program inside the test process, in a temporary folder and against MIDI devices held in
 * memory. A test adds devices and files first, then Boot starts the program and shows its window,
 * and the input helpers send Qt events to the real widgets. The backend in midi_ is shared with
 * the program, so what the program sends can be read back from it. Shutdown ends a run and allows
 * another Boot in the same folder; TearDown calls it before it takes the surroundings away.
 */
#include "Harness.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabBar>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <sstream>

#include "frame/ProgramEntry.h"
#include "frame/UnitFormMain.h"
#include "platform/vcl/Dispatch.h"

namespace {
// Button 2 is the right one and 3 the middle one; any other number counts as left.
Qt::MouseButton QtButton(int button)
{
    return button == 2 ? Qt::RightButton : button == 3 ? Qt::MiddleButton : Qt::LeftButton;
}
}  // namespace

void ProgramTest::SetUp()
{
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/tavorin-test-XXXXXX";
    folder_ = mkdtemp(pattern);
    WriteFile("tavorin", "");  // the program file: only its folder and name matter
    midi_ = std::make_shared<midi::MemoryBackend>();
    midi::UseMemoryBackend(midi_);
    // questionAnswer_ is read when a box opens, so a test can change the answer between two boxes.
    // The lambda holds this, which is why TearDown resets it.
    vcl::testing::SetMessageBoxAnswerer([this](const vcl::testing::MessageBoxCall& call) {
        messages_.push_back(call);
        return (call.flags & 0x4) ? questionAnswer_ : 1 /* IDOK */;
    });
    vcl::testing::SetScreenMetrics({1920, 1080, 0, 0, 1920, 1080});
}

void ProgramTest::TearDown()
{
    // The program goes first, while its devices, box answers and folder still exist.
    Shutdown();
    midi::UseSystemBackend();
    vcl::testing::Reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void ProgramTest::WriteFile(const std::string& name, const std::string& bytes) const
{
    // Makes the folders in between, so a name like "syx/pc.syx" works at once.
    const auto path = folder_ / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ProgramTest::ReadFile(const std::string& name) const
{
    // A file that cannot be opened reads as an empty string; FileExists tells it from an empty
    // file.
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool ProgramTest::FileExists(const std::string& name) const
{
    return std::filesystem::exists(folder_ / name);
}

void ProgramTest::AddOutputs(const std::vector<std::string>& names)
{
    for (const auto& name : names) midi_->outputs.push_back({name});
}

void ProgramTest::AddInputs(const std::vector<std::string>& names)
{
    for (const auto& name : names) midi_->inputs.push_back({name});
}

bool ProgramTest::Boot(const std::vector<std::string>& parameters)
{
    std::vector<std::string> args{ProgramPath()};
    args.insert(args.end(), parameters.begin(), parameters.end());
    // No exit code means that the program runs. An early exit with code 0 still holds a value, so
    // it counts as not running.
    exitCode_ = StartTavorin(args);
    running_ = !exitCode_;
    if (running_) {
        FormMain->Show();
        ProcessEvents();
    }
    return running_;
}

void ProgramTest::CloseByMenu()
{
    Click(FormMain->MenuFileExit);
    ProcessEvents();
}

void ProgramTest::Shutdown()
{
    if (!running_) return;
    // Cleared so that a second call, such as the one from TearDown, does nothing.
    running_ = false;
    FinishTavorin();
}

std::vector<Bytes> ProgramTest::Sent() const
{
    std::vector<Bytes> bytes;
    for (const auto& message : midi_->Sent()) bytes.push_back(message.bytes);
    return bytes;
}

std::vector<std::string> ProgramTest::Messages() const
{
    std::vector<std::string> texts;
    for (const auto& call : messages_) texts.push_back(call.text);
    return texts;
}

QWidget* ProgramTest::KeyTarget()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus : FormMain->Widget();
}

void ProgramTest::PressKey(int qtKey, int modifiers, bool autoRepeat)
{
    // sendEvent delivers at once, so the handlers have run on return. The event carries a key code
    // but no text.
    QKeyEvent event(QEvent::KeyPress, qtKey, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
    QApplication::sendEvent(KeyTarget(), &event);
}

void ProgramTest::ReleaseKey(int qtKey, int modifiers, bool autoRepeat)
{
    QKeyEvent event(QEvent::KeyRelease, qtKey, Qt::KeyboardModifiers(modifiers), QString(), autoRepeat);
    QApplication::sendEvent(KeyTarget(), &event);
}

void ProgramTest::MousePress(TControl* control, int button, int x, int y)
{
    QTest::mousePress(control->Widget(), QtButton(button), {}, QPoint(x, y));
}

void ProgramTest::MouseRelease(TControl* control, int button, int x, int y)
{
    QTest::mouseRelease(control->Widget(), QtButton(button), {}, QPoint(x, y));
}

namespace {
void MouseAt(TControl* parent, int button, int x, int y, bool press)
{
    QWidget* target = parent->Widget()->childAt(x, y);
    if (!target) target = parent->Widget();
    // A child expects the point in its own coordinates, so it is converted from the parent's.
    const QPoint local = target->mapFrom(parent->Widget(), QPoint(x, y));
    if (press)
        QTest::mousePress(target, QtButton(button), {}, local);
    else
        QTest::mouseRelease(target, QtButton(button), {}, local);
}
}  // namespace

void ProgramTest::MousePressAt(TControl* parent, int button, int x, int y) { MouseAt(parent, button, x, y, true); }
void ProgramTest::MouseReleaseAt(TControl* parent, int button, int x, int y) { MouseAt(parent, button, x, y, false); }

// As the user's choice does: through the default exception handler.
void ProgramTest::Click(TMenuItem* item)
{
    vcl::RunGuarded([item] { item->Click(); });
}

void ProgramTest::ClickPageTab(int index)
{
    auto* tabs = FormMain->PageMain->Widget()->findChild<QTabBar*>();
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    ProcessEvents();
}

void ProgramTest::ProcessEvents() { QApplication::processEvents(); }
