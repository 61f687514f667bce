/*
 * Holds what scrolling controllers share: opening an area, running element threads and the
 * watcher, play, pause, stop, moving and device loss. OpenCommon copies the container's geometry
 * and builds border, background and drawing quads; the derived class adds its own layer and starts
 * the watcher, which also marks the area opened. An element loads on its own thread and reports
 * its end through f_over, and a window message starts the next one. CS guards layers, textures and
 * buffers between these threads and the draw. A stop sets the flags, then ends the watcher, the
 * element work and the shared parts in that order.
 */
#include "player/controllers/scroll/scroll_area_base.h"

#include <QImage>

#include "player/controllers/contract/area_pictures.h"
#include "player/controllers/contract/area_surface.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/element_background_info.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/singleline/single_line_element.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::layers::TexturePtr;

namespace {
// Time between two watcher passes; kStopStep is the time between two checks of the waits in the
// stop path.
constexpr auto kWatchPeriod = 20ms;
constexpr auto kStopStep = 10ms;
}  // namespace

TScrollAreaBase::TScrollAreaBase(const ControllerEnvironment& env, std::string elementType)
    : env_(env),
      elementType_(std::move(elementType)),
      FWinHandle(std::make_unique<kav::win::MessageWindow>()) {}

// The threads end before the members they use are destroyed. After a completed stop both pointers
// are already empty.
TScrollAreaBase::~TScrollAreaBase() {
    if (checkareathread) checkareathread->Terminate();
    checkareathread.reset();
    if (fnullshow_) fnullshow_->Worker().Terminate();
    fnullshow_.reset();
}

// Reads the pointer under CS, because other threads replace it. The two getters below do the same
// for their textures.
TexturePtr TScrollAreaBase::g_original_Texture() const {
    std::lock_guard guard(CS);
    return g_original_Texture_;
}

TexturePtr TScrollAreaBase::g_back_Texture() const {
    std::lock_guard guard(CS);
    return g_back_Texture_;
}

TexturePtr TScrollAreaBase::g_null_texture() const {
    std::lock_guard guard(CS);
    return g_null_texture_;
}

float TScrollAreaBase::AreaAlpha() const {
    return AreaAlphaUnit(FAlpha_);
}

void TScrollAreaBase::BindNextElement(std::function<void(int32_t)> playNext) {
    FWinHandle->Bind(
        kMsgNextScrollElement,
        [this, playNext = std::move(playNext)](kav::win::WParam, kav::win::LParam) -> kav::win::LResult {
            // An exception must not leave the window handler, so it is logged here and the message
            // counts as handled.
            try {
                // play_result sets fplayid_ back to 0 at the end of the list, so once a new round
                // has begun with element 0 this gives 1.
                playNext(++fplayid_);
            } catch (const std::exception& e) {
                LogFailure("next element", e.what());
            }
            return 0;
        });
}

// Takes the screen from the last element: with the busy flag clear the draw shows the kept
// pictures. False means that no element may start. A stopping area returns before any flag is
// touched; one without pictures or a layer returns with the flags already cleared.
bool TScrollAreaBase::BeginElementSwitch(bool hasLayer) {
    if (FStoped || StopFlag()) return false;
    FOneElementBusy_ = false;
    fcurplaybk_ = false;
    if (D3D_bmpBackground) D3D_bmpBackground->set_startplay(false);
    return FHasPic_ && hasLayer;
}

// Replaces the slot's thread. The old one is freed first, then the new one goes into the slot
// under CS, as the draw reads the slot. The reference taken before the move stays valid, because
// moving a unique_ptr does not move the object it owns.
void TScrollAreaBase::StartElementThread(std::unique_ptr<TElementThread>& slot, int32_t curBusyElement,
                                         std::string_view name, ElementWork work) {
    FreeElementThread(slot, name);
    auto thread = std::make_unique<TElementThread>();
    thread->F_index = identity_.Formid;
    thread->FCurBusyElement = curBusyElement;
    TElementThread& running = *thread;
    {
        std::lock_guard guard(CS);
        slot = std::move(thread);
    }
    // The work is moved into the thread's function, so the reference that RunElementThread gets
    // lasts as long as the thread runs.
    running.worker.Start([this, &running, work = std::move(work)](std::stop_token stop) {
        RunElementThread(stop, running, work);
    });
}

