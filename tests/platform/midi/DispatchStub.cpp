// Temporary stand-in for platform/vcl/Dispatch.cpp until it lands; removed then.
// Weak, so that it can never clash with the real one.
#include <QCoreApplication>
#include <QMetaObject>

#include "platform/vcl/Dispatch.h"

namespace vcl {

[[gnu::weak]] void RunGuarded(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception&) {
    }
}

[[gnu::weak]] void PostToMainThread(std::function<void()> call)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [call = std::move(call)] { RunGuarded(call); }, Qt::QueuedConnection);
}

}  // namespace vcl
