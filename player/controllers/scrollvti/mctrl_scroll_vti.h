#pragma once
// TMCtrlScrollVti: the controller of "singletextvti" areas (kind "7"). Each single-line element is
// shown page by page with a transition, or scrolled up or down, by the vertical-text page layer; one
// loading thread per element loads it, and when the layer reports the element's pages complete the
// watcher frees that thread and starts the next element itself. The head-to-tail flag plays nothing.
#include <atomic>
#include <cstdint>
#include <memory>

#include "player/controllers/scroll/scroll_area_base.h"
#include "player/layers/sequence/vertical_sequence_layer.h"

namespace kav::controllers {

// The loading thread of one element.
struct threadbmplistshow_vti {
    int32_t F_index = 0;              // the play window's stop flag
    int32_t FCurBusyElement = 0;      // element index + 1
    std::atomic<bool> f_over{false};  // the element's pages are complete (or the window stops)
    std::atomic<bool> floadfinish{false};
    TWorkerThread worker;

    bool loadfinish() const { return floadfinish.load(); }
};

class TMCtrlScrollVti final : public TScrollAreaBase {
  public:
    explicit TMCtrlScrollVti(const ControllerEnvironment& env);
    ~TMCtrlScrollVti() override;

    std::string_view KindCode() const override;
    void Open(const ControllerOpenArgs& args) override;
    void Stop_new() override;
    int32_t draw2DSence(bool changed) override;

    // The page layer, for diagnostics and tests.
    kav::layers::TVD3D_FrameBmpMutilVti* D3D_scrollbmplist() const { return D3D_scrollbmplist_.get(); }

  private:
    void playarea(int32_t id);
    // The head-to-tail flag of a vertical area starts nothing.
    void playheadtotail() {}
    void Execute(std::stop_token stop, threadbmplistshow_vti& thread);
    void Load(threadbmplistshow_vti& thread);
    bool WatcherPass();
    void FreeLoadingThread();
    void showoldtexture();
    void StartFirstElement() override;
    void SetElementLayerPause(bool paused) override;
    void MoveLayers(int32_t l, int32_t t, int32_t r, int32_t b) override;
    void ElementLayerLost() override;
    void ElementLayerReset() override;

    // The page layer: loaded by the loading thread while nothing draws it (its startplay clear),
    // drawn and moved under CS.
    std::unique_ptr<kav::layers::TVD3D_FrameBmpMutilVti> D3D_scrollbmplist_;
    // The loading thread; replaced under CS (the draw reads it), ended outside CS.
    std::unique_ptr<threadbmplistshow_vti> fbmplistshowthread;
};

class ControllerFactory;
// Registers TMCtrlScrollVti under kind "7" ("singletextvti" areas).
void RegisterScrollVtiController(ControllerFactory& factory);

}  // namespace kav::controllers
