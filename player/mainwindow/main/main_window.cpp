/*
 * Runs the life of the main window: construction, first showing, delayed start-up work, message
 * handling and closing. FormCreate builds the parts in dependency order, FormShow applies settings
 * and places the window, and a timer then runs the link check, loads the project and may start
 * playing. The parts reach each other through lambdas that look up the window's members when
 * called, so they can be created later or replaced. Closing stops the screens, asks the user and
 * ends the process; the destructor instead takes the parts down in reverse dependency order.
 */
#include "player/mainwindow/main/main_window.h"

#include <spdlog/logger.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "platform/win/gettext.h"
#include "platform/win/qt_prompter.h"
#include "player/dialogs/formkit/form_kit.h"
#include "player/dialogs/splitscreen/splitter_screen_dialog.h"
#include "player/foundation/displays/display_list.h"
#include "player/foundation/logging/configure_logging.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/foundation/music/ffplay_music.h"
#include "player/foundation/settings/desktop_bitmaps.h"
#include "player/foundation/settings/music_list.h"
#include "player/foundation/settings/settings_file.h"
#include "player/foundation/settings/splitter_file.h"
#include "player/mainwindow/busy/busy_indicator.h"
#include "player/mainwindow/busy/busy_messages.h"
#include "player/mainwindow/canvas/canvas_popup.h"
#include "player/mainwindow/kinds/element_kinds.h"
#include "player/mainwindow/main/main_app_context.h"
#include "player/mainwindow/main/main_window_controls.h"
#include "player/mainwindow/main/shared_resources.h"
#include "player/mainwindow/main/window_placement.h"
#include "player/mainwindow/main/window_text.h"
#include "player/mainwindow/watchdog/vigilo_link.h"
#include "player/render/canvas/preview_pipe.h"
#include "player/render/messages/render_messages.h"

