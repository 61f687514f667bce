#pragma once
// A feed that hands the renderers' frames to the gigabit output that exists at the moment of each call:
// the main window makes its output after the renderers start and frees it before they end. While there
// is none, the output counts as inactive.
#include <functional>

#include "player/output/gigabit/gigabit_feed.h"

namespace kav::output {

class GigabitOutput;

class GigabitRelay final : public GigabitFeed {
  public:
    explicit GigabitRelay(std::function<GigabitOutput*()> current) : current_(std::move(current)) {}

    bool Active() const override;
    void PutScreenFrame(int32_t screen, const BgraFrame& frame) override;
    void RepeatScreenFrame(int32_t screen) override;
    bool NeedsComposedFrame(int32_t screen) const override;

  private:
    std::function<GigabitOutput*()> current_;
};

}  // namespace kav::output
