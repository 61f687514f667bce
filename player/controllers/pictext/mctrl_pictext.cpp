#include "player/controllers/pictext/mctrl_pictext.h"

#include <algorithm>
#include <filesystem>

#include "platform/d3d/d3dx.h"
#include "player/controllers/contract/area_pictures.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/contract/element_background_info.h"
#include "player/controllers/contract/play_result.h"
#include "player/foundation/lists/speed_list.h"
#include "player/foundation/shared/transition_list.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"
#include "player/model/picture/picture_element.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::layers::TexturePtr;
using kav::model::TMPicText;
using enum kav::model::PicFileStyle;

namespace {

constexpr auto kPagePeriod = 30ms;
constexpr auto kWatchPeriod = 20ms;
constexpr auto kStopStep = 10ms;
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;
constexpr uint32_t kOpaqueCyan = 0xFF00FFFFu;
// The play style while the placeholder plays.
constexpr int32_t kPlaceholderStyle = 99;

bool IsPageStyle(int32_t style) {
    return style == kPicPicture || style == kPicTextFile || style == kPicRtf || style == kPicWord;
}

bool IsVideoStyle(int32_t style) {
    return style == kPicVideo || style == kPicStreamUrl;
}

}  // namespace

TMCtrlPicText::TMCtrlPicText(const ControllerEnvironment& env)
    : TAreaTextureController(env, EntrySizing::CopiesOnly),
      FWinHandle(std::make_unique<kav::win::MessageWindow>()) {
    // The hidden window serves the calls that threads hand to the main thread; nothing else.
    FWinHandle->Bind(kMsgRunOnMainThread, [](kav::win::WParam w, kav::win::LParam) -> kav::win::LResult {
        (*reinterpret_cast<const std::function<void()>*>(w))();
        return 1;
    });
}

TMCtrlPicText::~TMCtrlPicText() {
    // Threads blocked on a main-thread call are released when the window goes.
    if (checkareathread) checkareathread->worker.Terminate();
    {
        std::lock_guard guard(threadsLock_);
        if (fbmplistshowthread) fbmplistshowthread->worker.Terminate();
        if (fgifshowthread) fgifshowthread->worker.Terminate();
    }
    if (fnullshow_) fnullshow_->Worker().Terminate();
    {
        std::lock_guard guard(threadsLock_);
        for (auto& slot : fmoviethread) {
            if (slot) {
                slot->f_manulstop = true;
                slot->worker.Terminate();
            }
        }
    }
    FWinHandle.reset();
    checkareathread.reset();
    fbmplistshowthread.reset();
    fgifshowthread.reset();
    fnullshow_.reset();
    fmoviethread = {};
}

std::string_view TMCtrlPicText::KindCode() const {
    return kKindPicText;
}

kav::win::WindowHandle TMCtrlPicText::WinHandle() const {
    return FWinHandle ? FWinHandle->handle() : 0;
}

int32_t TMCtrlPicText::ElementCount() const {
    return FContainer ? static_cast<int32_t>(FContainer->ElementList.size()) : 0;
}

kav::model::TElement* TMCtrlPicText::ElementAt(int32_t index) const {
    if (!FContainer || index < 0 || index >= ElementCount()) return nullptr;
    return FContainer->ElementList[static_cast<size_t>(index)].element.get();
}

TMPicText* TMCtrlPicText::PicAt(int32_t index) const {
    return dynamic_cast<TMPicText*>(ElementAt(index));
}

TexturePtr TMCtrlPicText::original_Texture() const {
    std::lock_guard guard(originalLock_);
    return g_original_Texture;
}

void TMCtrlPicText::SetOriginal(TexturePtr texture) {
    std::lock_guard guard(originalLock_);
    g_original_Texture = std::move(texture);
}

// ---------------------------------------------------------------------------------------------------
// Opening

