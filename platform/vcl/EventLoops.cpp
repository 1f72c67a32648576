#include "EventLoops.h"

#include <QDialog>
#include <QEventLoop>

#include <algorithm>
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

std::optional<EProgramHalt>& PendingHalt()
{
    static std::optional<EProgramHalt> halt;
    return halt;
}
}  // namespace

void RunFromEventLoop(const std::function<void()>& call)
{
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
    if (PendingHalt()) return;
    auto& loops = RunningLoops();
    loops.push_back(&impl_->loop);
    impl_->loop.exec();
    loops.erase(std::remove(loops.begin(), loops.end(), &impl_->loop), loops.end());
    RethrowPendingHalt();
}

void Loop::Quit() { impl_->loop.exit(0); }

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
