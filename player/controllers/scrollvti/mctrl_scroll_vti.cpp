/*
 * Plays an area of single-line elements through one vertical page layer, supplying the steps that
 * the shared page area leaves to its kinds. Open builds the layer and starts the watcher; playarea
 * then sets direction and effect and starts a thread that runs Load, while draw2DSence shows the
 * result frame by frame. The layer is created, drawn and destroyed under CS, but Load fills it
 * without that lock and relies on the draw leaving it alone until it is ready. A stop must
 * therefore free the loading thread before the layer goes.
 */
#include "player/controllers/scrollvti/mctrl_scroll_vti.h"

#include "platform/d3d/types.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/scrollvti/vti_rules.h"
#include "player/foundation/lists/speed_list.h"
#include "player/model/core/element_container.h"
#include "player/model/singleline/single_line_element.h"

namespace kav::controllers {

namespace {
// The areas this controller plays; stated again on its registration line.
constexpr std::string_view kPlays[] = {kav::model::kVerticalLineAreaType};
}  // namespace

TMCtrlScrollVti::TMCtrlScrollVti(const ControllerEnvironment& env)
    : TPageScrollArea(env, std::string(kPlays[0]), "single-line") {}

// The threads call virtual methods of this class and use its layer, so they must end here, before
// the members and the overrides are gone.
TMCtrlScrollVti::~TMCtrlScrollVti() {
    TerminateThreads();
}

std::string_view TMCtrlScrollVti::KindCode() const {
    return kKindScrollVti;
}

// ---------------------------------------------------------------------------------------------------
// Opening, play, pause, stop

void TMCtrlScrollVti::Open(const ControllerOpenArgs& args) {
    // A failed open still gets a watcher, but its pass does nothing and no layer is built.
    if (!OpenCommon(args)) {
        StartWatcher([] { return true; });
        return;
    }
    // Without pictures or a device the layer stays null, which is why the pause, stop and device
    // methods below test it first.
    if (FHasPic_ && g_pd3dDevice) {
        std::lock_guard guard(CS);
        D3D_scrollbmplist_ = std::make_unique<kav::layers::TVD3D_FrameBmpMutilVti>();
        // The layer covers the area inside the border: with Left_ 10, width_ 100 and B_ 2 it runs
        // from x 12 to x 108.
        D3D_scrollbmplist_->Create({g_pd3dDevice, Left_ + B_, top_ + B_, Left_ + width_ - B_,
                                    top_ + height_ - B_, kav::layers::kNoColorKey, frotate_, AreaAlpha()});
        D3D_scrollbmplist_->set_FramePeriod(env_.framePeriod);
        D3D_scrollbmplist_->set_TransitionChoice(env_.transitions, env_.random);
        D3D_scrollbmplist_->Initialize();
    }
    OpenPlaceholder();
    // Started last, because a pass can start an element on the layer made above.
    StartWatcher([this] { return WatcherPass(); });
}

// With the head-to-tail flag set no element is started, so no loading thread runs and the layer's
// startplay stays clear.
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
        // Freed before CS is taken: Load takes CS to store its last texture, so waiting for it
        // with the lock held could block both. It also works on a plain reference to the layer,
        // which must outlive it.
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

std::optional<TPageScrollArea::ElementPlay> TMCtrlScrollVti::ElementPlayAt(int32_t index) const {
    const kav::model::TMSingleLine* element = ElementAt(index);
    // An empty answer makes playarea log the element and leave without starting a thread.
    if (!element) return std::nullopt;
    return ElementPlay{element->Direction(), element->Stunt(), element->Background().FBkground};
}

bool TMCtrlScrollVti::GiveElementBackgroundAt(int32_t index) {
    const kav::model::TMSingleLine* element = ElementAt(index);
    return element && GiveElementBackground(*element);
}

// ---------------------------------------------------------------------------------------------------
// The loading thread

void TMCtrlScrollVti::Load(TElementThread& thread) {
    // The thread's element number counts from 1, since playarea passes id + 1; element 0 arrives
    // here as 1.
    const kav::model::TMSingleLine* e = ElementAt(thread.FCurBusyElement - 1);
    // Leaving this way skips floadfinish below, so the load is not reported as finished.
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
    // This texture is what the draw shows while the next element loads, and playarea hands it to
    // the layer as the next original picture. The draw reads the same pointer, hence CS.
    if (auto last = layer.GetCurtexture()) {
        std::lock_guard guard(CS);
        g_original_Texture_ = std::move(last);
    }
    // Set last, because DrawPageLayer takes it as leave to draw the layer.
    thread.floadfinish = true;
}

// ---------------------------------------------------------------------------------------------------
// Per frame

int32_t TMCtrlScrollVti::draw2DSence(bool changed) {
    if (!FOpened || FStoped) return 0;
    // A missing device is the one case answered with an error code; the other early exits count as
    // a normal frame and return 0.
    if (!g_pd3dDevice) return kav::d3d::kPointer;
    if (StopFlag()) return 0;
    std::lock_guard guard(CS);
    DrawBorder();
    if (FHasNull_) {
        if (D3D_BmpStatic) D3D_BmpStatic->Transition_Render();
        return 0;
    }
    // Between elements the kept picture stays up. The flag set here holds later frames in this
    // branch until playarea clears it.
    if (!FHasPic_ || fWaitChangeElement_) {
        fWaitChangeElement_ = true;
        if (fcurplaybk_) showbacktexture(g_back_Texture_);
        showbmptexture(g_original_Texture_);
        return 0;
    }
    // The watcher clears the busy flag before it frees the old thread, so frames drawn in that gap
    // fall back to the kept picture.
    if (!FOneElementBusy_) {
        showoldtexture();
        return 0;
    }
    // The background is drawn first so that the page lies over it; until its own layer is ready,
    // its plain texture fills in.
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
    DrawPageLayer();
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
    factory.Register(kKindScrollVti, kPlays,
                     [](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
                         return std::make_unique<TMCtrlScrollVti>(env);
                     });
}

}  // namespace kav::controllers
