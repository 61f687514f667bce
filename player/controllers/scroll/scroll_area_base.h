#pragma once
// TScrollAreaBase: what the single-line and the vertical text controllers share. Both draw straight
// into the play window's frame (no area texture): the border first, then the element background and
// the text on two quads over the inner rectangle, moved to each entry's place before its draw. They
// share the transparent start picture, the kept pictures shown between two elements, the element
// background layer, the placeholder of an area without elements, the hidden window, the end of the
// element list and the device handling.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/win/messages.h"
#include "player/controllers/contract/area_controller_state.h"
#include "player/controllers/contract/controller_environment.h"
#include "player/controllers/contract/placeholder.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/controllers/scroll/scroll_rules.h"
#include "player/layers/background/background_layer.h"
#include "player/layers/core/border_layer.h"
#include "player/layers/core/static_picture_layer.h"

namespace kav::model {
class TMSingleLine;
}

namespace kav::controllers {

// The thread of one element: it loads the element's layer, then watches it until the element is over.
struct TElementThread {
    int32_t F_index = 0;              // the play window's stop flag
    int32_t FCurBusyElement = 0;      // element index + 1; 0 the joined strip of a head-to-tail area
    std::atomic<bool> f_over{false};  // the element is over (or the window stops)
    std::atomic<bool> floadfinish{false};
    TWorkerThread worker;

    bool loadfinish() const { return floadfinish.load(); }
};

class TScrollAreaBase : public TAreaControllerState {
  public:
    ~TScrollAreaBase() override;
    TScrollAreaBase(const TScrollAreaBase&) = delete;
    TScrollAreaBase& operator=(const TScrollAreaBase&) = delete;

    // Starts the area (placeholder, or the kind's first element) or resumes it after a pause.
    void play() override;
    // Pauses the layers (or the placeholder's count); every thread keeps running.
    void pause() override;
    // Both quads (and the border, the placeholder and the running layers) at the entry's place.
    void refreshposition(int32_t p_left, int32_t p_top) override;

    void ondevicelost() override;
    void ondevicereset() override;

    kav::win::WindowHandle WinHandle() const override { return FWinHandle ? FWinHandle->handle() : 0; }

    // Play state, for diagnostics and tests.
    bool FHasPic() const { return FHasPic_; }
    bool FHasNull() const { return FHasNull_; }
    bool FOneElementBusy() const { return FOneElementBusy_.load(); }
    bool fWaitChangeElement() const { return fWaitChangeElement_.load(); }
    int32_t fplayid() const { return fplayid_.load(); }
    int32_t FPlayTimes() const { return FPlayTimes_.load(); }
    bool fcurplaybk() const { return fcurplaybk_.load(); }
    kav::layers::TexturePtr g_original_Texture() const;
    kav::layers::TexturePtr g_back_Texture() const;
    kav::layers::TexturePtr g_null_texture() const;
    bool PlaceholderRunning() const { return fnullshowthread_.load(); }
    // Ticks the placeholder has counted since play (0 without placeholder).
    int32_t PlaceholderTicks() const { return fnullshow_ ? fnullshow_->ticks() : 0; }

  protected:
    // `elementType` is the area type the controller plays ("singletext", "singletextvti").
    TScrollAreaBase(const ControllerEnvironment& env, std::string elementType);

    // Opening steps before the element layer: area and page data, transparent picture, both quads,
    // border and background layer. False without an area.
    bool OpenCommon(const ControllerOpenArgs& args);
    // The placeholder picture layer of an area without elements (after the element layer's step).
    void OpenPlaceholder();
    // Starts the watcher with the kind's pass; then the area counts as opened. When the watcher ends
    // it logs the play window's index followed by `endLine`, when that is given.
    void StartWatcher(std::function<bool()> pass, std::string endLine = {});

    // Answers the next-element message by starting the next element with `playNext` (given the
    // element index); a failure is logged.
    void BindNextElement(std::function<void(int32_t)> playNext);

