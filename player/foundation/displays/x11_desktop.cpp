/*
 * Asks the X server about compositing and switches its screen saver and power saving off. Each
 * function opens its own connection to the default display and closes it on return, so the calls
 * share no state. Without a display the first answers true and the second does nothing.
 */
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
// X.h names a screen-saver mode constant like our function.
#undef DisableScreenSaver

#include "player/foundation/displays/x11_desktop.h"

#include <memory>
#include <string>

namespace kav::foundation {
namespace {

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

DisplayPtr OpenDisplay() {
    return DisplayPtr(XOpenDisplay(nullptr));
}

}  // namespace

bool IsDesktopCompositingEnabled() {
    auto display = OpenDisplay();
    if (!display) return true;
    // A compositing manager owns the selection named after its screen, _NET_WM_CM_S0 for screen 0,
    // so an owner means one is running.
    std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display.get()));
    Atom atom = XInternAtom(display.get(), selection.c_str(), False);
    return XGetSelectionOwner(display.get(), atom) != None;
}

void DisableScreenSaver() {
    auto display = OpenDisplay();
    if (!display) return;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(display.get(), &timeout, &interval, &blanking, &exposures);
    // A timeout of 0 means the saver is already off. Otherwise only the timeout changes and the
    // other three values are written back as read.
    if (timeout != 0) {
        XSetScreenSaver(display.get(), 0, interval, blanking, exposures);
        XResetScreenSaver(display.get());
    }
    int event = 0, error = 0;
    if (DPMSQueryExtension(display.get(), &event, &error) && DPMSCapable(display.get())) {
        CARD16 level = 0;
        BOOL enabled = False;
        if (DPMSInfo(display.get(), &level, &enabled) && enabled) DPMSDisable(display.get());
    }
    XFlush(display.get());
}

}  // namespace kav::foundation
