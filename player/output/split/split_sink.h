#pragma once
// The split screens as a frame output: while play shows them, each split window gets the kept program
// frame drawn into its own back buffer and shows its cut of it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "player/foundation/settings/splitter_file.h"
#include "player/output/sink/frame_sink.h"
#include "player/output/split/split_screen.h"

namespace kav::output {

class SplitSink final : public FrameSink {
  public:
    bool Takes(FrameStage stage) const override { return stage == FrameStage::Program; }
    // Every split window exists and the splits may be drawn.
    bool Active() const override;
    void Deliver(const FinishedFrame& frame) override;

    // --- main thread; Install and Take under the frame lock
    // Takes the screen's split settings; false when play shows no split screens.
    bool Begin(const kav::foundation::TScreenSplitShow& split);
    void Install(std::vector<std::unique_ptr<TSplitScreen>> splits);
    std::vector<std::unique_ptr<TSplitScreen>> Take();
    // Splits are on and play shows at least one.
    bool On() const { return active_ && count_ > 0; }
    // True hides.
    void Show(bool hide);
    const std::vector<std::unique_ptr<TSplitScreen>>& Splits() const { return splits_; }

  private:
    // The frame lock's holder (the play-window thread draws into them).
    std::vector<std::unique_ptr<TSplitScreen>> splits_;
    bool created_ = false;
    // Main thread; read by the play-window thread while play shows splits.
    std::atomic<int32_t> count_{0};
    std::atomic<bool> active_{false};
};

}  // namespace kav::output
