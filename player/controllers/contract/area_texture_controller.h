#pragma once
// TAreaTextureController: what the controllers that draw their area through an area texture keep
// the same way beyond the published state: the fields taken at Open from the area and the program
// page, the area texture with its final quad, the draw lock, the play window's stop flag and the
// page's play counts.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

#include "player/controllers/contract/area_controller_state.h"
#include "player/controllers/contract/area_surface.h"
#include "player/controllers/contract/controller_environment.h"
#include "player/controllers/contract/placeholder.h"
#include "player/controllers/contract/play_result.h"

namespace kav::controllers {

class TAreaTextureController : public TAreaControllerState {
  public:
    // Which entries get the final quad at the entry's size: every entry, or only copies (the area's
    // own entry and repeats of it then keep the area's own size).
    enum class EntrySizing { EveryEntry, CopiesOnly };
    // How an entry's copy settings are taken: as the entry states them, with its copy background; as
    // the entry states them without the copy background (copies start from black); every entry as a
    // copy, with its copy background (the kind shows a captured picture at every entry); or not at all
    // (every entry shows the whole area texture in the entry's place).
    enum class CopyTaking { WithBackground, WithoutBackground, EveryEntryACopy, NotTaken };

    // The copy settings, the final quad at the entry's place, then the draw into the area texture.
    void DrawEntry(const CopyEntry& entry, bool own) final;
    // The copy settings of the entry drawn next, under the draw lock.
    void setcopyinfo(const CopyEntry& entry) override;
    // The final quad at the entry's place and what the kind moves with it, under the draw lock;
    // nothing before Open.
    void refreshfinalpositionnew(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) override;
    // The final quad at the area's own size.
    void refreshfinalposition(int32_t p_left, int32_t p_top) override {
        refreshfinalpositionnew(p_left, p_top, width_, height_);
    }
    // The area reaches the frame through the final quad only.
    void refreshposition(int32_t, int32_t) override {}

    const TAreaSurface& area() const { return area_; }

  protected:
    // The environment must outlive the controller.
    explicit TAreaTextureController(const ControllerEnvironment& env,
                                    EntrySizing sizing = EntrySizing::EveryEntry,
                                    CopyTaking copyTaking = CopyTaking::WithBackground)
        : env_(env), sizing_(sizing), copyTaking_(copyTaking) {}

    // What the kind moves with the final quad (its border, its background quad); called with the draw
    // lock held, after the final quad is in place.
    virtual void MoveWithFinalQuad(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) {
        (void)p_left, (void)p_top, (void)p_width, (void)p_height;
    }

    // Takes the area's place, size, rotation, id, border and opacity, the page's area count and play
    // counts, the play window and the device; `args.aContainer` must be set.
    void TakeOpenFields(const ControllerOpenArgs& args);
    // The area texture of the area's size and its final quad over the area's own rectangle.
    void OpenAreaSurface();
    // The page's play counts; the area governs the count when its id is the page's governing area id.
    PlaceholderTiming PlayTiming() const;
    // The page's play counts with the runs the area has counted so far, for DecidePlayResult.
    PlayCountState PlayCounts(int32_t FPlayTimes) const;

    int32_t InnerWidth() const { return width_ - 2 * fBorderwidth_; }
    int32_t InnerHeight() const { return height_ - 2 * fBorderwidth_; }
    bool StopFlag() const { return env_.StopFlagSet(identity_.Formid); }

    // Starts the area's one thread into `slot` (taken under `lock`) unless it runs: a second play while
    // it runs starts no second thread. The thread gets the window, the caption, the play mode, the run
    // times and `timeUnit()`; `body(stop, thread)` runs on it. `busy` is clear while the thread starts
    // and set afterwards, also when it could not start: the area shows what it has.
    template <typename Thread, typename TimeUnit, typename Body>
    void StartAreaThread(std::mutex& lock, std::unique_ptr<Thread>& slot, std::atomic<bool>& busy,
                         TimeUnit timeUnit, Body body) {
        if (FStoped || StopFlag()) return;
        {
            std::lock_guard guard(lock);
            if (slot) return;
        }
        busy = false;
        try {
            auto thread = std::make_unique<Thread>();
            thread->f_index = identity_.Formid;
            thread->fparentid = static_cast<int32_t>(FParenthandle_);
            thread->fcaption = identity_.fcaption;
            thread->F_PlayMode = FPlaymode_;
            thread->f_times = PlaceholderRunTimes(PlayTiming());
            thread->f_timeunit = timeUnit();
            Thread& running = *thread;
            {
                std::lock_guard guard(lock);
                slot = std::move(thread);
            }
            running.worker.Start([body, &running](std::stop_token stop) { body(stop, running); });
        } catch (...) {
            // The draw needs no thread to go on.
        }
        busy = true;
    }

    const ControllerEnvironment& env_;
    const EntrySizing sizing_;
    const CopyTaking copyTaking_;

    // The draw lock: held by the draw for the whole area and by whatever changes what the draw uses
    // (the kind's pictures, quads and layers, the copy settings, the final quad).
    mutable std::mutex drawLock_;

    // Taken at Open.
    kav::model::TElementContainer* FContainer = nullptr;
    int32_t Left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int32_t frotate_ = 0;
    std::string fzoneid_;
    int32_t fBorderwidth_ = 0;
    int32_t fBorderColor_ = 0;
    int32_t FAlpha_ = 100;
    int32_t FAreaCount_ = 0;
    int32_t FPlayTimeSet_ = 0;
    int32_t FPlaymode_ = 2;
    int32_t FZoneTimes_ = 1;
    int32_t FmainTimes_ = 1;
    kav::win::WindowHandle FParenthandle_ = 0;
    kav::layers::DevicePtr g_pd3dDevice;

    TAreaSurface area_;
};

}  // namespace kav::controllers
