#pragma once
// Reads the root window of an X display back as an image (tests only). Kept apart from the tests so
// that Xlib's macros stay out of Qt's and gtest's headers.
#include <QImage>
#include <memory>
#include <string>

namespace kav::testing {

class XRootGrab {
  public:
    // Connects to the display named like $DISPLAY (":1").
    explicit XRootGrab(const std::string& display);
    ~XRootGrab();
    XRootGrab(const XRootGrab&) = delete;
    XRootGrab& operator=(const XRootGrab&) = delete;

    bool connected() const;
    // The root window's pixels in one rectangle (opaque RGB32); a null image on failure.
    QImage Grab(int x, int y, int width, int height) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kav::testing
