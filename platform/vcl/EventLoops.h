// The library's own event loops (the application's, modal forms', modal boxes') and the
// way a handler's EProgramHalt leaves them: Qt must not unwind an exception, so a halt
// raised inside the loop is kept, every loop of ours is ended, and the outermost caller
// rethrows it.
#pragma once

#include <exception>
#include <functional>

class QDialog;

namespace vcl::detail {

// What every Qt-side callback uses to run a program handler. Outside any handler it runs
// the call through the default exception handler. Inside one (a property write by the
// program set the callback off, through Qt) an error is kept instead, so that it does not
// cross Qt; the write raises it afterwards with RaiseDeferredError, and so ends the handler
// that wrote, as the platform does.
void RunFromEventLoop(const std::function<void()>& call);
void RaiseDeferredError();

// How many program handlers are running on this thread; a nested event loop starts at none.
int& HandlerDepth();

// While it lives, handlers run as the outermost loop runs them, each with its own errors:
// for nested loops, and for what the window system delivers in the middle of a handler.
class OutsideHandlers {
public:
    OutsideHandlers();
    ~OutsideHandlers();
    OutsideHandlers(const OutsideHandlers&) = delete;
    OutsideHandlers& operator=(const OutsideHandlers&) = delete;

private:
    int saved_;
};
std::exception_ptr TakeDeferredError();

// Runs a nested event loop until quit() or a halt; rethrows the halt afterwards.
class Loop {
public:
    Loop();
    ~Loop();
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;
    void Exec();
    void Quit();

private:
    struct Impl;
    Impl* impl_;
};

// How many loops of ours have started so far: a handler that sees the count grow brought
// up a modal window (a box, a dialog, a modal form).
unsigned LoopsStarted();

// Shows the dialog modally inside a Loop; returns QDialog::result().
int ExecDialog(QDialog& dialog);

// Throws the kept EProgramHalt, if there is one; the outermost loop also forgets it.
void RethrowPendingHalt();

// Posts calls queued before the Qt application existed.
void FlushEarlyCalls();

}  // namespace vcl::detail
