#pragma once
// PagePackPlayer: plays page-pack elements (pictures, text files, RTF and Word documents, and the
// pages of text and cell areas) through the page-sequence layer, one page thread per element that
// loads the element's pack and ends when the layer's transitions are complete. In text and cell
// areas it also draws each element's background.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string_view>

#include "player/controllers/contract/worker_thread.h"
#include "player/controllers/pictext/content_player.h"
#include "player/controllers/pictext/pictext_stage.h"
#include "player/layers/background/background_layer.h"
#include "player/layers/sequence/page_sequence_layer.h"

namespace kav::controllers {

// The page thread of the current page element.
struct threadbmplistshow {
    int32_t FCurBusyElement = 0;  // element index + 1
    int32_t FElementStyle = 0;
    std::atomic<bool> f_over{false};
    std::atomic<bool> floadfinish{false};
    TWorkerThread worker;
};

// Starts `body` on a new element thread published in `slot` (under `lock`); the area is busy before
// the thread runs: a fast load must not replace the kept picture while the draw still shows it as the
// previous element's.
void StartElementThread(PicTextStage& stage, std::mutex& lock, std::shared_ptr<threadbmplistshow>& slot,
                        int32_t id, int32_t style,
                        std::function<void(std::stop_token, threadbmplistshow&)> body);
// The element's thread has loaded it: from the next frame on the draw goes through the player's
// layer, and once the layer's sequence is over the area keeps `last`. Both change under the draw lock,
// so that no frame sees one without the other (a frame that found the element loaded but the kept
// picture still the one before would show that picture when the sequence ends first).
void PublishLoadedElement(PicTextStage& stage, threadbmplistshow& thread, kav::layers::TexturePtr last);
// Takes the thread out of `slot` (under `lock`) and ends it (bounded wait).
void FreeElementThread(const ControllerEnvironment& env, std::mutex& lock,
                       std::shared_ptr<threadbmplistshow>& slot);

class PagePackPlayer final : public PicTextContentPlayer {
  public:
    // The pages of a text or cell area: the style every element plays as and the extension of its
    // packs. Those areas draw each element's background too.
    struct ListPages {
        int32_t style = 0;
        std::string_view extension;
    };
    // `list`: none in picture areas, where each element has its own style.
    PagePackPlayer(PicTextStage& stage, std::optional<ListPages> list);
    ~PagePackPlayer() override;

    void Prepare(kav::model::TMPicText& element, int32_t style) override;
    void Open() override;
    void Start(int32_t id, int32_t style) override;
    void Watch() override;
    void Draw(bool changed) override;
    bool Still() override;
    void PassStill() override;
    void SetPause(bool paused) override;
    void Stop() override;
    void Terminate() override;
    void ondevicelost() override;
    void ondevicereset() override;

    // An element of a text or cell area counts (the area makes the layer when it has one).
    void CountListElement() { hasPictures_ = true; }
    bool HasPictures() const { return hasPictures_; }
    bool HasDocuments() const { return hasDocuments_; }
    kav::layers::TVD3D_FrameBmpMutil* Layer() const { return layer_.get(); }

  private:
    // What the next draw shows over the area's background.
    enum class Shown { Original, Pages, Nil };
    Shown WhatShows() const;
    // The element's background is drawn in this frame (text and cell areas).
    bool DrawsBackground() const { return withBackground_ && !changingBackground_ && background_; }
    void StartPages(int32_t id, int32_t style, int32_t stunt, int32_t direction);
    void PageThreadExecute(std::stop_token stop, threadbmplistshow& thread);
    bool LoadPages(threadbmplistshow& thread);

    PicTextStage& stage_;
    const std::optional<ListPages> list_;
    // Set at Open.
    bool hasPictures_ = false;
    bool hasDocuments_ = false;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpMutil> layer_;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpBackground> background_;
    // The page thread, between the watcher and the draw.
    mutable std::mutex threadLock_;
    std::shared_ptr<threadbmplistshow> thread_;
    // The element under way in a text or cell area (the watcher writes, the draw reads).
    std::atomic<int32_t> stunt_{0};
    std::atomic<bool> withBackground_{false};
    std::atomic<bool> changingBackground_{true};
    // Render thread: what the last draw showed, and for the kept picture which texture it was.
    Shown drawn_ = Shown::Nil;
    const void* drawnOriginal_ = nullptr;
    bool drawnBackground_ = true;
};

}  // namespace kav::controllers
