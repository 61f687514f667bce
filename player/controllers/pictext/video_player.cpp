/*
 * Plays the video elements of a picture area, each opened and run by a worker thread whose record
 * sits in one of two slots. Start fills a slot, the worker opens the file and looks for its end,
 * and Watch then ends the worker, empties the slot and asks the stage for the next element. A
 * message from the movie makes the worker load the following element into the other slot
 * meanwhile. Draw shows the movie or the picture the stage has kept. slotsLock_ guards the slots,
 * textureLock a record's movie; VideoLock is taken before textureLock where both are held.
 */
#include "player/controllers/pictext/video_player.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "player/controllers/contract/controller_kinds.h"
#include "player/foundation/shared/transition_list.h"
#include "player/layers/core/quad.h"
#include "player/model/picture/picture_element.h"
#include "player/video/video/thread_messages.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::model::TMPicText;
using enum kav::model::PicFileStyle;
using kav::playcontrol::TVideoTextureFFmpeg;

namespace {
constexpr auto kMoviePeriod = 20ms;
}  // namespace

// A lock supplied by the environment comes first, so players given the same one open, start and
// free their movies one at a time.
std::mutex& VideoPlayer::VideoLock() const {
    const ControllerEnvironment& env = stage_.Env();
    return env.videoLock ? *env.videoLock : ownVideoLock_;
}

// Answers a shared pointer, so the caller's record stays alive even if another thread empties the
// slot. Null means an empty slot or an index other than 0 and 1.
std::shared_ptr<threadmovieshow> VideoPlayer::Slot(int32_t index) {
    std::lock_guard guard(slotsLock_);
    if (index < 0 || index > 1) return nullptr;
    return fmoviethread[static_cast<size_t>(index)];
}

// True when this element and the one after it are both kPicVideo; streams do not count. The list
// wraps: of three elements, id 2 is paired with id 0.
bool VideoPlayer::nextplayid(int32_t id) const {
    const int32_t count = stage_.ElementCount();
    if (count < 2) return false;
    const TMPicText* e = stage_.PicAt(id);
    const TMPicText* next = stage_.PicAt(id + 1 < count ? id + 1 : 0);
    return e && next && e->FFileStyle == kPicVideo && next->FFileStyle == kPicVideo;
}

