/*
 * Plays an art-text area: it opens the layers, has a worker thread rasterise the text into strips,
 * and composes background, text and border for each frame. Open must come first, then play, which
 * starts the worker through playarea; Execute loads the strips once and then watches for the stop
 * flag or the end of the scroll. Drawing, device events and the worker share textures and layers
 * under drawLock_. Colourful text takes its colours from bkcolorful_texture_, filled either once
 * by the worker or continuously by a second thread. Stop_new ends the threads before it releases
 * what they use.
 */
#include "player/controllers/arttext/mctrl_scroll_arttext.h"

#include <QImage>

#include "player/controllers/arttext/arttext_mode.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/element_background_info.h"
#include "player/controllers/contract/play_result.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/model/arttext/art_text_element.h"
#include "player/model/core/element_container.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::layers::TexturePtr;

namespace {

// The areas this controller plays; stated again on its registration line.
constexpr std::string_view kPlays[] = {kav::model::kArtTextAreaType};

constexpr auto kStopStep = 10ms;
constexpr auto kWatchPeriod = 50ms;
// Alpha is zero, so clearing with it leaves the area fully transparent.
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
constexpr int32_t kArtTextStyle = 12;

// The copy is taken once, in Open, from the first element; the worker rasterises from it and reads
// speed, interval and gradient settings from the element itself.
tarttextinfo InfoOf(const kav::model::TMArtText& e) {
    tarttextinfo info;
    info.FTextString = e.FTextString;
    info.FText_Bold = e.FText_Bold;
    info.FText_Italic = e.FText_Italic;
    info.FText_Underline = e.FText_Underline;
    info.FText_Aligment = e.FText_Aligment;
    info.FText_Fontsize = e.FText_Fontsize;
    info.FText_FontColor = e.FText_FontColor;
    info.FText_Fontname = e.FText_Fontname;
    info.Fshadow = e.Fshadow;
    info.Fshadow_x = e.Fshadow_x;
    info.Fshadow_y = e.Fshadow_y;
    info.Fshadow_color = e.Fshadow_color;
    info.fshadow_alpha = e.fshadow_alpha;
    info.Foutline = e.Foutline;
    info.Foutline_w = e.Foutline_w;
    info.Foutline_color = e.Foutline_color;
    info.FPosition = e.FPosition;
    info.FGradient = e.FGradient;
    return info;
}

}  // namespace

TMCtrlScrollArttext::TMCtrlScrollArttext(const ControllerEnvironment& env) : TAreaTextureController(env) {}

// The worker's function holds `this` and a reference to its thread object, so both threads are
// dealt with here, while the scroll layer and the other members still exist.
TMCtrlScrollArttext::~TMCtrlScrollArttext() {
    if (fscrollshowthread_) fscrollshowthread_->worker.Terminate();
    fscrollshowthread_.reset();
    fcolorfulthread_.reset();
}

std::string_view TMCtrlScrollArttext::KindCode() const {
    return kKindArtText;
}

// The pointer is copied under the lock because the worker, StartColorful and the device events
// replace it.
TexturePtr TMCtrlScrollArttext::bkcolorful_texture() const {
    std::lock_guard guard(drawLock_);
    return bkcolorful_texture_;
}

// ---------------------------------------------------------------------------------------------------
// Opening

