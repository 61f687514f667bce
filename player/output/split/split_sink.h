#pragma once
// The split screens as a frame output: while play shows them, each split window gets the kept program
// frame drawn into its own back buffer and shows its cut of it. Open makes them from the screen's split
// settings when play starts, Close removes them when it stops; Hide and Show follow the screen.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "player/foundation/settings/splitter_file.h"
#include "player/output/sink/frame_sink.h"
#include "player/output/split/split_screen.h"

namespace kav::output {

class SplitSink final : public FrameSink {
  public:
    using ReadSplit = std::function<kav::foundation::TScreenSplitShow()>;
    // `read` gives the screen's split settings at each Open; null: none.
    explicit SplitSink(ReadSplit read) : read_(std::move(read)) {}

    FrameOutputId Id() const override { return FrameOutputId::Split; }
    bool Takes(FrameStage stage) const override { return stage == FrameStage::Program; }
    // Every split window exists and the splits may be drawn.
    bool Active() const override;
    void Deliver(const FinishedFrame& frame) override;
    // Open: false when the settings show no split screens (the play window stays). Close: removes
    // them; false when they were not on. Hide and Show: false when no split screen is shown.
    bool Control(OutputCommand command, const OutputScreen& screen) override;

    // Main thread.
    const std::vector<std::unique_ptr<TSplitScreen>>& Splits() const { return splits_; }

  private:
    // --- main thread; Install and Take under the frame lock
    // Takes the screen's split settings; false when play shows no split screens.
    bool Begin(const kav::foundation::TScreenSplitShow& split);
    bool Open(const OutputScreen& screen);
    bool Close(const OutputScreen& screen);
    void Install(std::vector<std::unique_ptr<TSplitScreen>> splits);
    std::vector<std::unique_ptr<TSplitScreen>> Take();
    // Splits are on and play shows at least one.
    bool On() const { return active_ && count_ > 0; }
    // True hides; false when no split screen is shown.
    bool Show(bool hide);

    const ReadSplit read_;
    // The frame lock's holder (the play-window thread draws into them).
    std::vector<std::unique_ptr<TSplitScreen>> splits_;
    bool created_ = false;
    // Main thread; read by the play-window thread while play shows splits.
    std::atomic<int32_t> count_{0};
    std::atomic<bool> active_{false};
};

}  // namespace kav::output
