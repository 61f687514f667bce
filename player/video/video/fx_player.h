#pragma once
// The media player behind a video texture: opens a file or stream address with FFmpeg on its own
// thread, decodes the video to planar 4:2:0 pictures of the size reported at open (a stream that
// changes size mid-file is rescaled to it), times them on the injected clock (or, with stAudio, by the
// sound the device is playing while there is any), plays the sound through
// SDL audio and reports through its events, all raised on its own thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win/clock.h"

namespace kav::playcontrol {

enum TPlayState { psPlay = 0, psPause = 1, psResume = 2, psStep = 3, psStop = 4, psEnd = 5 };
enum TSyncType { stAudio, stVideo };
enum TRepeatType { rtStop, rtLoop };
enum TSeekFlag { sfBackward, sfAny };

// A decoded picture: plane 0 luma, 1 U, 2 V, each with its own line size in bytes.
struct TFXPicture {
    const uint8_t* data[3] = {nullptr, nullptr, nullptr};
    int32_t linesize[3] = {0, 0, 0};
    // When set, the planes stay as they are for as long as a copy of this is held, beyond the frame
    // hook; else they are valid during the hook only.
    std::shared_ptr<const void> owner;
};

// The pixel format of the pictures the frame hook receives (planar 4:2:0).
inline constexpr int32_t kPixFmtYuv420p = 0;

class TFXPlayer {
  public:
    using FileOpenEvent = std::function<void(int64_t duration, int32_t frameWidth, int32_t frameHeight,
                                             int32_t& screenWidth, int32_t& screenHeight)>;
    using NotifyEvent = std::function<void()>;
    using StateEvent = std::function<void(TPlayState)>;
    using PositionEvent = std::function<void(int64_t pts)>;
    using FrameHookEvent = std::function<void(const TFXPicture& picture, int32_t pixFmt, int32_t width,
                                              int32_t height, int64_t pts)>;

    explicit TFXPlayer(kav::win::Clock& clock = kav::win::SystemClock());
    // Ends playing and waits for the player's thread.
    ~TFXPlayer();
    TFXPlayer(const TFXPlayer&) = delete;
    TFXPlayer& operator=(const TFXPlayer&) = delete;

    // Settings read by TryOpen.
    std::string VideoFilters;         // an FFmpeg filter chain ("yadif"), empty for none
    TSyncType SyncType = stVideo;     // stAudio: the file has sound
    int32_t ReadTimeout = 0;          // milliseconds one open or read may block; 0 for no limit
    TRepeatType RepeatType = rtStop;  // the owner restarts a looping video itself
    int64_t StartTime = 0;            // microseconds; 0 plays from the start
    int64_t PlayTime = 0;             // microseconds after StartTime; 0 plays to the end
    bool FrameHook = true;            // deliver every picture to OnFrameHook

    // Events; set before TryOpen and cleared with UnhookEvents.
    FileOpenEvent OnFileOpen;
    NotifyEvent OnOpenFailed;
    StateEvent OnState;
    PositionEvent OnPosition;
    FrameHookEvent OnFrameHook;
    // Clears the events, waiting for an event that is running now to return.
    void UnhookEvents();

    // Starts opening on the player's thread; false when a player is already running.
    bool TryOpen(const std::string& fileName, bool paused);
    // Toggles pause.
    void Pause();
    // Ends playing; with `wait`, until the thread has ended.
    void Stop(bool wait);
    // Moves to `position` microseconds (the key frame before it with sfBackward) without waiting.
    void Seek(int64_t position, TSeekFlag flag);
    // Sets the state and raises OnState; psPlay after psEnd plays on (after a seek).
    void DoSetState(TPlayState state);

    TPlayState PlayState() const { return state_; }
    bool Paused() const;
    int64_t CurrentPTS() const { return currentPts_; }
    int32_t AudioVolume() const { return audioVolume_; }
    void SetAudioVolume(int32_t volume);
    std::string LastErrMsg() const;

    struct Media;  // the open input, decoders, converters and audio device

  private:
    class Playback;  // one play of an open input, on the player's thread

    void Run(std::stop_token stop, std::string fileName);
    void RaiseState(TPlayState state);
    void Fail(const std::string& message);

    kav::win::Clock& clock_;
    mutable std::recursive_mutex events_;  // held while an event runs
    mutable std::mutex control_;
    std::condition_variable_any wake_;
    bool paused_ = false;
    bool ended_ = false;
    bool seekPending_ = false;
    int64_t seekTarget_ = 0;
    bool seekBackward_ = true;
    std::atomic<TPlayState> state_{psStop};
    std::atomic<int64_t> currentPts_{0};
    std::atomic<int32_t> audioVolume_{128};
    std::string lastError_;
    std::jthread thread_;
};

}  // namespace kav::playcontrol