void TMCtrlScrollArttext::Open(const ControllerOpenArgs& args) {
    // Without a container FOpened is not set here, and both play and draw2DSence return at once
    // while it is false.
    if (!args.aContainer) return;
    TakeOpenFields(args);
    // Held to the end of Open, so a frame cannot meet half-built layers. InitializeoriginalTexture
    // takes no lock itself and relies on its callers for it.
    std::lock_guard guard(drawLock_);
    OpenAreaSurface();
    InitializeoriginalTexture();
    const int32_t B = fBorderwidth_;
    layers_.CreateBorder(g_pd3dDevice, width_, height_, B, fBorderColor_);
    if (!FContainer->ElementList.empty()) {
        // tshowarttext is a plain pointer to the object held by element_. It is null when the
        // first element is of another type.
        element_ = FContainer->ElementList.front().element;
        tshowarttext = dynamic_cast<kav::model::TMArtText*>(element_.get());
    }
    if (tshowarttext) {
        const auto& background = tshowarttext->FBackground;
        fcurplaybk_ = background.FBkground;
        if (fcurplaybk_)
            layers_.CreateBackground(g_pd3dDevice, width_, height_, B,
                                     static_cast<float>(background.FBkAlpha), env_.framePeriod);
        if (fcurplaybk_ && layers_.D3D_bmpBackground) {
            layers_.D3D_bmpBackground->initbkfileinfro(BackgroundFileInfo(background));
            try {
                // A background that cannot be converted is logged and opening goes on, so the text
                // can still play.
                layers_.D3D_bmpBackground->Convertbackgroundfile();
            } catch (const std::exception& e) {
                env_.Log(std::string("arttext background: ") + e.what());
            }
        }
    }
    // At most one of FHasPic_ and FHasNull_ is set here: a text gets the scroll layer, an empty
    // list the placeholder. A first element of another type gets neither, and playarea then
    // returns because there is no layer.
    if (PlaysType(kPlays, FContainer->ElementType())) {
        if (tshowarttext) {
            FHasPic_ = true;
            D3D_scrollbmpArttext_ = std::make_unique<kav::layers::TVD3D_FrameBmpScrollArttext>();
            D3D_scrollbmpArttext_->Create(
                {g_pd3dDevice, B, B, width_ - B, height_ - B, 0, frotate_, AreaAlphaUnit(FAlpha_)});
            D3D_scrollbmpArttext_->Setaspect_ratio(false);
            D3D_scrollbmpArttext_->Settransprent_clr(0);
            D3D_scrollbmpArttext_->Setrunloop(true);
            D3D_scrollbmpArttext_->Setrunheadtail(FContainer->Headtail());
            D3D_scrollbmpArttext_->Initialize();
            artinformation_ = InfoOf(*tshowarttext);
        } else if (FContainer->ElementList.empty()) {
            FHasNull_ = true;
            layers_.CreatePlaceholder(g_pd3dDevice, width_, height_, B, FAlpha_, FContainer->PName());
        }
    }
    FOpened = true;
}

// Builds the transparent texture shown while no strip is ready, and the quad it is drawn on. The
// vertices stay in g_bmp_vertices so that ondevicereset can rebuild the buffer from them. With a
// border of 4, a 200-pixel area gives a quad from 4 to 196.
void TMCtrlScrollArttext::InitializeoriginalTexture() {
    g_original_Texture.reset();
    if (g_pd3dDevice && InnerWidth() > 0 && InnerHeight() > 0) {
        g_original_Texture = kav::layers::TransparentTexture(*g_pd3dDevice, InnerWidth(), InnerHeight());
    }
    const int32_t B = fBorderwidth_;
    g_bmp_vertices =
        kav::layers::MakeQuadVertices(B, B, width_ - B, height_ - B, kav::d3d::Argb(255, 255, 0, 0));
    g_bmpbuffer = g_pd3dDevice ? kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices) : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Play, pause

void TMCtrlScrollArttext::play() {
    // A paused area is resumed where it stood, without playarea, which would rasterise the text
    // again and restart the scroll. Otherwise play starts the placeholder or the first element.
    if (!FOpened) return;
    if (FPaused) {
        if (FHasNull_) {
            placeholder_.set_pause(false);
        } else {
            if (D3D_scrollbmpArttext_) D3D_scrollbmpArttext_->SetPause(false);
            if (fscrollshowthread_) fscrollshowthread_->fpause = false;
            if (fcolorfulthread_) fcolorfulthread_->set_pause(false);
        }
        if (layers_.D3D_bmpBackground) layers_.D3D_bmpBackground->set_Pause(false);
    } else if (FHasNull_) {
        playareanull();
    } else {
        playarea(0);
    }
    SetPlayingFlags();
}

