#pragma once
// PlayWindowPlacement: a renderer's play window and the host form it sits in, and where they are put
// on the desktop: shown for editing (scrolling over a screen larger than the desktop), placed for
// play, moved and hidden with the screen.
#include <memory>
#include <string>

#include "player/render/renderer/renderer_environment.h"
#include "player/render/renderer/screen_geometry.h"

namespace kav::output {
class PlayWindow;
}

namespace kav::render {

class PlayWindowPlacement {
  public:
    PlayWindowPlacement(const RendererEnvironment& env, const ScreenGeometry& geometry, std::string title);
    // Closes the play window first: a host form that embeds it only watches it.
    ~PlayWindowPlacement();
    PlayWindowPlacement(const PlayWindowPlacement&) = delete;
    PlayWindowPlacement& operator=(const PlayWindowPlacement&) = delete;

    // --- main thread
    // Makes the hidden host form at the screen's rectangle with its keys going to `keyTarget`.
    void MakeHostForm(kav::win::WindowHandle keyTarget);
    // GUI thread: makes the play window at the screen's size; its window id.
    int32_t MakePlayWindow(const std::string& caption);
    // Closes the play window, then the host form.
    void Close();
    THostForm* HostForm() const { return hostForm_.get(); }
    kav::output::PlayWindow* Window() const { return window_.get(); }

    // Shows the host form with the play window in it, on its monitor.
    void Show();
    // Hides (true) or shows the host form, or the play window when there is no form.
    void SetHidden(bool hide);
    // Moves the host form, or the play window when there is no form.
    void MoveTo(int left, int top);
    // Places the form (or the window) on the background-play monitor at the screen's rectangle.
    void PlaceOnMonitor();
    // Places the host form at the screen's rectangle for play, above other windows with DesktopMost.
    void PlaceForPlay();
    // Places the host form for editing: over a screen larger than the desktop (with LargeScreenEdit)
    // the form spans the desktop and scrolls, and the screen cannot be dragged.
    void PlaceForEdit();
    // The play window may be dragged with the screen (false while a large screen scrolls).
    bool ScreenMove() const { return screenMove_; }
    const std::string& Title() const { return title_; }

  private:
    const RendererEnvironment& env_;
    const ScreenGeometry& geometry_;
    const std::string title_;
    // Main (GUI) thread.
    std::unique_ptr<THostForm> hostForm_;
    std::unique_ptr<kav::output::PlayWindow> window_;
    bool screenMove_ = true;
};

}  // namespace kav::render