void TMCtrlPicText::Open(const ControllerOpenArgs& args) {
    if (!args.aContainer) return;
    TakeOpenFields(args);

    const std::string& type = FContainer->ElementType();
    if (type == "text")
        areaKind_ = AreaKind::Text;
    else if (type == "cell")
        areaKind_ = AreaKind::Cell;
    else if (type == "picandtext" || type == "picture" || type == "video")
        areaKind_ = AreaKind::Picture;
    else
        areaKind_ = AreaKind::None;

    OpenAreaSurface();
    InitializeoriginalTexture();

    const int32_t B = fBorderwidth_;
    if (B > 0 && g_pd3dDevice) {
        D3D_Frame = std::make_unique<kav::layers::TVD3D_FrameBorder>();
        D3D_Frame->Create({g_pd3dDevice, Left_, top_, Left_ + width_, top_ + height_, 255, fBorderColor_, B});
        D3D_Frame->Initialize();
    }

    if (g_pd3dDevice) {
        // Shows nothing until an element gives it a background.
        D3D_bmpBackground = std::make_unique<kav::layers::TVD3D_FrameBmpBackground>();
        D3D_bmpBackground->Create({g_pd3dDevice, B, B, width_ - B, height_ - B, 0, 100.0f});
        D3D_bmpBackground->set_FramePeriod(env_.framePeriod);
        D3D_bmpBackground->Initialize();
    }

    const float calpha = AreaAlphaUnit(FAlpha_);
    auto makePageLayer = [&] {
        D3D_bmplist_ = std::make_unique<kav::layers::TVD3D_FrameBmpMutil>();
        D3D_bmplist_->Create(
            {g_pd3dDevice, B, B, width_ - B, height_ - B, kav::layers::kNoColorKey, frotate_, calpha});
        D3D_bmplist_->set_FramePeriod(env_.framePeriod);
        if (env_.transitions || env_.random)
            D3D_bmplist_->set_TransitionChoice(env_.transitions, env_.random);
        D3D_bmplist_->Initialize();
    };
    const int32_t count = ElementCount();
    if (areaKind_ == AreaKind::Text || areaKind_ == AreaKind::Cell) {
        if (count > 0) {
            FHasPic_ = true;
            makePageLayer();
        } else {
            FHasNull_ = true;
        }
    } else if (areaKind_ == AreaKind::Picture) {
        if (count > 0) {
            for (int32_t i = 0; i < count; ++i) {
                TMPicText* e = PicAt(i);
                if (!e) continue;
                switch (e->FFileStyle) {
                    case kPicVideo:
                    case kPicStreamUrl:
                        FHasMovie_ = true;
                        e->Floaded = false;
                        e->Fthreadid = 0;
                        break;
                    case kPicTextFile:
                    case kPicRtf:
                    case kPicWord:
                        FHasdoc_ = true;
                        e->SetPicEnd(false);
                        e->FCurShowedBmpW = 0;
                        e->FCurShowedBmpH = 0;
                        e->hasConverted = false;
                        break;
                    case kPicGif:
                        FHasGif_ = true;
                        break;
                    case kPicPicture:
                    case kPicCellPages:
                    case kPicTextPages:
                        FHasPic_ = true;
                        break;
                    default:
                        break;
                }
            }
            if (FHasdoc_ || FHasPic_) makePageLayer();
            if (FHasGif_ && g_pd3dDevice) {
                D3D_bmpgif_ = std::make_unique<kav::layers::TVD3D_FrameBmpgif>();
                D3D_bmpgif_->Create({g_pd3dDevice, B, B, width_ - B, height_ - B, kav::layers::kNoColorKey,
                                     frotate_, calpha});
                D3D_bmpgif_->set_transprent_clr(kav::layers::kNoColorKey);
                D3D_bmpgif_->set_FramePeriod(env_.framePeriod);
                D3D_bmpgif_->Initialize();
            }
        } else {
            FHasNull_ = true;
        }
    }

    if (FHasNull_ && g_pd3dDevice) {
        D3D_BmpStatic_ = std::make_unique<kav::layers::TVD3D_FrameStaticbmp>();
        D3D_BmpStatic_->Create(
            {g_pd3dDevice, B, B, width_ - B, height_ - B, kav::layers::kNoColorKey, calpha});
        D3D_BmpStatic_->set_aspect_ratio(false);
        D3D_BmpStatic_->set_transprent_clr(kav::layers::kNoColorKey);
        D3D_BmpStatic_->Initialize();
        D3D_BmpStatic_->loadpng(showplaceholder(InnerWidth(), InnerHeight(), B, FContainer->PName()));
    }

    FOpened = true;
    checkareathread = std::make_unique<threadareacomplete>();
    checkareathread->worker.Start([this](std::stop_token stop) {
        RunPasses(stop, env_.Clock(), kWatchPeriod, [this] {
            WatcherPass();
            return true;
        });
        env_.Log(std::to_string(identity_.Formid) + "_mutilfile thread look destroy");
    });
}

