/*
 * Plays elements that come as packs of pages: a worker thread loads the pack into a page layer,
 * the frame draws it, and a watcher moves on when the pages are over. Prepare or CountListElement
 * must run before Open, which makes the layer only for the kinds recorded by then. Start resets
 * the layer and launches the thread; LoadPages fills the layer and sets floadfinish, which lets
 * WhatShows pick the pages. PageThreadExecute later sets f_over, on which Watch frees the thread
 * and asks the stage for the next element.
 */
#include "player/controllers/pictext/page_pack_player.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "player/controllers/contract/element_background_info.h"
#include "player/foundation/lists/speed_list.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/core/element_background.h"
#include "player/model/core/element_container.h"
#include "player/model/picture/picture_element.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::model::TMPicText;
using enum kav::model::PicFileStyle;

namespace {

constexpr auto kPagePeriod = 30ms;
constexpr auto kStopStep = 10ms;
constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

bool IsDocumentStyle(int32_t style) {
    return style == kPicTextFile || style == kPicRtf || style == kPicWord;
}

}  // namespace

void StartElementThread(PicTextStage& stage, std::mutex& lock, std::shared_ptr<threadbmplistshow>& slot,
                        int32_t id, int32_t style,
                        std::function<void(std::stop_token, threadbmplistshow&)> body) {
    auto thread = std::make_shared<threadbmplistshow>();
    // Stored one higher than the index, so element 0 is kept as 1 and 0 stays free for no element;
    // LoadPages subtracts the 1 again.
    thread->FCurBusyElement = id + 1;
    thread->FElementStyle = style;
    {
        std::lock_guard guard(lock);
        slot = thread;
    }
    stage.SetBusy(true);
    // The body gets a raw pointer because the worker is a member of the object it points to: a
    // captured shared_ptr would let the object keep itself alive.
    threadbmplistshow* raw = thread.get();
    thread->worker.Start([raw, body = std::move(body)](std::stop_token stop) { body(stop, *raw); });
}

void PublishLoadedElement(PicTextStage& stage, threadbmplistshow& thread, kav::layers::TexturePtr last) {
    std::lock_guard guard(stage.DrawLock());
    thread.floadfinish = true;
    stage.SetOriginal(std::move(last));
}

void FreeElementThread(const ControllerEnvironment& env, std::mutex& lock,
                       std::shared_ptr<threadbmplistshow>& slot) {
    std::shared_ptr<threadbmplistshow> thread;
    {
        std::lock_guard guard(lock);
        // Emptying the slot under the lock and waiting outside it lets WhatShows and Terminate
        // take the lock meanwhile, and makes a second call find nothing and return.
        thread = std::move(slot);
    }
    if (!thread || thread->worker.TerminateAndWait(env)) return;
    // The bounded wait gave up: the thread is joined when freed, and until it ends it may still hand
    // a call to this thread, so keep serving those calls while waiting.
    while (!thread->worker.Finished()) {
        env.PumpMessages();
        env.Clock().SleepFor(kStopStep);
    }
}

PagePackPlayer::PagePackPlayer(PicTextStage& stage, std::optional<ListPages> list)
    : stage_(stage), list_(list) {}

PagePackPlayer::~PagePackPlayer() {
    // Terminate takes threadLock_ itself and a std::mutex cannot be locked twice by one thread, so
    // the guard must come after it. Dropping the thread here ends it while the layer it uses still
    // exists.
    Terminate();
    std::lock_guard guard(threadLock_);
    thread_.reset();
}

void PagePackPlayer::Terminate() {
    std::lock_guard guard(threadLock_);
    if (thread_) thread_->worker.Terminate();
}

// Records which kinds of element the area holds; Open and Stop go by these flags. Documents also
// drop the shown page size and conversion state left from earlier.
void PagePackPlayer::Prepare(TMPicText& element, int32_t style) {
    if (IsDocumentStyle(style)) {
        hasDocuments_ = true;
        element.SetPicEnd(false);
        element.FCurShowedBmpW = 0;
        element.FCurShowedBmpH = 0;
        element.hasConverted = false;
    } else {
        hasPictures_ = true;
    }
}

void PagePackPlayer::Open() {
    const PicTextGeometry& g = stage_.Geometry();
    const ControllerEnvironment& env = stage_.Env();
    if (list_ && g.device) {
        // Shows nothing until an element gives it a background.
        background_ = std::make_unique<kav::layers::TVD3D_FrameBmpBackground>();
        background_->Create(
            {g.device, g.border, g.border, g.width - g.border, g.height - g.border, 0, 100.0f});
        background_->set_FramePeriod(env.framePeriod);
        background_->Initialize();
    }
    if (!hasPictures_ && !hasDocuments_) return;
    layer_ = std::make_unique<kav::layers::TVD3D_FrameBmpMutil>();
    layer_->Create({g.device, g.border, g.border, g.width - g.border, g.height - g.border,
                    kav::layers::kNoColorKey, g.rotate, g.alpha});
    layer_->set_FramePeriod(env.framePeriod);
    if (env.transitions || env.random) layer_->set_TransitionChoice(env.transitions, env.random);
    layer_->Initialize();
}

