#pragma once
// GifPlayer: plays GIF elements through the GIF layer, one thread per element that loads the
// animation and ends when the layer's transitions are complete. An element on the GIF path without
// a GIF element of its own in the area plays nothing.
#include <memory>
#include <mutex>
#include <stop_token>

#include "player/controllers/pictext/content_player.h"
#include "player/controllers/pictext/page_pack_player.h"
#include "player/controllers/pictext/pictext_stage.h"
#include "player/layers/gif/gif_layer.h"

namespace kav::controllers {

class GifPlayer final : public PicTextContentPlayer {
  public:
    explicit GifPlayer(PicTextStage& stage) : stage_(stage) {}
    ~GifPlayer() override;

    void Prepare(kav::model::TMPicText& element, int32_t style) override;
    void Open() override;
    void Start(int32_t id, int32_t style) override;
    void Watch() override;
    void Draw(bool changed) override;
    void SetPause(bool paused) override;
    void Stop() override;
    void Terminate() override;
    void ondevicelost() override;
    void ondevicereset() override;

    bool HasGif() const { return hasGif_; }

  private:
    void GifThreadExecute(std::stop_token stop, threadbmplistshow& thread);

    PicTextStage& stage_;
    // Set at Open.
    bool hasGif_ = false;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpgif> layer_;
    // The GIF thread (it has the page thread's fields), between the watcher and the draw.
    std::mutex threadLock_;
    std::shared_ptr<threadbmplistshow> thread_;
};

}  // namespace kav::controllers
