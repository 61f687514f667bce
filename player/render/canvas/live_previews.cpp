/*
 * Draws the moving pictures of the edit canvas on worker threads and keeps the parameters of the
 * picture effect. The user thread stores an area's settings under `lock_`, then `Open` ends the
 * previous worker and starts a new one. Each worker's `Run` loop reads those settings round by
 * round, so a new size or rotation shows without a restart. A finished picture goes to the sink
 * with the lock released. Stopping joins the thread, so that worker calls the sink no more once
 * the stop has returned.
 */
#include "player/render/canvas/live_previews.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QPainter>

#include "player/layers/core/layer_log.h"
#include "player/layers/gif/gif_frames.h"
#include "player/model/core/element.h"

namespace kav::render::canvas {

using namespace std::chrono_literals;

QSize ShowSize(int32_t w, int32_t h, int32_t rotate) {
    return rotate == 2 || rotate == 3 ? QSize(h, w) : QSize(w, h);
}

// `cx` and `cy` are the right and bottom edges, not a size. With x 10, cx 210, y 0, cy 100 and
// border 5 the picture is 190 x 90, and 90 x 190 for rotation 2.
QSize DatetimeShowSize(const sdatetimeInfo& info) {
    return ShowSize(info.cx - info.x - 2 * info.border, info.cy - info.y - 2 * info.border, info.Rotate);
}

// --- Date-time channel.

TTextureDatetime::TTextureDatetime(PreviewSink sink, std::chrono::milliseconds period)
    : sink_(std::move(sink)), period_(period) {}

TTextureDatetime::~TTextureDatetime() {
    stop();
}

void TTextureDatetime::initdatetime(const sdatetimeInfo& info, kav::model::TElement* element) {
    std::lock_guard guard(lock_);
    info_ = info;
    show_ = DatetimeShowSize(info);
    element_ = element;
}

// The count is cleared after the old worker has been joined, so that worker cannot add to it any
// more.
void TTextureDatetime::Open() {
    stop();
    rounds_ = 0;
    worker_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

// Can be called repeatedly, or without an earlier `Open`. A round being drawn is finished first,
// its sink call included; a worker waiting between rounds wakes at once.
void TTextureDatetime::stop() {
    if (!worker_.joinable()) return;
    worker_.request_stop();
    wake_.notify_all();
    worker_.join();
    worker_ = {};
    // Cleared after the join, as the worker sets the flag at the end of its last round.
    floadfinish_ = false;
}

// Takes over the geometry only; area id, style and element stay as `initdatetime` set them.
void TTextureDatetime::update(const sdatetimeInfo& info) {
    std::lock_guard guard(lock_);
    info_.x = info.x;
    info_.y = info.y;
    info_.cx = info.cx;
    info_.cy = info.cy;
    info_.Rotate = info.Rotate;
    info_.border = info.border;
    show_ = DatetimeShowSize(info_);
    floadfinish_ = false;
}

QSize TTextureDatetime::showsize() const {
    std::lock_guard guard(lock_);
    return show_;
}

void TTextureDatetime::Run(std::stop_token stop) {
    std::unique_lock guard(lock_);
    while (!stop.stop_requested()) {
        floadfinish_ = false;
        // A skipped round still counts in `rounds_`. An area no larger than twice its border, such
        // as 10 wide with border 5, has nothing to draw.
        if (!fpause_ && element_ && info_.style != DatetimeStyle::Weather && show_.width() > 0 &&
            show_.height() > 0) {
            // Errors of the element's drawing keep the previous picture; the next round tries again.
            QImage picture;
            try {
                // Called with `lock_` held, so `update`, `showsize` and `initdatetime` wait until
                // the element has drawn.
                picture = element_->GetBitmap(false);
            } catch (const std::exception&) {
                picture = {};
            }
            if (!picture.isNull()) {
                // Not scaled: a picture of another size is cut off or padded with transparent black.
                QImage shown(show_, QImage::Format_ARGB32_Premultiplied);
                shown.fill(Qt::transparent);
                QPainter painter(&shown);
                painter.setCompositionMode(QPainter::CompositionMode_Source);
                painter.drawImage(0, 0, picture);
                // The painter has to let go of the image before it is moved to the sink.
                painter.end();
                // Copied under the lock, since `info_` may change while the sink runs.
                const int32_t id = info_.Areaid;
                guard.unlock();
                if (sink_) sink_(id, std::move(shown));
                guard.lock();
            }
        }
        floadfinish_ = true;
        ++rounds_;
        // The predicate stays false, so only the elapsed period or a stop request ends the wait.
        // The period is a pause after the drawing, not a fixed beat.
        wake_.wait_for(guard, stop, period_, [] { return false; });
    }
}

// --- GIF channel.

int32_t getgifdelay(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return 30;
    const kav::layers::GifFrameReader reader(file);
    if (reader.FrameCount() < 2) return 30;
    // GIF delays count hundredths of a second: 5 gives 50 ms.
    const int32_t delay = static_cast<int32_t>(reader.Layout()->delays.front()) * 10;
    return delay == 0 ? 30 : delay;
}

QImage GifShowPicture(const QImage& frame, QSize show, int32_t aspectratio) {
    QImage out(show, QImage::Format_RGB32);
    // An empty show size gives a null image, which `Run` does not pass on.
    if (out.isNull()) return out;
    out.fill(Qt::black);
    if (frame.isNull()) return out;
    QRectF target(0, 0, show.width(), show.height());
    // Fits the width first, then the height if that is too tall. In a 100 x 100 area a 200 x 100
    // frame becomes 100 x 50 at y 25; a 100 x 200 frame would be 200 high, so it becomes 50 x 100
    // at x 25.
    if (aspectratio == 1 && frame.height() > 0) {
        const double a = static_cast<double>(frame.width()) / frame.height();
        double w = show.width();
        double h = w / a;
        if (h > show.height()) {
            h = show.height();
            w = h * a;
        }
        target = QRectF((show.width() - w) / 2.0, (show.height() - h) / 2.0, w, h);
    }
    QPainter painter(&out);
    painter.drawImage(target.toRect(), frame);
    return out;
}

TTextureGif::TTextureGif(PreviewSink sink) : sink_(std::move(sink)) {}

TTextureGif::~TTextureGif() {
    Stop();
}

void TTextureGif::initgif(const sgifInfo& info) {
    std::lock_guard guard(lock_);
    info_ = info;
    show_ = ShowSize(info.cx - info.x, info.cy - info.y, info.Rotate);
}

void TTextureGif::Open() {
    Stop();
    std::filesystem::path file;
    {
        std::lock_guard guard(lock_);
        file = info_.giffile;
    }
    fgifdelay_ = getgifdelay(file);
    // The speed index outlives a restart, so the next GIF plays at the index set last: index 3
    // with a 50 ms delay gives 150 ms.
    period_ = m_speed_ != 0 ? m_speed_ * fgifdelay_ : fgifdelay_.load();
    worker_ = std::jthread([this](std::stop_token stop) { Run(stop); });
}

void TTextureGif::Stop() {
    if (!worker_.joinable()) return;
    worker_.request_stop();
    wake_.notify_all();
    worker_.join();
    worker_ = {};
    floadfinish_ = false;
}

// Ignored before `Open` and after `Stop`. A running worker uses the new period from its next wait.
void TTextureGif::speed(int32_t index) {
    if (!worker_.joinable()) return;
    m_speed_ = index;
    period_ = index != 0 ? index * fgifdelay_ : fgifdelay_.load();
}

void TTextureGif::AR(int32_t mode) {
    std::lock_guard guard(lock_);
    info_.aspectratio = mode;
}

void TTextureGif::update(int32_t areaw, int32_t areah, int32_t rotate) {
    std::lock_guard guard(lock_);
    info_.Rotate = rotate;
    show_ = ShowSize(areaw, areah, rotate);
}

QSize TTextureGif::showsize() const {
    std::lock_guard guard(lock_);
    return show_;
}

void TTextureGif::Run(std::stop_token stop) {
    std::unique_lock guard(lock_);
    // The path is read once per worker; another file needs a new `Open`.
    const std::filesystem::path file = info_.giffile;
    guard.unlock();
    // A GIF that cannot be read, or one past the limits, ends the worker; the area keeps its still
    // preview. The frames are read one at a time, the reading starting over after the last.
    kav::layers::GifFrameReader reader(file);
    // After an early return the thread is still joinable, so `running` answers true until `Stop`.
    if (auto problem = reader.Problem()) {
        kav::layers::LayerLogInfo("GIF preview of " + file.string() + ": " + *problem);
        return;
    }
    QImage frame;
    if (!reader.Next(frame)) return;
    guard.lock();
    while (!stop.stop_requested()) {
        // The wait comes before the drawing, so the first picture appears one period after the
        // start. The lower bound of 1 ms keeps a zero or negative period from spinning the loop.
        wake_.wait_for(guard, stop, std::chrono::milliseconds(std::max(period_.load(), 1)),
                       [] { return false; });
        // Without this test a stop during the wait would still send one more picture.
        if (stop.stop_requested()) break;
        const QImage shown = GifShowPicture(frame, show_, info_.aspectratio);
        const int32_t id = info_.Areaid;
        guard.unlock();
        if (sink_ && !shown.isNull()) sink_(id, shown);
        floadfinish_ = true;
        // A single-frame GIF keeps its frame and is sent again each period, so changes of size or
        // aspect mode still show.
        if (reader.FrameCount() > 1 && !reader.Next(frame)) {
            reader.Restart();
            if (!reader.Next(frame)) return;
        }
        guard.lock();
    }
}

// --- The channels.

LivePreviews::LivePreviews(PreviewSink sink) : g_datetimepreview_(sink), g_gifpreview_(sink) {}

// The settings must be in place before `Open`, whose worker reads them at once.
void LivePreviews::datetimeplay(const sdatetimeInfo& info, kav::model::TElement* element) {
    g_datetimepreview_.initdatetime(info, element);
    g_datetimerunid_ = info.Areaid;
    g_datetimepreview_.Open();
    g_datetimerun_ = true;
}

void LivePreviews::datetimestop() {
    if (!g_datetimerun_) return;
    g_datetimerun_ = false;
    g_datetimepreview_.stop();
    g_datetimerunid_ = -1;
}

void LivePreviews::datetimeupdate_areawh(const sdatetimeInfo& info) {
    g_datetimepreview_.update(info);
}

void LivePreviews::gifplay(const sgifInfo& info) {
    g_gifpreview_.initgif(info);
    g_gifrunid_ = info.Areaid;
    g_gifpreview_.Open();
    g_gifrun_ = true;
}

void LivePreviews::gifstop() {
    if (!g_gifrun_) return;
    g_gifpreview_.Stop();
    g_gifrun_ = false;
}

void LivePreviews::picplay(const TPreviewpicinfo& info) {
    const int32_t w = g_picinfor_.fareawidth, h = g_picinfor_.fareaheight;
    g_picinfor_ = info;
    // The area sizes are not taken over.
    g_picinfor_.fareawidth = w;
    g_picinfor_.fareaheight = h;
    g_picinfor_.fchange = true;
    g_picrunid_ = info.FAreaid;
    g_picrun_ = true;
}

// Clears only the flag and the id; the parameters stay readable in `g_picinfor_`.
void LivePreviews::picstop() {
    if (!g_picrun_) return;
    g_picrun_ = false;
    g_picrunid_ = -1;
}

// Each stop tests its own run flag, so this can be called with no channel running.
void LivePreviews::clearpreview_play() {
    datetimestop();
    gifstop();
    picstop();
}

}  // namespace kav::render::canvas
