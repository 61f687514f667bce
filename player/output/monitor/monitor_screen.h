#pragma once
// TMonitorScreen: a movable, sizable desktop window that shows what its screen shows, scaled to the
// window. Its rectangle is kept in the monitor file; the operator closing it tells the main window.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <QRect>

#include "platform/win/messages.h"
#include "player/foundation/settings/win_rect.h"

namespace kav::d3d {
class Surface;
}

namespace kav::output {

class PlayWindow;
class WindowPresenter;

// The outer rectangle of a first opening: a client area of the screen's size centred on the main
// window, grown by the window frame's margins. Stored as left, top, right, bottom.
kav::foundation::WinRect FirstMonitorRect(const QRect& mainWindow, int screenWidth, int screenHeight,
                                          const QMargins& frame);

class TMonitorScreen {
  public:
    // Opens the window at its saved rectangle, or centred on `mainWindow` (and saved) the first time.
    TMonitorScreen(int32_t id, const std::string& caption, int gw, int gh, kav::win::WindowHandle mainhandle,
                   const QRect& mainWindow, std::filesystem::path file = {});
    // Closes the window; posts 4035 to the main window when the operator closed it.
    ~TMonitorScreen();
    TMonitorScreen(const TMonitorScreen&) = delete;
    TMonitorScreen& operator=(const TMonitorScreen&) = delete;

    // Set before the renderer closes the window itself.
    void set_editmode(bool value) { g_editmode_ = value; }
    bool g_firstcreate() const { return g_firstcreate_; }
    // Shows one frame (any thread; the caller holds the surface's lock).
    void Present(const kav::d3d::Surface& backBuffer);
    PlayWindow* Window() const { return g_d3dWindow_; }
    // Saves the window's rectangle (done when the operator moves or sizes it).
    void SaveRect();

  private:
    int32_t g_index_;
    kav::win::WindowHandle mainhandle_;
    std::filesystem::path file_;
    bool g_firstcreate_ = false;
    std::atomic<bool> g_editmode_{false};
    PlayWindow* g_d3dWindow_ = nullptr;  // GUI thread
    std::shared_ptr<WindowPresenter> presenter_;
};

}  // namespace kav::output
