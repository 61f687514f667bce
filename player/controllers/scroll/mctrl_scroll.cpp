/*
 * Plays the single-line elements of one area in a scroll layer, one after another or as one joined
 * strip. The main thread prepares the layer and starts a scroll thread, which loads the element's
 * pack and then polls the layer until it has played through. The watcher sees that the element is
 * over, waits until the draw has put the kept pictures on screen, frees the thread and posts a
 * message whose handler calls playarea with the next index. FOneElementBusy_ and
 * fWaitChangeElement_ carry this hand-over between the threads, and CS guards the layer and the
 * textures against the draw.
 */
#include "player/controllers/scroll/mctrl_scroll.h"

#include "platform/d3d/types.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/model/core/element_container.h"
#include "player/model/singleline/single_line_element.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::layers::TexturePtr;

namespace {
// Time between two polls of the layer by the scroll thread; kHandOverStep is the time between two
// checks while the watcher waits for the draw.
constexpr auto kScrollPeriod = 30ms;
constexpr auto kHandOverStep = 15ms;
// The areas this controller plays; stated again on its registration line.
constexpr std::string_view kPlays[] = {kav::model::kSingleLineAreaType};
}  // namespace

TMCtrlScroll::TMCtrlScroll(const ControllerEnvironment& env) : TScrollAreaBase(env, std::string(kPlays[0])) {
    BindNextElement([this](int32_t id) { playarea(id); });
}

// The watcher ends first because its pass frees the scroll thread's slot, and two threads must not
// free it at once. Both have to end here and not in the base destructor: their work uses members
// of this class, which are gone by then.
TMCtrlScroll::~TMCtrlScroll() {
    // The threads use the layers: they end first.
    if (checkareathread) checkareathread->Terminate();
    checkareathread.reset();
    if (fscrollshowthread_ht) fscrollshowthread_ht->worker.Terminate();
    fscrollshowthread_ht.reset();
}

std::string_view TMCtrlScroll::KindCode() const {
    return kKindScroll;
}

// ---------------------------------------------------------------------------------------------------
// Opening, play, pause, stop

void TMCtrlScroll::Open(const ControllerOpenArgs& args) {
    // Without a container there is nothing to play, yet a watcher with an empty pass still starts,
    // because StartWatcher also marks the area opened.
    if (!OpenCommon(args)) {
        StartWatcher([this] { return true; });
        return;
    }
    if (FHasPic_ && g_pd3dDevice) {
        std::lock_guard guard(CS);
        D3D_scrollbmplist_ = std::make_unique<kav::layers::TVD3D_FrameBmpScrollMutil>();
        // The layer gets the area without its border, as edges and not as sizes: left 10, width
        // 100 and border 2 give x from 12 to 108.
        D3D_scrollbmplist_->Create({g_pd3dDevice, Left_ + B_, top_ + B_, Left_ + width_ - B_,
                                    top_ + height_ - B_, 0, frotate_, AreaAlpha(), false});
        D3D_scrollbmplist_->set_aspect_ratio(false);
        D3D_scrollbmplist_->set_transprent_clr(0);
        D3D_scrollbmplist_->set_FramePeriod(env_.framePeriod);
        D3D_scrollbmplist_->Initialize();
    }
    OpenPlaceholder();
    StartWatcher([this] { return WatcherPass(); });
}

void TMCtrlScroll::StartFirstElement() {
    if (Fheadtotail_)
        playheadtotail();
    else
        playarea(0);
}

void TMCtrlScroll::SetElementLayerPause(bool paused) {
    if (D3D_scrollbmplist_) D3D_scrollbmplist_->set_Pause(paused);
}

void TMCtrlScroll::Stop_new() {
    StopArea([this] {
        // The thread has to end before CS is taken: its passes take CS too, so waiting for it
        // under the lock would hold both up.
        FreeScrollThread();
        std::lock_guard guard(CS);
        if (D3D_scrollbmplist_) {
            D3D_scrollbmplist_->stop();
            D3D_scrollbmplist_->Destory();
            D3D_scrollbmplist_.reset();
        }
    });
}

