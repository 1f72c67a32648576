#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <future>
#include <memory>
#include <vector>

#include "../sysutils/SysUtils.h"
#include "Dispatch.h"
#include "EventLoops.h"
#include "Forms.h"
#include "GlobalEvents.h"
#include "MessageBoxes.h"
#include "SteadyPaletteStyle.h"

TApplication* Application = nullptr;

namespace {
// QApplication keeps argc and argv for its whole life.
struct QtArguments {
    int argc = 0;
    std::vector<std::string> storage;
    std::vector<char*> argv;
};
QtArguments& Arguments()
{
    static QtArguments arguments;
    return arguments;
}

// The platform speaks the program's language in its own texts too: the font, colour and
// file dialogs, the context menus of edits and scroll bars. Without Qt's translation
// installed they stay English.
void LoadJapaneseQtTexts()
{
    static QPointer<QTranslator> loaded;  // one per Qt application, which owns it
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || loaded) return;
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    loaded = translator;
}

// Qt reads fontconfig's configuration and font caches at the first text it measures, a few
// milliseconds on the way to the first window; a thread of its own reads them while Qt
// starts. fontconfig takes whichever reading finishes first.
std::future<void>& FontConfigurationRead()
{
    static std::future<void> read;
    return read;
}
void ReadFontConfigurationEarly() { FontConfigurationRead() = std::async(std::launch::async, [] { FcInit(); }); }
}  // namespace

TApplication::TApplication() : TComponent(nullptr)
{
    // Tests make their QApplication in main(); the program lets the first TApplication do it.
    if (!QCoreApplication::instance()) {
        ReadFontConfigurationEarly();
        auto& arguments = Arguments();
        arguments.storage.clear();
        for (int i = 0; i <= ParamCount(); ++i) arguments.storage.push_back(ParamStr(i));
        if (arguments.storage[0].empty()) arguments.storage[0] = "tavorin";
        arguments.argv.clear();
        for (auto& argument : arguments.storage) arguments.argv.push_back(argument.data());
        arguments.argv.push_back(nullptr);
        arguments.argc = int(arguments.storage.size());
        new QApplication(arguments.argc, arguments.argv.data());
        ownsQt_ = true;
    }
    // The library runs its own loops and ends them itself; a hidden last window ends nothing.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (!Application) Application = this;
    if (!Screen) {
        Screen = new TScreen;
        ownsScreen_ = true;
    }
    vcl::detail::InstallGlobalEvents();
    vcl::detail::InstallSteadyPaletteStyle();
}

TApplication::~TApplication()
{
    // Forms go before the screen and Qt they stand on.
    while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
    if (Application == this) Application = nullptr;
    if (ownsScreen_) {
        delete Screen;
        Screen = nullptr;
    }
    if (ownsQt_) {
        if (FontConfigurationRead().valid()) FontConfigurationRead().wait();
        delete QCoreApplication::instance();
    }
}

void TApplication::Initialize()
{
    LoadJapaneseQtTexts();
    vcl::detail::InstallGlobalEvents();
    vcl::detail::FlushEarlyCalls();
}

void TApplication::SetTitle(const std::string& title) { title_ = title; }

std::string TApplication::ExeName() const { return ParamStr(0); }

void TApplication::Adopt(TForm* form)
{
    if (!mainForm_) mainForm_ = form;
}

// A Terminate() before Run() (the main form closed during start-up) makes Run() return at once.
void TApplication::Run()
{
    if (terminated_) return;
    if (mainForm_) mainForm_->Show();
    vcl::detail::Loop loop;
    loop_ = &loop;
    try {
        if (!terminated_) loop.Exec();
    } catch (...) {
        loop_ = nullptr;
        throw;
    }
    loop_ = nullptr;
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (loop_) loop_->Quit();
}

void TApplication::ProcessMessages()
{
    {
        const vcl::detail::OutsideHandlers own;
        QCoreApplication::processEvents();
    }
    vcl::detail::RethrowPendingHalt();
}

// The box's own loop runs timer ticks, input and key-ups, which may fail as well (a lost
// connection fails every send): one box at a time, and no box over the one that tells
// the same. Another message waits for the box to close.
void TApplication::HandleException(const std::exception& error)
{
    const auto* exception = dynamic_cast<const Exception*>(&error);
    std::string text = exception ? exception->Message() : std::string(error.what());
    if (errorShown_) {
        if (text != *errorShown_ && std::find(errorsWaiting_.begin(), errorsWaiting_.end(), text) == errorsWaiting_.end())
            errorsWaiting_.push_back(std::move(text));
        return;
    }
    struct Showing {
        TApplication& application;
        ~Showing()
        {
            application.errorShown_.reset();
            application.errorsWaiting_.clear();
        }
    } showing{*this};
    errorsWaiting_.push_back(std::move(text));
    while (!errorsWaiting_.empty()) {
        errorShown_ = std::move(errorsWaiting_.front());
        errorsWaiting_.erase(errorsWaiting_.begin());
        MessageBox(*errorShown_, title_, MB_OK | MB_ICONERROR);
    }
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags)
{
    return vcl::detail::ShowMessageBox(text, caption, flags);
}
