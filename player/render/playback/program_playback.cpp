/*
 * Plays the programs of one screen from start to stop. A start gathers the eligible programs,
 * picks one with its start mode, waits until its content is loaded, then opens and starts one
 * controller per area. Timers and posted change messages later stop that program and start the
 * next through the same start method. Flags shared by these methods, such as gstopfile,
 * gplay_normal and recevie_needchange, keep stops, starts and changes from overlapping while
 * window messages are pumped. The screen's stop flag must be raised before controllers are stopped
 * and cleared before new ones play. The controller list is locked because the change thread reads
 * it too.
 */
#include "player/render/playback/program_playback.h"
#include "player/foundation/messages/main_window_messages.h"

#include <algorithm>
#include <utility>

#include "player/render/messages/render_messages.h"
#include "player/render/schedule/program_availability.h"

namespace kav::render::playback {

using namespace std::chrono_literals;
using kav::model::TPlayD3DBillList;

// Fills empty hooks with harmless defaults so that later code can call them untested.
// createController is tested where it is used, and postToSelf has to come from the host.
ProgramPlayback::ProgramPlayback(int32_t ftagid, kav::win::WindowHandle FWinHandle,
                                 std::vector<std::unique_ptr<TPlayD3DBillList>>& fPlayBillList,
                                 PlaybackHost host, kav::controllers::PlayStopFlags& stopFlags,
                                 kav::win::Clock& clock)
    : ftagid_(ftagid),
      FWinHandle_(FWinHandle),
      programs_(fPlayBillList),
      host_(std::move(host)),
      stopFlags_(stopFlags),
      clock_(clock),
      schedule_(clock) {
    if (!host_.log) host_.log = [](const std::string&) {};
    auto& m = host_.music;
    for (auto* hook : {&m.pause, &m.resume, &m.stop, &m.pauseBackground, &m.resumeBackground}) {
        if (!*hook) *hook = [] {};
    }
    if (!m.play) m.play = [](const std::string&, int32_t) {};
    // An empty background list is assumed, so ResumeBackgroundMusic does nothing without a music
    // host.
    if (!m.backgroundListEmpty) m.backgroundListEmpty = [] { return true; };
    for (auto* hook : {&host_.playinit, &host_.convertPlayFiles}) {
        if (!*hook) *hook = [] {};
    }
    // With false as the default, playstart runs convertPlayFiles itself before it chooses a
    // program.
    if (!host_.systemInPlayState) host_.systemInPlayState = [] { return false; };
    if (!host_.postToMain) host_.postToMain = [](uint32_t, kav::win::WParam, kav::win::LParam) {};
    // The fallback only sleeps on the clock and handles no messages meanwhile.
    if (!host_.waitpumping) host_.waitpumping = [this](std::chrono::milliseconds ms) { clock_.SleepFor(ms); };
    if (!host_.setPlayMode) host_.setPlayMode = [](int32_t) {};
    if (!host_.setOperation) host_.setOperation = [](bool) {};
    for (auto* hook : {&host_.stateChanged, &host_.leaveAreas, &host_.makenullproimage}) {
        if (!*hook) *hook = [] {};
    }
    if (!host_.programBackground) host_.programBackground = [](const TPlayD3DBillList&) {};
}

// The rewind setting is read when playstart chooses a program, the music setting whenever music is
// started or resumed, so a playing program is not restarted here.
void ProgramPlayback::UpdateSettings(bool proOneRewind, bool backGroundMusic) {
    host_.proOneRewind = proOneRewind;
    host_.music.backGroundMusic = backGroundMusic;
}

// Keeps the own mode and the renderer's in step. Mode 1 is set for play, 4 while playstop is
// working and 0 once it is done; onprogramchange acts only in mode 1.
void ProgramPlayback::SetPlayMode(int32_t mode) {
    fplaymode = mode;
    host_.setPlayMode(mode);
}

// Also called from the change thread through its leaveAreas hook, which is why foperation is
// atomic.
void ProgramPlayback::SetOperation(bool value) {
    foperation = value;
    host_.setOperation(value);
}

void ProgramPlayback::Changed() {
    host_.stateChanged();
}

// The flag goes up first because the controllers' stop waits for it. The threads are joined next,
// while the members their hooks reach still exist. StopControllers still calls the host's
// stateChanged hook, so whatever that hook uses must outlive this object.
ProgramPlayback::~ProgramPlayback() {
    stopFlags_.Set(ftagid_, true);
    freeprochangethread();
    StopControllers();
}

void ProgramPlayback::Log(const std::string& text) const {
    host_.log(std::to_string(ftagid_) + text);
}

void ProgramPlayback::ResumeBackgroundMusic() {
    if (host_.music.backGroundMusic && !host_.music.backgroundListEmpty()) host_.music.resumeBackground();
}

// Gives null for -1, the value of curPlayListIndex when no program is chosen, and for an index
// past the end.
TPlayD3DBillList* ProgramPlayback::ProgramAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= programs_.size()) return nullptr;
    return programs_[index].get();
}

