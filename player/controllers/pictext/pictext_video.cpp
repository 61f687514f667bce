// Video elements of the picture-and-text controller: two video slots, each a thread that opens,
// plays, watches and frees one video; the next video file is opened while the current one plays.
#include <sys/syscall.h>
#include <unistd.h>

#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/pictext/mctrl_pictext.h"
#include "player/foundation/shared/transition_list.h"
#include "player/layers/core/quad.h"
#include "player/model/core/element_container.h"
#include "player/model/picture/picture_element.h"

namespace kav::controllers {

using namespace std::chrono_literals;
using kav::model::TMPicText;
using enum kav::model::PicFileStyle;
using kav::playcontrol::TVideoTextureFFmpeg;

namespace {
constexpr auto kMoviePeriod = 20ms;
}  // namespace

// The environment's lock when it has one, else the controller's own. Where both are needed it is
// taken before a slot's textureLock; the other order could deadlock with FreeMovie.
std::mutex& TMCtrlPicText::VideoLock() const {
    return env_.videoLock ? *env_.videoLock : ownVideoLock_;
}

// Returns a shared copy, so the caller's thread object outlives a reset of the slot; an index
// other than 0 or 1 gives null.
std::shared_ptr<threadmovieshow> TMCtrlPicText::Slot(int32_t index) {
    std::lock_guard guard(threadsLock_);
    if (index < 0 || index > 1) return nullptr;
    return fmoviethread[static_cast<size_t>(index)];
}

// True when both this element and the one after it are video files, so stream URLs do not count.
// The list wraps: with three elements, index 2 is followed by 0. Fewer than two elements give
// false, as the next would be the element itself.
bool TMCtrlPicText::nextplayid(int32_t id) const {
    const int32_t count = ElementCount();
    if (count < 2) return false;
    const TMPicText* e = PicAt(id);
    const TMPicText* next = PicAt(id + 1 < count ? id + 1 : 0);
    return e && next && e->FFileStyle == kPicVideo && next->FFileStyle == kPicVideo;
}

// Opens element `id` in one of the two slots: mode 0 to play now, mode 1 to hold it ready. An
// element already opened by a preload is only switched to, by pointing curvideothreadindex at its
// slot and raising fplay.
void TMCtrlPicText::loadvideofile_info(int32_t id, int32_t mode) {
    needvideoloader = nextplayid(id);
    TMPicText* e = PicAt(id);
    if (!e) return;
    if (e->Floaded) {
        curvideothreadindex = e->Fthreadid;
        if (auto slot = Slot(e->Fthreadid)) slot->fplay = true;
        return;
    }
    // A preload takes the slot that is not playing; the current element takes a free slot.
    int32_t index = 0;
    {
        std::lock_guard guard(threadsLock_);
        if (mode == 1) {
            // With slot 0 playing the preload goes to 1 - 0 = 1, and the other way round; an
            // occupied slot means no preload.
            index = 1 - curvideothreadindex.load();
            if (fmoviethread[static_cast<size_t>(index)]) return;  // that slot is still in use
        } else {
            index = fmoviethread[0] ? 1 : 0;
            if (fmoviethread[static_cast<size_t>(index)]) return;
        }
    }
    const int32_t B = fBorderwidth_;
    auto thread = std::make_shared<threadmovieshow>();
    thread->m_id = id;
    thread->floadmode = mode;
    auto& info = thread->gMovieInfo;
    info.d3dd = g_pd3dDevice;
    info.x = B;
    info.y = B;
    info.cx = width_ - B;
    info.cy = height_ - B;
    info.calpha = AreaAlphaUnit(FAlpha_);
    info.fxname = "static";
    if (e->FUseEffect) {
        kav::foundation::PickedTransition picked;
        if (env_.PickTransition(e->Stunt(), e->Direction(), picked)) {
            info.fxname = picked.FxName;
            info.ResMaskfile = picked.MaskName;
        }
    }
    info.showalpha_a = true;
    info.showalpha_b = fistplay_ ? lastplay_hasvideo_.load() : true;
    info.aspect_ratio = e->FEffection != 0;
    info.bgcolor = static_cast<uint32_t>(e->FBkColor);
    info.bgfilename = e->FBkPicName;
    info.bgstyle = e->FBkPicShowMode;
    info.crop = e->FFileCrop;
    info.crop_x = e->FFileCrop_x;
    info.crop_y = e->FFileCrop_y;
    info.crop_w = e->FFileCrop_w;
    info.crop_h = e->FFileCrop_h;
    info.Rotate = frotate_;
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
        std::lock_guard guard(threadsLock_);
        fmoviethread[static_cast<size_t>(index)] = thread;
    }
    e->Fthreadid = index;
    if (mode == 0) {
        curvideothreadindex = index;
        // Raised before the thread starts, so its first pass goes from opening straight to
        // playing. A preload leaves it false and waits, opened, for the call that switches to it.
        thread->fplay = true;
    }
    // Marks the element as having a slot, so that the next call for it takes the short way above;
    // WatchVideoEnd clears it.
    e->Floaded = true;
    threadmovieshow* raw = thread.get();
    thread->worker.Start([this, raw](std::stop_token stop) { MovieThreadExecute(stop, *raw); });
}