    // The placeholder thread of an area without elements.
    void playareanull();
    // The end of the list: id and fplayid go to 0; true leaves the area on its last picture.
    bool play_result(int32_t& id);
    // Gives the element's own background to the background layer; false (logged) when it failed.
    bool GiveElementBackground(const kav::model::TMSingleLine& element);

    // The common part of the stop: the watcher, the placeholder, the border and background layers and
    // the hidden window. Each wait is bounded.
    void StopWatcher();
    void StopCommon();
    // The whole stop: flags, watcher, then `endElementWork` (the kind's thread and element layer),
    // then the common part. A failure is logged: the renderer frees the controller next whatever
    // happened here.
    void StopArea(const std::function<void()>& endElementWork);

    // Ends the kind's element thread in `slot` (named `name` in the log) and frees it. The thread's
    // body takes CS to publish its pictures: it is ended without holding CS.
    template <typename Thread>
    void FreeElementThread(std::unique_ptr<Thread>& slot, std::string_view name) {
        Thread* running = nullptr;
        {
            std::lock_guard guard(CS);
            running = slot.get();
        }
        if (!running) return;
        if (!running->worker.TerminateAndWait(env_)) LogFailure(name, "did not end in time");
        std::unique_ptr<Thread> ended;
        {
            std::lock_guard guard(CS);
            ended = std::move(slot);
        }
    }

    // The first steps of an element switch: nothing of the area plays until the next element has
    // started. False when the area stops, or when it has no pictures or no element layer
    // (`hasLayer`) to play them.
    bool BeginElementSwitch(bool hasLayer);
    // Holds the element layer until its next element is loaded (CS taken here).
    template <typename Layer>
    void HoldElementLayer(Layer& layer) {
        std::lock_guard guard(CS);
        layer.set_startplay(false);
        layer.set_Loadeffectfile_finish(false);
        layer.set_TranstionsComplete(false);
    }

    // What an element thread does: `load` once (a failure is logged and ends the element), then a pass
    // every `period` until the element is over: the window's stop flag ends it, else `pass` (CS held)
    // decides.
    struct ElementWork {
        std::chrono::milliseconds period;
        std::function<void(TElementThread&)> load;
        std::function<void(TElementThread&)> pass;
    };
    // Ends the thread in `slot` (named `name` in the log), then starts element `curBusyElement`'s thread
    // there with `work`.
    void StartElementThread(std::unique_ptr<TElementThread>& slot, int32_t curBusyElement,
                            std::string_view name, ElementWork work);

    // Whether an element plays and its thread in `slot` reports it over (the slot is read under CS).
    bool ElementOver(const std::unique_ptr<TElementThread>& slot) const {
        const TElementThread* thread = nullptr;
        {
            std::lock_guard guard(CS);
            thread = slot.get();
        }
        return FOneElementBusy_ && thread && thread->f_over;
    }

    // Moves the background layer (when the element has one and `backgroundSettled`) and the kind's
    // running element layer to the inner rectangle, while an element plays (CS held).
    template <typename Layer>
    void MoveElementLayers(bool backgroundSettled, Layer* layer, int32_t l, int32_t t, int32_t r, int32_t b) {
        if (!FOneElementBusy_ || fWaitChangeElement_) return;
        if (fcurplaybk_ && backgroundSettled && D3D_bmpBackground && D3D_bmpBackground->startplay())
            PlaceLayer(*D3D_bmpBackground, l, t, r, b);
        if (layer && layer->startplay()) PlaceLayer(*layer, l, t, r, b);
    }
    template <typename Layer>
    static void PlaceLayer(Layer& layer, int32_t l, int32_t t, int32_t r, int32_t b) {
        layer.set_x(l);
        layer.set_y(t);
        layer.set_cx(r);
        layer.set_cy(b);
        layer.Initialize();
    }