// Finds the urgent program by its unique id, not by index; null when no program in the list
// carries that id.
TPlayD3DBillList* ProgramPlayback::SpotProgram() const {
    for (const auto& p : programs_) {
        if (p && p->FPlayUniqustr == Fspotplaylist) return p.get();
    }
    return nullptr;
}

size_t ProgramPlayback::ControllerCount() const {
    std::lock_guard lock(listLock_);
    return FCommPlayCtrlList_.size();
}

// Hands out shared pointers, so a caller can draw without holding the lock. A controller lives
// until the last copy is dropped, which is why StopControllers calls Changed before it stops them.
std::vector<std::shared_ptr<ProgramPlayback::Controller>> ProgramPlayback::Controllers() const {
    std::lock_guard lock(listLock_);
    std::vector<std::shared_ptr<Controller>> out;
    out.reserve(FCommPlayCtrlList_.size());
    for (const auto& e : FCommPlayCtrlList_)
        out.push_back(e.controller);
    return out;
}

void ProgramPlayback::setplaystatic(bool value) {
    std::lock_guard lock(listLock_);
    for (const auto& e : FCommPlayCtrlList_) {
        if (e.controller) e.controller->set_playstatic(value);
    }
}

// The raw pointer does not keep the controller alive, so use it only while the program is not
// being stopped.
ProgramPlayback::Controller* ProgramPlayback::ControllerAt(size_t i) const {
    std::lock_guard lock(listLock_);
    return i < FCommPlayCtrlList_.size() ? FCommPlayCtrlList_[i].controller.get() : nullptr;
}

int32_t ProgramPlayback::countplayover() const {
    std::lock_guard lock(listLock_);
    return static_cast<int32_t>(
        std::count_if(FCommPlayCtrlList_.begin(), FCommPlayCtrlList_.end(),
                      [](const Entry& e) { return e.controller && e.controller->playover(); }));
}

// Goes through the area records and finds each one's controller by number. Records without a
// controller in the list are skipped.
void ProgramPlayback::setprogram_over(bool fplayover) {
    std::lock_guard lock(listLock_);
    for (size_t i = 0; i < playelements_.size(); ++i) {
        const int32_t n = ControllerNumberOf(playelements_, i);
        if (n < 0 || static_cast<size_t>(n) >= FCommPlayCtrlList_.size()) continue;
        if (auto& c = FCommPlayCtrlList_[n].controller) c->set_playover(fplayover);
    }
}

