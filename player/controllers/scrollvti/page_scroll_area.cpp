/*
 * Plays a list of elements in turn through the page layer that the derived kind supplies. playarea
 * readies the layer and starts a thread that loads the element, then prepares pages ahead and
 * marks itself over once the layer reports completion. WatcherPass waits for that mark, frees the
 * thread and calls playarea with the next index. Meanwhile DrawPageLayer shows the layer only
 * between the end of loading and completion, and the kept picture otherwise. Layer settings are
 * written under CS, which the draw also holds.
 */
#include "player/controllers/scrollvti/page_scroll_area.h"

#include "platform/d3d/types.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/scrollvti/vti_rules.h"

namespace kav::controllers {

using namespace std::chrono_literals;

namespace {
constexpr auto kLoadPeriod = 30ms;
}  // namespace

TPageScrollArea::TPageScrollArea(const ControllerEnvironment& env, std::string elementType,
                                 std::string_view elementKind)
    : TScrollAreaBase(env, std::move(elementType)), elementKind_(elementKind) {
    // The watcher starts the next element itself; the message is answered all the same.
    BindNextElement([this](int32_t id) { playarea(id); });
}

// The watcher ends first, since its pass could otherwise start a new loading thread after the old
// one was ended.
void TPageScrollArea::TerminateThreads() {
    if (checkareathread) checkareathread->Terminate();
    checkareathread.reset();
    if (fbmplistshowthread) fbmplistshowthread->worker.Terminate();
    fbmplistshowthread.reset();
}

// ---------------------------------------------------------------------------------------------------
// Elements

void TPageScrollArea::playarea(int32_t id) {
    kav::layers::TPageSequenceVariant* layer = PageLayer();
    if (!BeginElementSwitch(layer != nullptr)) return;
    // Sets both flags on every way out below, including the end of the list and a wrong element,
    // so the draw leaves its waiting branch even when no thread was started.
    struct Started {
        std::atomic<bool>& busy;
        std::atomic<bool>& wait;
        ~Started() {
            busy = true;
            wait = false;
        }
    } started{FOneElementBusy_, fWaitChangeElement_};
    HoldElementLayer(*layer);
    // With two elements, index 2 is the first to come here; play_result then decides whether the
    // area stops on its last picture.
    if (id >= ElementCount()) {
        if (play_result(id)) return;  // the area keeps its last picture
    }
    const std::optional<ElementPlay> element = ElementPlayAt(id);
    if (!element) {
        LogFailure("element " + std::to_string(id), "not a " + std::string(elementKind_) + " element");
        return;
    }
    {
        std::lock_guard guard(CS);
        layer->set_runstunt(element->direction);
    }
    fcurplaybk_ = element->background;
    // A background that could not be given counts as none, so the draw does not try to show it.
    if (fcurplaybk_ && !GiveElementBackgroundAt(id)) fcurplaybk_ = false;
    const VtiEffect effect = VtiEffectFor(element->direction, element->stunt,
                                          [this](int e, int d, std::string& fx, std::string& mask) {
                                              kav::foundation::PickedTransition picked;
                                              if (!env_.PickTransition(e, d, picked)) return false;
                                              fx = picked.FxName;
                                              mask = picked.MaskName;
                                              return true;
                                          });
    {
        std::lock_guard guard(CS);
        layer->set_original_Texture(g_original_Texture_);
        // Must be cleared before the new thread starts: a true value left from the previous
        // element would make its first check end the new one at once.
        layer->set_TranstionsComplete(false);
        layer->set_showAlpha_b(false);
        // The name is replaced only when there is one, but the mask is always written, so a scroll
        // after a masked transition drops the old mask.
        if (effect.fxname) layer->set_fxname(*effect.fxname);
        layer->set_ResMaskfile(effect.maskfile);
    }
    StartElementThread(fbmplistshowthread, id + 1, "loading thread",
                       {kLoadPeriod, [this](TElementThread& thread) { Load(thread); },
                        [this](TElementThread& thread) {
                            // Asked for again on each step rather than captured, because the layer
                            // can be null by then.
                            kav::layers::TPageSequenceVariant* playing = PageLayer();
                            if (playing && playing->TranstionsComplete()) thread.f_over = true;
                            // The next page decoded here, not in the frame that shows it.
                            if (playing && !thread.f_over) playing->PrepareNextPage();
                        }});
}

void TPageScrollArea::FreeLoadingThread() {
    FreeElementThread(fbmplistshowthread, "loading thread");
}

// ---------------------------------------------------------------------------------------------------
// The watcher

bool TPageScrollArea::WatcherPass() {
    if (!ElementOver(fbmplistshowthread)) return true;
    if (FStoped) return false;
    // Cleared before the thread is freed, so the draw shows the kept picture during the change.
    FOneElementBusy_ = false;
    FreeLoadingThread();
    // The index is raised before use: after element 0 this starts element 1, and after the last
    // one it passes the element count, which playarea treats as the end of the list.
    playarea(++fplayid_);
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Per frame

void TPageScrollArea::showoldtexture() {
    if (g_pd3dDevice) g_pd3dDevice->SetTexture(nullptr);
    showbmptexture(g_original_Texture_);
}

void TPageScrollArea::DrawPageLayer() {
    kav::layers::TPageSequenceVariant* layer = PageLayer();
    // The thread pointer is tested first because it is null between elements. Once the pages are
    // complete the kept picture takes over until the watcher acts.
    if (fbmplistshowthread && fbmplistshowthread->loadfinish() && layer && layer->startplay() &&
        !layer->TranstionsComplete())
        layer->shazzam_effect_all();
    else
        showoldtexture();
}

}  // namespace kav::controllers
