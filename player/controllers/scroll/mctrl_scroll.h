#pragma once
// TMCtrlScroll: the controller of "singletext" areas (kind "2"). Each single-line element runs once
// through the area in the continuous scroll layer (left, right, or page by page); when it has run
// through, the watcher and the draw hand over: the draw shows the kept last picture and background
// at least once, then the hidden window starts the next element on the main thread. With the area's
// head-to-tail flag all elements run as one endless strip in element 0's direction.
#include <atomic>
#include <cstdint>
#include <memory>

#include "player/controllers/scroll/scroll_area_base.h"
#include "player/layers/scroll/scroll_layer.h"

namespace kav::controllers {

// The kind code the renderer files this controller under.
inline constexpr std::string_view kKindScroll = "2";

// The loading and watching thread of the current element (or of the joined strip).
class TMCtrlScroll final : public TScrollAreaBase {
  public:
    explicit TMCtrlScroll(const ControllerEnvironment& env);
    ~TMCtrlScroll() override;

    std::string_view KindCode() const override;
    void Open(const ControllerOpenArgs& args) override;
    void Stop_new() override;
    int32_t draw2DSence(bool changed) override;

    // Play state, for diagnostics and tests.
    int32_t fcurplaystunt() const { return fcurplaystunt_.load(); }
    bool fchangbk() const { return fchangbk_.load(); }
    bool Fheadtotail() const { return Fheadtotail_; }
    int32_t Fhtdirection() const { return Fhtdirection_; }
    kav::layers::TVD3D_FrameBmpScrollMutil* D3D_scrollbmplist() const { return D3D_scrollbmplist_.get(); }
    // Frames drawn with the kept pictures since the current element finished; recorded for every
    // element start in KeptFramesBeforeStart.
    int32_t KeptFramesBeforeLastStart() const { return keptFramesAtStart_.load(); }
    int32_t ElementsStarted() const { return elementsStarted_.load(); }

  private:
    void playarea(int32_t id);
    void playheadtotail();
    // Steps shared by an element and the strip once the element for the background is known.
    void StartScrollThread(int32_t curBusyElement);
    // A pass of the scroll thread (CS held): the element is over once the layer has played it.
    void ScrollPass(TElementThread& thread);
    void Load(TElementThread& thread);
    bool WatcherPass();
    void FreeScrollThread();
    void DrawKept();
    void StartFirstElement() override;
    void SetElementLayerPause(bool paused) override;
    void MoveLayers(int32_t l, int32_t t, int32_t r, int32_t b) override;
    void ElementLayerLost() override;
    void ElementLayerReset() override;

    // Element state (main thread writes, watcher and render thread read).
    std::atomic<int32_t> fcurplaystunt_{0};
    std::atomic<bool> fchangbk_{true};
    std::atomic<int32_t> keptFrames_{0};
    std::atomic<int32_t> keptFramesAtStart_{0};
    std::atomic<int32_t> elementsStarted_{0};
    std::atomic<bool> headTailOverReported_{false};

    // The scroll layer: loaded by the scroll thread while nothing draws it (its startplay clear),
    // drawn and moved under CS.
    std::unique_ptr<kav::layers::TVD3D_FrameBmpScrollMutil> D3D_scrollbmplist_;
    // The scroll thread; replaced under CS (the draw reads it), ended outside CS (its body takes CS).
    std::unique_ptr<TElementThread> fscrollshowthread_ht;
};

class ControllerFactory;
// Registers TMCtrlScroll under kind "2" ("singletext" areas).
void RegisterScrollController(ControllerFactory& factory);

}  // namespace kav::controllers