void ProgramPlayback::playstart() {
    fplaymode_style = 0;
    if (bpauseplay) {
        // Play while paused resumes the paused program (pausing it once more would leave the
        // screen paused with no way to continue from the Play command).
        Resume();
        return;
    }
    // Content already rendered for every screen is not converted again.
    if (!host_.systemInPlayState()) host_.convertPlayFiles();
    gplay_normal = bavailplay = bspotplay = bpauseplay = false;
    bstartplay = false;
    recevie_needchange = bchangepro = gplaylistusetime = false;
    favailplaylist.clear();
    curPlayListIndex = -1;
    gplaylistusetime_count = 0;
    // The old threads are joined before the stop flag is cleared, so they cannot take the cleared
    // flag as leave to go on.
    freeprochangethread();
    stopFlags_.Set(ftagid_, false);

    projectavaillist(programs_, favailplaylist, Fspotplaylist);
    host_.makenullproimage();
    // An urgent program takes precedence. bavailplay means the opposite of its sound: it is true
    // when there is neither an urgent nor an eligible program.
    bspotplay = !Fspotplaylist.empty();
    bavailplay = favailplaylist.empty() && Fspotplaylist.empty();
    if (!bavailplay) {
        gplaylistusetime = schedule_.project_timeplay(programs_, favailplaylist);
        curPlayListIndex = schedule_.check_timeplay();
        // Counted also without periods, so that the first change by finished areas compares like
        // with like and a lone program plays on without a restart.
        gplaylistusetime_count = schedule_.check_nowtimeplaycount();
    }
    const StartChoice choice = ChooseStart(StartState{
        .spotProgram = bspotplay,
        .nothingToPlay = bavailplay,
        .programCount = static_cast<int32_t>(programs_.size()),
        .proOneRewind = host_.proOneRewind,
        .curPlayListIndex = curPlayListIndex,
        .periodsInUse = gplaylistusetime,
        .eligibleNow = gplaylistusetime_count,
    });
    // Messages pumped during the start are ignored by onprogramchange if the mode is not yet 1,
    // because the mode is set only afterwards.
    playNormalfile(choice.program, choice.mode);
    SetPlayMode(1);
}

// playinit has to come before playstart, and the operation flag covers both.
void ProgramPlayback::playstart_memu() {
    SetOperation(true);
    host_.playinit();
    playstart();
    SetOperation(false);
}