// Loads once without CS, so the draw is not blocked meanwhile, then runs the pass under CS once
// per period. The thread does not end when its element is over: it idles until its owner stops it,
// which gives the watcher time to wait for a drawn frame.
void TScrollAreaBase::RunElementThread(std::stop_token stop, TElementThread& thread,
                                       const ElementWork& work) {
    try {
        work.load(thread);
    } catch (const std::exception& e) {
        // The element is over: the area moves on to the next one.
        LogFailure("element " + std::to_string(thread.FCurBusyElement), e.what());
        thread.f_over = true;
    } catch (...) {
        LogFailure("element " + std::to_string(thread.FCurBusyElement), "unknown error");
        thread.f_over = true;
    }
    RunPasses(stop, env_.Clock(), work.period, [this, &thread, &work] {
        if (thread.f_over) return true;
        if (env_.StopFlagSet(thread.F_index)) {
            thread.f_over = true;
            return true;
        }
        std::lock_guard guard(CS);
        work.pass(thread);
        return true;
    });
}

void TScrollAreaBase::LogFailure(std::string_view what, std::string_view cause) const {
    env_.Log(FPlayname_ + " " + std::string(what) + ": " + std::string(cause));
}

// Gives null for a missing container, an index outside the list or an element of another type, so
// callers must test the result. With 3 elements, index 3 gives null.
kav::model::TMSingleLine* TScrollAreaBase::ElementAt(int32_t index) const {
    if (!FContainer || index < 0 || index >= ElementCount()) return nullptr;
    return dynamic_cast<kav::model::TMSingleLine*>(
        FContainer->ElementList[static_cast<size_t>(index)].element.get());
}

int32_t TScrollAreaBase::ElementCount() const {
    return FContainer ? static_cast<int32_t>(FContainer->ElementList.size()) : 0;
}

// ---------------------------------------------------------------------------------------------------
// Opening

bool TScrollAreaBase::OpenCommon(const ControllerOpenArgs& args) {
    if (!args.aContainer) return false;
    FContainer = args.aContainer;
    Left_ = FContainer->StartX();
    top_ = FContainer->StartY();
    width_ = FContainer->Width();
    height_ = FContainer->Height();
    B_ = FContainer->BorderWidth();
    frotate_ = FContainer->Rotate();
    FAlpha_ = FContainer->Alpha();
    fBorderColor_ = FContainer->BorderColor();
    fzoneid_ = FContainer->ECuniqulid();
    FPlayname_ = FContainer->PName();
    Fheadtotail_ = FContainer->Headtail();
    if (args.playlist) {
        FAreaCount_ = static_cast<int32_t>(args.playlist->fPlayAreaList.size());
        FPlayTimeSet_ = args.playlist->FPlayTime;
        FPlaymode_ = args.playlist->FPlayMode;
        FZoneTimes_ = args.playlist->FPlayZoneTimes;
        FmainTimes_ = args.playlist->FPlayMainTimes;
    }
    // Stored before the calls below, since nulltexture and InitializeQuads read it along with the
    // sizes and the border set above.
    g_pd3dDevice = args.d3dDevice;

    std::lock_guard guard(CS);
    nulltexture();
    g_back_Texture_ = nullptr;
    // The transparent picture stands in until an element has left one of its own.
    g_original_Texture_ = g_null_texture_;
    InitializeQuads(Left_, top_);

    if (B_ > 0 && g_pd3dDevice) {
        D3D_Frame = std::make_unique<kav::layers::TVD3D_FrameBorder>();
        D3D_Frame->Create(
            {g_pd3dDevice, Left_, top_, Left_ + width_, top_ + height_, 255, fBorderColor_, B_});
        D3D_Frame->Initialize();
    }
    if (g_pd3dDevice) {
        D3D_bmpBackground = std::make_unique<kav::layers::TVD3D_FrameBmpBackground>();
        D3D_bmpBackground->Create(
            {g_pd3dDevice, Left_ + B_, top_ + B_, Left_ + width_ - B_, top_ + height_ - B_, 0, 100.0f});
        D3D_bmpBackground->set_FramePeriod(env_.framePeriod);
        D3D_bmpBackground->Initialize();
    }
    // For the matching type exactly one of the two flags becomes true: 3 elements set FHasPic_, an
    // empty list sets FHasNull_. For another type both are left alone.
    if (FContainer->ElementType() == elementType_) {
        FHasPic_ = ElementCount() > 0;
        FHasNull_ = !FHasPic_;
        if (auto* first = ElementAt(0)) Fhtdirection_ = first->Direction();
    }
    return true;
}

