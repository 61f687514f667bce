#pragma once
// Reads rectangles of the X screen's displayed picture (the root window) as 4-byte pixels in memory
// order B G R A, rows packed top to bottom. Uses the shared-memory extension when the server offers it
// and falls back to plain image requests otherwise. One grabber owns one connection and belongs to the
// thread that uses it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace kav::common {

struct GrabRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class X11ScreenGrabber {
  public:
    // Connects to `display` (the DISPLAY variable when empty). Null when there is no X server, or its
    // screen is not a 24- or 32-bit true-colour screen of 4 bytes per pixel. `sharedMemory` false
    // keeps to plain image requests.
    static std::unique_ptr<X11ScreenGrabber> Open(const std::string& display = {}, bool sharedMemory = true);
    ~X11ScreenGrabber();
    X11ScreenGrabber(const X11ScreenGrabber&) = delete;
    X11ScreenGrabber& operator=(const X11ScreenGrabber&) = delete;

    int screenWidth() const;
    int screenHeight() const;
    bool usesSharedMemory() const;

    // Reads `rect` into `bgra` (at least width × height × 4 bytes). False, leaving `bgra` as it was,
    // when the rectangle is empty or does not lie inside the screen, or the server refuses the read.
    bool Grab(const GrabRect& rect, std::span<std::uint8_t> bgra);

  private:
    struct Impl;
    explicit X11ScreenGrabber(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// True when `rect` is non-empty and lies inside a screen of the given size.
bool RectInsideScreen(const GrabRect& rect, int screenWidth, int screenHeight);

}  // namespace kav::common