// NID is an index into the program list, or -1 when no program is due. The null program returns
// early; the other two cases share the end of the method, which starts the schedule timer and, if
// the mode needs it, the change thread.
void ProgramPlayback::playNormalfile(int32_t NID, int32_t mode) {
    if (NID == -1) {
        // Nothing is due now. The schedule timer is still started below when periods are in use,
        // so a program can begin once its period comes.
        gshowfreepro = true;
        ResumeBackgroundMusic();
    } else if (mode == kStartNullProgram) {
        // The null program has no areas, so no controllers, timers or threads are made for it.
        bstartplay = false;
        Timer_Play.Stop();
        DropLeftoverControllers();
        stopFlags_.Set(ftagid_, false);
        {
            std::lock_guard lock(listLock_);
            playelements_.clear();
        }
        gshowfreepro = false;
        bstartplay = true;
        gplay_normal = gstopfile = false;
        currentMode = mode;
        Log("Start play null program");
        Changed();
        return;
    } else {
        // gplay_normal blocks a second start while this one pumps messages in the loading wait
        // below. It is cleared at the end and when the program is not found.
        if (programs_.empty() || gplay_normal) return;
        gplay_normal = true;
        bstartplay = false;
        Timer_Play.Stop();
        // This may raise the stop flag to end old controllers, so the flag is cleared after it and
        // before new ones play.
        DropLeftoverControllers();
        stopFlags_.Set(ftagid_, false);
        // An urgent start ignores NID; onprogramchange passes 0 just to get past the -1 test.
        TPlayD3DBillList* program = mode == kStartUrgent ? SpotProgram() : ProgramAt(NID);
        if (program == nullptr) {
            gplay_normal = false;
            return;
        }
        gplaybmpbackground = program->FBackGround;
        if (gplaybmpbackground) host_.programBackground(*program);
        auto records = playanalizefilenew(*program);
        Log("_Start play program:" + program->FPlayName);

        refreshThread_ =
            std::make_unique<D3DRender_AutoUpdate_File>(*program, ftagid_, host_.refresh, stopFlags_, clock_);
        refreshThread_->Start();
        // Controllers are opened only after the first load has ended. Messages are handled between
        // the checks so the window stays responsive.
        while (!refreshThread_->f_firstload())
            host_.waitpumping(15ms);

        int32_t made = 0;
        for (auto& r : records) {
            // A record with sameindex set gets no controller of its own.
            if (r.sameindex != -1) continue;
            auto controller = host_.createController ? host_.createController(r.ElementType) : nullptr;
            if (!controller) continue;
            // Counts only controllers really made, so it equals the position in the controller
            // list, which is empty at this point. With three records of which the second has
            // sameindex 0, the first gets 0 and the third gets 1.
            r.playindex = made++;
            auto& area = *program->fPlayAreaList[r.index];
            controller->SetIdentity({
                .fcaption = area.ECuniqulid(),
                .Formid = ftagid_,
                .fPlayZoneUsid = program->FPlayZoneUsid,
                .ProCount = ControllerProgramCount(static_cast<StartMode>(mode),
                                                   static_cast<int32_t>(favailplaylist.size())),
            });
            kav::controllers::ControllerOpenArgs args = host_.openArgs;
            args.aContainer = &area;
            // Read before the controller is added, so the first one gets index 0.
            args.index = static_cast<int32_t>(ControllerCount());
            args.playlist = program;
            controller->Open(args);
            // Taken before the move below empties the unique pointer. It lets play run outside the
            // lock, so the change thread is not held up by it.
            Controller* raw = controller.get();
            {
                std::lock_guard lock(listLock_);
                FCommPlayCtrlList_.push_back({std::move(controller)});
            }
            raw->play();
        }
        {
            // Stored only now because the loop above fills in playindex.
            std::lock_guard lock(listLock_);
            playelements_ = std::move(records);
        }
        // A program with its own audible music silences the background music first; otherwise the
        // background music is resumed.
        if (program->FBackMusicvol != 0 && !program->FBackMusicList.empty()) {
            curPlayMp3id = 0;
            if (host_.music.backGroundMusic) host_.music.pauseBackground();
            curPlayMp3count = static_cast<int32_t>(program->FBackMusicList.size());
            host_.music.play(program->FBackMusicList[0], program->FBackMusicvol);
        } else {
            if (program->FBackMusicvol != 0) curPlayMp3id = 0;
            ResumeBackgroundMusic();
        }
        if (PlayTimerArmed(program->FPlayMode, static_cast<StartMode>(mode))) {
            // FPlayTime is in seconds: 30 gives 30000 ms. Widening to 64 bits first keeps long
            // times from overflowing, as 3000000 seconds would in 32 bits.
            Timer_Play.interval = std::chrono::milliseconds(int64_t{program->FPlayTime} * 1000);
            Timer_Play.Start();
        }
        gshowfreepro = false;
    }
    currentMode = mode;
    if (gplaylistusetime) Timer_Project.Start();
    bstartplay = true;
    // Clearing gstopfile arms the stop methods again; they return at once while it is set.
    gplay_normal = gstopfile = false;
    // Created after bstartplay is set, since its startedPlay hook reads that flag.
    if (ChangeThreadCreated(static_cast<StartMode>(mode))) createprochangethread(mode);
    Changed();
}

// The hooks run on the change thread and capture this object, so the thread must be joined before
// the object goes. The post hook ignores the window handle and sends through the host's
// postToSelf.
void ProgramPlayback::createprochangethread(int32_t mode) {
    if (changeThread_) changeThread_->TerminateAndWait();
    ProgramChangeHooks hooks{
        .startedPlay = [this] { return bstartplay.load(); },
        .controllerCount = [this] { return static_cast<int32_t>(ControllerCount()); },
        .countplayover = [this] { return countplayover(); },
        .leaveAreas =
            [this] {
                // The operation flag stays up after this hook; onprogramchange lowers it when the
                // change has been dealt with.
                SetOperation(true);
                bstartplay = false;
                host_.leaveAreas();
            },
        .setplaystatic = [this](bool value) { setplaystatic(value); },
        .log = host_.log,
        .post = [this](kav::win::WindowHandle, uint32_t m, kav::win::WParam wp,
                       kav::win::LParam lp) { host_.postToSelf(m, wp, lp); },
    };
    changeThread_ = std::make_unique<D3DRender_ProgramChange>(ftagid_, FWinHandle_, mode, std::move(hooks),
                                                              stopFlags_, clock_);
    changeThread_->Start();
}

