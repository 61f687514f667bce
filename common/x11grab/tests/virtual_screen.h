#pragma once
// A virtual X server (Xvfb) started for one test, with a known picture as the root window's
// background, so that everything reading the screen sees that picture wherever no window covers it.
#include <QProcess>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct xcb_connection_t;

namespace kav::common::testing_support {

// The colour (0xRRGGBB) of a pixel of the test picture.
using PicturePixel = std::function<std::uint32_t(int x, int y)>;

// A picture in which every pixel differs from its neighbours and none is black.
std::uint32_t PatternPixel(int x, int y);

class VirtualScreen {
  public:
    // Starts the server with a width × height 24-bit screen and paints `pixel` onto its root.
    VirtualScreen(int width, int height, const PicturePixel& pixel = PatternPixel);
    ~VirtualScreen();
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    // False when Xvfb is missing or did not start.
    bool ok() const { return connection_ != nullptr; }
    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }

  private:
    bool Paint(int width, int height, const PicturePixel& pixel);

    QProcess server_;
    std::string display_;
    xcb_connection_t* connection_ = nullptr;
};

}  // namespace kav::common::testing_support