void TScrollAreaBase::nulltexture() {
    g_null_texture_.reset();
    // The texture then stays null, which showbmptexture takes as nothing to draw.
    if (!g_pd3dDevice || InnerWidth() <= 0 || InnerHeight() <= 0) return;
    g_null_texture_ = kav::layers::TransparentTexture(*g_pd3dDevice, InnerWidth(), InnerHeight());
}

// Takes the position as arguments, as a move passes a new one. The vertices are kept as members so
// that ondevicereset can build the buffers again. With top 20, height 50 and border 3 the quad
// runs from y 23 to 67.
void TScrollAreaBase::InitializeQuads(int32_t left, int32_t top) {
    const uint32_t colour = kav::d3d::Argb(255, 255, 0, 0);
    g_bmp_vertices =
        kav::layers::MakeQuadVertices(left + B_, top + B_, left + width_ - B_, top + height_ - B_, colour);
    g_backbmp_vertices = g_bmp_vertices;
    g_bmpbuffer = g_pd3dDevice ? kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices) : nullptr;
    g_backbmpbuffer =
        g_pd3dDevice ? kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_backbmp_vertices) : nullptr;
}

void TScrollAreaBase::OpenPlaceholder() {
    // Relies on the flag and sizes set by OpenCommon, so it has to be called after it.
    if (!FHasNull_ || !g_pd3dDevice) return;
    std::lock_guard guard(CS);
    D3D_BmpStatic = std::make_unique<kav::layers::TVD3D_FrameStaticbmp>();
    D3D_BmpStatic->Create({g_pd3dDevice, Left_ + B_, top_ + B_, Left_ + width_ - B_, top_ + height_ - B_,
                           kav::layers::kNoColorKey, AreaAlpha()});
    D3D_BmpStatic->set_aspect_ratio(false);
    D3D_BmpStatic->set_transprent_clr(kav::layers::kNoColorKey);
    D3D_BmpStatic->Initialize();
    D3D_BmpStatic->loadpng(showplaceholder(InnerWidth(), InnerHeight(), B_, FPlayname_));
}

// Runs the pass on a thread of its own until it returns false, a stop is requested or the stop
// flag is up; a non-empty end line is then logged.
void TScrollAreaBase::StartWatcher(std::function<bool()> pass, std::string endLine) {
    checkareathread = std::make_unique<TWorkerThread>();
    checkareathread->Start(
        [this, pass = std::move(pass), endLine = std::move(endLine)](std::stop_token stop) {
            RunPasses(stop, env_.Clock(), kWatchPeriod, [this, &pass] {
                if (StopFlag()) return false;
                try {
                    return pass();
                } catch (const std::exception& e) {
                    // The watcher keeps watching; the cause is logged once.
                    if (!watcherFailureLogged_.exchange(true)) LogFailure("watcher", e.what());
                    return true;
                }
            });
            if (!endLine.empty()) env_.Log(std::to_string(identity_.Formid) + endLine);
        });
    // While this is false, play, refreshposition and ondevicereset return at once, so the derived
    // class must build its layers before it starts the watcher.
    FOpened = true;
}

// ---------------------------------------------------------------------------------------------------
// Placeholder and end of the list

void TScrollAreaBase::playareanull() {
    if (FStoped) return;
    FOneElementBusy_ = false;
    PlaceholderTiming timing;
    timing.FPlaymode = FPlaymode_;
    timing.governing = identity_.fPlayZoneUsid == fzoneid_;
    timing.FPlayTimeSet = FPlayTimeSet_;
    timing.FZoneTimes = FZoneTimes_;
    timing.FmainTimes = FmainTimes_;
    timing.areaNullTime = env_.areaNullTime;
    fnullshow_ = std::make_unique<threadnullshow>(
        env_, timing,
        [this] {
            // With a ProCount of 1 the end of the placeholder is not reported; with 2 or more it
            // is.
            if (identity_.ProCount > 1) FPlayOver = true;
        },
        [this] { fnullshowthread_ = false; });
    // Set before Start: the thread's callback clears it, and setting it afterwards could overwrite
    // that and leave StopCommon waiting for a thread that has finished.
    fnullshowthread_ = true;
    fnullshow_->Start();
    FOneElementBusy_ = true;
}