// May be called again after the movie is gone: the null test returns before anything changes.
// Holding textureLock keeps DrawVideo from using the movie while it is destroyed.
void TMCtrlPicText::FreeMovie(threadmovieshow& thread, bool ended) {
    std::lock_guard video(VideoLock());
    std::lock_guard texture(thread.textureLock);
    if (!thread.F_ffmpegmovie) return;
    if (ended) lastplay_hasvideo_ = true;
    thread.F_ffmpegmovie->StopMovie();
    thread.F_ffmpegmovie->Destroy();
    thread.F_ffmpegmovie.reset();
    env_.Log("destory ok:" + thread.fileName);
}

// The life of one slot, in passes: the first opens the file, a raised fplay starts the picture,
// and later passes look for the stop flag, the end of the video and preload requests.
void TMCtrlPicText::MovieThreadExecute(std::stop_token stop, threadmovieshow& thread) {
    const auto tid = static_cast<long>(syscall(SYS_gettid));
    bool opened = false;
    RunPasses(stop, env_.Clock(), kMoviePeriod, [&] {
        if (thread.f_over) {
            if (!thread.m_moviefree && StopFlag()) {
                FreeMovie(thread, false);
                thread.m_moviefree = true;
            }
            return true;
        }
        if (!opened) {
            opened = true;
            bool error = true;
            {
                std::lock_guard video(VideoLock());
                std::lock_guard texture(thread.textureLock);
                thread.F_ffmpegmovie = std::make_unique<TVideoTextureFFmpeg>(
                    env_.Clock(), TVideoTextureFFmpeg::Options{env_.deinterlace, env_.videoLoadBefore});
                thread.F_ffmpegmovie->loop = identity_.ProCount == 1 && ElementCount() == 1;
                thread.F_ffmpegmovie->Create(thread.gMovieInfo);
                thread.F_ffmpegmovie->Initialize();
            }
            {
                // Opening takes only the video lock, so a slow file does not hold textureLock; a
                // standard exception counts as a load error.
                std::lock_guard video(VideoLock());
                try {
                    error = thread.F_ffmpegmovie->OpenMovie(thread.fileName, thread.queue);
                } catch (const std::exception&) {
                    error = true;
                }
            }
            thread.f_loaderror = error;
            thread.m_movieload = true;
            env_.Log(std::string(error ? "load error:" : "load ok:") + std::to_string(tid) + " " +
                     thread.fileName);
            if (error) {
                // WatchVideoEnd does nothing until videodisplay is set, so a failed file has to
                // set it for the area to go on to the next element.
                videodisplay = true;
                FreeMovie(thread, true);
                thread.f_over = true;
                return false;
            }
            thread.floadfinish = true;
        }
        if (thread.fplay) {
            if (!StopFlag() && !FStoped) {
                std::lock_guard video(VideoLock());
                std::lock_guard texture(thread.textureLock);
                auto& movie = *thread.F_ffmpegmovie;
                movie.resumemovie();
                movie.SetSoundVloumn(thread.volume);
                movie.set_original_Texture(original_Texture());
                // Without an effect the transition counts as complete at once, and DrawVideo goes
                // straight to the video frames. Speed 3 gives a runspeed of 8 - 3 = 5.
                movie.TranstionsComplete = !thread.useEffect;
                movie.runspeed = static_cast<float>(8 - thread.speed);
                videodisplay = true;
            }
            thread.fplay = false;
        }
        if (StopFlag() && !thread.m_moviefree) {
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
            // The end is looked for only once the transition is over. The movie's current texture
            // becomes the kept picture before FreeMovie, so DrawVideo still has a picture when the
            // movie is gone.
            if (movie && movie->TranstionsComplete) {
                if (thread.fhasurl && !thread.furldurbool && movie->Urlcomplete()) ended = true;
                if (!ended && movie->HandleEvents()) ended = true;
                if (ended) SetOriginal(movie->GetCurtexture());
            }
        }
        if (ended) {
            FreeMovie(thread, true);
            // Set after the movie is freed, because WatchVideoEnd acts once it sees f_over.
            thread.f_over = true;
            return false;
        }
        while (auto message = thread.queue->Peek()) {
            if (message->message != kMsgPreloadNextVideo) continue;
            loadvideofile_info(thread.m_id + 1 < ElementCount() ? thread.m_id + 1 : 0, 1);
        }
        return true;
    });
    if (thread.f_manulstop) FreeMovie(thread, false);
    thread.m_moviefree = true;
}

