#pragma once
// Finding a process's window on the X server, as the window list of the platform answers it.
#include <sys/types.h>

#include <cstdint>

namespace kav::win {

using NativeWindow = uint64_t;  // an X window id; 0 is none

// The first viewable top-level window of process `pid`; 0 when there is none, for pid 0, or without X.
NativeWindow FindProcessMainWindow(pid_t pid);

}  // namespace kav::win
