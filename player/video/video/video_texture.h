#pragma once
// TVideoTextureFFmpeg: one video file or stream address of a play area as device textures. The
// player's frame hook uploads each picture into a YV12 surface; the device converts and scales it
// (crop, aspect fit, stereoscopic output) into the area's video texture. The texture also plays the
// element's entry transition, asks its video thread to preload the next video and reports the end.
//
// The video thread of the area controller drives it:
//   Create(info) -> Initialize() -> OpenMovie(file, queue) (true: failed) -> resumemovie() and
//   SetSoundVloumn(volume) -> every 20 ms HandleEvents() (true: ended; also check Urlcomplete() for a
//   stream without duration) -> StopMovie() -> Destroy().
// The controller's draw calls shazzam_DrawScene() while TranstionsComplete is false, then shows
// GetCurtexture(); its pause calls PauseMovie() with pause := true.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/win/clock.h"
#include "player/layers/core/layer_effect.h"
#include "player/layers/core/layer_types.h"
#include "player/video/stereo/stereo_output.h"
#include "player/video/video/fx_player.h"
#include "player/video/video/kept_picture.h"
#include "player/video/video/picture_scaler.h"
#include "player/video/video/thread_messages.h"

namespace kav::playcontrol {

using kav::layers::DevicePtr;
using kav::layers::TexturePtr;
using kav::layers::VertexBufferPtr;

// Creation record of a video texture (filled by the area controller).
struct sffmpegMovieInfo {
    std::string achPath;  // not read: the path is given to OpenMovie
    uint32_t wnd = 0;     // stored, not used
    DevicePtr d3dd;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;  // right edge
    int32_t cy = 0;  // bottom edge
    float calpha = 1.0f;
    std::string fxname;
    std::string ResMaskfile;
    std::string OutMaskfile;
    bool showalpha_a = false;
    bool showalpha_b = false;
    bool aspect_ratio = false;
    uint32_t bgcolor = 0;
    std::string bgfilename;
    int32_t bgstyle = 0;
    bool crop = false;
    int32_t crop_x = 0;
    int32_t crop_y = 0;
    int32_t crop_w = 0;
    int32_t crop_h = 0;
    int32_t Rotate = 0;
    int64_t FileDuartion = 0;
    bool timerange = false;
    std::string timestart;  // HH:MM:SS
    std::string timeend;
    int32_t videow = 0;
    int32_t videoh = 0;
    bool videohasaudio = false;
    bool needload = false;
    bool stereo3d = false;
    bool stereo3dswap = false;
    int32_t stereo3dinput = 0;
    int32_t stereo3doutput = 0;
    bool hasurl = false;
    std::string urldura;  // HH:MM:SS
};

// The aspect-fit rectangle of a picture of ratio `ratio` inside a show size.
struct TFitRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};
TFitRect FitRect(int32_t showWidth, int32_t showHeight, double ratio);
// The smallest power of two that is at least `v` (at least 1).
int32_t PowerOfTwoAtLeast(int32_t v);
// The quad of a video of W x H in area-local pixels, turned by `rotate` (0..3; any other value keeps
// `current`).
kav::layers::TQuadVertices VideoQuad(int32_t w, int32_t h, int32_t rotate,
                                     const kav::layers::TQuadVertices& current);

class TVideoTextureFFmpeg {
  public:
    // Settings that the texture reads when it opens a video and while it plays.
    struct Options {
        bool Deinterlace = false;
        bool Videoloadbefore = true;
    };
    // Without options the texture reads the program's settings store each time it needs a setting.
    explicit TVideoTextureFFmpeg(kav::win::Clock& clock = kav::win::SystemClock());
    TVideoTextureFFmpeg(kav::win::Clock& clock, Options options);
    ~TVideoTextureFFmpeg();
    TVideoTextureFFmpeg(const TVideoTextureFFmpeg&) = delete;
    TVideoTextureFFmpeg& operator=(const TVideoTextureFFmpeg&) = delete;

    // Throws std::invalid_argument when `urldura` is not a time text.
    void Create(const sffmpegMovieInfo& info);
    void Initialize();
    // Opens the file or stream paused; true when the open failed. `thread` receives the preload
    // message. Throws std::invalid_argument for a time range that is not made of time texts.
    bool OpenMovie(const std::string& FileName, std::shared_ptr<TThreadMessageQueue> thread);
    void resumemovie();
    void PauseMovie();
    // Element volume 0..100; only while an opened player exists.
    void SetSoundVloumn(int32_t dvalue);
    kav::d3d::HResult shazzam_DrawScene();
    TexturePtr GetCurtexture();
    bool HandleEvents();
    void Initializenew();
    void ondevicelost();
    void ondevicereset();
    void StopMovie();
    void Destroy();