// ---------------------------------------------------------------------------------------------------
// Elements

void TMCtrlScroll::playarea(int32_t id) {
    if (!BeginElementSwitch(D3D_scrollbmplist_ != nullptr)) return;
    HoldElementLayer(*D3D_scrollbmplist_);
    // Past the end of the list play_result decides whether to go round again. It sets id to 0
    // through the reference, so with 3 elements id 3 falls through and plays element 0. On a true
    // answer the return comes before Started exists, so the busy flag stays clear and the draw
    // goes on showing the kept pictures.
    if (id >= ElementCount()) {
        if (play_result(id)) return;  // the area stays on its last picture
    }
    kav::model::TMSingleLine* element = ElementAt(id);
    // From here on the element counts as started, whatever happens.
    struct Started {
        TMCtrlScroll& self;
        ~Started() {
            // Runs as playarea returns. The busy flag must be set before the wait flag is cleared:
            // a draw that found both clear would take the switching branch and set
            // fWaitChangeElement_ again, and the new element would stay hidden behind the kept
            // pictures.
            self.FOneElementBusy_ = true;
            self.fWaitChangeElement_ = false;
        }
    } started{*this};
    keptFramesAtStart_ = keptFrames_.load();
    ++elementsStarted_;
    if (!element) {
        LogFailure("element " + std::to_string(id), "not a single-line element");
        return;
    }
    const int32_t direction = element->Direction();
    const auto effect = ScrollEffectFor(direction, frotate_);
    {
        std::lock_guard guard(CS);
        D3D_scrollbmplist_->set_runDirection(direction);
        // An empty effect leaves fcurplaystunt_ at the value of the element before.
        if (effect) {
            D3D_scrollbmplist_->set_fxname(effect->fxname);
            D3D_scrollbmplist_->set_runstunt(effect->stunt);
            fcurplaystunt_ = effect->stunt;
        }
    }
    // While this flag is set the draw leaves the background alone, so its file can be loaded
    // without holding CS.
    fchangbk_ = true;
    fcurplaybk_ = element->Background().FBkground;
    if (fcurplaybk_ && !GiveElementBackground(*element)) fcurplaybk_ = false;
    fchangbk_ = false;
    {
        std::lock_guard guard(CS);
        // Static art starts from the transparent picture, other stunts from the picture the area
        // has kept so far.
        D3D_scrollbmplist_->set_original_Texture(
            fcurplaystunt_ == kScrollStuntStaticArt ? g_null_texture_ : g_original_Texture_);
        D3D_scrollbmplist_->set_transprent_clr(0);
        D3D_scrollbmplist_->set_ResMaskfile("");
    }
    // The thread gets the index plus one, since 0 stands for the joined strip: element 2 is passed
    // as 3, and Load takes one off again.
    StartScrollThread(id + 1);
}

void TMCtrlScroll::playheadtotail() {
    if (FStoped || StopFlag()) return;
    FOneElementBusy_ = false;
    fcurplaybk_ = false;
    if (D3D_bmpBackground) D3D_bmpBackground->set_startplay(false);
    if (!FHasPic_ || !D3D_scrollbmplist_) return;
    struct Started {
        TMCtrlScroll& self;
        ~Started() {
            self.FOneElementBusy_ = true;
            self.fWaitChangeElement_ = false;
        }
    } started{*this};
    ++elementsStarted_;
    const auto effect = ScrollEffectFor(Fhtdirection_, frotate_);
    {
        std::lock_guard guard(CS);
        // Clearing startplay keeps the draw off the layer, because Load fills it without holding
        // CS.
        D3D_scrollbmplist_->set_startplay(false);
        D3D_scrollbmplist_->set_Loadeffectfile_finish(false);
        D3D_scrollbmplist_->set_TranstionsComplete(false);
        D3D_scrollbmplist_->set_runDirection(Fhtdirection_);
        if (effect) {
            D3D_scrollbmplist_->set_fxname(effect->fxname);
            D3D_scrollbmplist_->set_runstunt(effect->stunt);
            fcurplaystunt_ = effect->stunt;
        }
    }
    // The strip has one background for its whole run, that of element 0.
    kav::model::TMSingleLine* first = ElementAt(0);
    fchangbk_ = true;
    fcurplaybk_ = first && first->Background().FBkground;
    if (fcurplaybk_ && !GiveElementBackground(*first)) fcurplaybk_ = false;
    fchangbk_ = false;
    {
        std::lock_guard guard(CS);
        D3D_scrollbmplist_->set_original_Texture(g_original_Texture_);
        D3D_scrollbmplist_->set_transprent_clr(0);
        D3D_scrollbmplist_->set_ResMaskfile("");
    }
    StartScrollThread(0);
}

