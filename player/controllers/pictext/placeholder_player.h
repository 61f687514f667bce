#pragma once
// PlaceholderPlayer: what an area without elements plays: the placeholder picture with the area's
// name, held for the page's empty-area time by the placeholder thread, which ends the area's play.
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "player/controllers/contract/placeholder.h"
#include "player/controllers/pictext/content_player.h"
#include "player/controllers/pictext/pictext_stage.h"
#include "player/layers/core/static_picture_layer.h"

namespace kav::controllers {

class PlaceholderPlayer final : public PicTextContentPlayer {
  public:
    // `timing`: the page's play counts when the placeholder starts; `onPlayOver`: the area's play
    // is over.
    PlaceholderPlayer(PicTextStage& stage, std::string areaName, std::function<PlaceholderTiming()> timing,
                      std::function<void()> onPlayOver);
    ~PlaceholderPlayer() override;

    void Open() override;
    void Start(int32_t id, int32_t style) override;
    void Watch() override {}
    void Draw(bool changed) override;
    void SetPause(bool paused) override;
    void Stop() override;
    void Terminate() override;
    void ondevicelost() override;
    void ondevicereset() override;

    bool Running() const { return running_.load(); }
    kav::layers::TVD3D_FrameStaticbmp* Layer() const { return layer_.get(); }

  private:
    PicTextStage& stage_;
    const std::string areaName_;
    std::function<PlaceholderTiming()> timing_;
    std::function<void()> onPlayOver_;
    // Set at Open.
    std::unique_ptr<kav::layers::TVD3D_FrameStaticbmp> layer_;
    // Main thread.
    std::unique_ptr<threadnullshow> thread_;
    // Set while the placeholder thread runs.
    std::atomic<bool> running_{false};
};

}  // namespace kav::controllers