void TMCtrlScrollArttext::pause() {
    FPlaying = false;
    if (FHasNull_) {
        placeholder_.set_pause(true);
    } else {
        if (D3D_scrollbmpArttext_) D3D_scrollbmpArttext_->SetPause(true);
        if (fscrollshowthread_) fscrollshowthread_->fpause = true;
        if (fcolorfulthread_) fcolorfulthread_->set_pause(true);
    }
    if (layers_.D3D_bmpBackground) layers_.D3D_bmpBackground->set_Pause(true);
    FPaused = true;
    FStoped = false;
}

void TMCtrlScrollArttext::playarea(int32_t id) {
    if (FStoped || StopFlag()) return;
    {
        std::lock_guard guard(drawLock_);
        if (!g_original_Texture) InitializeoriginalTexture();
    }
    // While this is false DrawArea shows the empty texture, so the layer can be prepared below
    // without being drawn; it becomes true again as the last step.
    FOneElementBusy_ = false;
    if (!FContainer || !PlaysType(kPlays, FContainer->ElementType()) || !D3D_scrollbmpArttext_) return;
    Extfilestyle_ = kArtTextStyle;
    auto& layer = *D3D_scrollbmpArttext_;
    layer.Setstartplay(false);
    layer.SetLoadeffectfile_finish(false);
    layer.SetTranstionsComplete(false);
    const int32_t count = static_cast<int32_t>(FContainer->ElementList.size());
    // An id past the end means that a round is complete: with one element, id 1 lands here.
    // play_result either ends playing or lets the list start again at 0.
    if (id >= count) {
        if (play_result(id)) return;
        id = 0;
    }
    const auto* element = dynamic_cast<const kav::model::TMArtText*>(
        FContainer->ElementList[static_cast<size_t>(id)].element.get());
    if (!element) return;
    fcurplaybkGradient_ = element->FGradient;
    // A direction or rotation without a mode leaves the layer's previous effect and stunt in
    // place.
    if (const auto mode = ArtTextModeOf(element->Direction(), frotate_, element->FGradient)) {
        layer.Setfxname(mode->fxname);
        layer.Setrunstunt(mode->stunt);
        fcurplaystunt_ = mode->stunt;
    }
    layer.Settransprent_clr(0);
    {
        std::lock_guard guard(drawLock_);
        InitializeoriginalTexture();
        layer.Setoriginal_Texture(g_original_Texture);
    }
    layer.SetResMaskfile("");
    // The old worker uses the same layer and its own thread object, so it has to be gone before
    // either is reused. The lock is not held here because Load may be waiting for it.
    EndWorker();
    auto thread = std::make_unique<threadscrollshow>();
    thread->f_index = identity_.Formid;
    // Counted from 1; Load subtracts 1 to get the list index.
    thread->FCurBusyElement = id + 1;
    thread->FElementStyle = kArtTextStyle;
    // The reference stays valid after the move, since moving the unique_ptr does not move the
    // object. The member is set before the worker starts.
    threadscrollshow& running = *thread;
    fscrollshowthread_ = std::move(thread);
    running.worker.Start([this, &running](std::stop_token stop) { Execute(stop, running); });
    EndColorful();
    // Effects above 0 are animated by a thread of their own; effect 0 is painted once in Load.
    if (element->FGradient && element->FGradientEffection > 0) StartColorful(*element);
    FOneElementBusy_ = true;
}

