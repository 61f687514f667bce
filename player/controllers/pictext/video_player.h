#pragma once
// VideoPlayer: plays video and stream elements in two video slots, each a thread that opens, plays,
// watches and frees one video; the next video file is opened while the current one plays.
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "player/controllers/contract/worker_thread.h"
#include "player/controllers/pictext/content_player.h"
#include "player/controllers/pictext/pictext_stage.h"
#include "player/video/video/video_texture.h"

namespace kav::controllers {

// A video slot: the thread that opens, plays, watches and frees one video.
struct threadmovieshow {
    int32_t m_id = 0;       // element index
    int32_t floadmode = 0;  // 0 the current element, 1 a preload
    kav::playcontrol::sffmpegMovieInfo gMovieInfo;
    std::string fileName;
    int32_t volume = 100;
    bool useEffect = false;
    int32_t speed = 0;
    bool fhasurl = false;
    bool furldurbool = true;
    std::mutex textureLock;  // the draw uses the texture, the thread frees it
    std::unique_ptr<kav::playcontrol::TVideoTextureFFmpeg> F_ffmpegmovie;
    std::shared_ptr<kav::playcontrol::TThreadMessageQueue> queue =
        std::make_shared<kav::playcontrol::TThreadMessageQueue>();
    std::atomic<bool> fplay{false};
    std::atomic<bool> f_over{false};
    std::atomic<bool> floadfinish{false};
    std::atomic<bool> m_movieload{false};
    std::atomic<bool> m_moviefree{false};
    std::atomic<bool> f_manulstop{false};
    std::atomic<bool> f_loaderror{false};
    TWorkerThread worker;
};

class VideoPlayer final : public PicTextContentPlayer {
  public:
    explicit VideoPlayer(PicTextStage& stage) : stage_(stage) {}
    ~VideoPlayer() override;

    void Prepare(kav::model::TMPicText& element, int32_t style) override;
    void Open() override {}
    void Start(int32_t id, int32_t style) override;
    void Watch() override;
    void Draw(bool changed) override;
    bool Still() override;
    void SetPause(bool paused) override;
    void Stop() override;
    void Terminate() override;
    void ondevicelost() override;
    void ondevicereset() override;

    bool HasMovie() const { return hasMovie_; }

    // The wait before a list whose every element failed to open is tried again.
    static constexpr std::chrono::seconds kFailedListPause{5};

  private:
    bool nextplayid(int32_t id) const;
    void loadvideofile_info(int32_t id, int32_t mode);
    void MovieThreadExecute(std::stop_token stop, threadmovieshow& thread);
    void FreeMovie(threadmovieshow& thread, bool ended);
    std::shared_ptr<threadmovieshow> Slot(int32_t index);
    std::mutex& VideoLock() const;

    PicTextStage& stage_;
    // Set at Open.
    bool hasMovie_ = false;
    // The slots, between the watcher, the slot threads and the draw.
    mutable std::mutex slotsLock_;
    std::array<std::shared_ptr<threadmovieshow>, 2> fmoviethread;
    std::atomic<int32_t> curvideothreadindex{0};
    std::atomic<bool> needvideoloader{false};
    std::atomic<bool> videodisplay{false};
    std::atomic<bool> initnewsize{false};
    std::atomic<bool> createvideo{false};
    // Render thread under the controller's draw lock.
    kav::layers::VertexBufferPtr g_bmpvideobuffer;
    // The video the last draw showed through its texture and the picture count read before that draw;
    // null when the last draw showed something else.
    const kav::playcontrol::TVideoTextureFFmpeg* drawnMovie_ = nullptr;
    uint64_t drawnPictures_ = 0;
    // Watcher thread (and the first start, before the watcher runs): the videos that failed to open one
    // after another with no other element between, the last of them, and when the list is tried again
    // after a whole list of failures.
    std::atomic<int32_t> failedInARow_{0};
    std::atomic<int32_t> lastFailedId_{-1};
    std::optional<std::chrono::steady_clock::time_point> retryAt_;
    // Serialises opening and freeing videos when the environment shares no lock.
    mutable std::mutex ownVideoLock_;
};

}  // namespace kav::controllers
