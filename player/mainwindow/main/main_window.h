#pragma once
// TMain: the main program's main window. The editor on the left (one tab and program tree per LED
// screen), the property-frame pages on the right, the tool bar and main menu on top, the status bar
// below; the screens' renderers and play windows; the deferred start-up; and the close that ends the
// process. It composes small adapters that turn its widgets into what the project, play-control and
// tree code see (the screen set, the screens' tree views, the play-control view, the project UI and
// the tree commands), handing each the widgets, collaborators and window commands it speaks for.
#include <QMainWindow>
#include <QMargins>
#include <QPoint>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/messages.h"
#include "player/foundation/settings/desktop_bitmaps.h"
#include "player/mainwindow/core/termination_close.h"
#include "player/mainwindow/editing/canvas_messages.h"
#include "player/mainwindow/editing/tree_editor.h"
#include "player/mainwindow/kinds/area_frames.h"
#include "player/mainwindow/main/main_window_play_view.h"
#include "player/mainwindow/main/main_window_project_ui.h"
#include "player/mainwindow/main/main_window_services.h"
#include "player/mainwindow/main/play_tool_bar.h"
#include "player/mainwindow/main/screen_set.h"
#include "player/mainwindow/main/screen_tree_views.h"
#include "player/mainwindow/main/tree_commands.h"
#include "player/mainwindow/play/aside_runner.h"
#include "player/mainwindow/play/play_control.h"
#include "player/mainwindow/playwindows/play_windows.h"
#include "player/mainwindow/project/project_file.h"
#include "player/mainwindow/tree/program_tree.h"

class QAction;
class QDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QSystemTrayIcon;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace kav::model {
class TElementContainer;
}  // namespace kav::model

namespace kav::editors::programframe {
class TFramPlay;
}  // namespace kav::editors::programframe
namespace kav::editors::screenframe {
class TFramScreen;
struct ScreenEntry;
}  // namespace kav::editors::screenframe

namespace kav::foundation {
class HostState;
class TffplayMusic;
}  // namespace kav::foundation

namespace kav::output {
class GigabitOutput;
}

namespace kav::mainwindow {

class LinkStatus;
class MainAppContext;
class ScreenControl;
class ToolCommands;
class VigiloLink;

class TMain : public QMainWindow, public TerminationClose {
  public:
    // FormCreate runs here: the window's widgets, its state, the renderers of the configured screens
    // and the render pacer.
    explicit TMain(MainWindowServices services);
    ~TMain() override;

    // --- set-up and shut-down
    // Runs once, the first time the window is shown (from showEvent, or directly by the caller).
    void FormShow();
    // Loads the start-up project: the first recent file when asked for, else a new empty project.
    void loadinitfile();
    // The deferred start-up, run once by Timer_show.
    void Timer_showTimer();
    // The close: saves the window positions, stops the screens, asks as set, then ends the process.
    // Returns whether the window may close (a refused close keeps the program running).
    bool FormCloseQuery();
    // The close for a termination signal: the screens stop, nothing is asked or saved; the caller ends
    // the process.
    void CloseForTermination() override;
    // The display resolution or the number of displays changed.
    void OnDisplayChange();

    // --- play windows
    // Adds or removes one screen (the settings dialog).
    void AddAForm_d3d(int32_t Index, int32_t ileft, int32_t itop, int32_t iwidth, int32_t iheight,
                      int32_t irotate, const std::string& name);
    void DelAForm_d3d(int32_t Index);
    void SetEditorHidden(bool hidden);
    // While a screen plays this window (the play tool bar) stays above every ordinary window, the play
    // windows among them, and is raised over a play window kept on top; stopped, it is stacked as
    // any window again.
    void KeepAbovePlayWindows(bool above);
    // Sizes the window to the play tool bar while the editor is hidden.
    void FitPlayToolBar();
    void TBtn_HidewindowClick();
    // The Hide button has hidden the play windows, and play has not started or stopped since.
    bool PlayWindowsHidden() const;
    void TBtn_EditClick();
    void ScreenMonitor1Click();
    void OnDisplayChoice(int32_t display);
    void ForgoundBackgroudPlay1Click();
    // Tools, "Mouse Position": starts plazor with the language id, except while a screen plays.
    void m1Click();
    void hideallplaywindow(bool vis) { playWindows_.hideallplaywindow(vis); }
    // Tray menu items; both act only with [Settings] gAutoHide.
    void HideAllWindows();
    void ShowAllWindows();