void TMCtrlScrollArttext::StartColorful(const kav::model::TMArtText& element) {
    if (!g_pd3dDevice) return;
    ColorfulSettings settings;
    settings.W = width_ - 2 * fBorderwidth_;
    settings.H = height_ - 2 * fBorderwidth_;
    settings.rotate = frotate_;
    settings.brushMode = element.FGradientbrushmode;
    settings.effect = element.FGradientEffection;
    settings.speed = element.FGradientSpeed;
    // The target is shared with the colour thread, which paints into it, while the renderer reads
    // its texture through bkcolorful_texture_.
    colorfulTarget_ = std::make_shared<ColorfulTarget>();
    colorfulTarget_->Create(*g_pd3dDevice, settings.W, settings.H);
    {
        std::lock_guard guard(drawLock_);
        bkcolorful_texture_ = colorfulTarget_->texture();
    }
    fcolorfulthread_ =
        std::make_unique<threadcolorfulbk>(env_, identity_.Formid, g_pd3dDevice, colorfulTarget_, settings);
    // Passed on before Start, so a thread created during a pause begins paused.
    fcolorfulthread_->set_pause(FPaused);
    fcolorfulthread_->Start();
}

// The thread is stopped before the target it paints into is let go. bkcolorful_texture_ is left
// alone and keeps its last texture until it is replaced or reset.
void TMCtrlScrollArttext::EndColorful() {
    if (fcolorfulthread_) fcolorfulthread_->Stop();
    fcolorfulthread_.reset();
    colorfulTarget_.reset();
}

// Updates the play counter and returns true when playarea should stop. The id is also an output:
// it goes back to 0 unless play mode 1 is set and this zone is the one named in identity_.
bool TMCtrlScrollArttext::play_result(int32_t& id) {
    const PlayResultStep step = DecidePlayResult(PlayCounts(FPlayTimes_));
    FPlayTimes_ = step.FPlayTimes;
    if (step.playOver) {
        F_finish = true;
        FPlayOver = true;
    }
    bool answer = step.answer;
    if (step.waitForStop) answer = WaitForStopAfterPlayOver(env_, identity_.Formid);
    if (!(FPlaymode_ == 1 && identity_.fPlayZoneUsid == fzoneid_)) id = 0;
    return answer;
}

void TMCtrlScrollArttext::playareanull() {
    if (FStoped) return;
    FOneElementBusy_ = false;
    PlaceholderTiming timing = PlayTiming();
    timing.areaNullTime = env_.areaNullTime;
    placeholder_.Start(env_, timing, [this] {
        // With a single programme the placeholder running out does not report the area as played.
        if (identity_.ProCount > 1) FPlayOver = true;
    });
    FOneElementBusy_ = true;
}

// ---------------------------------------------------------------------------------------------------
// The scroll worker

void TMCtrlScrollArttext::Execute(std::stop_token stop, threadscrollshow& thread) {
    // Load runs once; its exceptions are caught here so that they do not leave the thread. After a
    // failure floadfinish stays unset and the watching passes are skipped.
    try {
        Load(thread);
    } catch (const std::exception& e) {
        // The element counts as played: the area reports and shows its background and border.
        thread.ffailed = true;
        env_.Log(std::string("arttext: ") + e.what());
        FPlayOver = true;
        return;
    }
    RunPasses(stop, env_.Clock(), kWatchPeriod, [&] { return Watch(thread); });
}

// Runs on the worker thread. The slow work, rasterising and creating the texture, is done without
// drawLock_, which is taken just to swap the finished texture in, so frames are not held up. An
// inner size of zero or less makes the rasteriser throw, and Execute reports it.
void TMCtrlScrollArttext::Load(threadscrollshow& thread) {
    if (thread.over()) return;
    const int32_t bw = fBorderwidth_;
    const int32_t Wi = width_ - 2 * bw, Hi = height_ - 2 * bw;
    const auto* element = dynamic_cast<const kav::model::TMArtText*>(
        FContainer->ElementList.at(static_cast<size_t>(thread.FCurBusyElement - 1)).element.get());
    if (!element) throw std::runtime_error("the element is no art text");
    auto& layer = *D3D_scrollbmpArttext_;
    layer.Setrunspeed(ArtTextRunSpeed(element->Direction(), element->Speed()));
    layer.SetInterval(element->Interval());
    if (element->FGradient) {
        const ArtTextStrips strips =
            drawarttextstrip_colorful(Wi, Hi, artinformation_, frotate_, FAlpha_, bw);
        if (element->FGradientEffection == 0 && g_pd3dDevice) {
            const QImage bands = drawcolorbands(Wi, Hi, frotate_, element->FGradientbrushmode);
            TexturePtr colour = kav::layers::TextureFromImage(*g_pd3dDevice, bands, Wi, Hi);
            std::lock_guard guard(drawLock_);
            bkcolorful_texture_ = std::move(colour);
        }
        layer.loadscrollartstream(strips.width, strips.height, strips.text, strips.mask);
    } else {
        const ArtTextStrips strips = drawarttextstrip(Wi, Hi, artinformation_, frotate_, FAlpha_, bw);
        layer.loadscrollartstream_normal(strips.width, strips.height, strips.text);
    }
    // Set last, because DrawArea takes loadfinish() as the sign that the strips can be drawn.
    thread.floadfinish = true;
}