void TMCtrlPicText::InitializeoriginalTexture() {
    SetOriginal(nullptr);
    if (areaKind_ == AreaKind::Picture) {
        create_originaltexture();
    } else if (areaKind_ == AreaKind::Text || areaKind_ == AreaKind::Cell) {
        nulltexture();
    }
    InitializepicTexture(lastplay_hasvideo_.load());
}

void TMCtrlPicText::create_originaltexture() {
    if (!g_pd3dDevice || width_ <= 0 || height_ <= 0) return;
    TexturePtr texture;
    if (kav::d3d::Failed(g_pd3dDevice->CreateTexture(width_, height_, kav::d3d::kUsageRenderTarget,
                                                     kav::d3d::Format::A8R8G8B8, kav::d3d::Pool::Default,
                                                     texture))) {
        return;
    }
    g_pd3dDevice->ColorFill(texture->surface(), nullptr, 0xFF000000u);
    SetOriginal(texture);
}

void TMCtrlPicText::nulltexture() {
    if (!g_pd3dDevice) return;
    const QByteArray png = showpngnull(InnerWidth(), InnerHeight(), 0, 0);
    TexturePtr texture = png.isEmpty() ? nullptr : kav::layers::TextureFromPicture(*g_pd3dDevice, png);
    g_nil_Texture = texture;
    SetOriginal(texture);
}

void TMCtrlPicText::InitializepicTexture(bool hasvideo) {
    if (!original_Texture()) nulltexture();
    setbmpbuffer_position(hasvideo);
}

void TMCtrlPicText::setbmpbuffer_position(bool hasvideo) {
    const int32_t B = fBorderwidth_;
    auto v = kav::layers::MakeQuadVertices(B, B, width_ - B, height_ - B, kav::d3d::Argb(255, 255, 0, 0));
    if (hasvideo) {
        // Where the picture's top-left, top-right, bottom-right and bottom-left texels go, as corner
        // indexes 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left of the inner rectangle.
        static constexpr int kCorners[4][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {1, 2, 3, 0}, {3, 0, 1, 2}};
        const int r = (frotate_ >= 0 && frotate_ <= 3) ? frotate_ : 0;
        const auto plain = v;
        for (int i = 0; i < 4; ++i) {
            v[i].x = plain[kCorners[r][i]].x;
            v[i].y = plain[kCorners[r][i]].y;
        }
    }
    g_bmp_vertices = v;
    g_bmpbuffer = g_pd3dDevice ? kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices) : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Play, pause

void TMCtrlPicText::play() {
    if (!FOpened) return;
    if (started_ && FPaused) {
        FPaused = false;
        SetContentPause(false);
    } else if (!started_) {
        started_ = true;
        fplayid_ = 0;
        FPlayTimes_ = 0;
        fistplay_ = false;
        if (FHasNull_)
            playareanull();
        else
            playarea(0);
    }
    SetPlayingFlags();
}

void TMCtrlPicText::pause() {
    FPlaying = false;
    SetContentPause(true);
    FPaused = true;
    FStoped = false;
}

void TMCtrlPicText::SetContentPause(bool paused) {
    if (FHasNull_) {
        if (fnullshow_) fnullshow_->set_pause(paused);
    } else {
        const int32_t style = fcurplaystyle_.load();
        if (D3D_bmplist_ && (areaKind_ != AreaKind::Picture || IsPageStyle(style)))
            D3D_bmplist_->set_Pause(paused);
        if (D3D_bmpgif_ && (style == kPicGif || style == kPicGifPath)) D3D_bmpgif_->set_Pause(paused);
        if (D3D_bmpBackground && areaKind_ != AreaKind::Picture) D3D_bmpBackground->set_Pause(paused);
        if (areaKind_ == AreaKind::Picture && IsVideoStyle(style)) {
            if (auto slot = Slot(curvideothreadindex)) {
                std::lock_guard texture(slot->textureLock);
                if (slot->F_ffmpegmovie) {
                    if (paused)
                        slot->F_ffmpegmovie->PauseMovie();
                    else
                        slot->F_ffmpegmovie->resumemovie();
                    slot->F_ffmpegmovie->pause = paused;
                }
            }
        }
    }
    if (checkareathread) checkareathread->fpause = paused;
}