// Mode 0 loads the element whose turn it is, mode 1 loads one in advance. An element already
// loaded is not opened again: setting fplay wakes the worker that has been waiting with the open
// file.
void VideoPlayer::loadvideofile_info(int32_t id, int32_t mode) {
    needvideoloader = nextplayid(id);
    TMPicText* e = stage_.PicAt(id);
    if (!e) return;
    if (e->Floaded) {
        curvideothreadindex = e->Fthreadid;
        if (auto slot = Slot(e->Fthreadid)) slot->fplay = true;
        return;
    }
    // A preload takes the slot that is not playing; the current element takes a free slot.
    int32_t index = 0;
    {
        std::lock_guard guard(slotsLock_);
        if (mode == 1) {
            // While slot 0 plays this gives 1, and while slot 1 plays it gives 0.
            index = 1 - curvideothreadindex.load();
            if (fmoviethread[static_cast<size_t>(index)]) return;  // that slot is still in use
        } else {
            index = fmoviethread[0] ? 1 : 0;
            if (fmoviethread[static_cast<size_t>(index)]) return;
        }
    }
    const PicTextGeometry& g = stage_.Geometry();
    const int32_t B = g.border;
    auto thread = std::make_shared<threadmovieshow>();
    thread->m_id = id;
    thread->floadmode = mode;
    auto& info = thread->gMovieInfo;
    info.d3dd = g.device;
    info.x = B;
    info.y = B;
    info.cx = g.width - B;
    info.cy = g.height - B;
    info.calpha = g.alpha;
    // Stays "static" when the element uses no effect or PickTransition finds none.
    info.fxname = "static";
    if (e->FUseEffect) {
        kav::foundation::PickedTransition picked;
        if (stage_.Env().PickTransition(e->Stunt(), e->Direction(), picked)) {
            info.fxname = picked.FxName;
            info.ResMaskfile = picked.MaskName;
        }
    }
    info.showalpha_a = true;
    info.showalpha_b = stage_.FirstPlayed() ? stage_.LastHadVideo() : true;
    info.aspect_ratio = e->FEffection != 0;
    info.bgcolor = static_cast<uint32_t>(e->FBkColor);
    info.bgfilename = e->FBkPicName;
    info.bgstyle = e->FBkPicShowMode;
    info.crop = e->FFileCrop;
    info.crop_x = e->FFileCrop_x;
    info.crop_y = e->FFileCrop_y;
    info.crop_w = e->FFileCrop_w;
    info.crop_h = e->FFileCrop_h;
    info.Rotate = g.rotate;
    info.FileDuartion = e->FFileDuartion;
    info.timerange = e->Fvideorange;
    info.timestart = e->FVideostart;
    info.timeend = e->FVideoend;
    info.videow = e->FFileWidth;
    info.videoh = e->FFileHeight;
    info.videohasaudio = e->FFileHasaudio;
    info.needload = needvideoloader;
    info.stereo3d = e->Fstereo3d;
    info.stereo3dswap = e->Fstereo3dswap;
    info.stereo3dinput = e->Fstereo3dinput;
    info.stereo3doutput = e->Fstereo3doutput;
    info.hasurl = e->FFileStyle == kPicStreamUrl;
    info.urldura = e->FURLDuartion;
    thread->fileName = e->FRealFileName;
    thread->volume = e->FVloumn;
    thread->useEffect = e->FUseEffect;
    thread->speed = e->Speed();
    thread->fhasurl = e->FFileStyle == kPicStreamUrl;
    thread->furldurbool = e->FURLDuartionbool;
    {
        // The slot is filled only once the record is complete, so whoever gets it through Slot
        // sees all its settings.
        std::lock_guard guard(slotsLock_);
        fmoviethread[static_cast<size_t>(index)] = thread;
    }
    e->Fthreadid = index;
    if (mode == 0) {
        curvideothreadindex = index;
        thread->fplay = true;
    }
    e->Floaded = true;
    // The worker is a member of the record, so a shared pointer in its function could keep the
    // record alive through itself. The raw pointer relies on the worker ending before the record
    // goes, which is why Watch and Stop wait for it before they empty the slot.
    threadmovieshow* raw = thread.get();
    thread->worker.Start([this, raw](std::stop_token stop) { MovieThreadExecute(stop, *raw); });
}

// A second call finds no movie and returns, so the release is logged once per movie. ended is true
// for a movie that played out or failed to open, and false when it is stopped from outside.
void VideoPlayer::FreeMovie(threadmovieshow& thread, bool ended) {
    std::lock_guard video(VideoLock());
    std::lock_guard texture(thread.textureLock);
    if (!thread.F_ffmpegmovie) return;
    if (ended) stage_.SetLastHadVideo();
    thread.F_ffmpegmovie->StopMovie();
    thread.F_ffmpegmovie->Destroy();
    thread.F_ffmpegmovie.reset();
    stage_.Env().Log("destory ok:" + thread.fileName);
}