    // --- menu state
    // A main-menu pop-up opens: remembers it and refreshes the File, Edit, Setup or Tools items,
    // except while all screens play.
    void OnMenuSelect(const std::string& name);
    // Enable the file, setup and tools commands exactly when not playing.
    void menu_Filechange(bool play);
    void menu_Setupchange(bool play);
    void menu_Toolschange(bool play);
    // The name of the main-menu pop-up last opened outside play of all screens; empty before.
    const std::string& CurrentMenuName() const { return currentMenu_; }

    // --- screen control, link status, gigabit output, tools and languages
    ScreenControl& screenControl();
    LinkStatus& linkStatus();
    output::GigabitOutput& gigabitOutput();
    ToolCommands& tools();
    kav::foundation::HostState& host();
    // The click on a Languages menu item by its tag (the LanguageId; 0 "Automatic").
    void L_LanguageClick(int32_t tag);
    // Status bar panel 0 (link) and 1 (last operation), and panel 1's text colour as 0xRRGGBB.
    std::string StatusPanelText(int32_t panel) const;
    uint32_t StatusPanelColour() const;
    // A udev event's properties; called on the main thread.
    void OnUsbUevent(const std::string& uevent);
    // The multi-function card's sensor poll (Timer_Sensorchk).
    void Timer_SensorchkTimer();
    // Sensor Options and Sensor State: the sensor window, made once, shown beside the main window.
    void SensorStateClick();
    // User management: behind the administrator password, the user dialog over [User].
    void UserManagementClick();
    // Software Options: behind the administrator password; may add or remove screens.
    void SoftwareOptionsClick();

    // --- the window's state
    // The message target of the window (its messages and the busy indicator's).
    kav::win::WindowHandle Handle() const { return messages_.handle(); }
    // A project was opened at start-up.
    bool boopenfile() const { return boopenfile_; }
    // The close has begun.
    bool bClose() const { return bClose_; }
    bool EditorHidden() const { return editorHidden_; }
    bool DisplayChangeSeen() const { return displayChangeSeen_; }

    // --- the collaborators and the adapters the window composes
    PlayWindows& playWindows() { return playWindows_; }
    ProjectFile& project() { return *project_; }
    PlayControl& playControl() { return *playControl_; }
    // The screen's program tree.
    ProgramTree& Tree(int32_t screen);
    ScreenSet& screens() { return screens_; }
    ScreenTreeViews& treeViews() { return treeViews_; }
    MainWindowPlayView& playView() { return playView_; }
    MainWindowProjectUi& projectUi() { return projectUi_; }
    TreeCommands& treeCommands() { return treeCommands_; }