void TMCtrlPicText::playareanull() {
    FOneElementBusy_ = true;
    fcurplaystyle_ = kPlaceholderStyle;
    PlaceholderTiming timing = PlayTiming();
    timing.areaNullTime = env_.areaNullTime;
    fnullshowthread_ = true;
    fnullshow_ = std::make_unique<threadnullshow>(
        env_, timing, [this] { FPlayOver = true; }, [this] { fnullshowthread_ = false; });
    fnullshow_->Start();
}

bool TMCtrlPicText::play_result(int32_t& id) {
    PlayCountState state;
    state.FPlaymode = FPlaymode_;
    state.fzoneid = fzoneid_;
    state.fPlayZoneUsid = identity_.fPlayZoneUsid;
    state.FPlayTimes = FPlayTimes_;
    state.FZoneTimes = FZoneTimes_;
    state.FmainTimes = FmainTimes_;
    state.FProCount = identity_.ProCount;
    state.FAreaCount = FAreaCount_;
    const PlayResultStep step = DecidePlayResult(state);
    FPlayTimes_ = step.FPlayTimes;
    if (step.playOver) {
        F_finish_ = true;
        FPlayOver = true;
    }
    bool answer = step.answer;
    if (step.waitForStop) answer = WaitForStopAfterPlayOver(env_, identity_.Formid);
    if (answer) listEnded_ = true;
    if (!answer) {
        id = 0;
        fplayid_ = 0;
    }
    return answer;
}

void TMCtrlPicText::playarea(int32_t id) {
    if (FStoped) return;
    if (StopFlag()) {
        env_.Log(std::to_string(identity_.Formid) + "_playstatic");
        return;
    }
    fistplay_ = true;
    if (!original_Texture()) InitializeoriginalTexture();
    FOneElementBusy_ = false;

    if (areaKind_ == AreaKind::Picture) {
        if (id >= ElementCount()) {
            if (play_result(id)) return;
        }
        TMPicText* e = PicAt(id);
        const int32_t style = e ? e->FFileStyle : kPicNone;
        fcurplaystyle_ = style;
        if (IsPageStyle(style)) {
            StartPageElement(id, style, e->Stunt(), e->Direction(), true);
        } else if (IsVideoStyle(style)) {
            loadvideofile_info(id, 0);
            FOneElementBusy_ = true;
        } else if (style == kPicGif || style == kPicGifPath) {
            StartGifElement(id, style);
        }
        // Styles nothing plays leave the area on its picture.
        return;
    }
    if (areaKind_ == AreaKind::Text || areaKind_ == AreaKind::Cell) {
        const int32_t style = areaKind_ == AreaKind::Text ? kPicTextPages : kPicCellPages;
        fcurplaystyle_ = style;
        if (D3D_bmplist_) {
            D3D_bmplist_->set_startplay(false);
            D3D_bmplist_->set_Loadeffectfile_finish(false);
        }
        if (id >= ElementCount()) {
            if (play_result(id)) return;
        }
        kav::model::TElement* e = ElementAt(id);
        if (!e) return;
        fcurplaystunt_ = e->Stunt();
        fchangbk_ = true;
        const kav::model::ElementBackground* background =
            env_.elementBackground ? env_.elementBackground(*e) : nullptr;
        fcurplaybk_ = background && background->FBkground;
        if (fcurplaybk_ && D3D_bmpBackground) {
            D3D_bmpBackground->set_Alpha(static_cast<float>(background->FBkAlpha));
            D3D_bmpBackground->initbkfileinfro(BackgroundFileInfo(*background));
            D3D_bmpBackground->Convertbackgroundfile();
        }
        fchangbk_ = false;
        StartPageElement(id, style, e->Stunt(), e->Direction(), true);
    }
}

void TMCtrlPicText::StartPageElement(int32_t id, int32_t style, int32_t stunt, int32_t direction,
                                     bool pickTransition) {
    if (!D3D_bmplist_) return;
    D3D_bmplist_->set_startplay(false);
    D3D_bmplist_->set_Loadeffectfile_finish(false);
    D3D_bmplist_->set_original_Texture(original_Texture());
    D3D_bmplist_->set_TranstionsComplete(false);
    D3D_bmplist_->set_showAlpha_b(lastplay_hasvideo_.load());
    if (pickTransition) {
        kav::foundation::PickedTransition picked;
        if (env_.PickTransition(stunt, direction, picked)) {
            D3D_bmplist_->set_fxname(picked.FxName);
            D3D_bmplist_->set_ResMaskfile(picked.MaskName);
        }
    }
    StartElementThread(fbmplistshowthread, id, style, &TMCtrlPicText::PageThreadExecute);
}

