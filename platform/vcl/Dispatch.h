// Every handler runs through one dispatcher: an Exception (or any std::exception) that
// leaves it is shown by Application->HandleException and the program goes on.
// EProgramHalt passes through untouched.
#pragma once

#include <functional>

namespace vcl {
// Runs the call now through the default exception handler.
void RunGuarded(const std::function<void()>& call);
// Queues the call for the user-interface thread; safe from any thread.
void PostToMainThread(std::function<void()> call);
}  // namespace vcl