// Waits for both threads to end before freeing them. Can be called when neither exists, or twice
// in a row.
void ProgramPlayback::freeprochangethread() {
    if (changeThread_) {
        changeThread_->TerminateAndWait();
        changeThread_.reset();
    }
    if (refreshThread_) {
        refreshThread_->FreeAndWait();
        refreshThread_.reset();
    }
}

void ProgramPlayback::DropLeftoverControllers() {
    // Controllers still listed here were never stopped: stop them properly (their stop waits for
    // the screen's stop flag) instead of freeing them while their threads run.
    if (ControllerCount() == 0) return;
    // The flag is left raised; playNormalfile clears it right after this call.
    stopFlags_.Set(ftagid_, true);
    StopControllers();
}

// Empties the list under the lock, then stops the controllers outside it, from last to first.
// Other readers see an empty list at once and are not blocked while a controller ends. The stop
// flag must already be raised.
void ProgramPlayback::StopControllers() {
    std::vector<Entry> entries;
    {
        std::lock_guard lock(listLock_);
        entries = std::move(FCommPlayCtrlList_);
        FCommPlayCtrlList_.clear();
    }
    if (entries.empty()) return;
    // Whoever draws the controllers lets go of them before they are stopped.
    Changed();
    while (!entries.empty()) {
        if (entries.back().controller) entries.back().controller->Stop_new();
        entries.pop_back();
    }
}

// Code 1 plays the given program in a loop, 2 starts the urgent program, 3 leaves it and returns
// to the schedule, and 0 or 4 check whether the schedule now calls for another program.
void ProgramPlayback::onprogramchange(int32_t code, int32_t program) {
    // A change asked for by a thread or timer of the play that is being left, or has been left, arrives
    // late (the stop pumps the window's messages while the areas end): it would start a program again.
    if (fplaymode != 1) return;
    if (recevie_needchange) return;
    // Blocks change messages that arrive while the waits below pump the queue.
    recevie_needchange = true;
    if (code == 1 || code == 2 || code == 3) {
        stopFlags_.Set(ftagid_, true);
        host_.waitpumping(30ms);
        bstartplay = false;
        if (code == 1) {
            stop_Normalfile(curPlayListIndex);
            curPlayListIndex = program;
            playNormalfile(program, kStartLoopOne);
        } else if (code == 2) {
            if (bavailplay) {
                gstopfile = false;
            } else {
                stop_Normalfile(curPlayListIndex);
                playNormalfile(0, kStartUrgent);
            }
        } else if (bavailplay) {
            gstopfile = true;
        } else {
            stop_spotfile();
            ResumeBackgroundMusic();
            // The schedule may have moved on during the urgent program, so index and mode are
            // worked out afresh instead of returning to the earlier program.
            curPlayListIndex = schedule_.check_timeplay();
            int32_t mode = kStartScheduled;
            if (gplaylistusetime) {
                gplaylistusetime_count = schedule_.check_nowtimeplaycount();
                if (gplaylistusetime_count == 1) mode = kStartOnlyEligible;
            }
            playNormalfile(curPlayListIndex, mode);
        }
        recevie_needchange = false;
    } else if (code == 0 || code == 4) {
        const int32_t previous = curPlayListIndex;
        curPlayListIndex = schedule_.check_timeplay();
        const int32_t previousCount = gplaylistusetime_count;
        gplaylistusetime_count = schedule_.check_nowtimeplaycount();
        // A new index or a new number of eligible programs forces a restart. Index 0 with count 1
        // before and after plays on; index 0 with the count going from 1 to 2 restarts, because
        // the start mode differs.
        if (curPlayListIndex != previous || gplaylistusetime_count != previousCount) {
            stopFlags_.Set(ftagid_, true);
            Log("_change program!");
            host_.waitpumping(30ms);
            bstartplay = false;
            stop_Normalfile(previous);
            Log("_change ok!");
            playNormalfile(curPlayListIndex,
                           gplaylistusetime_count == 1 ? kStartOnlyEligible : kStartScheduled);
        } else {
            // The same program continues: its areas are no longer marked as finished or held, and
            // the change thread may ask again.
            setprogram_over(false);
            setplaystatic(false);
            if (changeThread_) changeThread_->fneedchange = false;
        }
        recevie_needchange = false;
        // The leaveAreas hook cleared this flag, so it must be set again even when the program was
        // not restarted.
        bstartplay = true;
    }
    bchangepro = false;
    SetOperation(false);
}

