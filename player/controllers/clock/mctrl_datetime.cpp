/*
 * Plays clock and timer areas by supplying the element call, the worker's cycle and the draw that
 * TElementPictureController leaves open. Open finds out which of the two elements the area has;
 * Execute then builds a picture about once a second on the worker and counts the seconds towards
 * the end of the area's share. DrawArea shows the result, and PicturesToDraw tells the base when
 * that draw can be skipped, so the two must choose their pictures alike.
 */
#include "player/controllers/clock/mctrl_datetime.h"

#include "player/controllers/clock/time_show_cycle.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"
#include "player/model/timer/timer_element.h"

namespace kav::controllers {

namespace {

// The areas this controller plays; stated again on its registration line.
constexpr std::string_view kPlays[] = {kav::model::kClockAreaType, kav::model::kTimerAreaType};

constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

// Points into the element itself, so it is valid only as long as the element. Null, for an element
// of neither kind, means no background layer.
const kav::model::ElementBackground* ClockBackground(kav::model::TElement* element) {
    if (auto* clock = dynamic_cast<kav::model::TMDateTimeN*>(element)) return &clock->FBackground;
    if (auto* timer = dynamic_cast<kav::model::TMTimer*>(element)) return &timer->FBackground;
    return nullptr;
}

}  // namespace

TMCtrlDatetime::TMCtrlDatetime(const ControllerEnvironment& env, int32_t gStaticTime)
    : TElementPictureController(env, gStaticTime, kav::model::kClockAreaType) {}

// The worker calls Execute and ElementPicture of this class, so it has to end while this part of
// the object still exists.
TMCtrlDatetime::~TMCtrlDatetime() {
    EndThread();
}

std::string_view TMCtrlDatetime::KindCode() const {
    return kKindDatetime;
}

// The raw pointers stay valid because element_ keeps the element alive. Without an element both
// are null: no picture is built, but the border shows and the seconds still count.
void TMCtrlDatetime::Open(const ControllerOpenArgs& args) {
    // An area of another type stays unopened: it never draws or plays.
    if (!OpenPictureArea(args, kPlays, /*otherTypeOpens=*/false, ClockBackground)) return;
    // The area's element is the clock or the timer.
    tshowdatetime = dynamic_cast<kav::model::TMDateTimeN*>(element_.get());
    tshowtimer = dynamic_cast<kav::model::TMTimer*>(element_.get());
}

// The element has to redraw first; Pngshowimage then gives the fresh image. An exception from the
// element is caught in BuildPicture.
bool TMCtrlDatetime::ElementPicture(QImage& picture) {
    if (tshowdatetime) {
        tshowdatetime->getpngbitmap(true);
        picture = tshowdatetime->Pngshowimage();
        return true;
    }
    if (tshowtimer) {
        tshowtimer->getpngbitmap();
        picture = tshowtimer->Pngshowimage();
        return true;
    }
    return false;
}

void TMCtrlDatetime::Execute(std::stop_token stop, TPictureThread& thread) {
    kav::win::Clock& clock = env_.Clock();
    for (;;) {
        // While this is false, DrawArea stays with the picture it showed last.
        thread.floadfinish = false;
        const auto t0 = clock.Steady();
        if (!thread.pause()) BuildPicture(thread);
        thread.floadfinish = true;
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(clock.Steady() - t0);

        // Tested before this cycle's second is counted. With a share of three seconds the first
        // three cycles see 0, 1 and 2, and the fourth sees 3 and reports.
        if (TimeShowPlayOverDue(thread.F_PlayMode, FPlayOver.load(), thread.FPlayTimeCount.load(),
                                thread.f_timeunit, thread.f_times)) {
            thread.FPlayTimeCount = 0;
            FPlayOver = true;
        }
        ++thread.cycles;

        const auto rest = TimeShowCycleSleep(elapsed);
        // The building time comes off the second: 300 ms of building leaves 700 ms of sleep. A
        // stop request wakes the sleep early.
        if (rest.count() > 0) clock.SleepFor(rest, stop);
        if (!thread.pause()) ++thread.FPlayTimeCount;
        // Tested at the end of the cycle, so the first cycle always runs.
        if (env_.StopFlagSet(thread.f_index) || stop.stop_requested()) break;
    }
    thread.picture = QImage();
}

// Called with the draw lock held and a thread present, as draw2DSence ensures.
void TMCtrlDatetime::DrawArea(bool changed) {
    if (FOneElementBusy_) {
        // With a background the area isn't cleared, so a half-transparent one builds up from frame
        // to frame.
        if (fshow_bkpic_)
            DrawBackground(changed);
        else
            area_.ClearArea(kTransparentWhite);
        if (fshowthread_->loadfinish()) {
            showbmptexture(g_show_Texture_ ? g_show_Texture_ : g_original_Texture);
            // Remembers the shown picture, so the frames drawn during the next build repeat it
            // instead of falling back to an older one.
            if (g_show_Texture_) g_original_Texture = g_show_Texture_;
        } else {
            showbmptexture(g_original_Texture);
        }
    }
    // When not paused, this draws the same picture a second time; when paused, the kept one goes
    // on top. A pause before the first picture has none to draw.
    showbmptexture(FPaused ? pause_texture : g_original_Texture);
    DrawBorder();
}

std::optional<TElementPictureController::AreaPictures> TMCtrlDatetime::PicturesToDraw() const {
    // An empty result has the area drawn on every frame, which a background needs.
    if (!FOneElementBusy_ || fshow_bkpic_ || !fshowthread_) return std::nullopt;
    // As DrawArea picks them: the newest picture once built, else the one shown before.
    const kav::layers::TexturePtr& shown =
        fshowthread_->loadfinish() && g_show_Texture_ ? g_show_Texture_ : g_original_Texture;
    return AreaPictures{shown, FPaused ? pause_texture : shown};
}

void RegisterClockController(ControllerFactory& factory) {
    factory.Register(kKindDatetime, kPlays,
                     [](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
                         return std::make_unique<TMCtrlDatetime>(env, env.gStaticTime);
                     });
}

}  // namespace kav::controllers
