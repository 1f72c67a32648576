#include "Shell.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

#include <filesystem>

namespace {

// ShellExecute's answers: above 32 is success.
constexpr int Opened = 42;
constexpr int FileNotFound = 2;
constexpr int NoAssociation = 31;

std::function<int(const std::string&)>& Answerer()
{
    static std::function<int(const std::string&)> answerer;
    return answerer;
}

bool IsWebAddress(const std::string& text)
{
    const QString lower = QString::fromStdString(text).toLower();
    return lower.startsWith("http://") || lower.startsWith("https://");
}

// With a running GUI the desktop's own services decide (portals included); without one
// there is nothing to ask, so xdg-open is started directly. Neither waits for the handler.
int OpenWithDesktop(const QUrl& url)
{
    const bool gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const bool started = gui ? QDesktopServices::openUrl(url)
                                 : QProcess::startDetached("xdg-open", {url.toString(QUrl::FullyEncoded)});
    return started ? Opened : NoAssociation;
}

}  // namespace

int ShellOpen(const std::string& fileOrAddress)
{
    const bool address = IsWebAddress(fileOrAddress);
    std::error_code error;
    if (!address && !std::filesystem::exists(fileOrAddress, error)) return FileNotFound;
    if (Answerer()) return Answerer()(fileOrAddress);

    if (address) return OpenWithDesktop(QUrl(QString::fromStdString(fileOrAddress)));
    const auto absolute = std::filesystem::absolute(fileOrAddress, error);
    return OpenWithDesktop(QUrl::fromLocalFile(QString::fromStdString(absolute.string())));
}

namespace shell::testing {
void SetShellOpenAnswerer(std::function<int(const std::string& fileOrAddress)> answer)
{
    Answerer() = std::move(answer);
}
}  // namespace shell::testing