namespace kav::mainwindow {

using kav::win::_;

namespace {

// settings_ is a reference, so it cannot wait for a later check: missing settings stop the
// construction here. The object itself stays owned by the start-up state in services_.
kav::foundation::KavrinovaSettings& RequireSettings(const StartupState& startup) {
    if (!startup.settings) throw std::invalid_argument("the main window needs the settings");
    return *startup.settings;
}

// How long the window waits for the window manager's frame before it keeps its first placement.
constexpr std::chrono::seconds kFrameSettleTime{3};

}  // namespace

// The parameter is moved into services_ first and the other members read from services_, so
// services_ has to be initialised before them. Clock, logger and prompter fall back to the
// program's own when none is supplied.
TMain::TMain(MainWindowServices services)
    : services_(std::move(services)),
      settings_(RequireSettings(services_.startup)),
      clock_(services_.clock ? *services_.clock : kav::win::SystemClock()),
      logger_(services_.logger ? services_.logger : kav::foundation::ProgramLogger()),
      prompter_(services_.prompter
                    ? services_.prompter
                    : std::make_shared<kav::win::QtPrompter>(nullptr, kav::dialogs::PromptButtonCaption)),
      playWindows_(PlayWindowsConfig{services_.startup.settings.get(), services_.clock,
                                     [this](int32_t screen) { return RendererEnvironmentFor(screen); },
                                     services_.logger, services_.options.startPacer, ExecCanvasMenu,
                                     // Editors and settings dialogs are modal while open.
                                     [] { return QApplication::activeModalWidget() != nullptr; },
                                     [this] {
                                         raise();
                                         activateWindow();
                                     }}) {
    // A caller can supply its own exit function, and one that returns is allowed for:
    // FormCloseQuery carries on after the call. The default below does not return.
    if (!services_.system.exitProcess) {
        services_.system.exitProcess = [](int code) {
            kav::foundation::ProgramLogger()->flush();
            // Nothing is torn down on the way out: the sockets of the preview pipes are removed here.
            kav::render::canvas::RemovePreviewPipeFolder();
            // _Exit runs no destructors and no atexit handlers, so whatever must happen before the
            // end, such as the log flush, has to be done above.
            std::_Exit(code);
        };
    }
    FormCreate();
}

TMain::~TMain() {
    // The USB watcher's thread and the gigabit sender go first: they post into the window. Their
    // messages still queued are dropped: stopping the screens below runs the event loop.
    UnbindControlMessages();
    if (controls_) controls_->usb.reset();
    if (gigabit_) gigabit_->Close();
    // Widgets that go with the window must not call back into members that are gone by then.
    disconnect(RzPC_LedScreen_, nullptr, this, nullptr);
    // The tree views send selection signals while they are destroyed, and their handlers would use
    // members already released.
    for (QTreeWidget* view : treeViews_.Views())
        disconnect(view, nullptr, this, nullptr);
    packRunner_.reset();
    playControl_.reset();
    // The project holds raw pointers to the adapters in the screen slots, so it goes before the
    // slots are emptied below.
    project_.reset();
    vigilo_.reset();
    freewaitform();
    // The adapters point at the renderers, and the renderers' environments at this window's members:
    // both go before the rest of the window.
    for (ScreenSlot& slot : screens_.Slots()) {
        slot.play.reset();
        slot.project.reset();
    }
    playWindows_.FreeAll();
    // The renderers read the blank state until they are gone.
    controls_.reset();
    kav::foundation::FreeDesktopColorBitmaps(desktopColors_);
    // The model keeps only a pointer to appContext_, which is destroyed with this window, so the
    // pointer is withdrawn first.
    kav::model::InstallAppContext(nullptr);
}

void TMain::Log(const std::string& text) const {
    logger_->info(text);
}

// An empty ini path means the settings live in memory only, and the callers then skip saving.
bool TMain::SettingsWritable() const {
    return !services_.startup.settingsIni.empty();
}

int TMain::ActiveDisplayCount() const {
    return services_.system.activeDisplays ? services_.system.activeDisplays()
                                           : kav::foundation::EnumActiveDisplays();
}

// Builds the hooks one screen's renderer uses to reach this window. Screens are created before
// playControl_ and freed after it, so each hook that needs playControl_ or controls_ checks it for
// null and answers "not playing" or "not blanked" in its absence.
kav::render::RendererEnvironment TMain::RendererEnvironmentFor(int32_t screen) {
    kav::render::RendererEnvironment env = services_.rendererEnvironment
                                               ? services_.rendererEnvironment(screen)
                                               : WindowRendererEnvironment(screen);
    env.mainWindow.rect = [this] { return geometry(); };
    // A click on a playing screen brings it up among the windows it shares its layer with; the play
    // tool bar comes back over it.
    env.mainWindow.hostFormActivated = [this] {
        if (playControl_ && playControl_->state().playing) raise();
    };
    // The blank screen, and the gigabit output's hand-over of rendered frames.
    env.mainWindow.blanked = [this] { return controls_ && screenControl().Blanked(); };
    // Read once, when the environment is built, unlike the hooks around it, which look things up
    // at each call. It is null while there is no gigabit output.
    env.gigabit = gigabit_.get();
    // Every screen was pre-rendered when all screens were started together.
    env.mainWindow.systemInPlayState = [this] { return playControl_ && playControl_->state().allScreens; };
    env.music.backGroundMusic = settings_.BackGroundMusic;
    env.music.backgroundListEmpty = [this] { return musicList_.empty(); };
    env.music.pauseBackground = [this] { kav::foundation::PauseBackgroundMusic(backgroundMusic_.get()); };
    env.music.resumeBackground = [this] { kav::foundation::ResumeBackgroundMusic(backgroundMusic_.get()); };
    // Each screen plays its programs' own music on a player of its own, which tells the renderer's
    // window (4030) when a track has ended.
    env.createMusic = [this, base = env.music](kav::win::WindowHandle rendererWindow) {
        auto player = std::make_shared<kav::foundation::TffplayMusic>(1, rendererWindow, clock_);
        kav::render::playback::MusicHooks music = base;
        music.play = [player](const std::string& file, int32_t volume) {
            kav::foundation::PlayBackgroundMusic(player.get(), file, volume);
        };
        music.pause = [player] { kav::foundation::PauseBackgroundMusic(player.get()); };
        music.resume = [player] { kav::foundation::ResumeBackgroundMusic(player.get()); };
        music.stop = [player] { kav::foundation::StopBackgroundMusic(player.get()); };
        return music;
    };
    return env;
}

std::filesystem::path TMain::SplitterFile() const {
    // Beside the program: in the folder the entry named, else in the program folder.
    const std::filesystem::path& folder = services_.startup.programFolder;
    // An empty programFolder means the entry named none.
    return folder.empty() ? kav::foundation::SplitterFilePath() : folder / "LEDSplitterConfig.ini";
}

// The order matters: element kinds and the app context come before anything that uses the model,
// widgets before the messages and controls that refer to them, screens before the project and play
// control that work on them.
void TMain::FormCreate() {
    RegisterElementKinds();
    appContext_ = std::make_unique<MainAppContext>(services_.startup.folders);
    kav::model::InstallAppContext(appContext_.get());
    BuildWidgets();
    BindMessages();
    BuildControls();

    // All three flags start cleared: no close under way, no project opened, none newly created.
    bClose_ = boopenfile_ = bCreateNew_ = false;
    // The entry counted the displays at start-up.
    activeDisplays_ = services_.system.activeDisplays ? services_.system.activeDisplays()
                                                      : services_.startup.activeDisplays;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        lastDesktopWidth_ = screen->virtualGeometry().width();
        lastDesktopHeight_ = screen->virtualGeometry().height();
    }
    // Splits the client height between tool bar and middle panel: a window 900 high with a tool
    // bar of 60 leaves 840. These are the sizes before the first showing.
    Panel_middlew_ = width();
    Panel_toph_ = ToolBar1_->sizeHint().height();
    Panel_middleh_ = height() - Panel_toph_;

