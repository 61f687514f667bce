#pragma once
// A long call made from the window thread without freezing its windows: the call runs on a thread of
// its own, and until it ends the window thread handles everything but the operator's input, so that
// the windows repaint and the busy spinner turns.
#include <functional>

namespace kav::mainwindow {

// Runs `call` on another thread and returns when it has ended (rethrowing what it threw). Needs the
// thread's Qt event loop to be usable: call it from the window thread.
void RunWhilePainting(const std::function<void()>& call);

}  // namespace kav::mainwindow
