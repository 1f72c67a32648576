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

// Inside a handler, a handler that it sets off directly is part of it: an error ends both.
void RunGuarded(const std::function<void()>& call)
{
    int& depth = detail::HandlerDepth();
    if (depth > 0) {
        call();
        return;
    }
    struct Running {
        int& depth;
        explicit Running(int& d) : depth(d) { ++depth; }
        ~Running() { --depth; }
    };
    try {
        Running running(depth);
        call();
        detail::RaiseDeferredError();  // kept by a write that did not raise it itself
    } catch (const EProgramHalt&) {
        detail::TakeDeferredError();
        throw;
    } catch (const std::exception& error) {
        detail::TakeDeferredError();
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