    // Player events (raised on the player's thread).
    void OnPlayerFileOpen(int64_t ADuration, int32_t AFrameWidth, int32_t AFrameHeight, int32_t& AScreenWidth,
                          int32_t& AScreenHeight);
    void OnPlayerOpenFailed();
    void OnPlayerState(TPlayState APlayState);
    void OnPlayerPosition(int64_t APTS);
    void OnPlayerFrameHook(const TFXPicture& APicture, int32_t APixFmt, int32_t AWidth, int32_t AHeight,
                           int64_t APTS);

    // Published properties written by the controller.
    std::atomic<bool> TranstionsComplete{false};
    std::atomic<bool> Loadeffectfile_finish{false};
    // What the area showed before this video (set when the controller starts it).
    TexturePtr original_Texture() {
        std::lock_guard lock(FObjectLock);
        return m_original_Texture;
    }
    void set_original_Texture(TexturePtr texture) {
        std::lock_guard lock(FObjectLock);
        m_original_Texture = std::move(texture);
        PublishTexturesLocked();
    }
    float runspeed = 1.0f;  // transition progress per draw is runspeed / 2
    std::atomic<bool> pause{false};
    std::atomic<bool> loop{false};
    bool aspect_ratio() const { return m_aspect_ratio; }
    void set_aspect_ratio(bool v) { m_aspect_ratio = v; }
    int32_t X = 0;  // area rectangle; applied by Initializenew
    int32_t Y = 0;
    int32_t cx = 0;
    int32_t cy = 0;

    // Published properties read by the controller.
    bool Created3dresource() const { return m_Created3dresource; }
    int32_t PlayState() const { return m_Playstate; }
    int32_t FFPlayerstate() const { return m_Playstate; }
    int32_t videowidth() const { return bmpvideoWidth; }
    int32_t videoheight() const { return bmpvideoHeight; }
    bool FFPlayerrun() const { return m_FFPlayerrun; }
    bool Urlcomplete() const { return m_urlcomplete; }
    bool playover() const { return false; }

    // Pictures put into the video texture since the open; a draw that read the same count before
    // drawing drew the picture the texture still holds.
    uint64_t Pictures() const { return m_pictures; }
    // The video reaches the area as one flat texture, redrawn only when a picture comes (not through
    // the stereoscopic output, which is made at every draw).
    bool FlatVideo() const { return !m_stereo.m_stereo3d; }

    // State for tests and diagnostics.
    bool start_play() const { return m_start_play; }
    bool Fcomplete() const { return m_Fcomplete; }
    bool FFPlayer_error() const { return m_FFPlayer_error; }
    bool sendload() const { return m_sendload; }
    int64_t ADuration() const { return m_ADuration; }
    int64_t middleposition() const { return m_middleposition; }
    int64_t urlplayendint() const { return m_urlplayendint; }
    float progress() const { return m_progress; }
    int32_t showwidth() const { return m_showwidth; }
    int32_t showheight() const { return m_showheight; }
    const TFitRect& nrIdeal() const { return m_nrIdeal; }
    const kav::d3d::Rect& Destrect3D() const { return m_3Ddestrect; }
    const kav::d3d::Rect& fullrect() const { return m_fullrect; }
    const kav::layers::TQuadVertices& Vdef() const { return m_Vdef; }
    const TexturePtr& videotexture() const { return m_videotexture; }
    const TexturePtr& videotmptexture() const { return m_videotmptexture; }
    const TexturePtr& tmptexture() const { return m_tmptexture; }
    const std::shared_ptr<kav::d3d::Surface>& SurfaceRender() const { return m_SurfaceRender; }
    const VertexBufferPtr& vertexBuffer() const { return FvertexBuffer; }
    const TStereoOutput& stereo() const { return m_stereo; }
    TFXPlayer* player() const { return m_ffplayx.get(); }
    // The player's volume 0..128, or -1 without a player.
    int32_t PlayerAudioVolume() const { return m_ffplayx ? m_ffplayx->AudioVolume() : -1; }