void TMCtrlPicText::StartElementThread(std::shared_ptr<threadbmplistshow>& slot, int32_t id, int32_t style,
                                       void (TMCtrlPicText::*body)(std::stop_token, threadbmplistshow&)) {
    auto thread = std::make_shared<threadbmplistshow>();
    thread->FCurBusyElement = id + 1;
    thread->FElementStyle = style;
    {
        std::lock_guard guard(threadsLock_);
        slot = thread;
    }
    // Busy before the thread runs: a fast load must not replace the kept picture while the draw
    // still shows it as the previous element's.
    FOneElementBusy_ = true;
    threadbmplistshow* raw = thread.get();
    thread->worker.Start([this, raw, body](std::stop_token stop) { (this->*body)(stop, *raw); });
}

void TMCtrlPicText::RunOnMainThread(const std::function<void()>& call) {
    if (!FWinHandle) return;
    kav::win::SendMessage(FWinHandle->handle(), kMsgRunOnMainThread,
                          reinterpret_cast<kav::win::WParam>(&call));
}

bool TMCtrlPicText::LoadPages(threadbmplistshow& thread) {
    kav::model::TElement* e = ElementAt(thread.FCurBusyElement - 1);
    auto* layer = D3D_bmplist_.get();
    if (!e || !layer) return false;
    TMPicText* pic = dynamic_cast<TMPicText*>(e);

    const int32_t stunt = e->Stunt();
    if (stunt < 25) {
        layer->set_runspeed(18 - e->Speed());
    } else {
        const bool vertical = !(stunt == 25 || stunt == 27);
        layer->set_runspeed(17 - kav::foundation::GetScrollSpeedValue(false, vertical, e->Speed()));
    }
    layer->set_runstunt(stunt);
    layer->set_runinterval(e->Interval() * 1000);

    std::string extension;
    bool autoUpdate = false;
    bool isPng = false;
    int32_t fileStyle = 0;
    if (areaKind_ == AreaKind::Cell) {
        fileStyle = kPicCellPages;
        extension = ".txcpic";
    } else if (areaKind_ == AreaKind::Text) {
        fileStyle = kPicTextPages;
        extension = ".txfpic";
    } else {
        fileStyle = pic ? pic->FFileStyle : kPicVideo;
        if (fileStyle == kPicWord || fileStyle == kPicRtf)
            extension = ".wpic";
        else if (fileStyle == kPicTextFile)
            extension = ".tpic";
        else if (fileStyle == kPicPicture)
            extension = ".ppic";
        if ((fileStyle == kPicRtf || fileStyle == kPicTextFile) && pic) autoUpdate = pic->FFile_AutoUpdate;
        if (fileStyle == kPicPicture && pic) {
            std::string ext = std::filesystem::path(pic->FRealFileName).extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            isPng = ext == ".PNG";
        }
    }
    layer->set_showfilestyle(fileStyle);
    layer->set_loop(identity_.ProCount == 1 && ElementCount() == 1 && !autoUpdate);
    if (autoUpdate && pic) pic->FFile_Open = true;
    layer->set_FileName(env_.cacheFolder / (e->Uniqulid() + extension));

    RunOnMainThread([layer] { layer->startaddbmpstream(); });
    if (fileStyle == kPicPicture)
        layer->Convertpiclistfile(isPng);
    else
        layer->Convertpnglistfile();
    layer->finishaddbmpstream();
    if (pic) pic->FFile_Open = false;
    // The draw goes through the layer from here on; only then does the kept picture become the
    // element's last page, so no frame shows that page before the first one.
    thread.floadfinish = true;
    SetOriginal(layer->GetCurtexture());
    return autoUpdate;
}

void TMCtrlPicText::PageThreadExecute(std::stop_token stop, threadbmplistshow& thread) {
    bool load = true;
    bool autoUpdate = false;
    RunPasses(stop, env_.Clock(), kPagePeriod, [&] {
        if (load) {
            load = false;
            autoUpdate = LoadPages(thread);
            return true;
        }
        if (thread.f_over) return true;
        if (StopFlag()) {
            thread.f_over = true;
        } else if (D3D_bmplist_ && D3D_bmplist_->TranstionsComplete()) {
            if (identity_.ProCount == 1 && ElementCount() == 1 && autoUpdate) {
                load = true;
            } else {
                thread.f_over = true;
            }
        }
        return true;
    });
}