void PagePackPlayer::Start(int32_t id, int32_t style) {
    if (!list_) {
        TMPicText* e = stage_.PicAt(id);
        if (e) StartPages(id, style, e->Stunt(), e->Direction());
        return;
    }
    if (layer_) {
        layer_->set_startplay(false);
        layer_->set_Loadeffectfile_finish(false);
    }
    kav::model::TElement* e = stage_.ElementAt(id);
    if (!e) return;
    stunt_ = e->Stunt();
    // Raised before the background is touched and lowered after it, this keeps DrawsBackground
    // false in between, so a frame that begins meanwhile clears the area instead.
    changingBackground_ = true;
    const ControllerEnvironment& env = stage_.Env();
    const kav::model::ElementBackground* background =
        env.elementBackground ? env.elementBackground(*e) : nullptr;
    withBackground_ = background && background->FBkground;
    if (withBackground_ && background_) {
        background_->set_Alpha(static_cast<float>(background->FBkAlpha));
        background_->initbkfileinfro(BackgroundFileInfo(*background));
        background_->Convertbackgroundfile();
    }
    changingBackground_ = false;
    StartPages(id, style, e->Stunt(), e->Direction());
}

// Sets the layer up before the thread starts. TranstionsComplete has to go back to false here, or
// PageThreadExecute could take the previous element's finished transition for this one's and set
// f_over too early.
void PagePackPlayer::StartPages(int32_t id, int32_t style, int32_t stunt, int32_t direction) {
    if (!layer_) return;
    layer_->set_startplay(false);
    layer_->set_Loadeffectfile_finish(false);
    layer_->set_original_Texture(stage_.Original());
    layer_->set_TranstionsComplete(false);
    layer_->set_showAlpha_b(stage_.LastHadVideo());
    kav::foundation::PickedTransition picked;
    if (stage_.Env().PickTransition(stunt, direction, picked)) {
        layer_->set_fxname(picked.FxName);
        layer_->set_ResMaskfile(picked.MaskName);
    }
    StartElementThread(
        stage_, threadLock_, thread_, id, style,
        [this](std::stop_token stop, threadbmplistshow& thread) { PageThreadExecute(stop, thread); });
}

// Runs on the page thread and returns whether the file is to be loaded again after its pages have
// played. A missing element or layer returns false before anything is published, so floadfinish
// stays as it was.
bool PagePackPlayer::LoadPages(threadbmplistshow& thread) {
    kav::model::TElement* e = stage_.ElementAt(thread.FCurBusyElement - 1);
    auto* layer = layer_.get();
    if (!e || !layer) return false;
    TMPicText* pic = dynamic_cast<TMPicText*>(e);

    const int32_t stunt = e->Stunt();
    // A higher speed gives a smaller runspeed: speed 8 gives 18 - 8 = 10. From stunt 25 on the
    // scroll speed value is subtracted from 17 instead; 25 and 27 ask for it as not vertical, 26
    // as vertical.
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
    if (list_) {
        fileStyle = list_->style;
        extension = list_->extension;
    } else {
        fileStyle = pic ? pic->FFileStyle : kPicVideo;
        if (pic && (fileStyle == kPicPicture || IsDocumentStyle(fileStyle)))
            extension = kav::model::PicCacheExtension(fileStyle);
        if ((fileStyle == kPicRtf || fileStyle == kPicTextFile) && pic) autoUpdate = pic->FFile_AutoUpdate;
        if (fileStyle == kPicPicture && pic) {
            std::string ext = std::filesystem::path(pic->FRealFileName).extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            isPng = ext == ".PNG";
        }
    }
    layer->set_showfilestyle(fileStyle);
    // A lone element in a lone program loops inside the layer. An auto-updating file must not,
    // since PageThreadExecute reloads it only after the transitions have completed.
    layer->set_loop(stage_.ProCount() == 1 && stage_.ElementCount() == 1 && !autoUpdate);
    if (autoUpdate && pic) pic->FFile_Open = true;
    layer->set_FileName(stage_.Env().cacheFolder / (e->Uniqulid() + extension));

    // Waits for the main thread, so the stream is started before the first page is converted;
    // FreeElementThread pumps messages for calls such as this one.
    stage_.RunOnMainThread([layer] { layer->startaddbmpstream(); });
    if (fileStyle == kPicPicture)
        layer->Convertpiclistfile(isPng);
    else
        layer->Convertpnglistfile();
    layer->finishaddbmpstream();
    if (pic) pic->FFile_Open = false;
    // The draw goes through the layer from here on, and the kept picture becomes the element's last
    // page in the same step: no frame shows that page before the first one, nor the picture before
    // once the pages are over.
    PublishLoadedElement(stage_, thread, layer->GetCurtexture());
    return autoUpdate;
}

