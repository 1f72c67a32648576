#include "Dispatch.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <mutex>
#include <optional>
#include <vector>

#include "../sysutils/SysUtils.h"
#include "EventLoops.h"
#include "Forms.h"
#include "MessageBoxes.h"

namespace vcl {

void RunGuarded(const std::function<void()>& call)
{
    try {
        call();
    } catch (const EProgramHalt&) {
        throw;
    } catch (const std::exception& error) {
        if (Application)
            Application->HandleException(error);
        else
            detail::ShowErrorWithoutApplication(error.what());
    }
}

namespace {
// Calls queued before the Qt application exists wait here until it does.
std::mutex earlyCallsLock;
std::vector<std::function<void()>> earlyCalls;
}  // namespace

void PostToMainThread(std::function<void()> call)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        std::lock_guard lock(earlyCallsLock);
        earlyCalls.push_back(std::move(call));
        return;
    }
    QMetaObject::invokeMethod(
        app, [call = std::move(call)] { detail::RunFromEventLoop(call); }, Qt::QueuedConnection);
}

namespace detail {

void FlushEarlyCalls()
{
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(earlyCallsLock);
        calls.swap(earlyCalls);
    }
    for (auto& call : calls) PostToMainThread(std::move(call));
}

}  // namespace detail
}  // namespace vcl
