#include "player/controllers/scrollvti/mctrl_scroll_vti.h"

#include "platform/d3d/types.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/scrollvti/vti_rules.h"
#include "player/foundation/lists/speed_list.h"
#include "player/model/core/element_container.h"
#include "player/model/singleline/single_line_element.h"

namespace kav::controllers {

using namespace std::chrono_literals;

namespace {
constexpr auto kLoadPeriod = 30ms;
constexpr const char* kAreaType = "singletextvti";
}  // namespace

TMCtrlScrollVti::TMCtrlScrollVti(const ControllerEnvironment& env) : TScrollAreaBase(env, kAreaType) {
    // The watcher starts the next element itself; the message is answered all the same.
    FWinHandle->Bind(kMsgNextScrollElement, [this](kav::win::WParam, kav::win::LParam) -> kav::win::LResult {
        try {
            playarea(++fplayid_);
        } catch (const std::exception& e) {
            LogFailure("next element", e.what());
        }
        return 0;
    });
}

TMCtrlScrollVti::~TMCtrlScrollVti() {
    if (checkareathread) checkareathread->Terminate();
    checkareathread.reset();
    if (fbmplistshowthread) fbmplistshowthread->worker.Terminate();
    fbmplistshowthread.reset();
}

std::string_view TMCtrlScrollVti::KindCode() const {
    return kKindScrollVti;
}

// ---------------------------------------------------------------------------------------------------
// Opening, play, pause, stop

void TMCtrlScrollVti::Open(const ControllerOpenArgs& args) {
    if (!OpenCommon(args)) {
        StartWatcher([] { return true; });
        return;
    }
    if (FHasPic_ && g_pd3dDevice) {
        std::lock_guard guard(CS);
        D3D_scrollbmplist_ = std::make_unique<kav::layers::TVD3D_FrameBmpMutilVti>();
        D3D_scrollbmplist_->Create({g_pd3dDevice, Left_ + B_, top_ + B_, Left_ + width_ - B_,
                                    top_ + height_ - B_, kav::layers::kNoColorKey, frotate_, AreaAlpha()});
        D3D_scrollbmplist_->set_FramePeriod(env_.framePeriod);
        D3D_scrollbmplist_->set_TransitionChoice(env_.transitions, env_.random);
        D3D_scrollbmplist_->Initialize();
    }
    OpenPlaceholder();
    StartWatcher([this] { return WatcherPass(); });
}

void TMCtrlScrollVti::StartFirstElement() {
    if (Fheadtotail_)
        playheadtotail();
    else
        playarea(0);
}

void TMCtrlScrollVti::SetElementLayerPause(bool paused) {
    if (D3D_scrollbmplist_) D3D_scrollbmplist_->set_Pause(paused);
}

void TMCtrlScrollVti::Stop_new() {
    StopArea([this] {
        FreeLoadingThread();
        std::lock_guard guard(CS);
        if (D3D_scrollbmplist_) {
            D3D_scrollbmplist_->Destory();
            D3D_scrollbmplist_.reset();
        }
    });
}

// ---------------------------------------------------------------------------------------------------
// Elements

void TMCtrlScrollVti::playarea(int32_t id) {
    if (FStoped || StopFlag()) return;
    FOneElementBusy_ = false;
    fcurplaybk_ = false;
    if (D3D_bmpBackground) D3D_bmpBackground->set_startplay(false);
    if (!FHasPic_ || !D3D_scrollbmplist_) return;
    struct Started {
        std::atomic<bool>& busy;
        std::atomic<bool>& wait;
        ~Started() {
            busy = true;
            wait = false;
        }
    } started{FOneElementBusy_, fWaitChangeElement_};
    {
        std::lock_guard guard(CS);
        D3D_scrollbmplist_->set_startplay(false);
        D3D_scrollbmplist_->set_Loadeffectfile_finish(false);
        D3D_scrollbmplist_->set_TranstionsComplete(false);
    }
    if (id >= ElementCount()) {
        if (play_result(id)) return;  // the area keeps its last picture
    }
    kav::model::TMSingleLine* element = ElementAt(id);
    if (!element) {
        LogFailure("element " + std::to_string(id), "not a single-line element");
        return;
    }
    {
        std::lock_guard guard(CS);
        D3D_scrollbmplist_->set_runstunt(element->Direction());
    }
    fcurplaybk_ = element->Background().FBkground;
    if (fcurplaybk_ && !GiveElementBackground(*element)) fcurplaybk_ = false;
    const VtiEffect effect = VtiEffectFor(element->Direction(), element->Stunt(),
                                          [this](int e, int d, std::string& fx, std::string& mask) {
                                              kav::foundation::PickedTransition picked;
                                              if (!env_.PickTransition(e, d, picked)) return false;
                                              fx = picked.FxName;
                                              mask = picked.MaskName;
                                              return true;
                                          });
    {
        std::lock_guard guard(CS);
        D3D_scrollbmplist_->set_original_Texture(g_original_Texture_);
        D3D_scrollbmplist_->set_TranstionsComplete(false);
        D3D_scrollbmplist_->set_showAlpha_b(false);
        if (effect.fxname) D3D_scrollbmplist_->set_fxname(*effect.fxname);
        D3D_scrollbmplist_->set_ResMaskfile(effect.maskfile);
    }
    FreeLoadingThread();
    auto thread = std::make_unique<threadbmplistshow_vti>();
    thread->F_index = identity_.Formid;
    thread->FCurBusyElement = id + 1;
    threadbmplistshow_vti& running = *thread;
    {
        std::lock_guard guard(CS);
        fbmplistshowthread = std::move(thread);
    }
    running.worker.Start([this, &running](std::stop_token stop) { Execute(stop, running); });
}

void TMCtrlScrollVti::FreeLoadingThread() {
    FreeElementThread(fbmplistshowthread, "loading thread");
}

// ---------------------------------------------------------------------------------------------------
// The loading thread

void TMCtrlScrollVti::Execute(std::stop_token stop, threadbmplistshow_vti& thread) {
    try {
        Load(thread);
    } catch (const std::exception& e) {
        // The element is over: the area moves on to the next one.
        LogFailure("element " + std::to_string(thread.FCurBusyElement), e.what());
        thread.f_over = true;
    } catch (...) {
        LogFailure("element " + std::to_string(thread.FCurBusyElement), "unknown error");
        thread.f_over = true;
    }
    RunPasses(stop, env_.Clock(), kLoadPeriod, [this, &thread] {
        if (thread.f_over) return true;
        if (env_.StopFlagSet(thread.F_index)) {
            thread.f_over = true;
            return true;
        }
        std::lock_guard guard(CS);
        if (D3D_scrollbmplist_ && D3D_scrollbmplist_->TranstionsComplete()) thread.f_over = true;
        return true;
    });
}

void TMCtrlScrollVti::Load(threadbmplistshow_vti& thread) {
    const kav::model::TMSingleLine* e = ElementAt(thread.FCurBusyElement - 1);
    if (!e) throw std::runtime_error("not a single-line element");
    kav::layers::TVD3D_FrameBmpMutilVti& layer = *D3D_scrollbmplist_;
    layer.set_loop(VtiLoop(identity_.ProCount, ElementCount()));
    layer.set_runstunt(e->Direction());
    layer.set_runspeed(VtiRunSpeed(e->Direction(), e->Speed(), [](int index) {
        return kav::foundation::GetScrollSpeedValue(false, false, index);
    }));
    layer.set_runinterval(VtiRunInterval(e->Interval()));
    layer.set_showfilestyle(e->FileStyle());
    layer.set_FileName(env_.cacheFolder /
                       (e->Uniqulid() + std::string(kav::model::kSingleLinePackExtension)));
    // Nothing draws the layer while its startplay is clear, so the whole load runs here.
    layer.startaddbmpstream();
    layer.Convertbmplistfilepng();
    layer.finishaddbmpstream();
    if (auto last = layer.GetCurtexture()) {
        std::lock_guard guard(CS);
        g_original_Texture_ = std::move(last);
    }
    thread.floadfinish = true;
}

// ---------------------------------------------------------------------------------------------------
// The watcher

bool TMCtrlScrollVti::WatcherPass() {
    threadbmplistshow_vti* thread = nullptr;
    {
        std::lock_guard guard(CS);
        thread = fbmplistshowthread.get();
    }
    if (!FOneElementBusy_ || !thread || !thread->f_over) return true;
    if (FStoped) return false;
    FOneElementBusy_ = false;
    FreeLoadingThread();
    playarea(++fplayid_);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void TMCtrlScrollVti::showoldtexture() {
    if (g_pd3dDevice) g_pd3dDevice->SetTexture(nullptr);
    showbmptexture(g_original_Texture_);
}

int32_t TMCtrlScrollVti::draw2DSence(bool changed) {
    if (!FOpened || FStoped) return 0;
    if (!g_pd3dDevice) return kav::d3d::kPointer;
    if (StopFlag()) return 0;
    std::lock_guard guard(CS);
    DrawBorder();
    if (FHasNull_) {
        if (D3D_BmpStatic) D3D_BmpStatic->Transition_Render();
        return 0;
    }
    if (!FHasPic_ || fWaitChangeElement_) {
        fWaitChangeElement_ = true;
        if (fcurplaybk_) showbacktexture(g_back_Texture_);
        showbmptexture(g_original_Texture_);
        return 0;
    }
    if (!FOneElementBusy_) {
        showoldtexture();
        return 0;
    }
    if (fcurplaybk_ && D3D_bmpBackground) {
        if (D3D_bmpBackground->startplay()) {
            if (changed)
                D3D_bmpBackground->shazzam_effect();
            else
                D3D_bmpBackground->shazzam_effect_static();
        } else {
            showbacktexture(g_back_Texture_);
        }
    }
    auto* layer = D3D_scrollbmplist_.get();
    if (fbmplistshowthread && fbmplistshowthread->loadfinish() && layer && layer->startplay() &&
        !layer->TranstionsComplete())
        layer->shazzam_effect_all();
    else
        showoldtexture();
    return 0;
}

void TMCtrlScrollVti::MoveLayers(int32_t l, int32_t t, int32_t r, int32_t b) {
    MoveElementLayers(true, D3D_scrollbmplist_.get(), l, t, r, b);
}

void TMCtrlScrollVti::ElementLayerLost() {
    if (D3D_scrollbmplist_) D3D_scrollbmplist_->ondevicelost();
}

void TMCtrlScrollVti::ElementLayerReset() {
    if (D3D_scrollbmplist_) D3D_scrollbmplist_->ondevicereset();
}

void RegisterScrollVtiController(ControllerFactory& factory) {
    factory.Register(kKindScrollVti,
                     [](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
                         return std::make_unique<TMCtrlScrollVti>(env);
                     });
}

}  // namespace kav::controllers