// Returns true when the current video is over, even if a stopped controller then stays where it
// is. Otherwise the thread is ended, its slot cleared and the element's state reset before
// playarea starts the next one, which may need that slot.
bool TMCtrlPicText::WatchVideoEnd() {
    if (!videodisplay) return false;
    const int32_t index = curvideothreadindex;
    auto slot = Slot(index);
    if (!slot || !slot->f_over) return false;
    if (FStoped) return true;
    WaitUntil(env_, kMoviePeriod, [&] { return slot->m_movieload.load(); });
    slot->worker.TerminateAndWait(env_);
    {
        std::lock_guard guard(threadsLock_);
        if (fmoviethread[static_cast<size_t>(index)] == slot)
            fmoviethread[static_cast<size_t>(index)].reset();
    }
    initnewsize = true;
    videodisplay = false;
    FOneElementBusy_ = false;
    if (TMPicText* e = PicAt(slot->m_id)) e->Floaded = false;
    lastplay_hasvideo_ = true;
    fplayid_ = fplayid_ + 1;
    playarea(fplayid_);
    return true;
}

void TMCtrlPicText::DrawVideo() {
    ClearAreaTexture(0x00FFFFFFu);
    const bool busy = FOneElementBusy_;
    // initnewsize, set by WatchVideoEnd, makes the first such frame after a video rebuild the
    // picture quad in video orientation, once.
    auto showPrevious = [&] {
        if (initnewsize) {
            initnewsize = false;
            lastplay_hasvideo_ = true;
            InitializepicTexture(true);
        }
        showbmptexture(original_Texture(), lastplay_hasvideo_.load());
    };
    if (!busy) {
        showPrevious();
        return;
    }
    auto slot = Slot(curvideothreadindex);
    if (!slot || !slot->floadfinish) {
        showbmptexture(original_Texture(), lastplay_hasvideo_.load());
        return;
    }
    if (!videodisplay) {
        showPrevious();
        return;
    }
    // Held through the rest of the draw, so FreeMovie cannot destroy the movie until the frame is
    // done; if FreeMovie came first, movie is null and the kept picture shows.
    std::lock_guard texture(slot->textureLock);
    auto* movie = slot->F_ffmpegmovie.get();
    if (!movie) {
        showbmptexture(original_Texture(), true);
        return;
    }
    if (!movie->TranstionsComplete) {
        movie->shazzam_DrawScene();
        return;
    }
    if (!createvideo) {
        g_bmpvideobuffer = nullptr;
        createvideo = true;
    }
    if (!g_bmpvideobuffer && g_pd3dDevice) {
        // The video quad: the inner rectangle in the video's orientation for the area's rotation.
        const auto keep = g_bmp_vertices;
        const auto keepBuffer = g_bmpbuffer;
        // This call writes into the picture quad's own members, so they are saved before it, the
        // result is taken over as the video quad, and they are put back.
        setbmpbuffer_position(true);
        g_bmpvideobuffer = g_bmpbuffer;
        g_bmp_vertices = keep;
        g_bmpbuffer = keepBuffer;
    }
    const auto picture = slot->f_over ? original_Texture() : movie->GetCurtexture();
    if (picture && g_bmpvideobuffer) kav::layers::DrawTexturedQuad(*g_pd3dDevice, g_bmpvideobuffer, picture);
}

}  // namespace kav::controllers