// Switches without comparing old and new, so a program that is still the one due starts over. The
// old index is needed for the stop, so the schedule is read only after it.
void ProgramPlayback::ChangeSequence(int32_t leaving) {
    Timer_Play.Stop();
    SetOperation(true);
    stopFlags_.Set(ftagid_, true);
    // Makes onprogramchange ignore change messages pumped during the wait and the stop.
    recevie_needchange = true;
    host_.waitpumping(30ms);
    bstartplay = false;
    stop_Normalfile(leaving);
    curPlayListIndex = schedule_.check_timeplay();
    int32_t mode = kStartScheduled;
    if (gplaylistusetime) {
        gplaylistusetime_count = schedule_.check_nowtimeplaycount();
        if (gplaylistusetime_count == 1) mode = kStartOnlyEligible;
    }
    playNormalfile(curPlayListIndex, mode);
    recevie_needchange = bchangepro = false;
    SetOperation(false);
}

void ProgramPlayback::Timer_PlayTimer() {
    ChangeSequence(curPlayListIndex);
}

void ProgramPlayback::Timer_ProjectTimer() {
    // Stopped during the check so that it cannot fire again meanwhile. If a change is due,
    // playNormalfile restarts it while periods are in use.
    Timer_Project.Stop();
    if (!schedule_.ScheduleChangeDue(curPlayListIndex)) {
        Timer_Project.Start();
        return;
    }
    ChangeSequence(curPlayListIndex);
}

void ProgramPlayback::playnextmusic() {
    const TPlayD3DBillList* program = bspotplay ? SpotProgram() : ProgramAt(curPlayListIndex);
    if (program == nullptr || program->FBackMusicList.empty()) return;
    ++curPlayMp3id;
    // Wraps to the first track at the count noted at the start or at the current list size,
    // whichever is smaller. With three tracks the order is 0, 1, 2, 0; a single track repeats.
    if (curPlayMp3id >= curPlayMp3count ||
        curPlayMp3id >= static_cast<int32_t>(program->FBackMusicList.size()))
        curPlayMp3id = 0;
    host_.music.play(program->FBackMusicList[curPlayMp3id], program->FBackMusicvol);
}

// Both timers stop even when there is nothing to pause, so no change by time comes during a pause.
// Controllers are gathered under the lock but paused outside it, last to first.
void ProgramPlayback::pause_normalfile(int32_t NID) {
    Timer_Play.Stop();
    Timer_Project.Stop();
    if (bavailplay || ControllerCount() == 0) return;
    const TPlayD3DBillList* program = Fspotplaylist.empty() ? ProgramAt(NID) : SpotProgram();
    if (program != nullptr && !program->FBackMusicList.empty()) host_.music.pause();
    std::vector<Controller*> controllers;
    {
        std::lock_guard lock(listLock_);
        for (auto& e : FCommPlayCtrlList_)
            controllers.push_back(e.controller.get());
    }
    try {
        for (auto it = controllers.rbegin(); it != controllers.rend(); ++it) {
            if (*it) (*it)->pause();
        }
    } catch (const std::exception&) {
        // A controller that fails to pause ends the pause; the rest keep playing.
    }
}