    // Files beside the program: in the folder the entry named, else in the program folder.
    const std::filesystem::path& folder = services_.startup.programFolder;
    kav::foundation::LoadSplitterSettings(playWindows_.splitTable(), settings_.screens, SplitterFile());
    // The logger is passed in so that loading can report to the same log as the window.
    LoadSharedResources(*logger_);
    try {
        kav::foundation::LoadDesktopColorBitmaps(desktopColors_);
        // Handed over before addallform_d3d creates the screens. A failure here is logged and
        // start-up goes on.
        playWindows_.SetScreenTiles(desktopColors_.colors);
    } catch (const std::exception& e) {
        // The canvases read the tiles from the resources themselves.
        logger_->error(std::string("loading the wallpaper tiles failed: ") + e.what());
    }
    kav::foundation::LoadLastMusicList(
        musicList_, folder.empty() ? kav::foundation::MusicListFilePath() : folder / "lastmusic.lst");
    // Hooks given out elsewhere ask for this pointer at each call, so they pick the player up from
    // here on. The window handle is where it reports the end of a track.
    backgroundMusic_ = std::make_unique<kav::foundation::TffplayMusic>(0, Handle(), clock_);

    BusyIndicatorConfig busy;
    try {
        // Missing frames cost only the animation: the error is logged and the indicator is still
        // created below with what it has.
        kav::foundation::LoadCircleProgressFrames(busy.frames);
    } catch (const std::exception& e) {
        logger_->warn(std::string("busy indicator without frames: ") + e.what());
    }
    busy.settings = services_.startup.settings;
    busy.clock = &clock_;
    createwaitform(std::move(busy));

    // N13 is available only when the Client setting is 1; N14 to N16 start disabled in either
    // case.
    if (QAction* n13 = MenuItem("N13")) n13->setEnabled(settings_.Client == 1);
    for (const char* name : {"N14", "N15", "N16"})
        MenuItem(name)->setEnabled(false);

    // Display changes: a new resolution or another number of displays.
    auto displayChanged = [this] { OnDisplayChange(); };
    // Adding, removing and resizing displays lead to the same handler. Passing this as context
    // ends the connections with the window.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, displayChanged);
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, displayChanged);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        connect(primary, &QScreen::virtualGeometryChanged, this, displayChanged);

    // The link information (its text is shown once the window has started), the render pacer and one
    // renderer per configured screen.
    if (services_.library.sendCardLinkText) services_.library.sendCardLinkText();
    // The shared render part comes before the screens, and the screens before MakeProject, which
    // collects a pointer from each slot.
    playWindows_.createbasicrender();
    addallform_d3d();
    MakeProject();
    MakePlayControl();
    // One stop flag per screen, sized after the screens exist and cleared so that no screen starts
    // out as asked to stop.
    kav::controllers::gPlayStopFlags().Resize(screens_.Count());
    kav::controllers::gPlayStopFlags().SetAll(false);

    VigiloLinkConfig vigilo;
    vigilo.programFolder = services_.startup.programFolder;
    vigilo.programPath = services_.startup.programPath;
    vigilo.mainWindow = Handle();
    vigilo.WatchdogPipeName = services_.startup.WatchdogPipeName;
    vigilo.settings = services_.startup.settings;
    vigilo.clock = &clock_;
    vigilo.log = logger_;
    // Only constructed here. FormShow starts it with createvigilo, and the start-up timer connects
    // its monitor pipe.
    vigilo_ = std::make_unique<VigiloLink>(std::move(vigilo));

    Log("Mainform create. ID:" + std::to_string(Handle()));
}

