#pragma once
// Desktop services of the X server: compositing, the screen saver, and finding a process's window.
#include <sys/types.h>

#include <cstdint>

#include "platform/win/process_window.h"

namespace kav::foundation {

using kav::win::NativeWindow;  // an X window id; 0 is none

// True when a compositing manager runs on the default screen; also true when the question cannot
// be asked (no X display), so that callers take the careful path.
bool IsDesktopCompositingEnabled();

// Switches the X screen saver and display power saving off while they are on.
void DisableScreenSaver();

// The first viewable top-level window of process `pid`.
using kav::win::FindProcessMainWindow;

}  // namespace kav::foundation