// The first pass loads, later ones watch for the end and decode ahead. After f_over the passes go
// on idle, no longer touching the layer, until the thread is freed.
void PagePackPlayer::PageThreadExecute(std::stop_token stop, threadbmplistshow& thread) {
    bool load = true;
    bool autoUpdate = false;
    RunPasses(stop, stage_.Env().Clock(), kPagePeriod, [&] {
        if (load) {
            load = false;
            autoUpdate = LoadPages(thread);
            return true;
        }
        if (thread.f_over) return true;
        if (stage_.Stopping()) {
            thread.f_over = true;
        } else if (layer_ && layer_->TranstionsComplete()) {
            if (stage_.ProCount() == 1 && stage_.ElementCount() == 1 && autoUpdate) {
                load = true;
            } else {
                thread.f_over = true;
            }
        } else if (layer_) {
            // The pages of a pack still being written joined as they come, the next page decoded
            // here, not in the frame that shows it.
            layer_->FollowGrowingPack();
            layer_->PrepareNextPage();
        }
        return true;
    });
}

void PagePackPlayer::Watch() {
    std::shared_ptr<threadbmplistshow> page;
    {
        std::lock_guard guard(threadLock_);
        page = thread_;
    }
    if (!page || !page->f_over || stage_.Stopped()) return;
    // Give up this reference first, so that it does not keep the thread alive past
    // FreeElementThread; the slot must be empty before PlayNext starts another element in it.
    page.reset();
    stage_.SetBusy(false);
    FreeElementThread(stage_.Env(), threadLock_, thread_);
    stage_.PlayNext();
}

// Pages show only between the end of loading and the end of the transitions; otherwise the kept
// picture usually does. While pages load, a list element with stunt 25 gives Nil and one with
// stunt 3 gives Original.
PagePackPlayer::Shown PagePackPlayer::WhatShows() const {
    std::shared_ptr<threadbmplistshow> page;
    {
        std::lock_guard guard(threadLock_);
        page = thread_;
    }
    const bool busy = stage_.Busy();
    const auto* layer = layer_.get();
    const bool pagesReady = busy && page && page->floadfinish && layer && layer->startplay();
    if (pagesReady && !layer->TranstionsComplete()) return Shown::Pages;
    // A text or cell area whose pages still load shows nothing under a continuous movement.
    if (list_ && busy && !pagesReady && stunt_ >= 25) return Shown::Nil;
    return Shown::Original;
}

void PagePackPlayer::Draw(bool changed) {
    const Shown shown = WhatShows();
    drawnBackground_ = list_ && DrawsBackground();
    if (!drawnBackground_) {
        stage_.ClearArea(kTransparentWhite);
    } else if (changed) {
        background_->shazzam_effect();
    } else {
        background_->shazzam_effect_static();
    }
    // Remembered for Still, which compares the next frame's choice with this one. The texture
    // pointer serves only for comparison and does not keep the texture alive.
    drawn_ = shown;
    drawnOriginal_ = nullptr;
    switch (shown) {
        case Shown::Pages:
            layer_->shazzam_effect_all();
            break;
        case Shown::Original:
            drawnOriginal_ = stage_.Original().get();
            stage_.ShowOriginal();
            break;
        case Shown::Nil:
            stage_.ShowNil();
            break;
    }
}

// True when a new draw would repeat the last one: the choice is unchanged and the layer holds its
// frame, or the kept picture is still the same texture. Without a kept picture it answers false,
// so the area is drawn again.
bool PagePackPlayer::Still() {
    // An element's background may move.
    if (drawnBackground_ || (list_ && DrawsBackground())) return false;
    const Shown shown = WhatShows();
    if (shown != drawn_) return false;
    switch (shown) {
        case Shown::Pages:
            return layer_->HeldFrame();
        case Shown::Original:
            return drawnOriginal_ != nullptr && stage_.Original().get() == drawnOriginal_;
        case Shown::Nil:
            return true;
    }
    return false;
}

void PagePackPlayer::PassStill() {
    if (drawn_ == Shown::Pages && layer_ && layer_->HeldFrame()) layer_->PassHeldFrame();
}

void PagePackPlayer::SetPause(bool paused) {
    if (layer_) layer_->set_Pause(paused);
    if (background_) background_->set_Pause(paused);
}

void PagePackPlayer::Stop() {
    if (hasPictures_ || hasDocuments_) {
        // The thread works on the layer through raw pointers, so it has to be gone before Destory.
        FreeElementThread(stage_.Env(), threadLock_, thread_);
        if (layer_) layer_->Destory();
    }
    if (background_) {
        background_->stop();
        background_->Destory();
    }
}

void PagePackPlayer::ondevicelost() {
    if (layer_) layer_->ondevicelost();
    if (background_) background_->ondevicelost();
}

void PagePackPlayer::ondevicereset() {
    if (layer_) layer_->ondevicereset();
    if (background_) background_->ondevicereset();
}

}  // namespace kav::controllers