// Can run again when the screens have been replaced: the project holds pointers into the slots, so
// it is rebuilt, with the current path and id carried over from the old object.
void TMain::MakeProject() {
    std::string path;
    std::string id;
    if (project_) {
        path = project_->CurrentProjectPath().string();
        id = project_->ProjectId();
    }
    ProjectEnvironment env;
    for (ScreenSlot& slot : screens_.Slots())
        env.screens.push_back(slot.project.get());
    env.settings = &settings_;
    env.settingsFile = services_.startup.settingsIni;
    env.folders = services_.startup.folders;
    env.ui = &projectUi_;
    env.playing = [this] { return playControl_ && playControl_->state().playing; };
    env.mainWindowHandle = static_cast<int32_t>(Handle());
    env.clock = &clock_;
    env.logError = [this](const std::string& text) { logger_->error(text); };
    project_ = std::make_unique<ProjectFile>(std::move(env));
    // Empty values are not restored, so on the first run the new project keeps its own defaults.
    if (!path.empty()) project_->SetCurrentProjectPath(path);
    if (!id.empty()) project_->SetProjectId(id);
    project_->RefreshRecentMenu();
}

// Creates the play control and wires the play and project buttons. The connections are added on
// each call, so a second call would make every click act twice; replacing project_ alone needs no
// new wiring, since the slots look it up when they run.
void TMain::MakePlayControl() {
    BackgroundMusicHooks music;
    music.play = [this](const std::string& file, int32_t volume) {
        // get() is evaluated at each call, so the hook always uses the present player, not the one
        // that existed when it was made.
        kav::foundation::PlayBackgroundMusic(backgroundMusic_.get(), file, volume);
    };
    music.pause = [this] { kav::foundation::PauseBackgroundMusic(backgroundMusic_.get()); };
    music.stop = [this] { kav::foundation::StopBackgroundMusic(backgroundMusic_.get()); };
    PlayControlDeps deps{
        .screens = screens_,
        .view = playView_,
        .settings = settings_,
        .musicList = musicList_,
        .sendMonitorMessage =
            [this](const std::string& text) {
                // FormCreate makes the play control before vigilo_, so a text sent before vigilo_
                // exists is dropped.
                if (vigilo_) vigilo_->SendMonitorMessage(text);
            },
        .showBusy = [this] { ShowBusyWait(this, Handle(), kBusyNoContinuation, 0); },
        .hideBusy = [] { HideBusyWait(); },
        .music = std::move(music),
        .logInfo = [this](const std::string& text) { Log(text); },
        .logError = [this](const std::string& text) { logger_->error(text); },
        .runAside =
            [this](std::function<void()> work, std::function<void()> done) {
                // The runner is created at the first use, so a session that never needs it starts
                // none. Later jobs share the same one.
                if (!packRunner_) packRunner_ = std::make_unique<AsideRunner>();
                packRunner_->Run(std::move(work), std::move(done));
            },
    };
    playControl_ = std::make_unique<PlayControl>(std::move(deps));

    connect(playToolBar_.Button(PlayButton::TBtn_PLAY), &QToolButton::clicked, this,
            [this] { playControl_->TBtn_PLAYClick(); });
    connect(playToolBar_.Button(PlayButton::TBtn_PLAYALL), &QToolButton::clicked, this,
            [this] { playControl_->TBtn_PLAYALLClick(); });
    connect(playToolBar_.Button(PlayButton::TBtn_PLAYSelect), &QToolButton::clicked, this,
            [this] { playControl_->TBtn_PLAYSelectClick(); });
    connect(playToolBar_.Button(PlayButton::TBtn_PAUSE), &QToolButton::clicked, this,
            [this] { playControl_->TBtn_PAUSEClick(); });
    connect(playToolBar_.Button(PlayButton::TBtn_STOP), &QToolButton::clicked, this,
            [this] { playControl_->TBtn_STOPClick(); });
    connect(playToolBar_.Button(PlayButton::TBtn_NEW), &QToolButton::clicked, this,
            [this] { project_->TBtn_NEWClick(); });
    connect(playToolBar_.Button(PlayButton::TBtn_OPEN), &QToolButton::clicked, this,
            [this] { project_->TBtn_OPENClick(); });
    connect(playToolBar_.Button(PlayButton::TBtn_SAVE), &QToolButton::clicked, this,
            [this] { project_->TBtn_SAVEClick(); });
    connect(MenuItem("N1"), &QAction::triggered, this, [this] { project_->TBtn_NEWClick(); });
    connect(MenuItem("O2"), &QAction::triggered, this, [this] { project_->TBtn_OPENClick(); });
    connect(MenuItem("N4"), &QAction::triggered, this, [this] { project_->TBtn_SAVEClick(); });
    connect(MenuItem("A1"), &QAction::triggered, this, [this] { project_->A1Click(); });
    connect(MenuItem("N58"), &QAction::triggered, this, [this] { project_->N58Click(); });
    connect(Timer("Tm_probkup"), &QTimer::timeout, this, [this] { project_->Tm_probkupTimer(); });
}

