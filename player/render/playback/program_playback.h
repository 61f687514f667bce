#pragma once
// Program playback of one screen: choosing the program by schedule, starting it with one area
// controller per area, switching programs when every area has finished or the schedule says so,
// pausing, resuming and stopping. Runs on the main thread; the renderer supplies its controllers,
// its message window and its log through the host, and drives the two play timers.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/controllers/contract/area_controller.h"
#include "player/controllers/contract/play_stop_flags.h"
#include "player/model/core/play_page.h"
#include "player/render/messages/render_messages.h"
#include "player/render/playback/content_refresh_thread.h"
#include "player/render/playback/play_elements.h"
#include "player/render/playback/playback_hooks.h"
#include "player/render/playback/program_change_thread.h"
#include "player/render/playback/start_mode.h"
#include "player/render/schedule/play_schedule.h"

namespace kav::render::playback {

struct PlaybackHost {
    // A new controller for an area of the element type (the placeholder where the type's kind has no
    // controller); null: the area gets no controller.
    std::function<std::unique_ptr<kav::controllers::TAreaController>(std::string_view elementType)>
        createController;
    // Play window and device for Open; area, index and program are filled per area.
    kav::controllers::ControllerOpenArgs openArgs;
    std::function<void(const std::string&)> log;
    // Posts to the renderer's own message window.
    std::function<void(uint32_t, kav::win::WParam, kav::win::LParam)> postToSelf;
    // Waits the time while processing window messages.
    std::function<void(std::chrono::milliseconds)> waitpumping;
    ContentRefreshHooks refresh;
    // Posts to the main window.
    std::function<void(uint32_t, kav::win::WParam, kav::win::LParam)> postToMain;
    // Prepares play (host form, previews, split outputs) and pre-renders the content.
    std::function<void()> playinit;
    std::function<void()> convertPlayFiles;
    // The main window's play flag: every screen was pre-rendered before play started.
    std::function<bool()> systemInPlayState;
    bool proOneRewind = false;  // setting: a single program loops
    MusicHooks music;
    // The renderer's render mode and operation flag follow playback's (any thread for the flag).
    std::function<void(int32_t)> setPlayMode;
    std::function<void(bool)> setOperation;
    // What the frame pass draws has changed (main thread). Called before the controllers of a
    // stopped program are stopped and freed, so that the frame pass lets go of them first.
    std::function<void()> stateChanged;
    // The change thread leaves the areas: the frame pass stops drawing them (change thread).
    std::function<void()> leaveAreas;
    // Builds the null-program picture when the setting asks for it.
    std::function<void()> makenullproimage;
    // Makes the program background layer from the program's background settings.
    std::function<void(const kav::model::TPlayD3DBillList&)> programBackground;
};

class ProgramPlayback {
  public:
    using Controller = kav::controllers::TAreaController;

    ProgramPlayback(int32_t ftagid, kav::win::WindowHandle FWinHandle,
                    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& fPlayBillList,
                    PlaybackHost host, kav::controllers::PlayStopFlags& stopFlags, kav::win::Clock& clock);
    ~ProgramPlayback();
    ProgramPlayback(const ProgramPlayback&) = delete;
    ProgramPlayback& operator=(const ProgramPlayback&) = delete;

    void playstart();
    // Message 2036: prepares and starts play by schedule with the operation flag held.
    void playstart_memu();
    void playNormalfile(int32_t NID, int32_t mode);
    // Message 2047.
    void onprogramchange(int32_t code, int32_t program);
    void Timer_PlayTimer();
    void Timer_ProjectTimer();
    void pause_normalfile(int32_t NID);
    void playpause();
    void stop_Normalfile(int32_t NID);
    void stop_spotfile();
    void stop_nullfile();
    // Message 4030: the next track of the playing program's music.
    void playnextmusic();
    void pause_selectfile();
    void playselectpause();
    // Play-list play: first-time set-up, the menu's items, a chosen program and a clicked item.
    void playstart_memu_selectinit();
    void createplaylist_memu();
    void playstart_memu_select(int32_t proid);
    void playlistmenuclick(size_t item);
    // Stops the program and returns to edit mode (the stop flag is the caller's).
    void playstop();
    // Message 2037: raises the screen's stop flag, then stops.
    void playstop_memu();

    // Settings that may change between starts: a single program loops, background music on.
    void UpdateSettings(bool proOneRewind, bool backGroundMusic);

    int32_t countplayover() const;
    void setprogram_over(bool fplayover);
    void freeprochangethread();
    // Sets the hold flag of every picture-and-text controller.
    void setplaystatic(bool value);

    // Controllers of the playing program, in list order.
    size_t ControllerCount() const;
    Controller* ControllerAt(size_t i) const;
    // The controllers, shared with whoever draws them.
    std::vector<std::shared_ptr<Controller>> Controllers() const;
    const std::vector<tagplayelements>& playelements() const { return playelements_; }
    const PlaySchedule& schedule() const { return schedule_; }
    D3DRender_ProgramChange* D3D_Prochange_THREAD() const { return changeThread_.get(); }

    int32_t fplaymode = 0;
    int32_t fplaymode_style = 0;
    std::atomic<bool> foperation{false};
    std::atomic<bool> bstartplay{false};
    bool bchangepro = false;
    // The playing program has a background (the renderer holds the layer).
    bool gplaybmpbackground = false;
    bool recevie_needchange = false;
    bool gshowfreepro = false;
    bool gstopfile = false;
    bool gplay_normal = false;
    bool bspotplay = false;
    bool bavailplay = false;
    bool bpauseplay = false;
    bool gplaylistusetime = false;
    int32_t gplaylistusetime_count = 0;
    int32_t curPlayListIndex = -1;
    std::string Fspotplaylist;
    std::vector<std::string> favailplaylist;
    PlayTimer Timer_Play;
    PlayTimer Timer_Project{false, std::chrono::milliseconds(2000)};
    // The start mode of the playing program.
    int32_t currentMode = 0;
    bool bselectplayinit = false;
    std::vector<PlayListItem> playListMenu;
    int32_t curPlayMp3id = 0;
    int32_t curPlayMp3count = 0;

  private:
    struct Entry {
        std::shared_ptr<Controller> controller;
    };
    kav::model::TPlayD3DBillList* ProgramAt(int32_t index) const;
    kav::model::TPlayD3DBillList* SpotProgram() const;
    void StopControllers();
    void DropLeftoverControllers();
    void ChangeSequence(int32_t leaving);
    void createprochangethread(int32_t mode);
    void Log(const std::string& text) const;
    void ResumeBackgroundMusic();
    void Resume();
    void SetPlayMode(int32_t mode);
    void SetOperation(bool value);
    void Changed();

    int32_t ftagid_;
    kav::win::WindowHandle FWinHandle_;
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& programs_;
    PlaybackHost host_;
    kav::controllers::PlayStopFlags& stopFlags_;
    kav::win::Clock& clock_;
    PlaySchedule schedule_;
    mutable std::mutex listLock_;  // the controller list, read by the change thread
    std::vector<Entry> FCommPlayCtrlList_;
    std::vector<tagplayelements> playelements_;
    std::unique_ptr<D3DRender_ProgramChange> changeThread_;
    std::unique_ptr<D3DRender_AutoUpdate_File> refreshThread_;
};

}  // namespace kav::render::playback
