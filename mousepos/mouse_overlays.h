#pragma once
// The program's main object: one overlay per display, following the number of displays, and the
// ending of the program at the first click on any overlay.
#include <QImage>
#include <QObject>
#include <QRect>
#include <functional>
#include <memory>
#include <vector>

#include "mousepos/overlay_layout.h"

namespace kav::mousepos {

class OverlayWindow;

// The displays' modes from left to right (ordered by their left edges, then their top edges).
std::vector<DisplayMode> SystemDisplayModes();

// The desktop's picture in a rectangle of desktop pixels, to show behind an overlay.
using BackdropSource = std::function<QImage(const QRect& desktopRect)>;

// Where nothing composites see-through windows with the desktop (an X11 display without a compositing
// manager), the overlays would hide the desktop behind black: this reads the X screen instead. Null
// where see-through windows show the desktop themselves, or the screen cannot be read.
BackdropSource SystemBackdrops();

class MouseOverlays {
  public:
    using ModesSource = std::function<std::vector<DisplayMode>()>;

    // `onClosed` runs once, after the overlays are gone (the application's quit by default).
    explicit MouseOverlays(ModesSource modes = SystemDisplayModes, std::function<void()> onClosed = {});
    ~MouseOverlays();
    MouseOverlays(const MouseOverlays&) = delete;
    MouseOverlays& operator=(const MouseOverlays&) = delete;

    // Each overlay made from now on shows this picture of the desktop under it, taken before it shows.
    void SetBackdropSource(BackdropSource source) { backdrops_ = std::move(source); }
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
    BackdropSource backdrops_;
    OverlayLayout layout_;
    std::vector<std::unique_ptr<OverlayWindow>> frmshowdesktop;
    bool gclose = false;
    QObject context_;  // receives the queued ending and the display signals
};

}  // namespace kav::mousepos
