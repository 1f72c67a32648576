// Temporary stand-in for platform/vcl/Dispatch.cpp until it lands; removed then.
#include <QCoreApplication>
#include <QMetaObject>

#include "platform/vcl/Dispatch.h"

namespace vcl {

void RunGuarded(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::exception&) {
    }
}

void PostToMainThread(std::function<void()> call)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [call = std::move(call)] { RunGuarded(call); }, Qt::QueuedConnection);
}

}  // namespace vcl
