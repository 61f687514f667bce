#pragma once
// Small records shared by program playback and the renderer that drives it: the play timers as
// playback sets them, the items of the play-list menu, and the music players.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace kav::render::playback {

// A timer of the renderer as playback sets it; the renderer's timer object follows it. Start() arms
// it for a full interval again, even when it was already running.
struct PlayTimer {
    bool enabled = false;
    std::chrono::milliseconds interval{0};
    uint32_t starts = 0;  // counts Start() calls, so that a restart is seen

    void Start() {
        enabled = true;
        ++starts;
    }
    void Stop() { enabled = false; }
};

// One item of the screen's play-list menu.
struct PlayListItem {
    std::string caption;  // the program's name
    int32_t Tag = 0;      // its program index
    bool checked = false;
    friend bool operator==(const PlayListItem&, const PlayListItem&) = default;
};

// The program music player and the program-wide background music.
struct MusicHooks {
    std::function<void(const std::string& file, int32_t volume)> play;  // program music: file, volume
    std::function<void()> pause;                                        // toggles pause
    std::function<void()> resume;
    std::function<void()> stop;
    std::function<bool()> backgroundListEmpty;
    std::function<void()> pauseBackground;
    std::function<void()> resumeBackground;
    bool backGroundMusic = false;  // setting: background music on
};

}  // namespace kav::render::playback