// Registers the handlers for window messages. They use playControl_ and controls_, which do not
// exist yet at this point of FormCreate, so they look them up on arrival. The destructor unbinds
// the control messages before it releases those members.
void TMain::BindMessages() {
    BindEditMessages();
    // Returns 1, which tells the sending process that its data was accepted, without looking at
    // it.
    messages_.Bind(kav::foundation::kMsgCopyData,
                   [](kav::win::WParam, kav::win::LParam) { return kav::win::LResult{1}; });
    messages_.Bind(kav::foundation::kMsgPlayAppStart, [this](kav::win::WParam, kav::win::LParam) {
        // Only a start with the play-start marker plays; a normal start ignores the message.
        if (services_.startup.playStartMarker == "playapp") playControl_->TBtn_PLAYClick();
        return kav::win::LResult{0};
    });
    messages_.Bind(kav::foundation::kMsgBusyVisible, [this](kav::win::WParam w, kav::win::LParam l) {
        // The message carries only numbers, so the follow-up actions are supplied here as
        // functions and HandleBusyVisible works out from w and l what to do.
        BusyContinuations continuations;
        continuations.PasteCopiedProgram = [this] {
            // Style 0 is the only copy this continuation pastes; with another style on the
            // clipboard the message does nothing here.
            if (treeCommands_.editor().copymsg().style == 0) treeCommands_.Ttb_pasteClick();
        };
        continuations.SoftwarePowerOn = [this] { controls_->screen->SoftwarePowerOn(); };
        continuations.ShowProgramPreview = [this] { ShowSelectedProgram(currentScreen_); };
        continuations.PreparePagePacks = [this] { playControl_->PreparePagePacks(); };
        continuations.lockscreen = [this](bool lock) { controls_->screen->lockscreen(lock); };
        continuations.loadinitfile = [this] { loadinitfile(); };
        return HandleBusyVisible(continuations, w, l);
    });
    messages_.Bind(kav::foundation::kMsgRefreshPlayButtons, [this](kav::win::WParam w, kav::win::LParam) {
        playControl_->OnSelectPlayChosen(static_cast<int32_t>(w));
        return kav::win::LResult{0};
    });
    messages_.Bind(kav::foundation::kMsgMusicPieceEnded, [this](kav::win::WParam, kav::win::LParam) {
        playControl_->OnBackgroundMusicEnded();
        return kav::win::LResult{0};
    });
    messages_.Bind(kav::foundation::kMsgSplitSettings, [this](kav::win::WParam w, kav::win::LParam) {
        // Outside play only; the new areas take effect when the screen plays next.
        if (playControl_->state().playing || w >= playWindows_.splitTable().size())
            return kav::win::LResult{0};
        kav::dialogs::RunSplitterScreenDialog(this, static_cast<int32_t>(w), playWindows_.splitTable(),
                                              SplitterFile(), *prompter_);
        return kav::win::LResult{0};
    });
    messages_.Bind(kav::foundation::kMsgRaisePlayWindow, [this](kav::win::WParam w, kav::win::LParam) {
        // Each step may be missing: no renderer for that index, no host form, or a form without a
        // native window. The message then raises only this window.
        if (kav::render::TPlayD3DRender* r = playWindows_.gscreenrender(static_cast<int32_t>(w)))
            if (kav::render::THostForm* host = r->g_frmscrollbar())
                if (QWindow* window = host->FormWindow()) window->raise();
        // The screen comes above the other screens, not above this window: a screen may cover the
        // whole desktop.
        raise();
        return kav::win::LResult{0};
    });
    messages_.Bind(kav::foundation::kMsgMonitorFreed, [this](kav::win::WParam, kav::win::LParam) {
        // The caption offers "on" again only when the last monitor is gone; while another is open
        // it stays.
        if (!playWindows_.AnyMonitorOpen()) MenuItem("ScreenMonitor1")->setText(Q(_("Screen Monitor on")));
        return kav::win::LResult{0};
    });
    messages_.Bind(kav::foundation::kMsgMonitorClosed, [this](kav::win::WParam w, kav::win::LParam) {
        playWindows_.FreeMonitor(static_cast<int32_t>(w));
        return kav::win::LResult{0};
    });
}

