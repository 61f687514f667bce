#pragma once
// The live video preview of a screen: the media player plays the video file or stream being edited,
// and every decoded picture is cropped, fitted into the area's picture size and handed to the canvas,
// which shows it in the area. Position reports go to the main window as message 4032. The editor
// drives it with the ffmpeg operations below, all in the user thread; the player's events and
// pictures arrive on the player's thread. Made in the user thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include <QImage>
#include <QObject>
#include <QRect>
#include <QSize>

#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/render/canvas/preview_clock.h"
#include "player/render/messages/render_messages.h"

namespace kav::playcontrol {
class TFXPlayer;
struct TFXPicture;
}  // namespace kav::playcontrol

namespace kav::render::canvas {

// Message 4032's record: screen tag, position and duration in microseconds, packed in 20 bytes.
#pragma pack(push, 1)
struct TPreviewPositionMsg {
    int32_t tag = 0;
    int64_t position = 0;
    int64_t duration = 0;
};
#pragma pack(pop)
static_assert(sizeof(TPreviewPositionMsg) == 20);

// The editor's request.
struct TPreviewvideoinfo {
    int32_t FAreaid = -1;
    std::string FFileName;
    bool FLoopPreview = false;
    int32_t FEffection = 0;  // 1 keep the aspect ratio, else stretch
    int32_t Fvloumn = 100;   // percent; the renderer's copy holds the player value
    int32_t Fvideoaplha = 100;
    bool Fvideorange = false;
    std::string Fvideostart, Fvideoend, Fvideoallend;
    int32_t fvideowidth = 0, fvideoheight = 0;
    bool fvideohasAudio = false;
    int32_t fareawidth = 0, fareaheight = 0;  // the area less its borders
    bool fcrop = false;
    int32_t fcrop_x = 0, fcrop_y = 0, fcrop_w = 0, fcrop_h = 0;
    int32_t frotate = 0;
    bool fstereo3d = false;
    bool fstereo3dswap = false;
    int32_t fstereo3dinput = 0;  // 0 side by side, 1 top and bottom
    int32_t fstereo3doutput = 0;
};

// The stereo settings of message T3DinforMsg.
struct T3DinforMsg {
    bool use3d = false;
    bool swap3d = false;
    int32_t input3d = 0;
    int32_t output3d = 0;
};

// "hh:mm:ss" as microseconds, a quarter second after the written time. Throws std::invalid_argument
// for fewer than three parts or a part that is not a whole number.
int64_t ffmpegstrtotime(const std::string& text);
// The player's volume (0..128) for a percentage.
int32_t PlayerVolume(int32_t percent);
// The smallest power of two, at least 1, not below `n`.
int32_t PowerOfTwo(int32_t n);
// The width of the decoded-picture surface: rounded up to a multiple of 16.
int32_t VideoSurfaceWidth(int32_t width);
// Where the picture lands in an area picture of `area` size: centred with its aspect ratio `ratio`
// in aspect mode (halves rounded to even), else the power-of-two rectangle.
QRect DisplayRect(QSize area, double ratio, bool aspect);

// Renders one decoded 4:2:0 picture (W x H) into the area picture: the crop rectangle (or the whole
// picture) scaled into `target`, the rest black in aspect mode.
QImage AreaPicture(const kav::playcontrol::TFXPicture& picture, int32_t width, int32_t height, QSize area,
                   const QRect& crop, const QRect& target, bool aspect);

struct VideoPreviewHost {
    kav::win::WindowHandle mainhandle = 0;  // receives 4032
    int32_t ftagid = 0;
    // Receives each area picture on the player's thread, for the area `id`.
    std::function<void(int32_t id, QImage picture)> sink;
    // Receives the two eye pictures of a stereoscopic video instead (left or top first) with the 3D
    // output mode.
    std::function<void(int32_t id, QImage left, QImage right, int32_t mode)> stereoSink;
    // Runs the user thread's queue while an operation waits for the player.
    std::function<void()> pump;
    // The clock the pictures are paced on at normal speed; null for the system clock.
    kav::win::Clock* clock = nullptr;
};

class TVideoPreview {
  public:
    explicit TVideoPreview(VideoPreviewHost host);
    // ffmpegfree: stops the preview and frees the player.
    ~TVideoPreview();
    TVideoPreview(const TVideoPreview&) = delete;
    TVideoPreview& operator=(const TVideoPreview&) = delete;