  private:
    void setmovie_position();
    void load_transitions();
    void create3dresource();
    void CreateVideoResources();
    // The planar surface and the work textures of the pictures the scaler cannot draw and of the
    // stereoscopic output.
    void CreateWorkResources();
    void cropresult();
    // Fills `surface` black outside `inner`.
    void FillOutside(kav::d3d::Surface& surface, const kav::d3d::Rect& inner);
    void copyframe(const TFXPicture& picture, int32_t width, int32_t height);
    void copyframe3D(const TFXPicture& picture, int32_t width, int32_t height);
    void UploadPlanes(const TFXPicture& picture, int32_t width, int32_t height);
    // Keeps the picture for the texture not shown, to be converted when it is drawn or read, when it
    // fills that whole texture (`dest`) at its own size; false, with nothing kept, otherwise.
    bool KeepPicture(const TFXPicture& picture, int32_t width, int32_t height, const kav::d3d::Rect& dest);
    void Make2DPicture(int32_t width, int32_t height);
    // The part of a width x height picture that is shown: all of it, or the crop rectangle cut to it.
    kav::d3d::Rect PictureSource(int32_t width, int32_t height) const;
    void WaitUntil(const std::function<bool()>& done);
    // Copies the textures GetCurtexture answers into the shown_ fields; FObjectLock held.
    void PublishTexturesLocked();

    kav::win::Clock& clock_;
    Options CurrentOptions() const;

    std::optional<Options> options_;
    DevicePtr m_pd3dDevice;
    sffmpegMovieInfo m_info;
    std::recursive_mutex FObjectLock;
    // Guarded by shownMutex_ (taken inside FObjectLock, never around it): the flat video's textures as
    // last published, answered by GetCurtexture while the decoder thread holds FObjectLock for a
    // conversion, so that the play-window thread does not wait for the whole conversion.
    std::mutex shownMutex_;
    bool shownFlat_ = false;
    TexturePtr shownVideo_;
    TexturePtr shownOriginal_;

    int32_t m_rotate = 0;
    int32_t m_showwidth = 0;
    int32_t m_showheight = 0;
    bool m_aspect_ratio = false;
    bool m_crop = false;
    int32_t m_cropx = 0, m_cropy = 0, m_cropw = 0, m_croph = 0;
    std::atomic<int32_t> bmpvideoWidth{0};
    std::atomic<int32_t> bmpvideoHeight{0};
    int32_t m_lImageWidth = 0;
    int32_t m_lImageHeight = 0;
    TFitRect m_nrIdeal;
    kav::d3d::Rect m_fullrect;
    kav::d3d::Rect m_arearect;
    kav::d3d::Rect m_3Ddestrect;

    // Guarded by FObjectLock: the flat video's texture shown, and the one the next picture goes into.
    TexturePtr m_videotexture;
    TexturePtr m_videoback;
    TexturePtr m_videotmptexture;
    TexturePtr m_tmptexture;
    std::shared_ptr<kav::d3d::Surface> m_SurfaceRender;
    // Guarded by FObjectLock: converts the pictures of the flat (not stereo) video into the area's texture.
    PictureScaler m_scaler;
    // Guarded by FObjectLock: the pictures kept for the shown texture and the one not shown, each with
    // the texture it was made for.
    struct KeptFor {
        std::weak_ptr<kav::d3d::Texture> texture;
        std::shared_ptr<KeptPicture> picture;
    };
    KeptFor m_keptShown;
    KeptFor m_keptBack;
    int m_eagerPictures = 0;  // guarded by FObjectLock: pictures still to be converted at once
    VertexBufferPtr FvertexBuffer;
    kav::layers::TQuadVertices m_Vdef{};

    std::unique_ptr<TFXPlayer> m_ffplayx;
    std::atomic<bool> m_FFPlayerrun{false};
    std::atomic<bool> m_FFPlayer_error{false};
    std::atomic<bool> m_FFPlayer_stop{false};
    std::atomic<bool> m_FFPlayer_create{false};
    std::atomic<int32_t> m_Playstate{-1};
    std::atomic<bool> m_resumed{false};  // resumemovie has run since the open
    std::atomic<bool> m_end{false};
    std::atomic<bool> m_Fcomplete{false};
    std::atomic<bool> m_start_play{false};
    std::atomic<uint64_t> m_pictures{0};
    std::atomic<bool> m_Created3dresource{false};
    std::shared_ptr<TThreadMessageQueue> m_threadid;
    std::atomic<bool> m_sendload{false};
    std::string m_filename;

    std::atomic<int64_t> m_ADuration{0};
    std::atomic<int64_t> m_middleposition{0};
    int64_t m_urlplayendint = 0;
    std::atomic<bool> m_urldurbool{true};
    std::atomic<bool> m_urlcomplete{false};

    kav::layers::TLayerEffect m_effect;  // the entry transition and its mask picture
    TexturePtr m_original_Texture;
    float m_progress = 0;

    TStereoOutput m_stereo;
};

}  // namespace kav::playcontrol