void ProgramPlayback::playpause() {
    if (!bpauseplay) {
        pause_normalfile(curPlayListIndex);
        bpauseplay = true;
        return;
    }
    Resume();
}

// pause_normalfile picks the urgent program whenever Fspotplaylist is filled, so it is emptied for
// the call and put back afterwards.
void ProgramPlayback::pause_selectfile() {
    // The program chosen from the play list; no urgent program plays then.
    const std::string spot = std::exchange(Fspotplaylist, std::string());
    pause_normalfile(curPlayListIndex);
    Fspotplaylist = spot;
}

void ProgramPlayback::playselectpause() {
    if (!bpauseplay) {
        pause_selectfile();
        bpauseplay = true;
        return;
    }
    Resume();
}

// Ends a pause for playstart and both pause toggles. Background music returns only if the program
// did not resume music of its own.
void ProgramPlayback::Resume() {
    bool programMusic = false;
    if (!bavailplay && curPlayListIndex != -1) {
        if (const TPlayD3DBillList* program = ProgramAt(curPlayListIndex)) {
            std::vector<Controller*> controllers;
            {
                std::lock_guard lock(listLock_);
                for (auto& e : FCommPlayCtrlList_)
                    controllers.push_back(e.controller.get());
            }
            if (!controllers.empty()) {
                for (Controller* c : controllers) {
                    if (c) c->play();
                }
                // Only a start that armed the play timer gets it back: a chosen or urgent program
                // that loops must not be ended by it.
                if (PlayTimerArmed(program->FPlayMode, static_cast<StartMode>(currentMode)))
                    Timer_Play.Start();
                if (program->FBackMusicvol != 0 && !program->FBackMusicList.empty()) {
                    host_.music.resume();
                    programMusic = true;
                }
            }
            // The pause stopped this timer, so schedule changes would no longer be noticed without
            // this.
            if (gplaylistusetime) Timer_Project.Start();
        }
    }
    if (!programMusic) ResumeBackgroundMusic();
    bpauseplay = false;
}

// The stop flag must be raised by the caller. gstopfile makes a second stop do nothing until the
// next start. With NID -1 there are no areas to end, only threads.
void ProgramPlayback::stop_Normalfile(int32_t NID) {
    if (gstopfile) return;
    gstopfile = true;
    if (gplaylistusetime) Timer_Project.Stop();
    if (NID == -1) {
        freeprochangethread();
        return;
    }
    if (ControllerCount() == 0) return;
    const TPlayD3DBillList* program = ProgramAt(NID);
    if (program != nullptr && !program->FBackMusicList.empty()) host_.music.stop();
    const std::string name = program ? program->FPlayName : std::string();
    Log("_Stop play program start:" + name);
    StopControllers();
    {
        std::lock_guard lock(listLock_);
        playelements_.clear();
    }
    Log("_Stop play program end:" + name);
    freeprochangethread();
}

// Counterpart of stop_Normalfile for the urgent program, whose music is looked up by id because
// curPlayListIndex does not refer to it.
void ProgramPlayback::stop_spotfile() {
    if (gstopfile) return;
    gstopfile = true;
    if (ControllerCount() == 0) return;
    bspotplay = false;
    if (const TPlayD3DBillList* spot = SpotProgram(); spot != nullptr && !spot->FBackMusicList.empty())
        host_.music.stop();
    StopControllers();
    freeprochangethread();
}

// The null program has no controllers, so only the schedule timer and the stop mark matter.
void ProgramPlayback::stop_nullfile() {
    if (gstopfile) return;
    gstopfile = true;
    if (gplaylistusetime) Timer_Project.Stop();
}

