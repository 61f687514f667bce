/*
 * Plays GIF elements on one layer made at Open, with a new thread for each element. That thread
 * converts the file on its first pass, publishes the layer's texture and then prepares frames
 * until the layer reports its transitions complete or the area is stopping. It then raises f_over,
 * on which Watch frees the thread and moves the area on. Watch and Draw copy thread_ under
 * threadLock_ and work on the copy.
 */
#include "player/controllers/pictext/gif_player.h"

#include "player/model/picture/picture_element.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::model::TMPicText;

namespace {

constexpr auto kPagePeriod = 30ms;

}  // namespace

GifPlayer::~GifPlayer() {
    // Terminate takes and releases threadLock_ itself, so it must run before the lock below; a
    // std::mutex cannot be locked twice by one thread.
    Terminate();
    std::lock_guard guard(threadLock_);
    thread_.reset();
}

void GifPlayer::Terminate() {
    std::lock_guard guard(threadLock_);
    if (thread_) thread_->worker.Terminate();
}

void GifPlayer::Prepare(TMPicText&, int32_t) {
    // Without this flag Open makes no layer, and Start then returns at once.
    hasGif_ = true;
}

void GifPlayer::Open() {
    const PicTextGeometry& g = stage_.Geometry();
    if (!hasGif_ || !g.device) return;
    layer_ = std::make_unique<kav::layers::TVD3D_FrameBmpgif>();
    layer_->Create({g.device, g.border, g.border, g.width - g.border, g.height - g.border,
                    kav::layers::kNoColorKey, g.rotate, g.alpha});
    layer_->set_transprent_clr(kav::layers::kNoColorKey);
    layer_->set_FramePeriod(stage_.Env().framePeriod);
    layer_->Initialize();
}

void GifPlayer::Start(int32_t id, int32_t style) {
    if (!layer_) return;
    stage_.SetBusy(false);
    // The layer is reused, so its flags are reset before the thread starts; a completion left from
    // the previous element would end the new one early.
    layer_->set_startplay(false);
    layer_->set_Loadeffectfile_finish(false);
    layer_->set_original_Texture(stage_.Original());
    layer_->set_TranstionsComplete(false);
    StartElementThread(
        stage_, threadLock_, thread_, id, style,
        [this](std::stop_token stop, threadbmplistshow& thread) { GifThreadExecute(stop, thread); });
}

void GifPlayer::GifThreadExecute(std::stop_token stop, threadbmplistshow& thread) {
    bool loaded = false;
    RunPasses(stop, stage_.Env().Clock(), kPagePeriod, [&] {
        auto* layer = layer_.get();
        if (!layer) return false;
        if (!loaded) {
            loaded = true;
            // FCurBusyElement counts from one: 1 reads index 0.
            TMPicText* e = stage_.PicAt(thread.FCurBusyElement - 1);
            if (!e) {
                thread.f_over = true;
                return true;
            }
            // Loops only when nothing else is waiting; with two elements the transitions have to
            // complete so that the list can move on.
            layer->set_loop(stage_.ProCount() == 1 && stage_.ElementCount() == 1);
            layer->set_runeffect(e->FEffection);
            layer->set_runspeed(e->Speed());
            layer->set_runinterval(e->Interval() * 1000);
            layer->set_element_count(e->FGifCount);
            layer->set_filename(e->FRealFileName);
            layer->startaddgifbmpstream();
            layer->Convertgiffile();
            layer->finishaddgifbmpstream();
            PublishLoadedElement(stage_, thread, layer->GetCurtexture());
            return true;
        }
        if (!thread.f_over && (stage_.Stopping() || layer->TranstionsComplete())) thread.f_over = true;
        if (!thread.f_over) layer->PrepareFrames();
        return true;
    });
}

void GifPlayer::Watch() {
    std::shared_ptr<threadbmplistshow> gif;
    {
        std::lock_guard guard(threadLock_);
        gif = thread_;
    }
    if (!gif || !gif->f_over || stage_.Stopped()) return;
    // Dropped first, so that this copy does not keep the record alive past the free.
    gif.reset();
    stage_.SetBusy(false);
    FreeElementThread(stage_.Env(), threadLock_, thread_);
    // Comes last because it may start a new thread in the slot just freed.
    stage_.PlayNext();
}

void GifPlayer::Draw(bool) {
    std::shared_ptr<threadbmplistshow> gif;
    {
        std::lock_guard guard(threadLock_);
        gif = thread_;
    }
    auto* layer = layer_.get();
    if (stage_.Busy() && gif && gif->floadfinish && layer && layer->startplay() &&
        !layer->TranstionsComplete()) {
        layer->shazzam_effect();
    } else {
        stage_.ShowOriginal();
    }
}

void GifPlayer::SetPause(bool paused) {
    if (layer_) layer_->set_Pause(paused);
}

void GifPlayer::Stop() {
    if (!hasGif_) return;
    FreeElementThread(stage_.Env(), threadLock_, thread_);
    if (layer_) layer_->Destory();
}

void GifPlayer::ondevicelost() {
    if (layer_) layer_->ondevicelost();
}

void GifPlayer::ondevicereset() {
    if (layer_) layer_->ondevicereset();
}

}  // namespace kav::controllers