    // --- the screens, the tabs and the property pages
    // The screen whose tab is selected.
    int32_t CurrentScreen() const;
    // Makes screen `index` the current screen (renderer and tree) without touching the tabs.
    void SetCurrentScreen(int index);
    // Selects the screen tab and runs the tab-change handling.
    void SelectScreenTab(int32_t tab);
    // What a selection of `node` in screen `screen`'s tree shows: the canvas selection and the page.
    void RunScreenSelection(int screen, TreeNode& node);
    // The screen's edit canvas shows the selected program and its areas (message 2034's continuation 3).
    void ShowSelectedProgram(int screen);
    // Makes page `page` of the property-frame stack the active one (0 none, 1 screen, 2 program, ...).
    void ShowPropertyPage(int page);
    // The area buttons for the selected node of the screen's tree, or for no node.
    void toolbtn_areaenable(int32_t screen, bool selectedNode);

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The window's own widgets and timers by name; null for none.
    QToolButton* Button(const std::string& name) const;
    QAction* MenuItem(const std::string& name) const;
    QTimer* Timer(const std::string& name) const;
    // Rebuilds the select-play menus from the renderers' play lists.
    void createselect_popumenu();
    QMenu* SelectPlayMenu(int32_t screen) const;
    // The adapters' parts: the widgets, collaborators and window commands each speaks for.
    ScreenSelection SelectionCommands();
    PlayViewParts MakePlayViewParts();
    ProjectUiParts MakeProjectUiParts();
    TreeCommandParts MakeTreeCommandParts();
    // "LEDSplitterConfig.ini" of this program.
    std::filesystem::path SplitterFile() const;
    // FormCreate steps.
    void BuildWidgets();
    void BuildToolBar();
    void BuildMenus();
    void BuildTimers();
    void BindMessages();
    void FormCreate();
    kav::render::RendererEnvironment RendererEnvironmentFor(int32_t screen);
    void MakeProject();
    void MakePlayControl();
    // Screen tabs and trees.
    void addallform_d3d();
    void AddScreenSlot(int32_t index, const std::string& caption);
    void AddTabSheet(int32_t index, const std::string& caption);
    void DelTabSheet(int32_t index);
    void addformproject_d3d(int32_t index);
    void SelectScreen(int32_t index);
    void OnTreeItemSelected(int32_t screen);
    // Editing commands.
    QWidget* BuildEditToolBar();
    void BuildEditMenu(QMenu* edit);
    void InstallAreaRequests(int32_t screen);
    EditScreen EditScreenOf(int32_t screen);
    void RunEdit(const std::function<void(EditScreen&)>& command);
    void AfterEdit();
    void BindEditMessages();
    // Property pages.
    void CreateFramePages();
    // The screen frame shows screen `index`'s entry of the screen table.
    void ShowScreenFrame(int32_t index);
    // The screen frame's applied entry: stored in the settings and given to the play window.
    void ApplyScreenEntry(int32_t index, const kav::editors::screenframe::ScreenEntry& entry);
    // The frame of the target's kind on its page, made on first need and bound to the target's area.
    void ShowAreaFrame(const AreaFrameTarget& target);
    // The main window's services for the frames.
    AreaFrameHost MakeAreaFrameHost();
    // The base frame's area messages (2026, 2028, 2031) to this window.
    void BindFrameMessages();
    // Display choices of the background-play menu item.
    void BuildDisplayChoices();
    void RefreshBackgroundPlayCaption();
    int ActiveDisplayCount() const;
    // Bottom-right corner of the display's work area, the window's frame included.
    void MoveToWorkAreaCorner();
    // Widens the window to its tool bars' single rows, as far as the work area allows.
    void WidenForToolBars();
    // Moves the window, frame included, back inside the work area where it reaches past an edge
    // (longer captions of another language widen it).
    void KeepFrameInWorkArea();
    // Places the window again once the window manager has framed it.
    void PlaceWhenFramed();
    QMargins FrameMargins() const;
    void StopScreensForClose();

    void Log(const std::string& text) const;
    bool SettingsWritable() const;
    // Screen control, link, gigabit, tools and languages: presenters, views and bindings.
    struct Controls;
    void BuildControls();
    void BindControlMessages();
    // Before the controls go: a message posted to the window meanwhile is then dropped, not handled
    // by controls that are gone.
    void UnbindControlMessages();
    void BindControlMenus();
    void RetranslateWindow(int32_t languageId);
    void LinkCheckAtStart();
    void createsensor_form();
    // Checks the stored language's menu item (the detected one for "Automatic") and translates.
    int32_t uselanguages();