// Runs once per play-list session; playstop clears bselectplayinit so that the next session
// prepares again. Leaving the index at -1 tells playstart_memu_select to start directly.
void ProgramPlayback::playstart_memu_selectinit() {
    if (bselectplayinit) return;
    host_.convertPlayFiles();
    gplay_normal = bavailplay = bspotplay = bpauseplay = false;
    bstartplay = false;
    recevie_needchange = bchangepro = gplaylistusetime = false;
    curPlayListIndex = -1;
    gplaylistusetime_count = 0;
    host_.makenullproimage();
    createplaylist_memu();
    bselectplayinit = true;
}

// Menu order follows the eligible list, while Tag holds the index into all programs. With programs
// A, B, C and the eligible list C, A, the tags are 2 and 0. Ids without a program are left out.
void ProgramPlayback::createplaylist_memu() {
    playListMenu.clear();
    projectavaillist(programs_, favailplaylist, Fspotplaylist);
    for (const std::string& id : favailplaylist) {
        for (size_t i = 0; i < programs_.size(); ++i) {
            if (programs_[i] && programs_[i]->FPlayUniqustr == id) {
                playListMenu.push_back({programs_[i]->FPlayName, static_cast<int32_t>(i), false});
                break;
            }
        }
    }
}

void ProgramPlayback::playstart_memu_select(int32_t proid) {
    if (bpauseplay) {
        pause_normalfile(curPlayListIndex);
        return;
    }
    host_.playinit();
    playstart_memu_selectinit();
    if (playListMenu.empty()) return;
    auto chosen = std::find_if(playListMenu.begin(), playListMenu.end(),
                               [&](const PlayListItem& item) { return item.Tag == proid; });
    if (chosen == playListMenu.end()) chosen = playListMenu.begin();
    chosen->checked = true;
    // Without a current program the chosen one starts right here. Otherwise a change message with
    // code 1 is posted, so that onprogramchange first stops the one playing.
    if (curPlayListIndex == -1) {
        curPlayListIndex = proid;
        playNormalfile(proid, kStartLoopOne);
    } else {
        host_.postToSelf(kMsgProgramChange, 1, proid);
    }
    SetPlayMode(1);
    fplaymode_style = 1;
    bpauseplay = false;
}

// Keeps exactly one item ticked. Clicking the ticked item only continues a paused program and
// never restarts it; clicking another asks for a change to that item's program index.
void ProgramPlayback::playlistmenuclick(size_t item) {
    if (item >= playListMenu.size()) return;
    const bool wasChecked = playListMenu[item].checked;
    for (auto& entry : playListMenu)
        entry.checked = false;
    playListMenu[item].checked = true;
    if (wasChecked) {
        if (bpauseplay) playselectpause();
    } else {
        bpauseplay = false;
        host_.postToSelf(kMsgProgramChange, 1, playListMenu[item].Tag);
    }
    host_.postToMain(kav::foundation::kMsgRefreshPlayButtons, static_cast<kav::win::WParam>(ftagid_), 0);
}

void ProgramPlayback::playstop() {
    SetOperation(true);
    // Leaving mode 1 before anything is stopped makes onprogramchange drop late change messages
    // that are pumped while the areas end.
    SetPlayMode(4);
    Timer_Play.Stop();
    Timer_Project.Stop();
    bpauseplay = false;
    recevie_needchange = false;
    bselectplayinit = false;
    // The flags set at the start decide which stop fits: urgent program, nothing to play, or
    // scheduled program.
    if (bspotplay) {
        stop_spotfile();
    } else if (bavailplay) {
        stop_nullfile();
    } else {
        stop_Normalfile(curPlayListIndex);
    }
    SetPlayMode(0);
    SetOperation(false);
}

void ProgramPlayback::playstop_memu() {
    bstartplay = false;
    // Must come before playstop, because the controllers' stop waits for this flag.
    stopFlags_.Set(ftagid_, true);
    playstop();
}

}  // namespace kav::render::playback
