/*
 * Plays a file or stream through a TFXPlayer and turns its decoded 4:2:0 pictures into RGB images
 * of the area's size. Open stores the request, hooks the player's events and waits, pumping the
 * user thread, until the file is reported open or failed. From then on pictures pass through
 * OnFrame to the host's sinks, and positions through OnPosition to the main window. Request and
 * display geometry are shared by both threads under g_ffmpegObjectLock, while atomic flags carry
 * open, error and stop back to the waiting user thread. A change to crop, area, stereo or aspect
 * mode recomputes nrIdeal_, which the next picture uses.
 */
#include "player/render/canvas/video_preview.h"
#include "player/foundation/messages/main_window_messages.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>
#include <vector>

#include <QDeadlineTimer>
#include <QObject>

#include "player/video/stereo/stereo_geometry.h"
#include "player/video/video/fx_player.h"

namespace kav::render::canvas {

using kav::playcontrol::TFXPicture;
using kav::playcontrol::TFXPlayer;
using namespace std::chrono_literals;

namespace {

// The longest an operation waits for the player to open or stop a file.
constexpr auto kOpenWait = 30s;
constexpr auto kStopWait = 10s;

uint8_t Clamp(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

// Splits at colons and stops after the third part, so text behind a third colon is not looked at.
// "00:01:02" gives 62 s plus the quarter second, 62250000. A part such as "03.5" or an empty one
// throws, because from_chars must consume the whole part. Minutes and seconds are not limited to
// 59: "0:90:0" counts as 5400 s.
int64_t ffmpegstrtotime(const std::string& text) {
    std::vector<long long> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(':', start);
        const std::string part =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        long long value = 0;
        const auto [ptr, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (error != std::errc() || ptr != part.data() + part.size() || part.empty()) {
            if (parts.size() < 3) throw std::invalid_argument("not a time: " + text);
        } else {
            parts.push_back(value);
        }
        if (end == std::string::npos || parts.size() == 3) break;
        start = end + 1;
    }
    if (parts.size() < 3) throw std::invalid_argument("not a time: " + text);
    const double seconds = static_cast<double>(parts[0] * 3600 + parts[1] * 60 + parts[2]) + 0.25;
    return std::llround(seconds * 1000000.0);
}

// Integer division drops the fraction: 50 gives 64, 33 gives 42. Nothing is clamped, so a
// percentage above 100 goes beyond 128.
int32_t PlayerVolume(int32_t percent) {
    return percent * 128 / 100;
}

// 1080 gives 2048 and 1024 stays 1024; zero and negative sizes give 1.
int32_t PowerOfTwo(int32_t n) {
    int32_t p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// 1920 stays 1920, while 1366 becomes 1376.
int32_t VideoSurfaceWidth(int32_t width) {
    return (width + 15) / 16 * 16;
}

// Starts from the full width and falls back to the full height if the picture would be too tall.
// An area of 1920 x 1080 with ratio 4:3 first gives a height of 1440, so the height becomes 1080
// and the width 1440, with 240 black columns on either side.
QRect DisplayRect(QSize area, double ratio, bool aspect) {
    // Written as a negation so that a ratio that is not a number also ends here, along with zero
    // and negative ones.
    if (!aspect || !(ratio > 0)) return QRect(0, 0, PowerOfTwo(area.width()), PowerOfTwo(area.height()));
    const float A = static_cast<float>(area.width());
    const float B = static_cast<float>(area.height());
    const float r = static_cast<float>(ratio);
    float w = A;
    float h = w / r;
    if (B < h) {
        h = B;
        w = r * h;
    }
    // Halves to even, as the nearest-rounding mode does.
    const int left = static_cast<int>(std::nearbyint((A - w) / 2));
    const int top = static_cast<int>(std::nearbyint((B - h) / 2));
    const int right = static_cast<int>(std::nearbyint(w + (A - w) / 2));
    const int bottom = static_cast<int>(std::nearbyint(h + (B - h) / 2));
    // QRect's corner points are inclusive, hence the minus one: edges 240 and 1680 become columns
    // 240 to 1679.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Scales by picking the nearest source pixel for each output pixel, without blending. A null image
// comes back if none of the area's size can be made; an empty crop or a missing plane gives a
// black one. In stretch mode `target` is ignored and the whole area is filled.
QImage AreaPicture(const TFXPicture& picture, int32_t width, int32_t height, QSize area, const QRect& crop,
                   const QRect& target, bool aspect) {
    QImage out(area, QImage::Format_RGB32);
    if (out.isNull()) return out;
    out.fill(0xFF000000u);
    const QRect source = crop.intersected(QRect(0, 0, width, height));
    const QRect shown = (aspect ? target : QRect(QPoint(0, 0), area)).intersected(QRect(QPoint(0, 0), area));
    if (source.isEmpty() || shown.isEmpty() || !picture.data[0] || !picture.data[1] || !picture.data[2])
        return out;
    // The scale comes from the unclipped rectangle and the loops from the clipped one, so a target
    // reaching beyond the area is cut off at the edge instead of being squeezed into it.
    const QRect full = aspect ? target : QRect(QPoint(0, 0), area);
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        // The half samples at the pixel's centre: with 1080 source rows on 540 output rows, row 0
        // reads source row 1 and row 1 reads row 3.
        const int sy =
            source.top() + static_cast<int>((y - full.top() + 0.5) * source.height() / full.height());
        const int yy = std::clamp(sy, 0, height - 1);
        const uint8_t* luma = picture.data[0] + static_cast<ptrdiff_t>(yy) * picture.linesize[0];
        // 4:2:0 has one chroma sample for two rows and two columns, so both indexes are halved.
        const uint8_t* cb = picture.data[1] + static_cast<ptrdiff_t>(yy / 2) * picture.linesize[1];
        const uint8_t* cr = picture.data[2] + static_cast<ptrdiff_t>(yy / 2) * picture.linesize[2];
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = shown.left(); x <= shown.right(); ++x) {
            const int sx =
                source.left() + static_cast<int>((x - full.left() + 0.5) * source.width() / full.width());
            const int xx = std::clamp(sx, 0, width - 1);
            // BT.601, limited range.
            const int c = (luma[xx] - 16) * 298;
            const int d = cb[xx / 2] - 128;
            const int e = cr[xx / 2] - 128;
            row[x] = qRgb(Clamp((c + 409 * e + 128) >> 8), Clamp((c - 100 * d - 208 * e + 128) >> 8),
                          Clamp((c + 516 * d + 128) >> 8));
        }
    }
    return out;
}

// The clock is read from host_, not from the parameter, which has been moved from by then; this
// relies on host_ being declared before pace_. context_ belongs to the constructing thread, which
// is where the queued position reports run.
TVideoPreview::TVideoPreview(VideoPreviewHost host)
    : host_(std::move(host)),
      context_(std::make_unique<QObject>()),
      pace_(host_.clock ? *host_.clock : kav::win::SystemClock()) {}

// The player has to be gone before the members are destroyed, since its event handlers capture
// `this`. Position reports still queued for context_ are dropped by Qt when that object is
// deleted.
TVideoPreview::~TVideoPreview() {
    ffmpegstop();
    EndPlayer();
}

// After ffmpegstop the stop flag is already set, so the second wait returns at once. Events are
// unhooked before the player is freed.
void TVideoPreview::EndPlayer() {
    if (!g_ffplayx_) return;
    if (g_ffplayxerror_) {
        // A failed open ends the player's thread without further events.
        g_ffplayx_->Stop(true);
    } else {
        // Its events may be waiting for this thread (message 4032): pump until it has stopped.
        g_ffplayx_->Stop(false);
        WaitFor(g_ffplayx_stop_);
    }
    g_ffplayx_->UnhookEvents();
    g_ffplayx_.reset();
}

// Stores the request in the form the player's side works with: volume on the player's scale, and
// width and height swapped for rotations 2 and 3, so 1920 x 1080 becomes 1080 x 1920. An unknown
// rotation zeroes the area, which makes OnFrame drop every picture.
void TVideoPreview::ffmpegloadinfo(const TPreviewvideoinfo& info) {
    std::lock_guard guard(g_ffmpegObjectLock);
    TPreviewvideoinfo copy = info;
    copy.Fvloumn = PlayerVolume(info.Fvloumn);
    copy.Fvideoallend.clear();
    copy.fstereo3dswap = false;
    if (info.frotate == 2 || info.frotate == 3) {
        copy.fareawidth = info.fareaheight;
        copy.fareaheight = info.fareawidth;
    } else if (info.frotate != 0 && info.frotate != 1) {
        copy.fareawidth = copy.fareaheight = 0;
    }
    g_ffplayinfor_ = copy;
}

// The caller holds g_ffmpegObjectLock. An input layout other than these two leaves the stored eye
// size as it was.
void TVideoPreview::setstereoeyes() {
    const TPreviewvideoinfo& i = g_ffplayinfor_;
    if (i.fstereo3dinput != kav::playcontrol::kStereoSideBySide &&
        i.fstereo3dinput != kav::playcontrol::kStereoTopBottom)
        return;
    const kav::playcontrol::TStereoEyes eyes =
        kav::playcontrol::StereoEyes(i.fstereo3dinput, i.fvideowidth, i.fvideoheight);
    g_ffplayx_3D_videowidth_ = eyes.m_3Dvideowidth;
    g_ffplayx_3D_videoheight_ = eyes.m_3Dvideoheight;
}

// The caller holds g_ffmpegObjectLock. The crop's ratio goes before that of one eye, and that
// before the whole picture's; a 640 x 480 crop of a 1920 x 1080 video is fitted as 4:3. If no
// height is known the ratio stays 0 and DisplayRect returns its power-of-two rectangle.
void TVideoPreview::setffmpeg_displayrect() {
    const TPreviewvideoinfo& i = g_ffplayinfor_;
    double ratio = 0;
    if (i.fcrop && i.fcrop_h > 0) {
        ratio = static_cast<double>(i.fcrop_w) / i.fcrop_h;
    } else if (i.fstereo3d && g_ffplayx_3D_videoheight_ > 0) {
        ratio = static_cast<double>(g_ffplayx_3D_videowidth_) / g_ffplayx_3D_videoheight_;
    } else if (i.fvideoheight > 0) {
        ratio = static_cast<double>(i.fvideowidth) / i.fvideoheight;
    }
    nrIdeal_ = DisplayRect(QSize(i.fareawidth, i.fareaheight), ratio, i.FEffection == 1);
}

// The flag's address selects the time limit: the stop flag gets the stop limit, any other the open
// limit. The flag itself is returned, not the state of the deadline, so an event arriving in the
// last round still counts.
bool TVideoPreview::WaitFor(const std::atomic<bool>& flag) {
    QDeadlineTimer deadline(std::chrono::duration_cast<std::chrono::milliseconds>(
        &flag == &g_ffplayx_stop_ ? kStopWait : kOpenWait));
    while (!flag && !deadline.hasExpired()) {
        if (host_.pump) host_.pump();
        std::this_thread::sleep_for(15ms);
    }
    return flag;
}

// The caller holds g_ffmpegObjectLock. Both times carry the extra quarter second, which cancels
// out in the length: "00:00:10" to "00:00:20" gives a start of 10250000 and a play time of
// 10000000. A malformed time throws through to the caller.
void TVideoPreview::ApplyRange() {
    const TPreviewvideoinfo& i = g_ffplayinfor_;
    if (i.Fvideorange) {
        g_ffplayx_->StartTime = ffmpegstrtotime(i.Fvideostart);
        g_ffplayx_->PlayTime = ffmpegstrtotime(i.Fvideoend) - g_ffplayx_->StartTime;
    } else {
        // The whole file.
        g_ffplayx_->StartTime = 0;
        g_ffplayx_->PlayTime = 0;
    }
}

// Shared by ffmpegplay and ffmpegplayurl. The flags are reset only after the old player has ended,
// because its stop event sets g_ffplayx_stop_. The handlers are in place before TryOpen, as their
// events are what the wait looks for. If it returns false, g_ffplayxrun_ is still false, and seek,
// speed, volume, range, crop and aspect calls do nothing.
bool TVideoPreview::Open(const TPreviewvideoinfo& info, bool url) {
    // A preview that runs is replaced; the old player ends before the new one starts.
    ffmpegstop();
    EndPlayer();
    g_ffplayurl_ = url;
    ffmpegloadinfo(info);
    g_ffplayxrun_ = false;
    g_ffplayxstart_ = false;
    g_ffplayxerror_ = false;
    g_ffplayx_stop_ = false;
    g_ffplayxrunid_ = info.FAreaid;
    // A new preview starts at normal speed, as the editor's speed control does.
    pace_.SetSpeed(kPreviewNormalSpeed);
    g_ffplayx_ = std::make_unique<TFXPlayer>(pace_);
    TFXPlayer& p = *g_ffplayx_;
    p.FrameHook = true;
    p.OnFileOpen = [this](int64_t duration, int32_t w, int32_t h, int32_t&, int32_t&) {
        {
            std::lock_guard guard(g_ffmpegObjectLock);
            g_ffplayinfor_.fvideowidth = w;
            g_ffplayinfor_.fvideoheight = h;
            // A stereoscopic request keeps the aspect of one eye.
            if (g_ffplayinfor_.fstereo3d) setstereoeyes();
            setffmpeg_displayrect();
        }
        // The duration is stored before the start flag, so the thread released by the flag finds
        // it set.
        g_ffplayduartion_ = duration;
        g_ffplayxstart_ = true;
    };
    p.OnOpenFailed = [this] {
        // The error goes first: the waiting thread wakes on the start flag and then reads the
        // error flag.
        g_ffplayxerror_ = true;
        g_ffplayxstart_ = true;
    };
    p.OnPosition = [this](int64_t pts) { OnPosition(pts); };
    p.OnState = [this](kav::playcontrol::TPlayState state) { OnPlayState(state); };
    p.OnFrameHook = [this](const TFXPicture& picture, int32_t, int32_t w, int32_t h, int64_t) {
        OnFrame(picture, w, h);
    };
    {
        std::lock_guard guard(g_ffmpegObjectLock);
        // Provisional geometry from the video size in the request; OnFileOpen replaces it with the
        // size the player reports.
        setffmpeg_displayrect();
        // A stream takes neither the range nor the loop setting here; those apply to files.
        if (url) {
            p.SyncType = kav::playcontrol::stVideo;
            p.ReadTimeout = 120000;
        } else {
            ApplyRange();
            p.SyncType =
                g_ffplayinfor_.fvideohasAudio ? kav::playcontrol::stAudio : kav::playcontrol::stVideo;
            p.RepeatType = g_ffplayinfor_.FLoopPreview ? kav::playcontrol::rtLoop : kav::playcontrol::rtStop;
        }
    }
    g_ffplayfilename_ = info.FFileName;
    if (!p.TryOpen(info.FFileName, false)) return false;
    if (!WaitFor(g_ffplayxstart_) || g_ffplayxerror_) return false;
    g_ffplayxrun_ = true;
    // Cleared again so that a stop reported during opening does not count as the answer to a later
    // ffmpegstop.
    g_ffplayx_stop_ = false;
    // ffmpegloadinfo has already converted this volume, so it must not go through PlayerVolume
    // again.
    p.SetAudioVolume(g_ffplayinfor().Fvloumn);
    return true;
}

bool TVideoPreview::ffmpegplay(const TPreviewvideoinfo& info) {
    return Open(info, false);
}

bool TVideoPreview::ffmpegplayurl(const TPreviewvideoinfo& info) {
    return Open(info, true);
}

// Returns once OnPlayState has seen psStop or the time limit has passed. The player object stays
// until EndPlayer.
void TVideoPreview::ffmpegstop() {
    if (!g_ffplayx_ || !g_ffplayxrun_) return;
    g_ffplayx_->Stop(false);
    WaitFor(g_ffplayx_stop_);
    g_ffplayxrun_ = false;
}

void TVideoPreview::ffmpegpause() {
    if (g_ffplayx_) g_ffplayx_->Pause();
}

void TVideoPreview::ffmpegseek(int64_t position) {
    if (!g_ffplayx_ || !g_ffplayxrun_) return;
    // Works on a copy so that the lock is free during Seek: the player's thread takes the same
    // lock in its event handlers while it holds its own event lock.
    const TPreviewvideoinfo info = g_ffplayinfor();
    if (info.Fvideorange) {
        const int64_t start = ffmpegstrtotime(info.Fvideostart);
        const int64_t end = ffmpegstrtotime(info.Fvideoend);
        // Both bounds are exclusive and include the quarter second: for "00:00:10" to "00:00:20" a
        // position must lie between 10250000 and 20250000.
        if (!(start < position && position < end)) return;
    }
    g_ffplayx_->Seek(position, kav::playcontrol::sfAny);
}

void TVideoPreview::ffmpegspeed(int64_t percent) {
    if (!g_ffplayx_ || !g_ffplayxrun_) return;
    if (percent == kPreviewNormalSpeed) {
        // The sound kept its own pace meanwhile: a seek to the picture shown brings both together.
        g_ffplayx_->Seek(g_ffplayx_->CurrentPTS(), kav::playcontrol::sfAny);
        pace_.SetSpeed(kPreviewNormalSpeed);
        g_ffplayx_->SyncType = kav::playcontrol::stAudio;
    } else {
        // Out-of-range requests are pulled to the nearest limit: 10 plays at 25, 1000 at 400.
        pace_.SetSpeed(
            static_cast<int32_t>(std::clamp<int64_t>(percent, kPreviewMinSpeed, kPreviewMaxSpeed)));
        // The pictures follow the preview's clock, not the sound.
        g_ffplayx_->SyncType = kav::playcontrol::stVideo;
    }
}

void TVideoPreview::ffmpegloop(bool loop) {
    std::lock_guard guard(g_ffmpegObjectLock);
    g_ffplayinfor_.FLoopPreview = loop;
    if (g_ffplayx_) g_ffplayx_->RepeatType = loop ? kav::playcontrol::rtLoop : kav::playcontrol::rtStop;
}

void TVideoPreview::ffmpegvolume(int32_t percent) {
    if (!g_ffplayx_ || !g_ffplayxrun_) return;
    {
        std::lock_guard guard(g_ffmpegObjectLock);
        g_ffplayinfor_.Fvloumn = PlayerVolume(percent);
    }
    // Called after the lock is released, for the same reason as the seek in ffmpegseek.
    g_ffplayx_->SetAudioVolume(PlayerVolume(percent));
}

// Changes the limits of the running player; the method itself does not seek.
void TVideoPreview::ffmpegrange(bool use, const std::string& start, const std::string& end) {
    if (!g_ffplayx_ || !g_ffplayxrun_) return;
    std::lock_guard guard(g_ffmpegObjectLock);
    g_ffplayinfor_.Fvideorange = use;
    g_ffplayinfor_.Fvideostart = start;
    g_ffplayinfor_.Fvideoend = end;
    g_ffplayx_->RepeatType =
        g_ffplayinfor_.FLoopPreview ? kav::playcontrol::rtLoop : kav::playcontrol::rtStop;
    ApplyRange();
}

void TVideoPreview::ffmpegcrop(bool use, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!g_ffplayx_ || !g_ffplayxrun_) return;
    std::lock_guard guard(g_ffmpegObjectLock);
    g_ffplayinfor_.fcrop = use;
    g_ffplayinfor_.fcrop_x = x;
    g_ffplayinfor_.fcrop_y = y;
    g_ffplayinfor_.fcrop_w = w;
    g_ffplayinfor_.fcrop_h = h;
    // Recomputed under the same lock as the crop, so OnFrame cannot pair a new crop with an old
    // target.
    setffmpeg_displayrect();
}

void TVideoPreview::ffmpegAR(int32_t mode) {
    if (!g_ffplayx_ || !g_ffplayxrun_) return;
    std::lock_guard guard(g_ffmpegObjectLock);
    g_ffplayinfor_.FEffection = mode;
    setffmpeg_displayrect();
}

// Needs no running player. The eye size must be computed before the display rectangle, which reads
// it.
void TVideoPreview::ffmpeg3Dupdate(const T3DinforMsg& info) {
    std::lock_guard guard(g_ffmpegObjectLock);
    TPreviewvideoinfo& i = g_ffplayinfor_;
    i.fstereo3d = info.use3d;
    i.fstereo3dswap = info.swap3d;
    i.fstereo3dinput = info.input3d;
    i.fstereo3doutput = info.output3d;
    setstereoeyes();
    setffmpeg_displayrect();
}

// Takes the size before rotation, as ffmpegloadinfo does, but an unknown rotation keeps the
// previous area size here.
void TVideoPreview::ffmpegupdate_areawh(int32_t width, int32_t height, int32_t rotate) {
    std::lock_guard guard(g_ffmpegObjectLock);
    TPreviewvideoinfo& i = g_ffplayinfor_;
    if (rotate == 0 || rotate == 1) {
        i.fareawidth = width;
        i.fareaheight = height;
    } else if (rotate == 2 || rotate == 3) {
        i.fareawidth = height;
        i.fareaheight = width;
    }
    i.frotate = rotate;
    setffmpeg_displayrect();
}

// Called by the user thread and, at the end of a preview, by the player's thread. The sink is
// called outside the lock.
void TVideoPreview::ffmpegvideoblank() {
    QSize area;
    {
        std::lock_guard guard(g_ffmpegObjectLock);
        area = QSize(g_ffplayinfor_.fareawidth, g_ffplayinfor_.fareaheight);
    }
    if (area.isEmpty() || !host_.sink) return;
    QImage black(area, QImage::Format_RGB32);
    black.fill(0xFF000000u);
    host_.sink(g_ffplayxrunid_, std::move(black));
}

// The lock is held while the picture is converted, so that area, crop and target belong together,
// and released before the sinks run. They may then take their time or call the getters, which lock
// the same mutex.
void TVideoPreview::OnFrame(const TFXPicture& picture, int32_t width, int32_t height) {
    QImage shown;
    QImage right;
    int32_t mode = 0;
    {
        std::lock_guard guard(g_ffmpegObjectLock);
        const TPreviewvideoinfo& i = g_ffplayinfor_;
        if (i.fareawidth <= 0 || i.fareaheight <= 0) return;
        const QRect crop =
            i.fcrop ? QRect(i.fcrop_x, i.fcrop_y, i.fcrop_w, i.fcrop_h) : QRect(0, 0, width, height);
        const QSize area(i.fareawidth, i.fareaheight);
        // Without a stereoSink a stereoscopic video goes to the plain sink as one picture holding
        // both eyes.
        if (i.fstereo3d && host_.stereoSink) {
            // Each eye is cut out of the picture by the input layout and fitted on its own.
            const kav::playcontrol::TStereoEyes eyes =
                kav::playcontrol::StereoEyes(i.fstereo3dinput, width, height);
            const auto rect = [](const kav::d3d::Rect& r) {
                return QRect(r.left, r.top, r.Width(), r.Height());
            };
            shown = AreaPicture(picture, width, height, area, rect(eyes.m_areaArect), nrIdeal_,
                                i.FEffection == 1);
            right = AreaPicture(picture, width, height, area, rect(eyes.m_areaBrect), nrIdeal_,
                                i.FEffection == 1);
            mode = i.fstereo3doutput;
        } else {
            shown = AreaPicture(picture, width, height, area, crop, nrIdeal_, i.FEffection == 1);
        }
    }
    if (shown.isNull()) return;
    // Only the stereo branch fills `right`, so a null image here means a plain picture.
    if (!right.isNull()) {
        host_.stereoSink(g_ffplayxrunid_, std::move(shown), std::move(right), mode);
    } else if (host_.sink) {
        host_.sink(g_ffplayxrunid_, std::move(shown));
    }
}

void TVideoPreview::OnPosition(int64_t pts) {
    const int64_t duration = g_ffplayduartion_;
    if (pts < 0 || duration <= 0 || g_ffplayurl_) return;
    // Reaching the duration moves the player to psEnd; the state test keeps later reports from
    // doing it again.
    if (pts >= duration && g_ffplayx_ && g_ffplayx_->PlayState() != kav::playcontrol::psEnd)
        g_ffplayx_->DoSetState(kav::playcontrol::psEnd);
    // Tested after the end check: dragging the track bar silences the report but not the move to
    // psEnd.
    if (g_ffplayTrackChanging_) return;
    // The player holds its event lock while it reports; a send from here would wait for the user
    // thread, which may itself be waiting for that lock (pause, seek). The report goes through the
    // user thread's queue and is sent from there.
    const TPreviewPositionMsg msg{host_.ftagid, pts, duration};
    // The lambda carries copies and not `this`. The record lives on the stack of the queued call,
    // so the receiver must read it while handling the message.
    QMetaObject::invokeMethod(
        context_.get(),
        [main = host_.mainhandle, msg] {
            TPreviewPositionMsg record = msg;
            kav::win::SendMessage(main, kav::foundation::kMsgPreviewPosition, 0,
                                  reinterpret_cast<kav::win::LParam>(&record));
        },
        Qt::QueuedConnection);
}

// Without looping the end blacks out the area; with looping the player goes back to the range's
// start, or to 0 if no range is set.
void TVideoPreview::OnPlayState(int32_t state) {
    using kav::playcontrol::psEnd;
    using kav::playcontrol::psStop;
    if (state != psEnd && state != psStop) return;
    const TPreviewvideoinfo info = g_ffplayinfor();
    if (!info.FLoopPreview) {
        ffmpegvideoblank();
    } else if (g_ffplayx_) {
        int64_t start = 0;
        if (info.Fvideorange) {
            // This runs on the player's thread, where an exception has no caller in the editor to
            // catch it; a malformed start falls back to the beginning.
            try {
                start = ffmpegstrtotime(info.Fvideostart);
            } catch (const std::invalid_argument&) {
                start = 0;
            }
        }
        g_ffplayx_->Seek(start, info.Fvideorange ? kav::playcontrol::sfAny : kav::playcontrol::sfBackward);
        // The player plays on after an end once it has sought.
        if (state == psEnd) g_ffplayx_->DoSetState(kav::playcontrol::psPlay);
    }
    // Set last, so a thread waiting in ffmpegstop goes on only after the blanking or seek above is
    // done.
    if (state == psStop) g_ffplayx_stop_ = true;
}

// Returns a copy made under the lock. The mutex is not recursive, so code that already holds it
// must read g_ffplayinfor_ directly.
TPreviewvideoinfo TVideoPreview::g_ffplayinfor() const {
    std::lock_guard guard(g_ffmpegObjectLock);
    return g_ffplayinfor_;
}

QRect TVideoPreview::nrIdeal() const {
    std::lock_guard guard(g_ffmpegObjectLock);
    return nrIdeal_;
}

int32_t TVideoPreview::playerVolume() const {
    return g_ffplayx_ ? g_ffplayx_->AudioVolume() : 0;
}

}  // namespace kav::render::canvas
