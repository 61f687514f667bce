#pragma once
// Play control of the screens: Play, Play all, select play, Pause and Stop from the main tool bar, the
// urgent mark of a program, pre-rendering before a full start, the main window's play state, the
// screen states reported to the watchdog and the background music while all screens play.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "player/controllers/contract/play_stop_flags.h"
#include "player/foundation/settings/settings_store.h"
#include "player/mainwindow/play/play_control_view.h"
#include "player/mainwindow/play/play_screen.h"
#include "player/render/prerender/content_prerender.h"

namespace kav::mainwindow {

// Screen states sent to the watchdog.
inline constexpr const char* kScreenStatePlaying = "1";
inline constexpr const char* kScreenStateSelectPlay = "2";
inline constexpr const char* kScreenStatePaused = "4";
inline constexpr const char* kScreenStateStopped = "0";

// The main window's play state.
struct PlayState {
    bool playing = false;        // some screen plays
    bool allScreens = false;     // all screens were started together
    bool allPaused = false;      // all screens were paused together
    bool stopped = false;        // the last full stop has run
    bool stopping = false;       // a full stop is under way or done
    bool windowsHidden = false;  // the Hide button has hidden the play windows
    bool preparing = false;      // a full start waits for its page packs
    bool startDropped = false;   // a stop came while the packs were made: the start does not follow
    int32_t all_curPlayMp3id = 0;
    int32_t all_curPlayMp3count = 0;
};

// The background-music player of the main window.
struct BackgroundMusicHooks {
    std::function<void(const std::string& file, int32_t volume)> play;
    std::function<void()> pause;  // toggles
    std::function<void()> stop;
};

struct PlayControlDeps {
    PlayScreenList& screens;
    PlayControlView& view;
    const kav::foundation::KavrinovaSettings& settings;
    // The background-music list (file names).
    const std::vector<std::string>& musicList;
    // Sends a text to the watchdog link.
    std::function<void(const std::string&)> sendMonitorMessage;
    // The busy indicator on the main window, without follow-up operation.
    std::function<void()> showBusy;
    std::function<void()> hideBusy;
    BackgroundMusicHooks music;
    std::function<void(const std::string&)> logInfo;
    std::function<void(const std::string&)> logError;
    kav::controllers::PlayStopFlags& stopFlags = kav::controllers::gPlayStopFlags();
    kav::render::PackWriters packWriters = kav::render::PlayStartPackWriters();
    // Runs `work` off the GUI thread and then `done` back on it; the main window keeps the GUI
    // responsive meanwhile. Empty: both run at once on the calling thread.
    std::function<void(std::function<void()> work, std::function<void()> done)> runAside;
};

// The watchdog text of a screen state: "2," screen "," state "," extra.
std::string ScreenStateMessage(int32_t screen, const std::string& state, const std::string& extra = {});

class PlayControl {
  public:
    explicit PlayControl(PlayControlDeps deps);

    const PlayState& state() const { return state_; }
    // The Hide button (play windows) sets and clears this flag.
    void SetPlayWindowsHidden(bool hidden) { state_.windowsHidden = hidden; }

    // Tool bar commands.
    void TBtn_PLAYClick();
    void TBtn_PLAYALLClick() { PlayAllScreens(); }
    void TBtn_PLAYSelectClick();
    void TBtn_PAUSEClick();
    void TBtn_STOPClick();

    // Makes the page packs aside (the busy indicator shows meanwhile) and starts every screen when
    // they are ready; a stop before then drops the start.
    void PlayAllScreens();
    void PlayScreen(int32_t screen);
    void SelectPlayScreen(int32_t screen);
    void PauseAllScreens();
    void PauseScreen(int32_t screen);
    void PauseSelectPlay(int32_t screen);
    void StopAllScreens();
    void StopScreen(int32_t screen);
    // Back from play to editing.
    void stopplay();
    // Tool buttons, tree enabling and frame page for one screen's play state.
    void RefreshPlayState(int32_t screen);
    // Rebuilds every missing or outdated page pack of every screen; returns the number written.
    int PreparePagePacks();

    // Tree pop-up items: set (`S4`) and cancel (`Cancel1`) the urgent mark of the selected program.
    void SetUrgentProgram();
    void CancelUrgentProgram();

    // Message 2061: a program was chosen in a screen's select-play menu.
    void OnSelectPlayChosen(int32_t screen);
    // Message 4030: the background-music file has ended; the next one plays.
    void OnBackgroundMusicEnded();

  private:
    void SendState(int32_t screen, const char* state, const std::string& extra = {});
    void Log(const std::string& text) const;
    void LogError(const std::string& text) const;
    bool BackgroundMusicOn() const;
    void PlayMusicFile();
    PlayButton MatchingPlayButton() const;
    // The rest of a full start, once the page packs are made.
    void StartAllScreens();

    PlayControlDeps deps_;
    PlayState state_;
};

}  // namespace kav::mainwindow
