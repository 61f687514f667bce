/*
 * Passes a finished frame on to the monitor window, the split screens and the read-back surface.
 * The windows are made elsewhere and handed in and out by Install and Take calls, with flags
 * telling the drawing side when they may be used. For the gigabit output, ReadBack fills the
 * surface and DeliverGigabit packs and hands over its pixels.
 */
#include "player/render/renderer/render_outputs.h"

#include "player/render/renderer/frame_readback.h"
#include "player/render/renderer/monitor_screen.h"
#include "player/render/renderer/split_screen.h"

namespace kav::render {

using namespace kav::d3d;

RenderOutputs::RenderOutputs(const ScreenGeometry& geometry) : geometry_(geometry) {}

RenderOutputs::~RenderOutputs() = default;

void RenderOutputs::InstallMonitor(std::unique_ptr<TMonitorScreen> monitor) {
    monitor_ = std::move(monitor);
    // Installing null leaves the monitor marked as closed.
    monitorStart_ = monitor_ != nullptr;
}

std::unique_ptr<TMonitorScreen> RenderOutputs::TakeMonitor() {
    monitorStart_ = false;
    // Ownership passes to the caller, who can destroy the window after letting go of the frame
    // lock.
    return std::move(monitor_);
}

void RenderOutputs::DrawMonitor(const std::shared_ptr<Surface>& backBuffer) const {
    if (!monitor_ || !backBuffer) return;
    // The surface stays locked until Present returns, so no other holder of its mutex changes the
    // pixels meanwhile.
    std::lock_guard surfaceLock(backBuffer->mutex());
    backBuffer->WriteDeferredFill();
    monitor_->Present(*backBuffer);
}

bool RenderOutputs::BeginSplits(const kav::foundation::TScreenSplitShow& split) {
    splitsCreated_ = false;
    // Cleared for each new set of splits, or SplitsReady would trust the answer of the former set.
    SplitReadyFlag() = false;
    splitCount_ = split.splitcount;
    splitActive_ = split.splitactive;
    return splitCount_ >= 1 && splitActive_;
}

void RenderOutputs::InstallSplits(std::vector<std::unique_ptr<TSplitScreen>> splits) {
    splits_ = std::move(splits);
    splitsCreated_ = true;
}

std::vector<std::unique_ptr<TSplitScreen>> RenderOutputs::TakeSplits() {
    splitsCreated_ = false;
    std::vector<std::unique_ptr<TSplitScreen>> gone = std::move(splits_);
    splits_.clear();
    return gone;
}

void RenderOutputs::ShowSplits(bool hide) {
    if (!SplitsActive()) return;
    for (auto& split : splits_)
        split->showvisible(hide);
}

bool RenderOutputs::SplitsReady() {
    if (splits_.empty() || !splitActive_) return false;
    // Once all splits have reported success the answer is kept, and they are not asked again until
    // BeginSplits clears it.
    if (!SplitReadyFlag()) {
        bool all = true;
        for (const auto& split : splits_)
            all = all && split->g_createok();
        SplitReadyFlag() = all;
    }
    return splitsCreated_ && SplitReadyFlag();
}

void RenderOutputs::MakeReadback(Device& device) {
    device.CreateOffscreenPlainSurface(geometry_.width, geometry_.height, Format::X8R8G8B8, Pool::SystemMem,
                                       readback_);
}

void RenderOutputs::ReadBack(Device& device, const std::shared_ptr<Surface>& backBuffer) {
    if (readback_ && backBuffer) device.GetRenderTargetData(*backBuffer, *readback_);
}

void RenderOutputs::DeliverGigabit(Device& device, const std::shared_ptr<Surface>& backBuffer,
                                   const std::function<void(std::span<const uint8_t> rgb)>& deliver) {
    // Only a surface made here is filled here; an existing one is delivered with what the last
    // ReadBack left in it.
    if (!readback_ && backBuffer) {
        if (Succeeded(device.CreateOffscreenPlainSurface(geometry_.width, geometry_.height, Format::X8R8G8B8,
                                                         Pool::SystemMem, readback_))) {
            device.GetRenderTargetData(*backBuffer, *readback_);
        }
    }
    if (!readback_) return;
    LockedRect locked = readback_->Lock();
    if (!locked || locked.pitch() <= 0) return;
    // The pitch counts whole rows with any padding: 7680 bytes by 1080 rows is 8294400.
    const size_t length = static_cast<size_t>(locked.pitch()) * readback_->height();
    std::vector<uint8_t> rgb = PackFrameRgb(std::span<const uint8_t>(locked.bits(), length),
                                            readback_->width(), readback_->height(), locked.pitch());
    // The packed bytes are a copy, so the surface is unlocked before the receiver runs, however
    // long it takes.
    locked.Unlock();
    if (!rgb.empty()) deliver(rgb);
}

}  // namespace kav::render
