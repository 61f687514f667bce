#pragma once
// The live preview channels of the edit canvas: a clock, timer or sensor element redrawn every
// 200 ms (date-time channel), an animated GIF played at its own frame delay (GIF channel), and the
// entry-effect parameters of a picture (picture channel). Each channel runs for one area at a time;
// the two picture channels draw on a worker thread of their own and hand every new picture to a sink,
// which the canvas runs in the user thread to show it in the area.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <QImage>
#include <QSize>

namespace kav::model {
class TElement;
}

namespace kav::render::canvas {

// Receives a new picture for area `id` (called on the channel's worker thread).
using PreviewSink = std::function<void(int32_t id, QImage picture)>;

// Element shown by the date-time channel.
enum class DatetimeStyle : int32_t { Clock = 0, Timer = 1, Sensor = 2, Weather = 3 };

struct sdatetimeInfo {
    int32_t Areaid = -1;  // 0-based area index
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    int32_t calpha = 100;
    int32_t border = 0;
    int32_t Rotate = 0;
    DatetimeStyle style = DatetimeStyle::Clock;
};

// Size of the picture drawn: the area less twice the border (date-time), turned for codes 2 and 3.
QSize ShowSize(int32_t w, int32_t h, int32_t rotate);
QSize DatetimeShowSize(const sdatetimeInfo& info);

class TTextureDatetime {
  public:
    explicit TTextureDatetime(PreviewSink sink,
                              std::chrono::milliseconds period = std::chrono::milliseconds(200));
    ~TTextureDatetime();
    TTextureDatetime(const TTextureDatetime&) = delete;
    TTextureDatetime& operator=(const TTextureDatetime&) = delete;

    // User thread. The element must stay until stop.
    void initdatetime(const sdatetimeInfo& info, kav::model::TElement* element);
    void Open();
    void stop();
    void pause() { fpause_ = true; }
    void resume() { fpause_ = false; }
    void update(const sdatetimeInfo& info);

    bool running() const { return worker_.joinable(); }
    bool getloadfinish() const { return floadfinish_; }
    QSize showsize() const;
    // Rounds of the worker since Open (drawn or paused).
    int32_t rounds() const { return rounds_; }

  private:
    void Run(std::stop_token stop);

    // --- Set at construction.
    PreviewSink sink_;
    std::chrono::milliseconds period_;
    // --- Guarded by lock_: what the worker draws.
    mutable std::mutex lock_;
    std::condition_variable_any wake_;
    sdatetimeInfo info_;
    QSize show_;
    kav::model::TElement* element_ = nullptr;
    // --- Written by one thread, read by the other.
    std::atomic<bool> fpause_{false};
    std::atomic<bool> floadfinish_{false};
    std::atomic<int32_t> rounds_{0};
    // --- User thread: the worker.
    std::jthread worker_;
};

struct sgifInfo {
    int32_t Areaid = -1;
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    int32_t calpha = 100;
    int32_t Rotate = 0;
    int32_t aspectratio = 0;  // 0 stretch, 1 keep the aspect ratio
    int32_t gifw = 0, gifh = 0;
    std::filesystem::path giffile;
};

// Milliseconds per frame: the first frame's delay x 10 for an animated GIF (30 when it is 0), 30 for
// a single frame or a file that cannot be read.
int32_t getgifdelay(const std::filesystem::path& file);

// One GIF frame in the show size: stretched, or with aspect mode 1 fitted and centred on black.
QImage GifShowPicture(const QImage& frame, QSize show, int32_t aspectratio);

class TTextureGif {
  public:
    explicit TTextureGif(PreviewSink sink);
    ~TTextureGif();
    TTextureGif(const TTextureGif&) = delete;
    TTextureGif& operator=(const TTextureGif&) = delete;

    void initgif(const sgifInfo& info);
    void Open();
    void Stop();
    // Speed index 0 ("Auto") plays at the file's delay, n at n times it.
    void speed(int32_t index);
    void AR(int32_t mode);
    // The area's size without its borders, and its rotation.
    void update(int32_t areaw, int32_t areah, int32_t rotate);

    bool running() const { return worker_.joinable(); }
    bool getloadfinish() const { return floadfinish_; }
    int32_t period() const { return period_; }
    int32_t fgifdelay() const { return fgifdelay_; }
    QSize showsize() const;

  private:
    void Run(std::stop_token stop);

    // --- Set at construction.
    PreviewSink sink_;
    // --- Guarded by lock_: the settings the worker reads per frame.
    mutable std::mutex lock_;
    std::condition_variable_any wake_;
    sgifInfo info_;
    QSize show_;
    int32_t m_speed_ = 0;
    // --- Written by the user thread, read by the worker.
    std::atomic<int32_t> fgifdelay_{30};
    std::atomic<int32_t> period_{30};
    std::atomic<bool> floadfinish_{false};
    // --- User thread: the worker.
    std::jthread worker_;
};

// The picture channel keeps the entry-effect parameters of the previewed picture.
struct TPreviewpicinfo {
    int32_t FAreaid = -1;
    std::string FFileName;
    std::string FmaskName;
    int32_t FEffection = 0;
    int32_t fareawidth = 0, fareaheight = 0;
    int32_t frotate = 0;
    int32_t frunspeed = 0;
    int32_t frunintervel = 0;
    int32_t frunstunt = 0;
    int32_t frundirect = 0;
    bool fchange = false;
};

// The three channels of a renderer with their run flags and area ids (user thread).
class LivePreviews {
  public:
    explicit LivePreviews(PreviewSink sink);

    void datetimeplay(const sdatetimeInfo& info, kav::model::TElement* element);
    void datetimestop();
    void datetimeupdate_areawh(const sdatetimeInfo& info);
    bool g_datetimerun() const { return g_datetimerun_; }
    int32_t g_datetimerunid() const { return g_datetimerunid_; }
    TTextureDatetime& datetime() { return g_datetimepreview_; }

    void gifplay(const sgifInfo& info);
    void gifstop();
    void gifspeed(int32_t index) { g_gifpreview_.speed(index); }
    void gifAR(int32_t mode) { g_gifpreview_.AR(mode); }
    void gifupdate_areawh(int32_t w, int32_t h, int32_t rotate) { g_gifpreview_.update(w, h, rotate); }
    bool g_gifrun() const { return g_gifrun_; }
    int32_t g_gifrunid() const { return g_gifrunid_; }
    TTextureGif& gif() { return g_gifpreview_; }

    void picplay(const TPreviewpicinfo& info);
    void picstop();
    bool g_picrun() const { return g_picrun_; }
    int32_t g_picrunid() const { return g_picrunid_; }
    const TPreviewpicinfo& g_picinfor() const { return g_picinfor_; }

    // Stops every channel that runs (clearpreview_play).
    void clearpreview_play();

  private:
    // --- User thread.
    TTextureDatetime g_datetimepreview_;
    bool g_datetimerun_ = false;
    int32_t g_datetimerunid_ = -1;
    TTextureGif g_gifpreview_;
    bool g_gifrun_ = false;
    int32_t g_gifrunid_ = -1;
    TPreviewpicinfo g_picinfor_;
    bool g_picrun_ = false;
    int32_t g_picrunid_ = -1;
};

}  // namespace kav::render::canvas
