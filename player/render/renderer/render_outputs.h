#pragma once
// RenderOutputs: where a renderer's frame goes besides its play window: the monitor window, the split
// screens of play, and the read-back surface the gigabit sender and the BMP snapshot take it from.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/d3d/device.h"
#include "player/foundation/settings/splitter_file.h"
#include "player/render/renderer/screen_geometry.h"

namespace kav::render {

class TMonitorScreen;
class TSplitScreen;

class RenderOutputs {
  public:
    explicit RenderOutputs(const ScreenGeometry& geometry);
    ~RenderOutputs();
    RenderOutputs(const RenderOutputs&) = delete;
    RenderOutputs& operator=(const RenderOutputs&) = delete;

    // --- the monitor window. Install and Take under the frame lock; the window is made and closed
    // by the main thread outside it.
    void InstallMonitor(std::unique_ptr<TMonitorScreen> monitor);
    std::unique_ptr<TMonitorScreen> TakeMonitor();
    bool HasMonitor() const { return monitor_ != nullptr; }
    bool MonitorOpen() const { return monitorStart_; }
    // Play-window thread: shows the back buffer in the monitor window.
    void DrawMonitor(const std::shared_ptr<kav::d3d::Surface>& backBuffer) const;

    // --- split screens (main thread; Install and Take under the frame lock)
    // Takes the screen's split settings; false when play shows no split screens.
    bool BeginSplits(const kav::foundation::TScreenSplitShow& split);
    void InstallSplits(std::vector<std::unique_ptr<TSplitScreen>> splits);
    std::vector<std::unique_ptr<TSplitScreen>> TakeSplits();
    // Splits are on and play shows at least one.
    bool SplitsActive() const { return splitActive_ && splitCount_ > 0; }
    // True hides.
    void ShowSplits(bool hide);
    const std::vector<std::unique_ptr<TSplitScreen>>& Splits() const { return splits_; }
    // Play-window thread: true when every split window exists and the splits may be drawn.
    bool SplitsReady();

    // --- read-back (play-window thread, or the frame lock's holder)
    // Makes the read-back surface at the screen's size.
    void MakeReadback(kav::d3d::Device& device);
    void ReleaseReadback() { readback_.reset(); }
    // Copies the back buffer into the read-back surface when it exists.
    void ReadBack(kav::d3d::Device& device, const std::shared_ptr<kav::d3d::Surface>& backBuffer);
    // The gigabit hand-over: makes the surface (with the back buffer's frame) when missing, then
    // calls `deliver` with its packed RGB bytes.
    void DeliverGigabit(kav::d3d::Device& device, const std::shared_ptr<kav::d3d::Surface>& backBuffer,
                        const std::function<void(std::span<const uint8_t> rgb)>& deliver);
    std::shared_ptr<kav::d3d::Surface> Readback() const { return readback_; }

  private:
    const ScreenGeometry& geometry_;
    // The frame lock's holder (the play-window thread draws into them).
    std::unique_ptr<TMonitorScreen> monitor_;
    std::vector<std::unique_ptr<TSplitScreen>> splits_;
    bool splitsCreated_ = false;
    std::shared_ptr<kav::d3d::Surface> readback_;
    // Main thread; read by the play-window thread while play shows splits.
    std::atomic<bool> monitorStart_{false};
    std::atomic<int32_t> splitCount_{0};
    std::atomic<bool> splitActive_{false};
};

}  // namespace kav::render