void TScrollAreaBase::play() {
    if (!FOpened) return;
    // After a pause the play index and the round count are left alone, so the area goes on where
    // it was. Otherwise both go back to 0 and the list starts from its first element.
    if (FPaused) {
        if (FHasNull_) {
            if (fnullshow_) fnullshow_->set_pause(false);
        } else {
            std::lock_guard guard(CS);
            SetElementLayerPause(false);
            if (D3D_bmpBackground) D3D_bmpBackground->set_Pause(false);
        }
        FPaused = false;
    } else {
        fplayid_ = 0;
        FPlayTimes_ = 0;
        if (FHasNull_)
            playareanull();
        else
            StartFirstElement();
    }
    SetPlayingFlags();
}

void TScrollAreaBase::pause() {
    FPlaying = false;
    if (FHasNull_) {
        if (fnullshow_) fnullshow_->set_pause(true);
    } else {
        std::lock_guard guard(CS);
        SetElementLayerPause(true);
        if (D3D_bmpBackground) D3D_bmpBackground->set_Pause(true);
    }
    // Remembered for play, which then resumes instead of starting again, and for ondevicereset,
    // which leaves a paused placeholder paused.
    FPaused = true;
    FStoped = false;
}

// Called when the index has run past the list. The decision works on a copy of the counts and
// returns the new round count, whether play is over, and the answer. True tells the caller to
// start nothing more; on false it goes on with id, which is 0 in both cases.
bool TScrollAreaBase::play_result(int32_t& id) {
    PlayCountState state;
    state.FPlaymode = FPlaymode_;
    state.fzoneid = fzoneid_;
    state.fPlayZoneUsid = identity_.fPlayZoneUsid;
    state.FPlayTimes = FPlayTimes_;
    state.FZoneTimes = FZoneTimes_;
    state.FmainTimes = FmainTimes_;
    state.FProCount = identity_.ProCount;
    state.FAreaCount = FAreaCount_;
    const ScrollPlayResult r = DecideScrollPlayResult(state, StopFlag());
    id = 0;
    fplayid_ = 0;
    FPlayTimes_ = r.FPlayTimes;
    // A false playOver does not clear FPlayOver, so an end reported earlier stands.
    if (r.playOver) FPlayOver = true;
    return r.answer;
}