// The pending layout is applied first, because size() would otherwise still be the old one. With
// no display at all the window stays where it is.
void TMain::MoveToWorkAreaCorner() {
    if (layout()) layout()->activate();
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display) return;
    move(WorkAreaCorner(display->availableGeometry(), size(), FrameMargins()));
}

void TMain::WidenForToolBars() {
    if (layout()) layout()->activate();
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display) return;
    const QMargins frame = FrameMargins();
    // The width left for the client once the frame's sides are taken off. While the frame is
    // unknown its margins are zero and the full work area counts.
    const int room = display->availableGeometry().width() - frame.left() - frame.right();
    const int rows = std::max(ToolBar1_->sizeHint().width(), playToolBar_.editorPanel->sizeHint().width());
    // Takes the wider of the present width and the longer tool bar row, limited to the room: width
    // 900, rows 1100 and room 1000 give 1000.
    const int wanted = std::min(std::max(width(), rows), room);
    // Only ever widens. When the room is smaller than the present width, the window keeps its
    // size.
    if (wanted > width()) resize(wanted, height());
}

// Shifts the window by the smallest distance that brings its frame back into the work area. An
// invisible window is left alone.
void TMain::KeepFrameInWorkArea() {
    if (layout()) layout()->activate();
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display || !isVisible()) return;
    const QRect area = display->availableGeometry();
    const QRect frame = frameGeometry();
    // In an area from 0 to 1919, a frame from 1500 to 2100 gives max(-181, -1500) and moves 181 to
    // the left. A frame from 100 to 2100 is too wide: max(-181, -100) moves it by 100, so the left
    // edge lines up and the overhang stays on the right.
    const int dx = frame.right() > area.right()
                       ? std::max(area.right() - frame.right(), area.left() - frame.left())
                       : std::max(0, area.left() - frame.left());
    // The same rule vertically: a frame taller than the area is aligned at the top, which keeps
    // the title bar in reach.
    const int dy = frame.bottom() > area.bottom()
                       ? std::max(area.bottom() - frame.bottom(), area.top() - frame.top())
                       : std::max(0, area.top() - frame.top());
    if (dx != 0 || dy != 0) move(pos() + QPoint(dx, dy));
}

// The distance between frame and client on each side. All four are zero while no frame has been
// added, which is what PlaceWhenFramed waits for.
QMargins TMain::FrameMargins() const {
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

void TMain::PlaceWhenFramed() {
    // The window manager adds its frame after the window is shown: until then the frame is unknown
    // and the corner is taken from the client alone. Place again once the frame is there.
    auto* settle = new QTimer(this);
    // Looks every 50 ms, so about 60 times before the three seconds are over.
    settle->setInterval(50);
    const auto deadline = std::chrono::steady_clock::now() + kFrameSettleTime;
    connect(settle, &QTimer::timeout, this, [this, settle, deadline] {
        const bool framed = !FrameMargins().isNull();
        if (framed) MoveToWorkAreaCorner();
        // Ends after one placement or at the deadline. deleteLater is used because this lambda is
        // running inside the timer's own signal; if the window goes first, it deletes the timer as
        // its child.
        if (framed || std::chrono::steady_clock::now() >= deadline) settle->deleteLater();
    });
    settle->start();
}

void TMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt sends a show event each time the window reappears, for instance from the tray. shown_
    // limits FormShow to the first.
    if (!shown_) FormShow();
}

void TMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A window that grew (another language's longer captions) stays inside the work area. The layout
    // widens it after the event that changed the texts, so this is where the new size is known.
    const QSize now = event->size();
    const QSize before = event->oldSize();
    // The first resize has an invalid old size and is skipped. The check itself is queued, so that
    // the move happens after this event is finished and the new geometry applies.
    if (shown_ && before.isValid() && (now.width() > before.width() || now.height() > before.height()))
        QTimer::singleShot(0, this, [this] { KeepFrameInWorkArea(); });
}

