#pragma once
// Background music: one audio-only player that decodes a file with FFmpeg, passes it through SoundTouch
// at normal speed and plays it through SDL audio, reporting the end of a piece to a window with message
// 4030 (wParam = the owner's style value) so that the owner can start the next piece.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/foundation/messages/music_messages.h"

namespace kav::foundation {

class TffplayMusic {
  public:
    // Create(style, window): the style value comes back with the end-of-piece message sent to `window`.
    TffplayMusic(int32_t showstyle, win::WindowHandle mainHandle, win::Clock& clock = win::SystemClock());
    // Destory: stops a playing piece and waits for the player to end.
    ~TffplayMusic();
    TffplayMusic(const TffplayMusic&) = delete;
    TffplayMusic& operator=(const TffplayMusic&) = delete;

    int32_t Showstyle() const { return FShowstyle; }
    void SetShowstyle(int32_t value) { FShowstyle = value; }
    const std::string& Musicfilename() const { return FMusicfilename; }
    void SetMusicfilename(std::string file) { FMusicfilename = std::move(file); }
    bool Musicrewind() const { return FMusicrewind; }
    void SetMusicrewind(bool value) { FMusicrewind = value; }
    int32_t Vloumn() const { return FVolue; }
    // Stores the volume (0 to 100); while playing, the player's volume becomes value * 128 / 100.
    void SetVloumn(int32_t value);

    // Opens Musicfilename and starts playing; returns once the file is open (true) or failed to open.
    bool musicplay();
    void musicpause();   // toggles pause
    void musicresume();  // leaves pause when paused
    // Seeks to `position` (microseconds) while playing.
    void mediaseek(int64_t position);
    // Stops the piece, clears the file name and waits until the player stopped.
    void musicstop();

    bool playing() const { return FFPlayerrun; }
    bool paused() const { return paused_; }
    bool stopped() const { return FFPlayer_stop; }
    int64_t duration() const { return FDuration; }  // microseconds, 0 when unknown
    // The player's own volume, 0 to 128.
    int playerVolume() const { return playerVolume_; }

    struct Player;  // the open piece: decoder, tempo stage and audio device

  private:
    void PlayLoop(std::stop_token stop);
    void OnEnd();

    std::atomic<int32_t> FShowstyle;
    win::WindowHandle fmainhandle;
    win::Clock& clock_;
    std::string FMusicfilename;
    bool FMusicrewind = false;
    std::atomic<int32_t> FVolue{100};
    std::atomic<bool> FFPlayerrun{false};
    std::atomic<bool> FFPlayer_stop{true};
    std::atomic<bool> paused_{false};
    std::atomic<int64_t> FDuration{0};
    std::atomic<int> playerVolume_{128};

    std::mutex playerMutex_;  // guards player_ between the caller and the play thread
    std::unique_ptr<Player> player_;
    std::jthread thread_;
};

// Wrappers of the main window's player; each does nothing without a player.
void PlayBackgroundMusic(TffplayMusic* player, const std::string& file, int32_t volume);
void PauseBackgroundMusic(TffplayMusic* player);
void ResumeBackgroundMusic(TffplayMusic* player);
void StopBackgroundMusic(TffplayMusic* player);

}  // namespace kav::foundation
