/*
 * Copies a rectangle of the root window into a QImage over its own Xlib connection; a failed
 * connection stays a null display, which the other members test before they use it.
 */
#include "mousepos/tests/x_root_grab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace kav::testing {

struct XRootGrab::Impl {
    Display* display = nullptr;
};

XRootGrab::XRootGrab(const std::string& display) : impl_(std::make_unique<Impl>()) {
    impl_->display = XOpenDisplay(display.c_str());
}

XRootGrab::~XRootGrab() {
    if (impl_->display) XCloseDisplay(impl_->display);
}

bool XRootGrab::connected() const {
    return impl_->display != nullptr;
}

QImage XRootGrab::Grab(int x, int y, int width, int height) const {
    if (!impl_->display) return {};
    XImage* image =
        XGetImage(impl_->display, DefaultRootWindow(impl_->display), x, y, static_cast<unsigned>(width),
                  static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return {};
    QImage out(width, height, QImage::Format_RGB32);
    // RGB32 keeps 0xFF in the top byte, so 0x336699 is stored as 0xFF336699.
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            out.setPixel(column, row, static_cast<QRgb>(XGetPixel(image, column, row)) | 0xFF000000u);
    // XGetImage leaves the image to its caller, so it is freed after the copy.
    XDestroyImage(image);
    return out;
}

}  // namespace kav::testing