    // Draw helpers; the caller holds CS.
    void DrawBorder();
    void showbmptexture(const kav::layers::TexturePtr& texture);
    void showbacktexture(const kav::layers::TexturePtr& texture);
    // Kinds move their running layers here (CS held).
    virtual void MoveLayers(int32_t innerLeft, int32_t innerTop, int32_t innerRight, int32_t innerBottom) = 0;
    virtual void StartFirstElement() = 0;
    virtual void SetElementLayerPause(bool paused) = 0;
    virtual void ElementLayerLost() = 0;
    virtual void ElementLayerReset() = 0;

    // The element at `index`, when it is a single-line element.
    kav::model::TMSingleLine* ElementAt(int32_t index) const;
    int32_t ElementCount() const;
    bool StopFlag() const { return env_.StopFlagSet(identity_.Formid); }
    int32_t InnerWidth() const { return width_ - 2 * B_; }
    int32_t InnerHeight() const { return height_ - 2 * B_; }
    float AreaAlpha() const;
    // One log line for a failure of an element's work.
    void LogFailure(std::string_view what, std::string_view cause) const;

    const ControllerEnvironment& env_;
    const std::string elementType_;

    // Taken at Open (main thread), read by every thread afterwards.
    kav::model::TElementContainer* FContainer = nullptr;
    int32_t Left_ = 0, top_ = 0, width_ = 0, height_ = 0, B_ = 0;
    int32_t frotate_ = 0, FAlpha_ = 100, fBorderColor_ = 0;
    int32_t FAreaCount_ = 0, FPlayTimeSet_ = 0, FPlaymode_ = 2, FZoneTimes_ = 1, FmainTimes_ = 1;
    std::string FPlayname_, fzoneid_;
    bool Fheadtotail_ = false;
    int32_t Fhtdirection_ = 0;
    bool FHasPic_ = false;
    bool FHasNull_ = false;
    kav::layers::DevicePtr g_pd3dDevice;

    // Element flags shared by the main, watcher, element and render threads (single atomics).
    std::atomic<bool> FOneElementBusy_{false};
    std::atomic<bool> fWaitChangeElement_{false};
    std::atomic<bool> fcurplaybk_{false};
    std::atomic<int32_t> fplayid_{0};
    std::atomic<int32_t> FPlayTimes_{0};
    std::atomic<bool> fnullshowthread_{false};
    std::atomic<bool> watcherFailureLogged_{false};

    // CS: held by the draw for the whole area; guards the pictures, the quads and the layers' places.
    // Pictures an element thread replaces are swapped under it as counted handles, so a picture the
    // draw uses lives until the draw has finished.
    mutable std::mutex CS;
    kav::layers::TexturePtr g_original_Texture_;
    kav::layers::TexturePtr g_back_Texture_;
    kav::layers::TexturePtr g_null_texture_;
    kav::layers::TQuadVertices g_bmp_vertices{};
    kav::layers::TQuadVertices g_backbmp_vertices{};
    kav::layers::VertexBufferPtr g_bmpbuffer;
    kav::layers::VertexBufferPtr g_backbmpbuffer;
    std::unique_ptr<kav::layers::TVD3D_FrameBorder> D3D_Frame;
    std::unique_ptr<kav::layers::TVD3D_FrameStaticbmp> D3D_BmpStatic;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpBackground> D3D_bmpBackground;

    // Main thread.
    std::unique_ptr<kav::win::MessageWindow> FWinHandle;
    std::unique_ptr<threadnullshow> fnullshow_;
    // Last but the kinds' own threads: the watcher ends before the layers go.
    // The area-complete watcher: a pass every 20 ms until the stop flag or a stop request.
    std::unique_ptr<TWorkerThread> checkareathread;

  private:
    void RunElementThread(std::stop_token stop, TElementThread& thread, const ElementWork& work);
    void nulltexture();
    void InitializeQuads(int32_t left, int32_t top);
};

}  // namespace kav::controllers