    // --- the program's services and the window's message target, bound at creation (main thread)
    MainWindowServices services_;
    kav::foundation::KavrinovaSettings& settings_;
    kav::win::Clock& clock_;
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<kav::win::Prompter> prompter_;
    kav::win::MessageWindow messages_;

    // --- shared with the renderers' play-window threads (made and freed on the main thread)
    // The gigabit output, made with the controls; the renderers hand it their frames, so it outlives
    // them. Its commands are main thread; its feed is safe from the renderers' threads.
    std::unique_ptr<kav::output::GigabitOutput> gigabit_;
    // The screens' renderers and play windows; each renderer's own fields say which of its threads
    // owns them.
    PlayWindows playWindows_;

    // --- main thread: the screens, the adapters and the presenters
    // The seven wallpaper tiles and the work bitmap, loaded at creation, freed at destruction.
    kav::foundation::DesktopColorBitmaps desktopColors_;
    ScreenSet screens_;
    ScreenTreeViews treeViews_{screens_};
    // The play tool bar's buttons, the menu items play control enables and the editor panel; filled
    // as the widgets are made, spoken for by playView_.
    PlayToolBar playToolBar_;
    MainWindowPlayView playView_{MakePlayViewParts()};
    MainWindowProjectUi projectUi_{MakeProjectUiParts()};
    std::unique_ptr<ProjectFile> project_;
    std::unique_ptr<PlayControl> playControl_;
    // Makes the page packs of a full start off the GUI thread: its job runs on a thread of its own
    // and reads playControl_ and the screens, so it is reset before them.
    std::unique_ptr<AsideRunner> packRunner_;
    std::unique_ptr<VigiloLink> vigilo_;
    // Its sensor texts are read by the area players' threads, under its own lock.
    std::unique_ptr<MainAppContext> appContext_;
    std::unique_ptr<kav::foundation::TffplayMusic> backgroundMusic_;
    // The USB watcher among them has its own thread, which only posts messages to this window.
    std::unique_ptr<Controls> controls_;
    std::vector<std::string> musicList_;
    std::unique_ptr<CanvasMessages> canvas_;

    // --- main thread: widgets (owned by Qt's parent tree)
    QWidget* ToolBar1_ = nullptr;
    // The edit tool bar's buttons by name; the tree commands' search panel adds its two.
    std::map<std::string, QToolButton*> buttons_;
    // The tree's pop-up menu, its search panel and the Edit commands with the tree editor; made
    // after the buttons they share.
    TreeCommands treeCommands_{MakeTreeCommandParts()};
    std::map<std::string, QAction*> menuItems_;
    std::map<std::string, QTimer*> timers_;
    QMenu* backgroundPlayMenu_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QTabWidget* RzPC_LedScreen_ = nullptr;
    QStackedWidget* RzPC_FrameAll_ = nullptr;
    kav::editors::screenframe::TFramScreen* screenFrame_ = nullptr;
    kav::editors::programframe::TFramPlay* programFrame_ = nullptr;
    // The kinds' frames by frame page, made on first use; the frame widgets are owned by their pages.
    std::map<int32_t, std::unique_ptr<AreaFramePage>> areaFrames_;
    QSystemTrayIcon* TrayIcon_main_ = nullptr;
    std::vector<QAction*> bkplay_displaymenu_;

    // --- main thread: the window's state
    bool shown_ = false;
    bool started_ = false;
    bool boopenfile_ = false;
    bool bClose_ = false;
    bool bCreateNew_ = false;
    bool editorHidden_ = false;
    std::string currentMenu_;
    bool displayChangeSeen_ = false;
    bool firstResolutionChange_ = true;
    int32_t currentScreen_ = 0;
    int32_t activeDisplays_ = 1;
    int32_t lastDesktopWidth_ = 0;
    int32_t lastDesktopHeight_ = 0;
    int32_t Panel_middlew_ = 0;
    int32_t Panel_middleh_ = 0;
    int32_t Panel_toph_ = 0;
};

}  // namespace kav::mainwindow