// The return value is true on each path; what was found is passed on through f_over and FPlayOver.
// FPlayOver is set once and not touched again here.
bool TMCtrlScrollArttext::Watch(threadscrollshow& thread) {
    if (thread.over()) return true;
    if (env_.StopFlagSet(thread.f_index)) {
        thread.f_over = true;
    } else if (D3D_scrollbmpArttext_ && D3D_scrollbmpArttext_->PlayOver() && !FPlayOver) {
        FPlayOver = true;
    }
    return true;
}

// The wait comes before the reset because the worker still uses the object. Do not call this with
// drawLock_ held: Load may need the lock to finish.
void TMCtrlScrollArttext::EndWorker() {
    if (fscrollshowthread_) fscrollshowthread_->worker.TerminateAndWait(env_);
    fscrollshowthread_.reset();
}

// ---------------------------------------------------------------------------------------------------
// Stop

void TMCtrlScrollArttext::Stop_new() {
    SetStoppingFlags();
    try {
        // Teardown waits until the stop flag is seen, checking in steps of kStopStep.
        WaitUntil(env_, kStopStep, [this] { return StopFlag(); });
        if (FHasPic_) {
            EndWorker();
            EndColorful();
            // Taken after both threads have ended, and released at the end of this block, so
            // placeholder_.Stop runs without the lock.
            std::lock_guard guard(drawLock_);
            if (D3D_scrollbmpArttext_) {
                D3D_scrollbmpArttext_->Destory();
                D3D_scrollbmpArttext_.reset();
            }
            g_original_Texture.reset();
        }
        if (FHasNull_) placeholder_.Stop(env_);
        std::lock_guard guard(drawLock_);
        layers_.Destroy();
        g_bmpbuffer.reset();
        bkcolorful_texture_.reset();
        area_.Release();
    } catch (...) {
        // The renderer frees the controller next whatever happened here.
    }
}

// ---------------------------------------------------------------------------------------------------
// Per frame

int32_t TMCtrlScrollArttext::draw2DSence(bool changed) {
    // Checked before the lock, so a stopped or unopened area returns without waiting. Past this
    // point FinishArea runs even if BeginArea refuses or DrawArea throws.
    if (!FOpened || FStoped || !g_pd3dDevice || StopFlag()) return 0;
    std::lock_guard guard(drawLock_);
    if (area_.BeginArea()) {
        try {
            DrawArea(changed);
        } catch (...) {
            // The copy and the final quad still show what the area texture holds.
        }
    }
    area_.FinishArea();
    return 0;
}