// The work of the first showing. shown_ is set at once, so a show event raised by the steps below
// does not start it a second time.
void TMain::FormShow() {
    if (shown_) return;
    shown_ = true;

    // Playing all screens is offered only when more than one is configured.
    if (settings_.WndRectCount > 1) playToolBar_.Button(PlayButton::TBtn_PLAYALL)->setVisible(true);

    const kav::model::WeatherServiceHosts weatherHosts{settings_.FirstService, settings_.SecondService};
    if (const std::string failed =
            appContext_->CreateWeatherSource(settings_.LanguageId, weatherHosts, clock_);
        !failed.empty())
        logger_->warn("no weather source: " + failed);
    else if (weatherHosts.second.empty())
        logger_->warn(
            "no weather service configured: weather areas show no weather until [Weather] "
            "SecondService of KavrinovaConfig.ini gives its address");
    RefreshBackgroundPlayCaption();

    QTimer* backup = Timer("Tm_probkup");
    // The setting is in minutes and the timer in milliseconds: 5 gives 300000. The interval is set
    // even when backups are off, but the timer is started only when they are on.
    backup->setInterval(settings_.ProBackupTime * 60000);
    if (settings_.ProBackup) backup->start();
    QTimer* shutdown = Timer("Tm_shutdown");
    shutdown->setInterval(1000);
    if (settings_.Shutdown) shutdown->start();

    if (activeDisplays_ > 1) BuildDisplayChoices();
    // uselanguages returns the language that was actually applied. It replaces the configured one
    // and is saved when there is a settings file.
    settings_.LanguageId = uselanguages();
    if (SettingsWritable()) kav::foundation::SaveLanguageId(settings_, services_.startup.settingsIni);

    playWindows_.showallform_d3d();
    createselect_popumenu();

    // No project has been opened yet: start from an empty one.
    project_->NewProject();

    RzPC_FrameAll_->setCurrentIndex(1);
    SelectScreenTab(0);
    // Placed once the language, the frames and the welcome picture have given the window its size.
    WidenForToolBars();
    MoveToWorkAreaCorner();
    PlaceWhenFramed();

    // The start-up timer enables the window again.
    setEnabled(false);
    vigilo_->createvigilo();
    Timer("Timer_show")->start();
    Log("Mainform show. ID:" + std::to_string(Handle()));
}

// Opens the first configured file or, when that is not wanted or fails, starts a new project.
// boopenfile_ keeps the result, and the start-up timer reads it to decide on automatic play. Also
// reachable as a continuation of the busy message.
void TMain::loadinitfile() {
    const std::string& first = settings_.filename[0];
    boopenfile_ = false;
    if ((settings_.gManuLoadfileplay || settings_.AutoloadFile) && !first.empty())
        boopenfile_ = project_->OpenProjectPath(first);
    if (!boopenfile_) project_->NewProject();
    SelectScreenTab(0);
    RzPC_FrameAll_->setCurrentIndex(1);
}

void TMain::Timer_showTimer() {
    Timer("Timer_show")->stop();
    // The timer is stopped first, and started_ keeps a timeout that was already queued from
    // running the start-up twice.
    if (started_) return;
    started_ = true;
    setEnabled(true);
    // The busy window stays up over the link check and the loading, and is taken down by
    // HideBusyWait once the project is in place.
    ShowBusyWait(this, Handle(), kBusyNoContinuation, 0);

    // The link check: the card search, then brightness, schedules and time (2033), and the gigabit
    // output's start.
    LinkCheckAtStart();

    loadinitfile();
    HideBusyWait();

    raise();
    activateWindow();
    if (settings_.gAutoHide) {
        // The icon is created once and reused. Its menu has to be set before the window is hidden,
        // since the tray is then the way back to it.
        if (!TrayIcon_main_) {
            TrayIcon_main_ = new QSystemTrayIcon(this);
            TrayIcon_main_->setObjectName("TrayIcon_main");
            TrayIcon_main_->setContextMenu(trayMenu_);
        }
        TrayIcon_main_->show();
        hide();
        playWindows_.hideallplaywindow(true);
    }

    // The monitor timer runs only with a connected pipe. The settings are sent first, before any
    // timed message.
    if (vigilo_->ConnectMonitorPipe()) {
        vigilo_->SendMonitorSettings();
        vigilo_->StartMonitorTimer();
    } else {
        vigilo_->StopMonitorTimer();
    }

    // Automatic play needs a project that loadinitfile really opened. gAutoLoadfilePlay does not
    // itself cause loading: with AutoloadFile and gManuLoadfileplay both off, boopenfile_ is false
    // and nothing plays.
    if ((settings_.gAutoLoadfilePlay || settings_.gManuLoadfileplay) && !settings_.filename[0].empty() &&
        boopenfile_) {
        // A single screen takes the path of the play button; several are started together.
        if (playWindows_.Count() == 1)
            playControl_->TBtn_PLAYClick();
        else
            playControl_->PlayAllScreens();
    }
}