void TMCtrlScroll::StartScrollThread(int32_t curBusyElement) {
    StartElementThread(fscrollshowthread_ht, curBusyElement, "scroll thread",
                       {kScrollPeriod, [this](TElementThread& thread) { Load(thread); },
                        [this](TElementThread& thread) { ScrollPass(thread); }});
}

void TMCtrlScroll::FreeScrollThread() {
    FreeElementThread(fscrollshowthread_ht, "scroll thread");
}

// ---------------------------------------------------------------------------------------------------
// The scroll thread

void TMCtrlScroll::ScrollPass(TElementThread& thread) {
    if (!D3D_scrollbmplist_ || !D3D_scrollbmplist_->Playover()) return;
    if (thread.FCurBusyElement == 0) {
        // The strip keeps running; the area has played its share once it came round.
        if (!headTailOverReported_.exchange(true)) FPlayOver = true;
        return;
    }
    // The kept pictures are stored before f_over is set, because the watcher starts the hand-over
    // once it sees the flag, and the draw then shows these.
    g_original_Texture_ = D3D_scrollbmplist_->original_Texture();
    if (fcurplaybk_ && D3D_bmpBackground) g_back_Texture_ = D3D_bmpBackground->GetCurtexture();
    thread.f_over = true;
}

void TMCtrlScroll::Load(TElementThread& thread) {
    // Runs on the scroll thread without CS. A throw from here is caught in RunElementThread, which
    // marks the element over.
    kav::layers::TVD3D_FrameBmpScrollMutil& layer = *D3D_scrollbmplist_;
    layer.set_runheadtail(FContainer->Headtail());
    layer.set_runloop(true);
    const auto pack = [this](const kav::model::TMSingleLine& e) {
        return env_.cacheFolder / (e.Uniqulid() + std::string(kav::model::kSingleLinePackExtension));
    };
    if (thread.FCurBusyElement > 0) {
        kav::model::TMSingleLine* e = ElementAt(thread.FCurBusyElement - 1);
        if (!e) throw std::runtime_error("not a single-line element");
        layer.set_runspeed(static_cast<float>(e->Speed()));
        layer.set_runspeedextent(e->Speed_extent());
        // Half the interval times 1000: an interval of 3 gives 1500.
        layer.set_runinterval(e->Interval() * 1000 / 2);
        layer.startaddscrllbmpstream();
        layer.Convertscrollbmplistfilepngsingle(pack(*e));
        layer.finishaddscrllbmpstream();
    } else {
        kav::model::TMSingleLine* first = ElementAt(0);
        // Element 0 is required, since it sets speed and interval for the whole strip; a later
        // element of another type is skipped in the loop.
        if (!first) throw std::runtime_error("element 0 is not a single-line element");
        layer.set_runspeed(static_cast<float>(first->Speed()));
        layer.set_runinterval(first->Interval() * 1000 / 2);
        layer.startaddscrllbmpstream();
        const HeadTailAppend append = HeadTailAppendFor(Fhtdirection_);
        for (int32_t i = 0; i < ElementCount() && append != HeadTailAppend::Nothing; ++i) {
            const kav::model::TMSingleLine* e = ElementAt(i);
            if (!e) continue;
            if (append == HeadTailAppend::LeftToRight)
                layer.Convertscrollpngmutil_A(pack(*e));
            else
                layer.Convertscrollpngmutil_B(pack(*e));
        }
        layer.finishaddscrllbmpstream();
    }
    thread.floadfinish = true;
}

// ---------------------------------------------------------------------------------------------------
// The watcher