// Runs without CS; the caller sets fchangbk_ around the call so that the draw leaves the
// background layer alone. A failure becomes false, and the caller then clears fcurplaybk_.
bool TScrollAreaBase::GiveElementBackground(const kav::model::TMSingleLine& element) {
    if (!D3D_bmpBackground) return false;
    const kav::model::ElementBackground& bg = element.Background();
    try {
        D3D_bmpBackground->set_Alpha(static_cast<float>(bg.FBkAlpha));
        D3D_bmpBackground->initbkfileinfro(BackgroundFileInfo(bg));
        D3D_bmpBackground->Convertbackgroundfile();
        return true;
    } catch (const std::exception& e) {
        // The element plays without its background.
        LogFailure("element background", e.what());
    } catch (...) {
        LogFailure("element background", "unknown error");
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------
// Stop

void TScrollAreaBase::StopWatcher() {
    // Gives the stop flag time to come up, since the watcher's loop ends by itself once it sees
    // the flag.
    WaitUntil(env_, kStopStep, [this] { return StopFlag(); });
    if (checkareathread) {
        if (!checkareathread->TerminateAndWait(env_)) env_.Log(FPlayname_ + " watcher did not end in time");
        checkareathread.reset();
    }
}

// The flags go first so that the draw and a new element start turn back at their checks. The
// watcher ends before the element work, because its pass also frees the element thread and asks
// for the next element.
void TScrollAreaBase::StopArea(const std::function<void()>& endElementWork) {
    SetStoppingFlags();
    try {
        StopWatcher();
        endElementWork();
        StopCommon();
    } catch (const std::exception& e) {
        LogFailure("stop", e.what());
    }
}

void TScrollAreaBase::StopCommon() {
    if (fnullshow_) {
        // The message is posted while the placeholder thread still runs. The waits come before CS
        // is taken, so they do not hold up the draw.
        if (fnullshowthread_) fnullshow_->Queue().Post(kMsgLeavePlaceholder);
        WaitUntil(env_, kStopStep, [this] { return !fnullshowthread_.load(); });
        fnullshow_->Worker().TerminateAndWait(env_);
        fnullshow_.reset();
    }
    std::lock_guard guard(CS);
    if (D3D_BmpStatic) {
        D3D_BmpStatic->Destory();
        D3D_BmpStatic.reset();
    }
    if (D3D_Frame) {
        D3D_Frame->Destory();
        D3D_Frame.reset();
    }
    if (D3D_bmpBackground) {
        D3D_bmpBackground->stop();
        D3D_bmpBackground->Destory();
        D3D_bmpBackground.reset();
    }
    g_original_Texture_.reset();
    g_back_Texture_.reset();
    g_null_texture_.reset();
    g_bmpbuffer.reset();
    g_backbmpbuffer.reset();
    // Goes last, after the watcher that posts to this window has been ended.
    FWinHandle.reset();
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void TScrollAreaBase::DrawBorder() {
    if (B_ > 0 && D3D_Frame) D3D_Frame->Render();
}

void TScrollAreaBase::showbmptexture(const TexturePtr& texture) {
    // A missing part means nothing is drawn, as after a device loss until ondevicereset has built
    // the buffers again.
    if (texture && g_bmpbuffer && g_pd3dDevice)
        kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpbuffer, texture);
}

void TScrollAreaBase::showbacktexture(const TexturePtr& texture) {
    if (texture && g_backbmpbuffer && g_pd3dDevice)
        kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_backbmpbuffer, texture);
}

void TScrollAreaBase::refreshposition(int32_t p_left, int32_t p_top) {
    if (!FOpened) return;
    std::lock_guard guard(CS);
    InitializeQuads(p_left, p_top);
    if (D3D_Frame) {
        D3D_Frame->set_X(p_left);
        D3D_Frame->set_Y(p_top);
        // set_cx and set_cy take the right and bottom edges, not sizes: an area of width 100 moved
        // to left 50 gives 150.
        D3D_Frame->set_cx(p_left + width_);
        D3D_Frame->set_cy(p_top + height_);
        D3D_Frame->Initialize();
    }
    // Edges inside the border: left 50, width 100 and border 2 give l 52 and r 148.
    const int32_t l = p_left + B_, t = p_top + B_, r = p_left + width_ - B_, b = p_top + height_ - B_;
    if (FHasNull_) {
        if (D3D_BmpStatic) {
            D3D_BmpStatic->set_x(l);
            D3D_BmpStatic->set_y(t);
            D3D_BmpStatic->set_cx(r);
            D3D_BmpStatic->set_cy(b);
            D3D_BmpStatic->Initialize();
        }
        return;
    }
    MoveLayers(l, t, r, b);
}

// The buffers are dropped but their vertices stay for ondevicereset. FOpened is not checked here;
// each shared part is tested for null instead.
void TScrollAreaBase::ondevicelost() {
    std::lock_guard guard(CS);
    g_bmpbuffer.reset();
    g_backbmpbuffer.reset();
    if (D3D_Frame) D3D_Frame->ondevicelost();
    if (D3D_bmpBackground) D3D_bmpBackground->ondevicelost();
    if (D3D_BmpStatic) D3D_BmpStatic->ondevicelost();
    ElementLayerLost();
    if (fnullshow_) fnullshow_->set_pause(true);
}

void TScrollAreaBase::ondevicereset() {
    if (!FOpened) return;
    std::lock_guard guard(CS);
    if (g_pd3dDevice) {
        g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
        g_backbmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_backbmp_vertices);
    }
    if (D3D_Frame) D3D_Frame->ondevicereset();
    if (D3D_bmpBackground) D3D_bmpBackground->ondevicereset();
    if (D3D_BmpStatic) D3D_BmpStatic->ondevicereset();
    ElementLayerReset();
    // The device loss paused the placeholder; it goes on here unless the area itself is paused.
    if (fnullshow_ && !FPaused) fnullshow_->set_pause(false);
}

}  // namespace kav::controllers