void VideoPlayer::MovieThreadExecute(std::stop_token stop, threadmovieshow& thread) {
    const auto tid = static_cast<long>(syscall(SYS_gettid));
    bool opened = false;
    RunPasses(stop, stage_.Env().Clock(), kMoviePeriod, [&] {
        // The passes below free the movie before they set f_over, so FreeMovie finds nothing left
        // here and only the mark is set.
        if (thread.f_over) {
            if (!thread.m_moviefree && stage_.Stopping()) {
                FreeMovie(thread, false);
                thread.m_moviefree = true;
            }
            return true;
        }
        if (!opened) {
            // Set before the attempt, so a file that fails is not opened again by a later pass.
            opened = true;
            bool error = true;
            {
                std::lock_guard video(VideoLock());
                std::lock_guard texture(thread.textureLock);
                thread.F_ffmpegmovie = std::make_unique<TVideoTextureFFmpeg>(
                    stage_.Env().Clock(),
                    TVideoTextureFFmpeg::Options{stage_.Env().deinterlace, stage_.Env().videoLoadBefore});
                // Only a single element in a single program repeats without end. With two programs
                // the same element must reach its end so that the area can report it.
                thread.F_ffmpegmovie->loop = stage_.ProCount() == 1 && stage_.ElementCount() == 1;
                thread.F_ffmpegmovie->Create(thread.gMovieInfo);
                thread.F_ffmpegmovie->Initialize();
            }
            {
                // textureLock is not held while the file opens, so SetPause and the device
                // handlers, which take that lock, need not wait for a slow file.
                std::lock_guard video(VideoLock());
                try {
                    error = thread.F_ffmpegmovie->OpenMovie(thread.fileName, thread.queue);
                } catch (const std::exception&) {
                    error = true;
                }
            }
            thread.f_loaderror = error;
            // Set after a failure too, because Watch and Stop wait for this flag before they end
            // the worker.
            thread.m_movieload = true;
            stage_.Env().Log(std::string(error ? "load error:" : "load ok:") + std::to_string(tid) + " " +
                             thread.fileName);
            if (error) {
                // Watch ignores the slot while videodisplay is false, so without this the area
                // would stay on the failed element.
                videodisplay = true;
                FreeMovie(thread, true);
                thread.f_over = true;
                return false;
            }
            thread.floadfinish = true;
        }
        // A movie loaded in advance passes by here, open but not started, until loadvideofile_info
        // sets fplay at its turn.
        if (thread.fplay) {
            if (!stage_.Stopping() && !stage_.Stopped()) {
                std::lock_guard video(VideoLock());
                std::lock_guard texture(thread.textureLock);
                auto& movie = *thread.F_ffmpegmovie;
                movie.resumemovie();
                movie.SetSoundVloumn(thread.volume);
                movie.set_original_Texture(stage_.Original());
                // Without an effect the transition counts as done from the start, so Draw goes
                // straight to the video quad. With one, the movie draws itself until it sets this
                // flag.
                movie.TranstionsComplete = !thread.useEffect;
                // Speed 0 gives 8 and speed 7 gives 1.
                movie.runspeed = static_cast<float>(8 - thread.speed);
                videodisplay = true;
            }
            thread.fplay = false;
        }
        if (stage_.Stopping() && !thread.m_moviefree) {
            FreeMovie(thread, false);
            thread.floadfinish = true;
            thread.m_moviefree = true;
            thread.f_over = true;
            return true;
        }
        bool ended = false;
        {
            std::lock_guard texture(thread.textureLock);
            auto* movie = thread.F_ffmpegmovie.get();
            // The end is looked for only after the transition. A stream whose furldurbool is false
            // also ends when Urlcomplete says so.
            if (movie && movie->TranstionsComplete) {
                if (thread.fhasurl && !thread.furldurbool && movie->Urlcomplete()) ended = true;
                if (!ended && movie->HandleEvents()) ended = true;
                // The last picture is handed to the stage before FreeMovie destroys the movie, so
                // Draw has something to show until the next one starts.
                if (ended) stage_.SetOriginal(movie->GetCurtexture());
            }
        }
        if (ended) {
            FreeMovie(thread, true);
            thread.f_over = true;
            return false;
        }
        // Empties the queue on each pass and drops other messages. Of two elements, a request from
        // id 1 loads id 0 in advance.
        while (auto message = thread.queue->Peek()) {
            if (message->message != kav::playcontrol::kPreloadNextVideoMessage) continue;
            loadvideofile_info(thread.m_id + 1 < stage_.ElementCount() ? thread.m_id + 1 : 0, 1);
        }
        return true;
    });
    // Stop and Terminate set f_manulstop before ending the worker, so the movie is freed here, on
    // its own thread.
    if (thread.f_manulstop) FreeMovie(thread, false);
    thread.m_moviefree = true;
}