bool TMCtrlScroll::WatcherPass() {
    // ScrollPass does not mark a strip over, so a strip gets past this line just after a failed
    // load or a raised stop flag.
    if (!ElementOver(fscrollshowthread_ht)) return true;
    if (FStoped) return false;
    // Hand-over: the draw shows the kept pictures once before the thread goes and the next starts.
    fWaitChangeElement_ = false;
    // Cleared after the wait flag: in the other order a draw in between could set the wait flag
    // and have it wiped, and a further frame would be needed.
    FOneElementBusy_ = false;
    const bool shown = WaitUntil(
        env_, kHandOverStep, [this] { return fWaitChangeElement_.load() || FStoped.load() || StopFlag(); });
    if (FStoped || StopFlag()) return false;
    if (!shown) env_.Log(FPlayname_ + " element switch without a drawn frame");
    // The old thread is freed before the message is posted, so the next start finds it gone. A
    // strip has no next element, so nothing is posted for it.
    FreeScrollThread();
    if (!Fheadtotail_) kav::win::PostMessage(WinHandle(), kMsgNextScrollElement);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void TMCtrlScroll::DrawKept() {
    if (fcurplaybk_ && !fchangbk_) showbacktexture(g_back_Texture_);
    showbmptexture(g_original_Texture_);
}

int32_t TMCtrlScroll::draw2DSence(bool changed) {
    if (!FOpened || FStoped) return 0;
    if (!g_pd3dDevice) return kav::d3d::kPointer;
    if (StopFlag()) return 0;
    std::lock_guard guard(CS);
    DrawBorder();
    if (FHasNull_) {
        if (D3D_BmpStatic) D3D_BmpStatic->Transition_Render();
        return 0;
    }
    // Reached, for instance, when the container holds another element type: OpenCommon then sets
    // neither flag, and the area shows the transparent picture.
    if (!FHasPic_) {
        showbmptexture(g_original_Texture_);
        return 0;
    }
    if (fWaitChangeElement_) {
        DrawKept();
        return 0;
    }
    if (FOneElementBusy_) {
        if (fcurplaybk_ && !fchangbk_ && D3D_bmpBackground) {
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
        // A single element that has played through gives way to the original picture, while the
        // strip runs on past Playover.
        const bool layerDraws = fscrollshowthread_ht && fscrollshowthread_ht->loadfinish() && layer &&
                                layer->startplay() && (Fheadtotail_ || !layer->Playover());
        if (!layerDraws) {
            showbmptexture(g_original_Texture_);
        } else if (fcurplaystunt_ > kScrollStuntStaticArt) {
            if (changed)
                layer->shazzam_effect();
            else
                layer->shazzam_effect_static();
        } else {
            if (changed)
                layer->shazzam_effect_directshow();
            else
                layer->shazzam_effect_directshow_static();
        }
        return 0;
    }
    // Switching elements: the kept pictures are on screen before the watcher may go on.
    DrawKept();
    ++keptFrames_;
    // Set after DrawKept, since this flag lets the watcher free the thread; later frames take the
    // branch above until the next element has been started.
    fWaitChangeElement_ = true;
    return 0;
}

void TMCtrlScroll::MoveLayers(int32_t l, int32_t t, int32_t r, int32_t b) {
    MoveElementLayers(!fchangbk_, D3D_scrollbmplist_.get(), l, t, r, b);
}

void TMCtrlScroll::ElementLayerLost() {
    // The layer may be missing here: an empty area has none, and Stop_new removes it.
    if (D3D_scrollbmplist_) D3D_scrollbmplist_->ondevicelost();
}

void TMCtrlScroll::ElementLayerReset() {
    if (D3D_scrollbmplist_) D3D_scrollbmplist_->ondevicereset();
}

void RegisterScrollController(ControllerFactory& factory) {
    // The constructor takes its element type from kPlays too, so the registered type and the one
    // OpenCommon compares with stay in step.
    factory.Register(kKindScroll, kPlays,
                     [](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
                         return std::make_unique<TMCtrlScroll>(env);
                     });
}

}  // namespace kav::controllers
