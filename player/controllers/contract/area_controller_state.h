#pragma once
// TAreaControllerState: the published state that every area controller keeps the same way: the
// identity the renderer writes before Open, and the play flags that the renderer polls and that the
// controller's own threads write (single atomic flags, read without a lock).
#include <atomic>

#include "player/controllers/contract/area_controller.h"

namespace kav::controllers {

class TAreaControllerState : public TAreaController {
  public:
    void SetIdentity(const ControllerIdentity& identity) override { identity_ = identity; }
    const ControllerIdentity& Identity() const override { return identity_; }

    bool playover() const override { return FPlayOver.load(); }
    void set_playover(bool value) override { FPlayOver = value; }
    bool Opened() const override { return FOpened.load(); }
    bool Playing() const override { return FPlaying.load(); }
    bool Paused() const override { return FPaused.load(); }
    bool Stoped() const override { return FStoped.load(); }

  protected:
    TAreaControllerState() = default;

    // The flags at the end of play (started or resumed) and at the start of the stop protocol.
    void SetPlayingFlags() {
        FStoped = false;
        FPlaying = true;
        FPaused = false;
    }
    void SetStoppingFlags() {
        FStoped = true;
        FPlaying = false;
        FPaused = false;
    }

    ControllerIdentity identity_;
    std::atomic<bool> FPlayOver{false};
    std::atomic<bool> FOpened{false};
    std::atomic<bool> FPlaying{false};
    std::atomic<bool> FPaused{false};
    std::atomic<bool> FStoped{false};
};

}  // namespace kav::controllers