void TMCtrlPicText::FreeElementThread(std::shared_ptr<threadbmplistshow>& slot) {
    std::shared_ptr<threadbmplistshow> thread;
    {
        std::lock_guard guard(threadsLock_);
        thread = std::move(slot);
    }
    if (!thread || thread->worker.TerminateAndWait(env_)) return;
    // The bounded wait gave up: the thread is joined when freed, and until it ends it may still hand
    // a call to this thread, so keep serving those calls while waiting.
    while (!thread->worker.Finished()) {
        env_.PumpMessages();
        env_.Clock().SleepFor(kStopStep);
    }
}

void TMCtrlPicText::PlayNextElement(std::shared_ptr<threadbmplistshow>& slot) {
    FOneElementBusy_ = false;
    FreeElementThread(slot);
    fplayid_ = fplayid_ + 1;
    playarea(fplayid_);
}

void TMCtrlPicText::WatcherPass() {
    if (!FOpened || !checkareathread || checkareathread->fpause || StopFlag() || !FOneElementBusy_) return;
    // Held by the program change: a finished element stays on its last picture and its thread is
    // kept until the hold is lifted, so the area goes on from there when the program plays on.
    if (Fplaystatic) return;
    if (WatchVideoEnd()) return;
    {
        std::shared_ptr<threadbmplistshow> gif;
        bool hasPage = false;
        {
            std::lock_guard guard(threadsLock_);
            gif = fgifshowthread;
            hasPage = fbmplistshowthread != nullptr;
        }
        if (!hasPage && gif && gif->f_over) {
            if (FStoped) return;
            gif.reset();
            PlayNextElement(fgifshowthread);
            return;
        }
    }
    std::shared_ptr<threadbmplistshow> page;
    {
        std::lock_guard guard(threadsLock_);
        page = fbmplistshowthread;
    }
    if (page && page->f_over) {
        if (FStoped) return;
        page.reset();
        PlayNextElement(fbmplistshowthread);
    }
}

// ---------------------------------------------------------------------------------------------------
// Stop

void TMCtrlPicText::Stop_new() {
    SetStoppingFlags();
    try {
        WaitUntil(env_, kStopStep, [this] { return FOpened.load(); });
        WaitUntil(env_, kStopStep, [this] { return StopFlag(); });
        if (checkareathread) {
            checkareathread->worker.TerminateAndWait(env_);
            checkareathread.reset();
        }
        if (FHasMovie_) {
            for (int32_t i = 0; i < 2; ++i) {
                auto slot = Slot(i);
                if (!slot) continue;
                WaitUntil(env_, 20ms, [&] { return slot->m_movieload.load(); });
                slot->f_manulstop = true;
                slot->worker.TerminateAndWait(env_);
                std::lock_guard guard(threadsLock_);
                fmoviethread[static_cast<size_t>(i)].reset();
            }
            std::lock_guard guard(CS);
            g_bmpbuffer.reset();
            g_bmpvideobuffer.reset();
        }
        if (FHasdoc_ || FHasPic_) {
            FreeElementThread(fbmplistshowthread);
            if (D3D_bmplist_) D3D_bmplist_->Destory();
        }
        if (FHasGif_) {
            FreeElementThread(fgifshowthread);
            if (D3D_bmpgif_) D3D_bmpgif_->Destory();
        }
        SetOriginal(nullptr);
        area_.Release();
        if (fnullshow_) {
            if (fnullshowthread_) fnullshow_->Queue().Post(kMsgLeavePlaceholder);
            WaitUntil(env_, kStopStep, [this] { return !fnullshowthread_.load(); });
            fnullshow_->Worker().TerminateAndWait(env_);
            if (D3D_BmpStatic_) D3D_BmpStatic_->Destory();
        }
        if (D3D_Frame) D3D_Frame->Destory();
        if (D3D_bmpBackground) {
            D3D_bmpBackground->stop();
            D3D_bmpBackground->Destory();
        }
    } catch (...) {
        // The renderer frees the controller next whatever happened here.
    }
}

// ---------------------------------------------------------------------------------------------------
// Frame

void TMCtrlPicText::setcopyinfo(const CopyEntry& entry) {
    area_.setcopyinfo(entry.p_left, entry.p_top, entry.p_width, entry.p_height, entry.p_style,
                      entry.p_iscopy);
}

