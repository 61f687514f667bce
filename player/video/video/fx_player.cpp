/*
 * Lets other threads steer one player thread: requests are stored as flags under control_ and
 * wake_ is signalled, and Playback acts on them between its steps. Run opens the input, reports it
 * and then stays in Playback until the play is over. Events are raised under events_ with control_
 * released, so a handler may call Pause or Seek; Pause and DoSetState raise OnState on the calling
 * thread.
 */
#include "player/video/video/fx_player.h"

#include <algorithm>
#include <memory>

#include "player/video/video/fx_media.h"
#include "player/video/video/fx_playback.h"

namespace kav::playcontrol {

TFXPlayer::TFXPlayer(kav::win::Clock& clock) : clock_(clock) {}

TFXPlayer::~TFXPlayer() {
    Stop(true);
}

void TFXPlayer::UnhookEvents() {
    std::lock_guard lock(events_);
    OnFileOpen = nullptr;
    OnOpenFailed = nullptr;
    OnState = nullptr;
    OnPosition = nullptr;
    OnFrameHook = nullptr;
}

bool TFXPlayer::TryOpen(const std::string& fileName, bool paused) {
    // A thread that has finished by itself stays joinable, so Stop(true) is needed before the next
    // open.
    if (thread_.joinable()) return false;
    {
        std::lock_guard lock(control_);
        paused_ = paused;
        ended_ = false;
        seekPending_ = false;
    }
    state_ = paused ? psPause : psPlay;
    thread_ = std::jthread([this, fileName](std::stop_token stop) { Run(stop, fileName); });
    return true;
}

void TFXPlayer::Pause() {
    bool nowPaused;
    {
        std::lock_guard lock(control_);
        paused_ = !paused_;
        nowPaused = paused_;
    }
    wake_.notify_all();
    RaiseState(nowPaused ? psPause : psResume);
}

bool TFXPlayer::Paused() const {
    std::lock_guard lock(control_);
    return paused_;
}

void TFXPlayer::Stop(bool wait) {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    wake_.notify_all();
    if (wait) thread_.join();
}

void TFXPlayer::Seek(int64_t position, TSeekFlag flag) {
    {
        std::lock_guard lock(control_);
        // There is one slot for a request: a newer seek replaces one not yet served.
        seekPending_ = true;
        seekTarget_ = std::max<int64_t>(0, position);
        seekBackward_ = flag == sfBackward;
    }
    wake_.notify_all();
}

void TFXPlayer::DoSetState(TPlayState state) {
    {
        std::lock_guard lock(control_);
        if (state == psEnd) ended_ = true;
        if (state == psPlay) ended_ = false;
    }
    wake_.notify_all();
    RaiseState(state);
}

void TFXPlayer::SetAudioVolume(int32_t volume) {
    audioVolume_ = std::clamp(volume, 0, 128);
}

std::string TFXPlayer::LastErrMsg() const {
    std::lock_guard lock(control_);
    return lastError_;
}

void TFXPlayer::RaiseState(TPlayState state) {
    // Set before the event, so a handler that asks PlayState sees the new state.
    state_ = state;
    std::lock_guard lock(events_);
    if (OnState) OnState(state);
}

void TFXPlayer::Fail(const std::string& message) {
    {
        std::lock_guard lock(control_);
        // Stored before OnOpenFailed is raised, so the handler can read it with LastErrMsg.
        lastError_ = message;
    }
    std::lock_guard lock(events_);
    if (OnOpenFailed) OnOpenFailed();
}

void TFXPlayer::Run(std::stop_token stop, std::string fileName) {
    auto media = std::make_unique<Media>();
    const std::string error = media->Open(fileName, clock_, stop, ReadTimeout);
    if (!error.empty()) {
        state_ = psStop;
        Fail(error);
        return;
    }
    {
        // An unknown duration is reported as -1.
        const int64_t duration = media->format->duration == AV_NOPTS_VALUE ? -1 : media->format->duration;
        int32_t screenWidth = media->width;
        int32_t screenHeight = media->height;
        std::lock_guard lock(events_);
        if (OnFileOpen) OnFileOpen(duration, media->width, media->height, screenWidth, screenHeight);
    }
    // The start position goes through the ordinary seek path, which Playback serves on its first
    // pass, before reading a packet.
    if (StartTime > 0) Seek(StartTime, sfBackward);
    Playback(*this, *media, stop).Run();
    state_ = psStop;
    std::lock_guard lock(events_);
    if (OnState) OnState(psStop);
}

}  // namespace kav::playcontrol
