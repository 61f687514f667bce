/*
 * Turns the play, pause and stop commands into calls on the screens' renderers and keeps buttons,
 * tree and watchdog in step with them. A full start goes through PlayAllScreens, which has the
 * page packs made first, and then StartAllScreens; a full stop goes through StopAllScreens and
 * then stopplay. Single-screen commands change one renderer and then call RefreshPlayState, which
 * derives the buttons from that renderer's mode. The flags in state_ connect the two ways:
 * allScreens decides whether Play, Pause and Stop address the whole set or the current screen.
 */
#include "player/mainwindow/play/play_control.h"

#include <exception>
#include <memory>
#include <utility>

#include "common/watchdog/monitor_message.h"
#include "platform/win/gettext.h"
#include "player/mainwindow/play/prepare_page_packs.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {

using kav::win::_;

namespace {

// Holds a renderer's operation flag at 1 while the main window changes it, and clears it again even
// when the change throws, so its frame rendering never stays off.
class OperationScope {
  public:
    explicit OperationScope(PlayScreen& screen) : screen_(screen) { screen_.set_foperation(1); }
    ~OperationScope() { screen_.set_foperation(0); }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;

  private:
    // Not owned: the screen must outlive the scope, as the destructor writes to it.
    PlayScreen& screen_;
};

// Calls `after` when it leaves scope.
template <typename F>
class OnExit {
  public:
    explicit OnExit(F f) : f_(std::move(f)) {}
    // Runs during stack unwinding too, so the callable must not throw: an exception leaving a
    // destructor ends the program.
    ~OnExit() { f_(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

  private:
    F f_;
};

// The text without its urgent suffix: everything from the last "-[" on is removed.
std::string WithoutUrgentSuffix(const std::string& text) {
    // Searching from the end keeps an earlier "-[" in the name: "A-[1]-[Urgent]" becomes "A-[1]",
    // and a text without the mark comes back whole.
    const auto pos = text.rfind("-[");
    return pos == std::string::npos ? text : text.substr(0, pos);
}

// The program that a program node's number (1-based) names; null when out of range.
kav::model::TPlayD3DBillList* ProgramOf(PlayScreen& screen, int32_t programData) {
    auto& programs = screen.fPlayBillList();
    // With three programs the numbers 1 to 3 map to indexes 0 to 2, while 0 and 4 give null. The
    // list keeps ownership of the returned program.
    if (programData < 1 || programData > static_cast<int32_t>(programs.size())) return nullptr;
    return programs[static_cast<size_t>(programData - 1)].get();
}

}  // namespace

std::string ScreenStateMessage(int32_t screen, const std::string& state, const std::string& extra) {
    // By the format given in the header, screen 1 in select play with program 2 gives "2,1,2,2".
    return kav::common::FormatMonitorMessage(2, std::to_string(screen), state, extra);
}

// Only the hooks are moved in; screens, view, settings and music list stay references, so their
// owners must outlive this object.
PlayControl::PlayControl(PlayControlDeps deps) : deps_(std::move(deps)) {}

void PlayControl::SendState(int32_t screen, const char* state, const std::string& extra) {
    // An empty hook drops the report, so callers need no check of their own; Log and LogError
    // treat their hooks the same way.
    if (deps_.sendMonitorMessage) deps_.sendMonitorMessage(ScreenStateMessage(screen, state, extra));
}

void PlayControl::Log(const std::string& text) const {
    if (deps_.logInfo) deps_.logInfo(text);
}

void PlayControl::LogError(const std::string& text) const {
    if (deps_.logError) deps_.logError(text);
}

bool PlayControl::BackgroundMusicOn() const {
    return deps_.settings.BackGroundMusic && !deps_.musicList.empty();
}

void PlayControl::PlayMusicFile() {
    const auto id = state_.all_curPlayMp3id;
    // The index is checked against the list as it is now, because musicList is a reference and may
    // have become shorter since StartAllScreens took its count.
    if (id < 0 || id >= static_cast<int32_t>(deps_.musicList.size()) || !deps_.music.play) return;
    deps_.music.play(deps_.musicList[static_cast<size_t>(id)], deps_.settings.BackGroundMusicVolue);
}

PlayButton PlayControl::MatchingPlayButton() const {
    // A full start uses Play when there is exactly one screen and Play all otherwise. The enabled
    // test, the disabling at start and the enabling at pause must all use this same choice.
    return deps_.screens.Count() == 1 ? PlayButton::TBtn_PLAY : PlayButton::TBtn_PLAYALL;
}

void PlayControl::TBtn_PLAYClick() {
    // With allScreens set, Play goes to the whole set even when several screens exist; this is how
    // Play resumes them after a common pause.
    if (deps_.screens.Count() == 1 || state_.allScreens) {
        PlayAllScreens();
        return;
    }
    const int32_t current = deps_.view.CurrentScreen();
    PlayScreen(current);
    RefreshPlayState(current);
}

void PlayControl::TBtn_PLAYSelectClick() {
    SelectPlayScreen(deps_.view.CurrentScreen());
}

void PlayControl::PlayAllScreens() {
    auto& view = deps_.view;
    const int32_t count = deps_.screens.Count();
    // A start refused by its disabled button leaves the state alone: marking all screens as started
    // would turn the next Pause and Stop into commands on screens that never started.
    if (!state_.allPaused && !view.ButtonEnabled(MatchingPlayButton())) return;
    // The play button is disabled only in StartAllScreens, so a second click can arrive while the
    // packs are being made; it must not launch a second job.
    if (state_.preparing) return;
    // Set before the packs are ready, so that a Stop in the meantime reaches StopAllScreens, which
    // then drops the start.
    state_.allScreens = true;
    state_.playing = true;
    view.SetButtonVisible(PlayButton::TBtn_PLAY, count == 1);

    // Resuming needs no packs and no playinit: the renderers are only released from their pause,
    // and the method returns before the preparation below.
    if (state_.allPaused) {
        for (int32_t i = 0; i < count; ++i) {
            if (auto* screen = deps_.screens.Screen(i)) screen->playpause();
            SendState(i, kScreenStatePaused);
        }
        state_.allPaused = false;
        view.SetButtonEnabled(PlayButton::TBtn_PAUSE, true);
        view.SetButtonEnabled(MatchingPlayButton(), false);
        return;
    }

    // The packs are made off the GUI thread, so that the window keeps painting and the busy indicator
    // turns; the screens start when they are ready.
    state_.preparing = true;
    state_.startDropped = false;
    if (deps_.showBusy) deps_.showBusy();
    // Shared by both closures: the job writes the text and the follow-up reads it after the job
    // has finished, so no lock is needed. Empty means success.
    auto failure = std::make_shared<std::string>();
    // Both closures hold this object by pointer, so it must still exist when they run. The
    // exception is turned into text here because it must not leave the job thread.
    auto work = [this, failure] {
        try {
            PreparePagePacks();
        } catch (const std::exception& e) {
            *failure = e.what();
        }
    };
    auto done = [this, failure] {
        // Cleared before anything else, so that Play and Stop act normally again whether the start
        // follows or is dropped.
        state_.preparing = false;
        if (deps_.hideBusy) deps_.hideBusy();
        // Play still starts: the renderers convert what is missing when they start.
        if (!failure->empty()) LogError("Prepare page packs failed: " + *failure);
        // No renderer has been started yet, so a dropped start only takes back the flags and the
        // hidden Play button that PlayAllScreens had set.
        if (state_.startDropped) {
            state_.startDropped = false;
            state_.allScreens = false;
            state_.playing = false;
            deps_.view.SetButtonVisible(PlayButton::TBtn_PLAY, true);
            return;
        }
        StartAllScreens();
    };
    // Without runAside the whole start, StartAllScreens included, is over before PlayAllScreens
    // returns; with it, the call may return while preparing is still set.
    if (deps_.runAside) {
        deps_.runAside(std::move(work), std::move(done));
    } else {
        work();
        done();
    }
}

void PlayControl::StartAllScreens() {
    auto& view = deps_.view;
    const int32_t count = deps_.screens.Count();
    // Each full start begins with the first piece. The count is a snapshot that
    // OnBackgroundMusicEnded uses for its wrap.
    state_.all_curPlayMp3id = 0;
    state_.all_curPlayMp3count = static_cast<int32_t>(deps_.musicList.size());

    view.SetButtonEnabled(PlayButton::TBtn_SAVE, true);
    view.SetButtonEnabled(PlayButton::TBtn_NEW, false);
    view.SetButtonEnabled(PlayButton::TBtn_PAUSE, true);
    view.SetButtonEnabled(PlayButton::TBtn_STOP, true);
    view.SetButtonEnabled(PlayButton::TBtn_OPEN, false);
    view.SetButtonVisible(PlayButton::TBtn_Edit, false);
    view.SetButtonEnabled(PlayButton::TBtn_Hidewindow, true);
    view.SetButtonCaption(PlayButton::TBtn_Hidewindow, _("Hide"));
    view.SetButtonImage(PlayButton::TBtn_Hidewindow, kHideButtonImage);
    state_.windowsHidden = false;
    view.SetMenuItemEnabled(PlayMenuItem::S2, false);
    view.SetButtonVisible(PlayButton::TBtn_PLAYSelect, false);
    view.SetButtonEnabled(MatchingPlayButton(), false);
    view.SetEditorHidden(true);
    if (deps_.settings.PlayMainMinimized) view.MinimizeMainWindow();

    // Both stop flags are cleared here, before the screens start; otherwise StopAllScreens would
    // take the next Stop for a repeated one and return. The shared stop flags are sized to the
    // present screen count before they are cleared.
    state_.stopped = false;
    deps_.stopFlags.Resize(count);
    deps_.stopFlags.SetAll(false);
    state_.stopping = false;
    state_.windowsHidden = false;
    view.ShowFramePage(1);

    for (int32_t i = 0; i < count; ++i) {
        if (auto* screen = deps_.screens.Screen(i)) {
            // Covers playinit and playstart together, and ends before the state is reported.
            OperationScope operation(*screen);
            screen->playinit();
            screen->playstart();
        }
        SendState(i, kScreenStatePlaying);
    }

    if (state_.allScreens && BackgroundMusicOn()) PlayMusicFile();
    view.KeepAbovePlayWindows(true);
}

void PlayControl::PlayScreen(int32_t index) {
    auto* screen = deps_.screens.Screen(index);
    if (!screen) return;
    state_.playing = true;
    // A paused screen is resumed instead of started again. Returning here also keeps the tree text
    // from getting a second mark: "Screen 1[Playing...]" stays as it is.
    if (screen->bpauseplay()) {
        screen->playpause();
        SendState(index, kScreenStatePaused);
        return;
    }
    deps_.view.SetRootText(index, deps_.view.RootText(index) + "[" + _("Playing...") + "]");
    screen->playstart_memu();
    SendState(index, kScreenStatePlaying);
    deps_.view.KeepAbovePlayWindows(true);
}

void PlayControl::SelectPlayScreen(int32_t index) {
    auto* screen = deps_.screens.Screen(index);
    if (!screen) return;
    auto& view = deps_.view;
    const std::string caption = _("Kavrinova 2017 RARI Rivod Odever");
    // Both refusals come before state_.playing is set, so a refused select play leaves the play
    // state as it was.
    if (screen->hasspotpro()) {
        view.Prompter().Warn(
            _("The program contains emergency spots,if using select play,please cancel the emergency spots!"),
            caption);
        return;
    }
    if (screen->hasnullpro()) {
        view.Prompter().Warn(_("The screen does not contain a valid program, please edit the program!"),
                             caption);
        return;
    }
    state_.playing = true;

    // The caption serves as the state: RefreshPlayState shows "Play List" only while a screen is
    // in select play. Any other caption means a first start from the tree; "Play List" means the
    // program is chosen from the pop-up menu.
    if (view.ButtonCaption(PlayButton::TBtn_PLAYSelect) != _("Play List")) {
        // Tree numbers count from 1 and the renderer's from 0. A program node with data 3 gives 2,
        // and so does a level 2 node whose programData is 3. No selection, another level or a
        // program node without children leaves 0, the first program.
        int32_t program = 0;
        if (const auto node = view.SelectedNode(index)) {
            if (node->level == 1 && node->hasChildren) program = node->data - 1;
            if (node->level == 2) program = node->programData - 1;
        }
        screen->playstart_memu_select(program);
        SendState(index, kScreenStateSelectPlay, std::to_string(program));
        RefreshPlayState(view.CurrentScreen());
        view.KeepAbovePlayWindows(true);
        return;
    }
    const ButtonGeometry button = view.ButtonRect(PlayButton::TBtn_PLAYSelect);
    // The menu opens at the button's lower left corner: top 10 and height 30 give 40.
    view.PopupSelectPlayMenu(index, button.left, button.top + button.height);
}

void PlayControl::TBtn_PAUSEClick() {
    // Screens started together are paused together. Otherwise the current screen's play style
    // decides between playpause and playselectpause.
    if (state_.allScreens) {
        PauseAllScreens();
        return;
    }
    const int32_t current = deps_.view.CurrentScreen();
    auto* screen = deps_.screens.Screen(current);
    if (!screen) return;
    if (screen->fplaymode_style() == kPlayStyleNormal)
        PauseScreen(current);
    else
        PauseSelectPlay(current);
    RefreshPlayState(current);
}

void PlayControl::PauseAllScreens() {
    // The same playpause call also resumes, so a second pass must not reach the renderers while
    // they are paused.
    if (state_.allPaused) return;
    state_.allPaused = true;
    const int32_t count = deps_.screens.Count();
    for (int32_t i = 0; i < count; ++i) {
        if (auto* screen = deps_.screens.Screen(i)) screen->playpause();
        SendState(i, kScreenStatePaused);
    }
    if (BackgroundMusicOn() && deps_.music.pause) deps_.music.pause();
    deps_.view.SetButtonEnabled(PlayButton::TBtn_PAUSE, false);
    // Gives the user the way back: the next click on this button finds allPaused set and takes the
    // resume path in PlayAllScreens.
    deps_.view.SetButtonEnabled(MatchingPlayButton(), true);
}

void PlayControl::PauseScreen(int32_t index) {
    auto* screen = deps_.screens.Screen(index);
    if (!screen) return;
    screen->playpause();
    SendState(index, kScreenStatePaused);
}

void PlayControl::PauseSelectPlay(int32_t index) {
    auto* screen = deps_.screens.Screen(index);
    if (!screen) return;
    screen->playselectpause();
    SendState(index, kScreenStatePaused);
}

void PlayControl::TBtn_STOPClick() {
    if (state_.allScreens) {
        StopAllScreens();
        return;
    }
    // After a full stop the all-screens flag is clear; a further Stop (window closing, display change)
    // must not stop an idle renderer again or report it stopped twice.
    const int32_t current = deps_.view.CurrentScreen();
    const auto* screen = deps_.screens.Screen(current);
    if (!screen || screen->fplaymode() == kPlayModeEdit) return;
    StopScreen(current);
    RefreshPlayState(current);
}

void PlayControl::StopAllScreens() {
    // While the packs are made no screen of this start is running, so the stop is only noted; the
    // follow-up on the GUI thread reads the note and does not start.
    if (state_.preparing) {
        state_.startDropped = true;
        return;
    }
    if (state_.stopped || state_.stopping) return;
    // Both flags stay set after the stop, which makes further calls do nothing until
    // StartAllScreens clears them.
    state_.stopped = true;
    state_.stopping = true;
    auto& view = deps_.view;
    view.SetButtonEnabled(PlayButton::TBtn_STOP, false);
    view.SetButtonEnabled(PlayButton::TBtn_PAUSE, false);
    const int32_t count = deps_.screens.Count();
    deps_.stopFlags.Resize(count);
    // Raised for all screens before the first playstop, so code that watches these flags sees the
    // stop while the renderers are being stopped one by one.
    deps_.stopFlags.SetAll(true);

    for (int32_t i = 0; i < count; ++i) {
        auto* screen = deps_.screens.Screen(i);
        if (!screen) continue;
        screen->set_fplaymode(kPlayModeStopping);
        screen->playstop();
        SendState(i, kScreenStateStopped);
        Log("Screen" + std::to_string(screen->ftagid()) + ":STOP file");
    }

    Log("safe stop");
    state_.windowsHidden = false;
    state_.playing = false;
    stopplay();
    // From here on the buttons address single screens again, and a music-ended message still
    // queued is ignored.
    state_.allScreens = false;

    view.SelectScreenTab(0);
    view.RestoreMainWindow();
    view.KeepAbovePlayWindows(false);
}

void PlayControl::StopScreen(int32_t index) {
    auto* screen = deps_.screens.Screen(index);
    if (!screen) return;
    screen->playstop_memu();
    SendState(index, kScreenStateStopped);
    deps_.view.SelectRoot(index);
    // Writing the plain screen name removes the "[Playing...]" that PlayScreen had added.
    deps_.view.SetRootText(index, deps_.view.ScreenName(index));

    // Other screens may go on after this one stops, so the common flag is worked out anew from the
    // renderers' modes; it decides whether New, Open and Play all come back in RefreshPlayState.
    bool anyPlaying = false;
    for (int32_t i = 0; i < deps_.screens.Count(); ++i) {
        const auto* other = deps_.screens.Screen(i);
        if (other && other->fplaymode() == kPlayModePlaying) anyPlaying = true;
    }
    state_.playing = anyPlaying;
    deps_.view.KeepAbovePlayWindows(anyPlaying);
}

void PlayControl::stopplay() {
    auto& view = deps_.view;
    Log("RETURN MAINFORM");
    view.RefreshMainMenuImages();
    view.SetMenuItemEnabled(PlayMenuItem::N2G1, true);
    view.SetPanelMiddleEnabled(true);
    view.SetHourglassCursor(true);
    // Declared outside the try block, so the hourglass stays until the tree roots below are
    // reselected and is removed on every way out.
    OnExit cursor([&view] { view.SetHourglassCursor(false); });

    // An exception from the music player or the view is logged and goes no further, so the roots
    // are still reselected and StopAllScreens can finish.
    try {
        if (deps_.settings.BackGroundMusic && deps_.music.stop) deps_.music.stop();
        state_.allPaused = false;
        if (deps_.screens.Count() == 1) {
            view.SetButtonEnabled(PlayButton::TBtn_PLAY, true);
        } else {
            view.SetButtonEnabled(PlayButton::TBtn_PLAYALL, true);
            view.SetButtonVisible(PlayButton::TBtn_PLAY, true);
            view.SetButtonEnabled(PlayButton::TBtn_PLAY, true);
        }
        view.SetButtonEnabled(PlayButton::TBtn_Hidewindow, true);
        view.SetButtonCaption(PlayButton::TBtn_Hidewindow, _("Hide"));
        view.SetButtonImage(PlayButton::TBtn_Hidewindow, kHideButtonImage);
        view.SetButtonEnabled(PlayButton::TBtn_NEW, true);
        // Open was disabled when play started; nothing else gives it back after a full stop.
        view.SetButtonEnabled(PlayButton::TBtn_OPEN, true);
        view.SetButtonVisible(PlayButton::TBtn_Edit, true);
        view.SetButtonVisible(PlayButton::TBtn_PLAYSelect, true);
        view.SetButtonCaption(PlayButton::TBtn_PLAYSelect, _("Playlist"));
        view.SetMenuItemEnabled(PlayMenuItem::S2, true);
        view.SetEditorHidden(false);
    } catch (const std::exception& e) {
        LogError(std::string("MAINFORM ERROR ") + e.what());
    } catch (...) {
        LogError("MAINFORM ERROR");
    }

    // Runs backwards so that screen 0 is reselected last, matching the first tab that
    // StopAllScreens selects next. Each renderer's operation flag is held up during its own
    // reselection.
    for (int32_t i = deps_.screens.Count() - 1; i >= 0; --i) {
        auto* screen = deps_.screens.Screen(i);
        if (!screen) continue;
        OperationScope operation(*screen);
        view.ReselectScreenRoot(i);
    }
}

void PlayControl::RefreshPlayState(int32_t index) {
    auto& view = deps_.view;
    // These three depend on whether some screen plays, the rest on the given screen alone. Callers
    // must therefore update state_.playing before they call.
    view.SetButtonEnabled(PlayButton::TBtn_NEW, !state_.playing);
    view.SetButtonEnabled(PlayButton::TBtn_OPEN, !state_.playing);
    view.SetButtonEnabled(PlayButton::TBtn_PLAYALL, !state_.playing);

    auto* screen = deps_.screens.Screen(index);
    if (!screen) return;
    if (screen->fplaymode() == kPlayModePlaying) {
        view.menu_editchange(index, true);
        const bool paused = screen->bpauseplay();
        // In select play the Play button gives way to the "Play List" button, whose caption
        // SelectPlayScreen later tests.
        if (screen->fplaymode_style() != kPlayStyleNormal) {
            view.SetButtonEnabled(PlayButton::TBtn_PLAY, false);
            view.SetButtonVisible(PlayButton::TBtn_PLAY, false);
            view.SetButtonEnabled(PlayButton::TBtn_PLAYSelect, true);
            view.SetButtonCaption(PlayButton::TBtn_PLAYSelect, _("Play List"));
            view.SetButtonEnabled(PlayButton::TBtn_PAUSE, !paused);
        } else {
            view.SetButtonEnabled(PlayButton::TBtn_PLAY, false);
            view.SetButtonEnabled(PlayButton::TBtn_PLAYSelect, false);
            // A paused screen offers Play instead of Pause; that click reaches PlayScreen, which
            // sees bpauseplay and resumes.
            if (paused) {
                view.SetButtonEnabled(PlayButton::TBtn_PAUSE, false);
                view.SetButtonEnabled(PlayButton::TBtn_PLAY, true);
            } else {
                view.SetButtonEnabled(PlayButton::TBtn_PAUSE, true);
            }
        }
        view.SetButtonEnabled(PlayButton::TBtn_STOP, true);
        view.SetTreeEnabled(index, false);
        view.ShowFramePage(1);
        view.toolbtn_areaenable(index, false);
        return;
    }

    // Reached for every mode other than playing, so a screen that is editing or stopping gets the
    // editing buttons and an enabled tree.
    view.menu_editchange(index, false);
    view.SetButtonEnabled(PlayButton::TBtn_PLAYSelect, true);
    view.SetButtonCaption(PlayButton::TBtn_PLAYSelect, _("Playlist"));
    view.SetButtonEnabled(PlayButton::TBtn_PLAY, true);
    view.SetButtonVisible(PlayButton::TBtn_PLAY, true);
    view.SetButtonEnabled(PlayButton::TBtn_PAUSE, false);
    view.SetButtonEnabled(PlayButton::TBtn_STOP, false);
    view.SetTreeEnabled(index, true);
    if (view.Closing()) view.SelectFirstNode(index);
    // The area tools come back only when a node is selected.
    if (view.SelectedNode(index)) view.toolbtn_areaenable(index, true);
}

int PlayControl::PreparePagePacks() {
    // The qualified name is needed: a plain PreparePagePacks would find this member and not the
    // free function. In a full start with runAside this runs off the GUI thread, so it must not
    // touch the view.
    return kav::mainwindow::PreparePagePacks(deps_.screens, deps_.packWriters);
}

void PlayControl::SetUrgentProgram() {
    auto& view = deps_.view;
    const int32_t index = view.CurrentScreen();
    auto* screen = deps_.screens.Screen(index);
    if (!screen || screen->fPlayBillList().empty()) return;
    // The mark goes on a program node; with no program selected there is nothing to mark.
    const auto selected = view.SelectedNode(index);
    // Level 1 nodes are the program nodes, and their data must be a valid program number. This is
    // settled before the question is asked, so the user never confirms a change that cannot be
    // made.
    if (!selected || selected->level != 1 || !ProgramOf(*screen, selected->data)) return;
    if (!view.Prompter().Confirm(
            _("The current program set as urgent state,screen not play other programs,OK?"), _("Prompt")))
        return;

    // Resets every program first, so that at most one in the screen is urgent afterwards. The
    // suffix is cut only where the program was urgent; a normal program whose name contains "-["
    // keeps its full text.
    for (const PlayTreeNode& node : view.ProgramNodes(index)) {
        auto* program = ProgramOf(*screen, node.data);
        if (program && program->FPlayKind == kav::model::kUrgentProgram)
            view.SetProgramNodeText(index, node.data, WithoutUrgentSuffix(node.text));
        if (program) program->FPlayKind = kav::model::kNormalProgram;
        view.SetProgramNodeImage(index, node.data, kProgramNodeImage);
    }

    // Read again: the selected node may have lost its own old mark above.
    const auto node = view.SelectedNode(index);
    if (!node) return;
    // If "News" is selected, it becomes "News-[Urgent]"; had it been urgent already, the loop
    // above took the old mark off, so the suffix is not doubled.
    view.SetProgramNodeText(index, node->data, node->text + "-[" + _("Urgent") + "]");
    ProgramOf(*screen, node->data)->FPlayKind = kav::model::kUrgentProgram;
    view.SetProgramNodeImage(index, node->data, kUrgentNodeImage);
}

void PlayControl::CancelUrgentProgram() {
    auto& view = deps_.view;
    const int32_t index = view.CurrentScreen();
    auto* screen = deps_.screens.Screen(index);
    if (!screen || screen->fPlayBillList().empty()) return;
    const auto node = view.SelectedNode(index);
    // Only the selected program changes, and without a question; text, play kind and image are
    // reset together so that the tree agrees with the program.
    if (!node || node->level != 1) return;
    auto* program = ProgramOf(*screen, node->data);
    if (!program) return;
    view.SetProgramNodeText(index, node->data, WithoutUrgentSuffix(node->text));
    program->FPlayKind = kav::model::kNormalProgram;
    view.SetProgramNodeImage(index, node->data, kProgramNodeImage);
}

void PlayControl::OnSelectPlayChosen(int32_t screen) {
    RefreshPlayState(screen);
    deps_.view.KeepAbovePlayWindows(true);
}

void PlayControl::OnBackgroundMusicEnded() {
    // A piece that ends after the full stop (its message still queued) starts nothing.
    if (!state_.allScreens || state_.all_curPlayMp3count <= 0 || !BackgroundMusicOn()) return;
    ++state_.all_curPlayMp3id;
    // With three pieces the index runs 0, 1, 2 and then back to 0; a list of one repeats its only
    // piece.
    if (state_.all_curPlayMp3id >= state_.all_curPlayMp3count) state_.all_curPlayMp3id = 0;
    PlayMusicFile();
}

}  // namespace kav::mainwindow