// Three cases: all screens playing together are stopped through the stop button's own path, an
// idle window does nothing, and otherwise the screens are stopped one by one.
void TMain::StopScreensForClose() {
    if (playControl_->state().allScreens) {
        playControl_->TBtn_STOPClick();
        return;
    }
    if (!playControl_->state().playing) return;
    for (int32_t i = 0; i < screens_.Count(); ++i) {
        // The flag is set for each screen, playing or not, and before StopScreen is called, so
        // code that watches it can already see the stop coming.
        kav::controllers::gPlayStopFlags().Set(i, true);
        if (playWindows_.gscreenrender(i)->fplaymode() == kPlayModePlaying) playControl_->StopScreen(i);
    }
    SelectScreenTab(0);
    // Brings the tool bar back in line with the stopped state, for the first screen just selected.
    playControl_->RefreshPlayState(0);
}

// Decides whether the window may close. Cancelling either question clears bClose_ and returns
// false. When the user agrees, the process ends through exitProcess, and the final false is
// reached only if a supplied exit function returns.
bool TMain::FormCloseQuery() {
    if (SettingsWritable()) {
        try {
            kav::foundation::SaveWindowRects(settings_, services_.startup.settingsIni);
        } catch (const std::exception& e) {
            // A failed save of the positions is logged and does not hold up the closing.
            logger_->error(std::string("saving the window positions failed: ") + e.what());
        }
    }
    // A close already agreed to, as after CloseForTermination, passes without questions.
    if (bClose_) return true;
    bClose_ = true;
    Timer("Tm_probkup")->stop();

    StopScreensForClose();

    const std::string caption = _("Kavrinova 2017 RARI Rivod Odever");
    // False from procompare means there are unsaved changes. Yes saves and goes on, No goes on
    // without saving, and any other answer keeps the program open.
    if (!project_->procompare()) {
        const kav::win::PromptResult answer =
            prompter_->Ask({_("The program isn't saved,exit after save the program?"), caption,
                            kav::win::PromptButtons::YesNoCancel, kav::win::PromptIcon::Question});
        if (answer == kav::win::PromptResult::Yes) {
            project_->TBtn_SAVEClick();
        } else if (answer != kav::win::PromptResult::No) {
            bClose_ = false;
            return false;
        }
    }
    if (settings_.ExitYesNo) {
        const kav::win::PromptResult answer =
            prompter_->Ask({_("Continue to exit system?"), caption, kav::win::PromptButtons::YesNo,
                            kav::win::PromptIcon::Question});
        if (answer != kav::win::PromptResult::Yes) {
            if (windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
                // Qt hides a window when its flags change, so one that was visible is shown again
                // after the stay-on-top flag has been removed.
                const bool visible = isVisible();
                setWindowFlag(Qt::WindowStaysOnTopHint, false);
                if (visible) show();
            }
            bClose_ = false;
            return false;
        }
    }

    // The test pattern library is released and the watchdog link closed by hand, because the
    // default exit below runs no destructors. The log is flushed last so that the closing lines
    // are written.
    if (services_.helpers.freeTestPatternLibrary) services_.helpers.freeTestPatternLibrary();
    vigilo_->freevigilo();
    Log("force exit application!");
    logger_->flush();
    services_.system.exitProcess(0);
    return false;
}

// The close without a user: no questions, no saving of window positions or project, and no exit of
// its own, which is left to the caller. Setting bClose_ lets a following close event through at
// once.
void TMain::CloseForTermination() {
    bClose_ = true;
    Timer("Tm_probkup")->stop();
    StopScreensForClose();
    if (services_.helpers.freeTestPatternLibrary) services_.helpers.freeTestPatternLibrary();
    vigilo_->freevigilo();
    Log("closed by a termination signal");
    logger_->flush();
}

// Ignoring the event keeps the window open, so a refused close leaves it as it was.
void TMain::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

}  // namespace kav::mainwindow
