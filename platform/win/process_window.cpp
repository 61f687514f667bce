/*
 * Finds a window of a process by walking the X window tree from the root of the default screen and
 * comparing each window's _NET_WM_PID with the wanted id. Each search opens its own display
 * connection and closes it on return, so only the plain window id leaves this code.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/win/process_window.h"

#include <memory>

namespace kav::win {
namespace {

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
        // Xlib hands back format 32 items as an array of long, even where long has 64 bits, hence
        // the cast. Another type, format or count leaves the id 0.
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
    // Depth first: a child is tested before its own children, and those before its next sibling. A
    // depth of 3 from the root reaches children, grandchildren and great-grandchildren. A hit ends
    // the loop through its condition, so the child list is still freed.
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

NativeWindow FindProcessMainWindow(pid_t pid) {
    // WindowPid answers 0 for a window without the property, so a search for 0 would match such
    // windows.
    if (pid == 0) return 0;
    std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr), &XCloseDisplay);
    if (!display) return 0;
    // With True the atom is looked up but not created; None means that no client has used the
    // name, so no window can carry it.
    Atom pidAtom = XInternAtom(display.get(), "_NET_WM_PID", True);
    if (pidAtom == None) return 0;
    return FindWindowOf(display.get(), DefaultRootWindow(display.get()), pid, pidAtom, 3);
}

}  // namespace kav::win
