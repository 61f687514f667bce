#include <X11/Xatom.h>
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

// The _NET_WM_PID of a window, or 0.
pid_t WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = static_cast<pid_t>(*reinterpret_cast<long*>(data));
        XFree(data);
    }
    return pid;
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

// Searches the children of `parent` down to `depth` levels (window managers put client windows inside
// frames), in stacking order.
Window FindWindowOf(Display* display, Window parent, pid_t pid, Atom pidAtom, int depth) {
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOut, &children, &count) == 0) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        if (WindowPid(display, children[i], pidAtom) == pid && Viewable(display, children[i])) {
            found = children[i];
        } else if (depth > 1) {
            found = FindWindowOf(display, children[i], pid, pidAtom, depth - 1);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

}  // namespace

bool IsDesktopCompositingEnabled() {
    auto display = OpenDisplay();
    if (!display) return true;
    std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display.get()));
    Atom atom = XInternAtom(display.get(), selection.c_str(), False);
    return XGetSelectionOwner(display.get(), atom) != None;
}

void DisableScreenSaver() {
    auto display = OpenDisplay();
    if (!display) return;
    int timeout = 0, interval = 0, blanking = 0, exposures = 0;
    XGetScreenSaver(display.get(), &timeout, &interval, &blanking, &exposures);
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

NativeWindow FindProcessMainWindow(pid_t pid) {
    if (pid == 0) return 0;
    auto display = OpenDisplay();
    if (!display) return 0;
    Atom pidAtom = XInternAtom(display.get(), "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    return FindWindowOf(display.get(), DefaultRootWindow(display.get()), pid, pidAtom, 3);
}

}  // namespace kav::foundation
