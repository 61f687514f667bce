#pragma once
// TSplitScreen: one cut of a screen's picture shown in its own borderless window at another desktop
// rectangle. The renderer draws the whole picture into the split's back buffer on its play-window
// thread; presenting shows the cut's source rectangle scaled to the window.
#include <atomic>
#include <memory>
#include <mutex>

#include <QImage>
#include <QRect>

#include "platform/d3d/device.h"

namespace kav::output {

class PlayWindow;

class TSplitScreen {
  public:
    // Makes the hidden tool window at `dstrect` and a swap chain of the screen's size on `device`,
    // then shows the window. Main thread.
    TSplitScreen(int id, int sw, int sh, const QRect& srcrect, const QRect& dstrect,
                 std::shared_ptr<kav::d3d::Device> device);
    ~TSplitScreen();
    TSplitScreen(const TSplitScreen&) = delete;
    TSplitScreen& operator=(const TSplitScreen&) = delete;

    bool g_createok() const { return g_createok_; }
    // Play-window thread: the split's back buffer becomes the render target / is presented.
    kav::d3d::HResult Renderstart();
    kav::d3d::HResult Renderend();
    // True hides, false shows.
    void showvisible(bool vis);
    PlayWindow* Window() const { return g_d3dWindow_; }
    // The cut last presented (source rectangle of the picture).
    QImage LastFrame() const;

  private:
    class CutPresenter;
    int g_index_;
    QRect g_caprect_;
    QRect g_dstrect_;
    std::shared_ptr<kav::d3d::Device> g_pd3dDevice_;
    std::shared_ptr<kav::d3d::SwapChain> g_D3DSwapChain9_;
    std::shared_ptr<kav::d3d::Surface> g_D3DSwapChainBackBuffer_;
    std::shared_ptr<CutPresenter> presenter_;
    PlayWindow* g_d3dWindow_ = nullptr;
    std::atomic<bool> g_createok_{false};
};

// One flag for the whole program: every split window of the playing screen exists.
std::atomic<bool>& SplitReadyFlag();

}  // namespace kav::output