// Moves the area on once the current movie is over. Until a movie has started or failed to open,
// videodisplay is false and nothing happens.
void VideoPlayer::Watch() {
    if (!videodisplay) return;
    const int32_t index = curvideothreadindex;
    auto slot = Slot(index);
    if (!slot || !slot->f_over || stage_.Stopped()) return;
    const ControllerEnvironment& env = stage_.Env();
    if (slot->f_loaderror) {
        // When every element of the area failed to open one after another, the area waits before it
        // tries the list again rather than opening, logging and failing it many times a second.
        const auto now = env.Clock().Steady();
        // While retryAt_ is set the same failure is not counted again. With two elements the first
        // failure makes the count 1 and the area moves on at once; the second makes it 2 and
        // starts the pause. A single element pauses after its first failure.
        if (!retryAt_) {
            lastFailedId_ = slot->m_id;
            if (++failedInARow_ >= stage_.ElementCount()) retryAt_ = now + kFailedListPause;
        }
        if (retryAt_ && now < *retryAt_) return;
        if (retryAt_) {
            retryAt_.reset();
            failedInARow_ = 0;
        }
    } else {
        failedInARow_ = 0;
        lastFailedId_ = -1;
    }
    WaitUntil(env, kMoviePeriod, [&] { return slot->m_movieload.load(); });
    // slotsLock_ is not held during this wait, since the worker may need it to load the next
    // element. The slot is therefore compared with the record again before it is emptied.
    slot->worker.TerminateAndWait(env);
    {
        std::lock_guard guard(slotsLock_);
        if (fmoviethread[static_cast<size_t>(index)] == slot)
            fmoviethread[static_cast<size_t>(index)].reset();
    }
    initnewsize = true;
    videodisplay = false;
    stage_.SetBusy(false);
    // Cleared before PlayNext: if the same element comes round again, a Floaded left set would
    // make loadvideofile_info wake an empty slot instead of opening the file.
    if (TMPicText* e = stage_.PicAt(slot->m_id)) e->Floaded = false;
    stage_.SetLastHadVideo();
    stage_.PlayNext();
}

// Shows the stage's kept picture until the current movie is open and started, then the movie's own
// transition, then its pictures on the video quad.
void VideoPlayer::Draw(bool) {
    // Forgotten on each frame and set again only for a flat video that is playing, so Still cannot
    // answer for an older frame.
    drawnMovie_ = nullptr;
    // The area's surface is cleared only when something is drawn into it: a picture shown as the area
    // itself leaves it unused.
    auto clear = [&] { stage_.ClearArea(0x00FFFFFFu); };
    const bool busy = stage_.Busy();
    auto showPrevious = [&] {
        clear();
        if (initnewsize) {
            initnewsize = false;
            stage_.SetLastHadVideo();
            stage_.ResetPictureQuad(true);
        }
        stage_.ShowPicture(stage_.Original(), stage_.LastHadVideo());
    };
    if (!busy) {
        showPrevious();
        return;
    }
    auto slot = Slot(curvideothreadindex);
    // The file is still opening. initnewsize is left as it is, so the quad is reset by a later
    // frame that goes through showPrevious.
    if (!slot || !slot->floadfinish) {
        clear();
        stage_.ShowPicture(stage_.Original(), stage_.LastHadVideo());
        return;
    }
    if (!videodisplay) {
        showPrevious();
        return;
    }
    // Held until the frame is drawn, so the worker cannot free the movie in the middle; FreeMovie
    // takes the same lock.
    std::lock_guard texture(slot->textureLock);
    auto* movie = slot->F_ffmpegmovie.get();
    if (!movie) {
        clear();
        stage_.ShowPicture(stage_.Original(), true);
        return;
    }
    if (!movie->TranstionsComplete) {
        clear();
        movie->shazzam_DrawScene();
        return;
    }
    // A cleared createvideo discards the old quad, and the next one is built from the current
    // geometry.
    if (!createvideo) {
        g_bmpvideobuffer = nullptr;
        createvideo = true;
    }
    const PicTextGeometry& g = stage_.Geometry();
    // The video quad: the inner rectangle in the video's orientation for the area's rotation.
    if (!g_bmpvideobuffer && g.device) g_bmpvideobuffer = stage_.MakeVideoQuad();
    if (!slot->f_over && movie->FlatVideo() && movie->start_play()) {
        drawnMovie_ = movie;
        drawnPictures_ = movie->Pictures();
    }
    const auto picture = slot->f_over ? stage_.Original() : movie->GetCurtexture();
    // Unturned and without a border the quad lays the picture over the whole area texel for texel:
    // an opaque picture is shown as the area itself, without the copy into the area's surface.
    if (picture && g_bmpvideobuffer && g.border == 0 && g.rotate == 0 && stage_.ShowWhole(picture)) return;
    clear();
    if (!picture || !g_bmpvideobuffer) return;
    kav::layers::DrawTexturedQuad(*g.device, g_bmpvideobuffer, picture);
}

