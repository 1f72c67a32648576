#include "EventLoops.h"

#include <QDialog>
#include <QEventLoop>

#include <algorithm>
#include <utility>
#include <optional>
#include <vector>

#include "../sysutils/SysUtils.h"
#include "Dispatch.h"

namespace vcl::detail {
namespace {
std::vector<QEventLoop*>& RunningLoops()
{
    static std::vector<QEventLoop*> loops;
    return loops;
}

unsigned& StartedLoops()
{
    static unsigned started = 0;
    return started;
}

std::optional<EProgramHalt>& PendingHalt()
{
    static std::optional<EProgramHalt> halt;
    return halt;
}
}  // namespace

int& HandlerDepth()
{
    static int depth = 0;
    return depth;
}

namespace {
std::exception_ptr& DeferredError()
{
    static std::exception_ptr error;
    return error;
}
}  // namespace

OutsideHandlers::OutsideHandlers() : saved_(std::exchange(HandlerDepth(), 0)) {}
OutsideHandlers::~OutsideHandlers() { HandlerDepth() = saved_; }

std::exception_ptr TakeDeferredError() { return std::exchange(DeferredError(), nullptr); }

void RaiseDeferredError()
{
    if (std::exception_ptr error = TakeDeferredError()) std::rethrow_exception(error);
}

void RunFromEventLoop(const std::function<void()>& call)
{
    if (HandlerDepth() > 0) {
        try {
            call();
        } catch (...) {
            if (!DeferredError()) DeferredError() = std::current_exception();
        }
        return;
    }
    try {
        RunGuarded(call);
    } catch (const EProgramHalt& halt) {
        // Without a loop of ours the caller is a direct one (a test): let it pass.
        if (RunningLoops().empty()) throw;
        if (!PendingHalt()) PendingHalt() = halt;
        for (QEventLoop* loop : RunningLoops()) loop->exit(0);
    }
}

void RethrowPendingHalt()
{
    if (!PendingHalt()) return;
    const EProgramHalt halt = *PendingHalt();
    // Inner loops rethrow too, so no code after a nested loop runs; the outermost clears.
    if (RunningLoops().empty()) PendingHalt().reset();
    throw halt;
}

struct Loop::Impl {
    QEventLoop loop;
};

Loop::Loop() : impl_(new Impl) {}
Loop::~Loop() { delete impl_; }

void Loop::Exec()
{
    // A loop started while a halt is on its way out ends at once with it.
    RethrowPendingHalt();
    ++StartedLoops();
    auto& loops = RunningLoops();
    loops.push_back(&impl_->loop);
    {
        const OutsideHandlers nested;  // a nested loop runs handlers of its own
        impl_->loop.exec();
    }
    loops.erase(std::remove(loops.begin(), loops.end(), &impl_->loop), loops.end());
    RethrowPendingHalt();
}

void Loop::Quit() { impl_->loop.exit(0); }

unsigned LoopsStarted() { return StartedLoops(); }

int ExecDialog(QDialog& dialog)
{
    Loop loop;
    QObject::connect(&dialog, &QDialog::finished, [&loop] { loop.Quit(); });
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    try {
        loop.Exec();
    } catch (...) {
        dialog.hide();
        throw;
    }
    return dialog.result();
}

}  // namespace vcl::detail
