#pragma once
// The program's main object: one overlay per display, following the number of displays, and the
// ending of the program at the first click on any overlay.
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

#include "mousepos/overlay_layout.h"

namespace kav::mousepos {

class OverlayWindow;

// The displays' modes from left to right (ordered by their left edges, then their top edges).
std::vector<DisplayMode> SystemDisplayModes();

class MouseOverlays {
  public:
    using ModesSource = std::function<std::vector<DisplayMode>()>;

    // `onClosed` runs once, after the overlays are gone (the application's quit by default).
    explicit MouseOverlays(ModesSource modes = SystemDisplayModes, std::function<void()> onClosed = {});
    ~MouseOverlays();
    MouseOverlays(const MouseOverlays&) = delete;
    MouseOverlays& operator=(const MouseOverlays&) = delete;

    // Creates and shows one overlay per display, and follows display changes from then on.
    void FormCreate();
    // The displays changed: overlays are added or closed to match their number.
    void WMDisplayChange();
    // Queues the ending (what a click does); the ending itself runs from the event loop.
    void PostCloseOverlays();
    // Closes every overlay, last first, and ends the program; a second call does nothing.
    void WMCloseOverlays();

    const OverlayLayout& layout() const { return layout_; }
    int OverlayCount() const { return static_cast<int>(frmshowdesktop.size()); }
    OverlayWindow* Overlay(int index) const;
    bool closing() const { return gclose; }

  private:
    void CreateOverlay(int index);

    // Main thread.
    ModesSource modes_;
    std::function<void()> onClosed_;
    OverlayLayout layout_;
    std::vector<std::unique_ptr<OverlayWindow>> frmshowdesktop;
    bool gclose = false;
    QObject context_;  // receives the queued ending and the display signals
};

}  // namespace kav::mousepos