    // Opens a file (or a stream URL) and waits for the player to report it open or failed; true when
    // the preview runs.
    bool ffmpegplay(const TPreviewvideoinfo& info);
    bool ffmpegplayurl(const TPreviewvideoinfo& info);
    void ffmpegstop();
    void ffmpegpause();
    void ffmpegseek(int64_t position);
    // Plays at `percent` (25..400) of normal speed: the pictures are paced on the preview's own clock
    // and no longer follow the sound; back at 100 the player resumes from where it is and follows
    // the sound again.
    void ffmpegspeed(int64_t percent);
    int32_t speed() const { return pace_.Speed(); }
    void ffmpegloop(bool loop);
    void ffmpegvolume(int32_t percent);
    void ffmpegrange(bool use, const std::string& start, const std::string& end);
    void ffmpegcrop(bool use, int32_t x, int32_t y, int32_t w, int32_t h);
    void ffmpegAR(int32_t mode);
    void ffmpeg3Dupdate(const T3DinforMsg& info);
    void ffmpegupdate_areawh(int32_t width, int32_t height, int32_t rotate);
    // Blacks out the area picture.
    void ffmpegvideoblank();

    bool g_ffplayxrun() const { return g_ffplayxrun_; }
    int32_t g_ffplayxrunid() const { return g_ffplayxrunid_; }
    int64_t g_ffplayduartion() const { return g_ffplayduartion_; }
    // While set the position is not reported (the operator drags the track bar).
    void set_g_ffplayTrackChanging(bool on) { g_ffplayTrackChanging_ = on; }
    TPreviewvideoinfo g_ffplayinfor() const;
    QRect nrIdeal() const;
    kav::playcontrol::TFXPlayer* player() { return g_ffplayx_.get(); }
    int32_t playerVolume() const;

  private:
    bool Open(const TPreviewvideoinfo& info, bool url);
    // Ends and frees the player.
    void EndPlayer();
    void ffmpegloadinfo(const TPreviewvideoinfo& info);
    void setffmpeg_displayrect();
    // The eye size of a stereoscopic picture by the stereo input layout.
    void setstereoeyes();
    void ApplyRange();
    bool WaitFor(const std::atomic<bool>& flag);
    void OnFrame(const kav::playcontrol::TFXPicture& picture, int32_t width, int32_t height);
    void OnPosition(int64_t pts);
    void OnPlayState(int32_t state);

    // --- Set at construction. The context lives in the user thread; position reports pass through it.
    VideoPreviewHost host_;
    std::unique_ptr<QObject> context_;
    // --- Speed set by the user thread; the clock guards itself (the player's thread reads it).
    TPreviewClock pace_;
    // --- Guarded by g_ffmpegObjectLock: the request and the display geometry (the frame hook reads
    // them on the player's thread).
    mutable std::mutex g_ffmpegObjectLock;
    TPreviewvideoinfo g_ffplayinfor_;
    QRect nrIdeal_;
    int32_t g_ffplayx_3D_videowidth_ = 0, g_ffplayx_3D_videoheight_ = 0;
    // --- Written by the player's thread, polled by the user thread.
    std::atomic<bool> g_ffplayxstart_{false};
    std::atomic<bool> g_ffplayxerror_{false};
    std::atomic<bool> g_ffplayx_stop_{false};
    std::atomic<int64_t> g_ffplayduartion_{0};
    std::atomic<bool> g_ffplayTrackChanging_{false};
    // --- User thread (read by the player's thread).
    std::atomic<bool> g_ffplayxrun_{false};
    std::atomic<int32_t> g_ffplayxrunid_{-1};
    std::atomic<bool> g_ffplayurl_{false};
    std::string g_ffplayfilename_;
    std::unique_ptr<kav::playcontrol::TFXPlayer> g_ffplayx_;
};

}  // namespace kav::render::canvas