// Expects drawLock_ to be held by the caller. The order is the stacking order: background or
// clearing first, then the text, and the border last so that it stays on top.
void TMCtrlScrollArttext::DrawArea(bool changed) {
    if (FHasNull_) {
        area_.ClearArea(kTransparentWhite);
        if (layers_.D3D_BmpStatic) layers_.D3D_BmpStatic->Transition_Render();
        layers_.RenderBorder();
        return;
    }
    if (fcurplaybk_ && layers_.D3D_bmpBackground) {
        if (changed)
            layers_.D3D_bmpBackground->shazzam_effect();
        else
            layers_.D3D_bmpBackground->shazzam_effect_static();
    } else {
        area_.ClearArea(kTransparentWhite);
    }
    auto* layer = D3D_scrollbmpArttext_.get();
    const bool loaded = fscrollshowthread_ && fscrollshowthread_->loadfinish();
    // Until the worker has loaded the strips and the layer has started, and again once its
    // transition is complete, the empty texture is drawn in place of the text.
    if (!FOneElementBusy_ || !loaded || !layer || !layer->startplay() || layer->TranstionsComplete()) {
        showbmptexture(g_original_Texture);
    } else {
        // Handed over each frame, since the texture can be replaced between frames by the worker
        // or a device reset.
        layer->SetBMP_ColorfulTexture(bkcolorful_texture_);
        const bool colourful = fcurplaybkGradient_;
        // Relies on the four moving stunts being greater than kStuntStatic.
        if (fcurplaystunt_ > kav::layers::kStuntStatic)
            colourful ? layer->shazzam_effect() : layer->shazzam_effect_normal();
        else
            colourful ? layer->shazzam_effect_static_colorful() : layer->shazzam_effect_static();
    }
    layers_.RenderBorder();
}

void TMCtrlScrollArttext::showbmptexture(const TexturePtr& texture) {
    // After a device loss the buffer is null until ondevicereset, and nothing is drawn.
    if (texture && g_bmpbuffer) kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpbuffer, texture);
}

// ---------------------------------------------------------------------------------------------------
// Device loss and reset

void TMCtrlScrollArttext::ondevicelost() {
    std::lock_guard guard(drawLock_);
    if (FHasNull_) {
        placeholder_.set_pause(true);
    } else if (fscrollshowthread_) {
        fscrollshowthread_->fpause = true;
    }
    // The threads' pause flags are set here without touching FPaused, which lets ondevicereset
    // tell a pause asked for by the user from this one.
    g_bmpbuffer.reset();
    bkcolorful_texture_.reset();
    if (fcolorfulthread_) fcolorfulthread_->set_pause(true);
    // Waits for a copy in progress.
    if (colorfulTarget_) colorfulTarget_->Release();
    area_.ondevicelost();
    layers_.ondevicelost();
    if (D3D_scrollbmpArttext_) D3D_scrollbmpArttext_->ondevicelost();
}

void TMCtrlScrollArttext::ondevicereset() {
    std::lock_guard guard(drawLock_);
    if (g_pd3dDevice) g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
    // The colour texture comes back empty: a static pattern is painted at the next play, an animated
    // one at the worker's next tick.
    if (colorfulTarget_ && g_pd3dDevice) {
        // Uses the same inner size as StartColorful. The new texture has to be published before
        // the thread resumes, or frames would go on without it.
        colorfulTarget_->Create(*g_pd3dDevice, width_ - 2 * fBorderwidth_, height_ - 2 * fBorderwidth_);
        bkcolorful_texture_ = colorfulTarget_->texture();
        if (fcolorfulthread_ && !FPaused) fcolorfulthread_->set_pause(false);
    }
    area_.ondevicereset();
    layers_.ondevicereset();
    if (D3D_scrollbmpArttext_) D3D_scrollbmpArttext_->ondevicereset();
    if (FHasNull_) {
        // A placeholder paused through pause() stays paused after the reset.
        if (!FPaused) placeholder_.set_pause(false);
    } else if (fscrollshowthread_ && !FPaused) {
        fscrollshowthread_->fpause = false;
    }
}

void RegisterArtTextController(ControllerFactory& factory) {
    // kPlays is also what Open and playarea check, so the registered types and the accepted ones
    // stay the same.
    factory.Register(kKindArtText, kPlays,
                     [](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
                         return std::make_unique<TMCtrlScrollArttext>(env);
                     });
}

}  // namespace kav::controllers
