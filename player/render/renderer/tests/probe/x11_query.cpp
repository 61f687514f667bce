// The X server's view of one window, kept apart from the device headers (Xlib defines None).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

// Asks over a connection of its own, separate from the toolkit's. It returns false only when no
// display opens, and `values` then stays untouched.
bool QueryX11Window(unsigned long id, long values[5]) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const auto window = static_cast<Window>(id);
    XSync(display, False);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    int x = 0;
    int y = 0;
    Window child = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame, so the window's origin is translated to the root instead.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    long decorations = -1;
    // True means the atom is not created when it is missing: None then leaves the decorations at
    // -1.
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", True);
    if (hints != None) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, hints, 0, 5, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data != nullptr && count >= 3) {
            // Xlib hands over 32-bit property items as longs, whatever the size of a long.
            const auto* motif = reinterpret_cast<const long*>(data);
            // Flags bit 1: the decorations field is valid.
            decorations = (motif[0] & 2) != 0 ? motif[2] : -1;
        }
        if (data != nullptr) XFree(data);
    }
    values[0] = x;
    values[1] = y;
    values[2] = attributes.width;
    values[3] = attributes.height;
    values[4] = decorations;
    XCloseDisplay(display);
    return true;
}