// True when another Draw would show the same picture: same movie, transition done and an unchanged
// Pictures count. drawnMovie_ is only compared, never followed, as that movie may be gone by now.
bool VideoPlayer::Still() {
    if (drawnMovie_ == nullptr || !stage_.Busy() || !videodisplay || !g_bmpvideobuffer) return false;
    auto slot = Slot(curvideothreadindex);
    if (!slot || !slot->floadfinish || slot->f_over) return false;
    std::lock_guard texture(slot->textureLock);
    const auto* movie = slot->F_ffmpegmovie.get();
    return movie == drawnMovie_ && movie->TranstionsComplete && movie->Pictures() == drawnPictures_;
}

void VideoPlayer::Start(int32_t id, int32_t) {
    // Another element played since the last video that failed to open: the run of failures is broken.
    const int32_t count = std::max<int32_t>(1, stage_.ElementCount());
    // Of three elements with id 2 the last to fail, a start of id 0 continues the run, while id 1
    // resets the count. The minimum of 1 for count keeps the remainder defined for an empty list.
    if (lastFailedId_ < 0 || id != (lastFailedId_ + 1) % count) failedInARow_ = 0;
    loadvideofile_info(id, 0);
    stage_.SetBusy(true);
}

// Sets hasMovie_, without which Stop returns at once, and clears the load marks so that the
// element's file is opened at its turn.
void VideoPlayer::Prepare(TMPicText& element, int32_t) {
    hasMovie_ = true;
    element.Floaded = false;
    element.Fthreadid = 0;
}

// Acts on the current slot only; a movie waiting in the other one is left alone. Without a movie
// the request is not remembered.
void VideoPlayer::SetPause(bool paused) {
    auto slot = Slot(curvideothreadindex);
    if (!slot) return;
    std::lock_guard texture(slot->textureLock);
    if (!slot->F_ffmpegmovie) return;
    if (paused)
        slot->F_ffmpegmovie->PauseMovie();
    else
        slot->F_ffmpegmovie->resumemovie();
    slot->F_ffmpegmovie->pause = paused;
}

void VideoPlayer::Stop() {
    if (!hasMovie_) return;
    const ControllerEnvironment& env = stage_.Env();
    for (int32_t i = 0; i < 2; ++i) {
        auto slot = Slot(i);
        if (!slot) continue;
        // Lets a file that is still opening finish, whether it succeeds or fails, before its
        // worker is ended.
        WaitUntil(env, 20ms, [&] { return slot->m_movieload.load(); });
        slot->f_manulstop = true;
        slot->worker.TerminateAndWait(env);
        // Taken only after the worker has ended. A worker loading the next element takes
        // slotsLock_ itself, so holding it during the wait could leave each waiting for the other.
        std::lock_guard guard(slotsLock_);
        fmoviethread[static_cast<size_t>(i)].reset();
    }
    // The quads are dropped under the stage's draw lock, so that no frame drawn under it is still
    // using them.
    std::lock_guard guard(stage_.DrawLock());
    stage_.DropPictureQuad();
    g_bmpvideobuffer.reset();
}

// Asks both workers to end without waiting for them; the records stay in their slots.
void VideoPlayer::Terminate() {
    std::lock_guard guard(slotsLock_);
    for (auto& slot : fmoviethread) {
        if (slot) {
            slot->f_manulstop = true;
            slot->worker.Terminate();
        }
    }
}

VideoPlayer::~VideoPlayer() {
    Terminate();
    std::lock_guard guard(slotsLock_);
    fmoviethread = {};
}

// The quad is dropped even when another player is current; Draw builds a new one when it finds
// none.
void VideoPlayer::ondevicelost() {
    g_bmpvideobuffer.reset();
    if (!stage_.IsCurrent(this)) return;
    for (int32_t i = 0; i < 2; ++i) {
        if (auto slot = Slot(i)) {
            std::lock_guard texture(slot->textureLock);
            if (slot->F_ffmpegmovie && slot->F_ffmpegmovie->Created3dresource())
                slot->F_ffmpegmovie->ondevicelost();
        }
    }
}

void VideoPlayer::ondevicereset() {
    if (!stage_.IsCurrent(this)) return;
    for (int32_t i = 0; i < 2; ++i) {
        if (auto slot = Slot(i)) {
            std::lock_guard texture(slot->textureLock);
            if (slot->F_ffmpegmovie) slot->F_ffmpegmovie->ondevicereset();
        }
    }
}

}  // namespace kav::controllers