void TMCtrlPicText::refreshfinalpositionnew(int32_t p_left, int32_t p_top, int32_t p_width,
                                            int32_t p_height) {
    if (!FOpened) return;
    area_.refreshfinalposition(p_left, p_top, p_width, p_height);
    if (fBorderwidth_ > 0 && D3D_Frame) {
        D3D_Frame->set_X(p_left);
        D3D_Frame->set_Y(p_top);
        D3D_Frame->set_cx(p_left + p_width);
        D3D_Frame->set_cy(p_top + p_height);
        D3D_Frame->Initialize();
    }
}

int32_t TMCtrlPicText::draw2DSence(bool changed) {
    if (!FOpened || StopFlag() || !FContainer || FStoped || !g_pd3dDevice || fcurplaystyle_ == kPicNone) return 0;
    std::lock_guard guard(CS);
    if (!area_.BeginArea()) return 0;
    try {
        DrawContent(changed);
    } catch (...) {
        env_.Log("pictext render error");
        area_.ClearArea(kOpaqueCyan);
    }
    area_.FinishArea();
    if (fBorderwidth_ > 0 && D3D_Frame) D3D_Frame->Render();
    return 0;
}

void TMCtrlPicText::ClearAreaTexture(uint32_t argb) {
    area_.ClearArea(argb);
}

void TMCtrlPicText::showoldtexture() {
    showbmptexture(original_Texture(), false);
}

void TMCtrlPicText::showniltexture() {
    showbmptexture(g_nil_Texture, false);
}

void TMCtrlPicText::showbmptexture(const TexturePtr& texture, bool video) {
    // The video quad is the picture quad built with video orientation.
    if (video && (!texture || !g_bmpbuffer)) env_.Log("null textu");
    if (texture && g_bmpbuffer) kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpbuffer, texture);
}

void TMCtrlPicText::DrawContent(bool changed) {
    if (FHasNull_) {
        if (D3D_BmpStatic_) D3D_BmpStatic_->Transition_Render();
        return;
    }
    std::shared_ptr<threadbmplistshow> page;
    {
        std::lock_guard guard(threadsLock_);
        page = fbmplistshowthread;
    }
    const bool busy = FOneElementBusy_;
    auto* layer = D3D_bmplist_.get();
    const bool pagesReady = busy && page && page->floadfinish && layer && layer->startplay();

    if (areaKind_ == AreaKind::Text || areaKind_ == AreaKind::Cell) {
        if (!fcurplaybk_ || fchangbk_ || !D3D_bmpBackground) {
            ClearAreaTexture(kTransparentWhite);
        } else if (changed) {
            D3D_bmpBackground->shazzam_effect();
        } else {
            D3D_bmpBackground->shazzam_effect_static();
        }
        if (!busy) {
            showoldtexture();
        } else if (pagesReady) {
            if (layer->TranstionsComplete())
                showoldtexture();
            else
                layer->shazzam_effect_all();
        } else if (fcurplaystunt_ < 25) {
            showoldtexture();
        } else {
            showniltexture();
        }
        return;
    }
    if (areaKind_ == AreaKind::Picture) {
        const int32_t style = fcurplaystyle_;
        if (IsVideoStyle(style)) {
            DrawVideo();
        } else if (style == kPicGif || style == kPicGifPath) {
            std::shared_ptr<threadbmplistshow> gif;
            {
                std::lock_guard guard(threadsLock_);
                gif = fgifshowthread;
            }
            auto* gifLayer = D3D_bmpgif_.get();
            if (busy && gif && gif->floadfinish && gifLayer && gifLayer->startplay() &&
                !gifLayer->TranstionsComplete()) {
                gifLayer->shazzam_effect();
            } else {
                showoldtexture();
            }
        } else if (IsPageStyle(style)) {
            ClearAreaTexture(kTransparentWhite);
            if (pagesReady && !layer->TranstionsComplete())
                layer->shazzam_effect_all();
            else
                showoldtexture();
        } else {
            showoldtexture();
        }
        return;
    }
    showbmptexture(original_Texture(), lastplay_hasvideo_.load());
}

// ---------------------------------------------------------------------------------------------------
// Device loss and reset

void TMCtrlPicText::ondevicelost() {
    std::lock_guard guard(CS);
    area_.ondevicelost();
    g_bmpbuffer.reset();
    SetOriginal(nullptr);
    g_nil_Texture.reset();
    if (D3D_Frame) D3D_Frame->ondevicelost();
    if (FHasNull_) {
        if (fnullshow_) fnullshow_->set_pause(true);
        if (D3D_BmpStatic_) D3D_BmpStatic_->ondevicelost();
    } else {
        if (D3D_bmplist_) D3D_bmplist_->ondevicelost();
        if (D3D_bmpgif_) D3D_bmpgif_->ondevicelost();
        if (D3D_bmpBackground) D3D_bmpBackground->ondevicelost();
        g_bmpvideobuffer.reset();
        const int32_t style = fcurplaystyle_.load();
        if (areaKind_ == AreaKind::Picture && IsVideoStyle(style)) {
            for (int32_t i = 0; i < 2; ++i) {
                if (auto slot = Slot(i)) {
                    std::lock_guard texture(slot->textureLock);
                    if (slot->F_ffmpegmovie && slot->F_ffmpegmovie->Created3dresource())
                        slot->F_ffmpegmovie->ondevicelost();
                }
            }
        }
    }
}

void TMCtrlPicText::ondevicereset() {
    std::lock_guard guard(CS);
    area_.ondevicereset();
    if (areaKind_ == AreaKind::Picture)
        create_originaltexture();
    else if (areaKind_ == AreaKind::Text || areaKind_ == AreaKind::Cell)
        nulltexture();
    if (g_pd3dDevice) g_bmpbuffer = kav::layers::CreateQuadBuffer(*g_pd3dDevice, g_bmp_vertices);
    if (D3D_Frame) D3D_Frame->ondevicereset();
    if (FHasNull_) {
        if (D3D_BmpStatic_) D3D_BmpStatic_->ondevicereset();
        if (fnullshow_ && !FPaused) fnullshow_->set_pause(false);
    } else {
        if (D3D_bmplist_) D3D_bmplist_->ondevicereset();
        if (D3D_bmpgif_) D3D_bmpgif_->ondevicereset();
        if (D3D_bmpBackground) D3D_bmpBackground->ondevicereset();
        const int32_t style = fcurplaystyle_.load();
        if (areaKind_ == AreaKind::Picture && IsVideoStyle(style)) {
            for (int32_t i = 0; i < 2; ++i) {
                if (auto slot = Slot(i)) {
                    std::lock_guard texture(slot->textureLock);
                    if (slot->F_ffmpegmovie) slot->F_ffmpegmovie->ondevicereset();
                }
            }
        }
    }
    if (checkareathread) checkareathread->fpause = false;
}

void TMCtrlPicText::StartGifElement(int32_t id, int32_t style) {
    // Style 5 has no layer of its own: without a GIF element of style 4 in the area it plays nothing.
    if (!D3D_bmpgif_) return;
    FOneElementBusy_ = false;
    D3D_bmpgif_->set_startplay(false);
    D3D_bmpgif_->set_Loadeffectfile_finish(false);
    D3D_bmpgif_->set_original_Texture(original_Texture());
    D3D_bmpgif_->set_TranstionsComplete(false);
    StartElementThread(fgifshowthread, id, style, &TMCtrlPicText::GifThreadExecute);
}

void TMCtrlPicText::GifThreadExecute(std::stop_token stop, threadbmplistshow& thread) {
    bool loaded = false;
    RunPasses(stop, env_.Clock(), kPagePeriod, [&] {
        auto* layer = D3D_bmpgif_.get();
        if (!layer) return false;
        if (!loaded) {
            loaded = true;
            TMPicText* e = PicAt(thread.FCurBusyElement - 1);
            if (!e) {
                thread.f_over = true;
                return true;
            }
            layer->set_loop(identity_.ProCount == 1 && ElementCount() == 1);
            layer->set_runeffect(e->FEffection);
            layer->set_runspeed(e->Speed());
            layer->set_runinterval(e->Interval() * 1000);
            layer->set_element_count(e->FGifCount);
            layer->set_filename(e->FRealFileName);
            layer->startaddgifbmpstream();
            layer->Convertgiffile();
            layer->finishaddgifbmpstream();
            thread.floadfinish = true;
            SetOriginal(layer->GetCurtexture());
            return true;
        }
        if (!thread.f_over && (StopFlag() || layer->TranstionsComplete())) thread.f_over = true;
        return true;
    });
}

void RegisterPicTextController(ControllerFactory& factory) {
    factory.Register(kKindPicText,
                     [](const ControllerEnvironment& env) { return std::make_unique<TMCtrlPicText>(env); });
}

}  // namespace kav::controllers
