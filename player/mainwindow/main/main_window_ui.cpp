// The main window's widgets: tool bar, main menu, screen tabs, property-frame pages, status bar and
// timers, with the object names the rest of the program and the tests find them by.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/win/gettext.h"
#include "player/dialogs/about/about_form.h"
#include "player/dialogs/adjustlight/adjust_light_form.h"
#include "player/dialogs/adjustpower/adjust_power_form.h"
#include "player/dialogs/formkit/flow_layout.h"
#include "player/dialogs/info/info_form.h"
#include "player/editors/programframe/program_frame_form.h"
#include "player/editors/screenframe/screen_frame_form.h"
#include "player/foundation/settings/display_caps.h"
#include "player/mainwindow/languages/languages.h"
#include "player/mainwindow/main/main_window.h"
#include "player/mainwindow/main/main_window_controls.h"
#include "player/mainwindow/main/window_text.h"
#include "player/render/canvas/edit_canvas.h"

namespace kav::mainwindow {

using kav::win::_;
using kav::win::N_;

// Builds the window's controls once and wires them to their handlers. The tool bar and menus come
// first, then the editor panel with tabs and frame pages, and last the tab signal and the timers.
// Buttons, menu items and timers are also kept in maps under their object names, so other code can
// reach them by name. Captions are stored untranslated next to the translated text. Many handlers
// use the project, play control and controls objects when they run and not while the window is
// built, so those must exist by the time a command is chosen.
void TMain::BuildWidgets() {
    setObjectName("TMain");
    QFont font("Tahoma", 8);
    font.setBold(true);
    setFont(font);
    resize(655, 447);

    BuildToolBar();
    BuildMenus();

    playToolBar_.editorPanel = new QWidget(this);
    playToolBar_.editorPanel->setObjectName("Panel_middle");
    auto* splitter = new QSplitter(Qt::Horizontal, playToolBar_.editorPanel);
    // The screen tabs under the tree search panel.
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(treeCommands_.BuildSearchPanel(left));
    RzPC_LedScreen_ = new QTabWidget(left);
    leftLayout->addWidget(RzPC_LedScreen_, 1);
    RzPC_LedScreen_->setObjectName("RzPC_LedScreen");
    RzPC_FrameAll_ = new QStackedWidget(splitter);
    RzPC_FrameAll_->setObjectName("RzPC_FrameAll");
    // Equal stretch factors let the tree side and the property side share extra width evenly.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // The editing tool bar belongs to the editor: it goes with the editor while playing.
    auto* middleLayout = new QVBoxLayout(playToolBar_.editorPanel);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->setSpacing(0);
    middleLayout->addWidget(BuildEditToolBar());
    middleLayout->addWidget(splitter, 1);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // BuildToolBar must have run by now, since it creates ToolBar1_.
    layout->addWidget(ToolBar1_);
    layout->addWidget(playToolBar_.editorPanel, 1);
    setCentralWidget(central);

    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    setStatusBar(status);

    // Needs RzPC_FrameAll_, which receives the pages.
    CreateFramePages();
    // The tree commands get their access to editing as two callbacks: one runs a command on an
    // edit screen, the other finds the edit screen for a number.
    treeCommands_.SetEditRunner(
        {[this](const std::function<void(EditScreen&)>& command) { RunEdit(command); },
         [this](int32_t screen) { return EditScreenOf(screen); }});
    treeCommands_.BuildMenu();
    // Connected before any tab exists. Qt makes the first tab added to an empty tab widget current
    // and emits this signal, so SelectScreen can run from within AddTabSheet; the slot is already
    // inserted by then. When the last tab goes, the index is -1 and is ignored.
    connect(RzPC_LedScreen_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0) SelectScreen(index);
    });
    BuildTimers();
}

// Creates the buttons from a table, in the order in which they appear. A row whose click is null
// gets no connection here.
void TMain::BuildToolBar() {
    ToolBar1_ = new QWidget(this);
    ToolBar1_->setObjectName("ToolBar1");
    // Wraps onto a second row where the language's captions are wider than the window.
    auto* layout = new kav::dialogs::FlowLayout(ToolBar1_);
    layout->setContentsMargins(2, 2, 2, 2);
    struct ButtonDef {
        const char* name;
        const char* caption;
        void (TMain::*click)();
        // A reference to the member pointer that is to receive the button, so the assignment at
        // the end of the loop fills playToolBar_ directly, even through a const row.
        QToolButton*& slot;
    };
    // N_ marks a caption for the message catalog but leaves it untranslated; the loop translates
    // it with _ and keeps the original as the key.
    const ButtonDef defs[] = {
        {"TBtn_NEW", N_("New"), nullptr, playToolBar_.Slot(PlayButton::TBtn_NEW)},
        {"TBtn_OPEN", N_("Open"), nullptr, playToolBar_.Slot(PlayButton::TBtn_OPEN)},
        {"TBtn_SAVE", N_("Save"), nullptr, playToolBar_.Slot(PlayButton::TBtn_SAVE)},
        {"ToolButton2", "", nullptr, playToolBar_.projectSeparator},
        {"TBtn_PLAY", N_("Play"), nullptr, playToolBar_.Slot(PlayButton::TBtn_PLAY)},
        {"TBtn_PLAYALL", N_("AllPlay"), nullptr, playToolBar_.Slot(PlayButton::TBtn_PLAYALL)},
        {"TBtn_PLAYSelect", N_("Playlist"), nullptr, playToolBar_.Slot(PlayButton::TBtn_PLAYSelect)},
        {"TBtn_PAUSE", N_("Pause"), nullptr, playToolBar_.Slot(PlayButton::TBtn_PAUSE)},
        {"TBtn_STOP", N_("Stop"), nullptr, playToolBar_.Slot(PlayButton::TBtn_STOP)},
        {"ToolButton3", "", nullptr, playToolBar_.editorSeparator},
        {"TBtn_Edit", N_("Editor"), &TMain::TBtn_EditClick, playToolBar_.Slot(PlayButton::TBtn_Edit)},
        {"TBtn_Hidewindow", N_("Hide"), &TMain::TBtn_HidewindowClick,
         playToolBar_.Slot(PlayButton::TBtn_Hidewindow)},
    };
    for (const ButtonDef& def : defs) {
        auto* button = new QToolButton(ToolBar1_);
        button->setObjectName(def.name);
        // A row without a caption becomes a separator: a disabled, flat button 8 pixels wide.
        if (def.caption[0] != '\0') {
            button->setText(Q(_(def.caption)));
            // Keeping the untranslated caption allows the text to be looked up again in another
            // language. The translated text could not serve as a key.
            button->setProperty(kCatalogKey, def.caption);
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        } else {
            button->setEnabled(false);
            button->setAutoRaise(true);
            button->setFixedWidth(8);
        }
        // The method pointer is copied into the lambda, because the row is gone once this method
        // returns.
        if (def.click)
            connect(button, &QToolButton::clicked, this, [this, click = def.click] { (this->*click)(); });
        layout->addWidget(button);
        def.slot = button;
    }
    // The starting state, with nothing playing: Pause and Stop are disabled, and the play-all
    // button and the separator before the editor button are hidden.
    playToolBar_.Button(PlayButton::TBtn_PLAYALL)->setVisible(false);
    playToolBar_.editorSeparator->setVisible(false);
    playToolBar_.Button(PlayButton::TBtn_PAUSE)->setEnabled(false);
    playToolBar_.Button(PlayButton::TBtn_STOP)->setEnabled(false);
    playToolBar_.Button(PlayButton::TBtn_Edit)->setToolTip(Q(_("Hide Editor")));
}

// The items go into menuItems_ through two helpers, whether or not a handler is connected here.
// The order of the addMenu calls is the order of the menus in the bar.
void TMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    auto addMenu = [&](const char* name, const char* caption) {
        QMenu* menu = bar->addMenu(Q(_(caption)));
        menu->setObjectName(name);
        // A menu's title belongs to its menuAction(), so the caption key and the map entry refer
        // to that action and not to the menu.
        menu->menuAction()->setProperty(kCatalogKey, caption);
        menuItems_[name] = menu->menuAction();
        return menu;
    };
    auto addItem = [&](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(Q(_(caption)));
        action->setObjectName(name);
        action->setProperty(kCatalogKey, caption);
        // Names must be unique here, or a later item replaces an earlier one in the map. Upper and
        // lower case count as different: "M1" is the Commands menu and "m1" the mouse position
        // item.
        menuItems_[name] = action;
        return action;
    };

    QMenu* file = addMenu("F1", "File(&F)");
    addItem(file, "N1", "New program files(&N)");
    addItem(file, "O2", "Open program files(&O)");
    addItem(file, "N4", "Save program files(&S)");
    addItem(file, "A1", "Save as program files(&A)");
    connect(addItem(file, "Import1", "Import program package"), &QAction::triggered, this,
            [this] { project_->Import1Click(); });
    connect(addItem(file, "EXport1", "Export program package"), &QAction::triggered, this,
            [this] { project_->EXport1Click(); });
    // Made by hand, because addMenu puts its menus in the menu bar while this one sits inside the
    // File menu. It gets the same name, key and map entry.
    QMenu* recent = file->addMenu(Q(_("Recent Files(&F)")));
    recent->setObjectName("N57");
    recent->menuAction()->setProperty(kCatalogKey, "Recent Files(&F)");
    menuItems_["N57"] = recent->menuAction();
    std::vector<QAction*> recentItems;
    // Six empty, hidden items are made in advance and handed to projectUi_. Each keeps its
    // position, so the third item opens recent project 2.
    for (int i = 0; i < 6; ++i) {
        QAction* item = recent->addAction(QString());
        item->setObjectName(QString("playlistmenu%1").arg(i));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, i] {
            // Checked at click time: a recent project is not opened while something plays.
            if (!playControl_->state().playing) project_->OpenRecentProject(static_cast<size_t>(i));
        });
        recentItems.push_back(item);
    }
    projectUi_.SetRecentItems(std::move(recentItems));
    recent->addSeparator();
    addItem(recent, "N58", "Clear List");
    file->addSeparator();
    QAction* exit = addItem(file, "N6", "Exit(&X)");
    connect(exit, &QAction::triggered, this, [this] { close(); });

    QMenu* edit = addMenu("E2", "Edit(&E)");
    BuildEditMenu(edit);
    playToolBar_.editMenu = edit;

    QMenu* setup = addMenu("O1", "Setup(&S)");
    playToolBar_.softwareOptions = addItem(setup, "S2", "Software Options");
    addItem(setup, "S6", "Sensor Options");
    addItem(setup, "ScreenSet", "Screen Options");
    addItem(setup, "Videoprocessor1", "Video processor");
    addItem(setup, "U1", "User management");

    QMenu* control = addMenu("C1", "Control(&C)");
    QAction* background = addItem(control, "ForgoundBackgroudPlay1", "Background Play");
    // This menu is not attached to the item as a submenu; the item's click handler is called
    // instead.
    backgroundPlayMenu_ = new QMenu(this);
    backgroundPlayMenu_->setObjectName("ForgoundBackgroudPlayMenu");
    connect(background, &QAction::triggered, this, [this] { ForgoundBackgroudPlay1Click(); });
    QAction* monitor = addItem(control, "ScreenMonitor1", "Screen Monitor on");
    connect(monitor, &QAction::triggered, this, [this] { ScreenMonitor1Click(); });
    control->addSeparator();
    addItem(control, "SPowerOn", "Software Power On");
    addItem(control, "SPowerOff", "Software Power Off");
    addItem(control, "tmi_lock", "Lock current screen");
    addItem(control, "tmi_unlock", "Unlock current screen");
    addItem(control, "blankscreen1", "Display Frame/Voice Off");
    addItem(control, "unblankscreen1", "Display Frame/Voice On");
    // Hidden, yet still registered, so it can be found by name.
    addItem(control, "Screencorrecttime1", "Screen correct time")->setVisible(false);
    addItem(control, "TMeiI_Sensor", "Sensor State");
    connect(addItem(control, "N23", "Screen Brightness"), &QAction::triggered, this, [this] {
        // exec() runs its own event loop, in which the timer would go on firing while the user
        // edits the brightness. What happens to the timer afterwards is left to
        // AfterBrightnessDialog.
        timers_["Timer_light"]->stop();
        kav::dialogs::Tfrm_AdjustLight dialog(settings_, services_.startup.settingsIni, *prompter_, this);
        dialog.send = services_.library.sendManualBrightness;
        // The result goes to the result panel as other commands' results do, coloured by the outcome;
        // a status-bar message would cover both panels until the next message.
        dialog.showStatus = [this](const std::string& text) { controls_->view->SetPanelText(1, text); };
        dialog.exec();
        // A timed schedule applies at once, and only where the card does not keep its own.
        controls_->screen->AfterBrightnessDialog();
    });
    connect(addItem(control, "N27", "Screen timing Power"), &QAction::triggered, this, [this] {
        // Stopped for the same reason as the brightness timer. After OK, AfterPowerDialog takes
        // over; after Cancel, the code below decides whether it runs again.
        timers_["Timer_power"]->stop();
        kav::dialogs::Tfrm_Adjustpower dialog(settings_, services_.startup.settingsIni, *prompter_, this);
        if (dialog.exec() == QDialog::Accepted) {
            // The new schedule applies at once; back in manual mode the screen is switched on, as a
            // schedule may have left it off.
            controls_->screen->AfterPowerDialog();
            return;
        }
        const auto& used = settings_.TimePowerCheck;
        // After Cancel the timer resumes only in mode 1 with at least one entry in use. With
        // false, true, false it starts; with three times false it stays stopped.
        if (settings_.PowerMode == 1 && std::find(used.begin(), used.end(), true) != used.end())
            timers_["Timer_power"]->start();
    });

    QMenu* commands = addMenu("M1", "Commands(&M)");
    addItem(commands, "N13", "Connect big screen server");
    addItem(commands, "N14", "Send program to big screen");
    addItem(commands, "N15", "Big screen play");
    addItem(commands, "N16", "Big screen stop");

    QMenu* tools = addMenu("T1", "Tools(&T)");
    connect(addItem(tools, "m1", "Mouse Position"), &QAction::triggered, this, [this] { m1Click(); });
    addItem(tools, "M2", "Check Color");
    addItem(tools, "G1", "CapScreen Gigabit");
    addItem(tools, "EnvironmentCheck1", "Environment Check");
    playToolBar_.gridTest = addItem(tools, "N2G1", "Grid Test");
    addItem(tools, "N34", "Color Test");
    addItem(tools, "powerpointplay1", "Powerpoint play");
    connect(addItem(tools, "Notificationmanagement1", "Notification management"), &QAction::triggered, this,
            [this] {
                // The forms carry no meta-object of their own: look them up by object name.
                if (auto* open = dynamic_cast<kav::dialogs::TfrmInfo*>(findChild<QWidget*>("frmInfo"))) {
                    open->raise();
                    open->activateWindow();
                    return;
                }
                // Shown without blocking, so it must outlive this handler and is created on the
                // heap. It deletes itself on closing, after which the lookup above finds nothing
                // and a new one is made.
                auto* info =
                    new kav::dialogs::TfrmInfo(settings_, services_.startup.settingsIni, *prompter_, this);
                info->setAttribute(Qt::WA_DeleteOnClose);
                // Filled in the order of the settings, so a position in the list is also the
                // screen's index.
                for (const auto& screen : settings_.screens)
                    info->ComboBox1->addItem(Q(screen.iname));
                info->playOn = [this](int32_t i) {
                    // The window can stay open while screens change, so the renderer is looked up
                    // at each call and a missing one is skipped.
                    if (auto* render = playWindows_.gscreenrender(i)) render->playnotifi_info();
                };
                info->stopOn = [this](int32_t i) {
                    if (auto* render = playWindows_.gscreenrender(i)) render->stopnotifi_info();
                };
                // Placed as the sensor window is: a window left where the system puts it may cover the
                // play window, the very place its banner runs (and that the sending card captures).
                info->adjustSize();
                const QRect r = geometry();
                // Uses the size settled by adjustSize() just before; the play state takes part in
                // choosing the place.
                const auto [left, top] =
                    SideWindowOrigin({r.left(), r.top(), r.width(), r.height()}, info->width(),
                                     info->height(), playControl_->state().playing);
                info->move(left, top);
                info->show();
            });

    QMenu* languages = addMenu("N18", "Languages(&L)");
    for (const LanguageEntry& entry : LanguageTable()) {
        // The table's texts are copied into strings to get terminated C strings. These temporaries
        // live until addItem returns, and addItem keeps its own copies of name and caption.
        QAction* item =
            addItem(languages, std::string(entry.menuItem).c_str(), std::string(entry.caption).c_str());
        // No language is ticked here; the id stored below tells the items apart.
        item->setCheckable(true);
        item->setData(entry.id);  // the item's tag
    }

    // The tray icon's menu (shown with [Settings] gAutoHide).
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName("PopupMenu_tray");
    connect(addItem(trayMenu_, "N26", "Hide all windows"), &QAction::triggered, this,
            [this] { HideAllWindows(); });
    connect(addItem(trayMenu_, "Showallwindows1", "Show all windows"), &QAction::triggered, this,
            [this] { ShowAllWindows(); });
    connect(addItem(trayMenu_, "N67", "Close"), &QAction::triggered, this, [this] { close(); });
    QMenu* help = addMenu("H1", "Help(&H)");
    // About and Version show the program's name and version; About says so in its title.
    connect(addItem(help, "N9", "About(&A)"), &QAction::triggered, this, [this] {
        kav::dialogs::Tfrm_About dialog(this);
        dialog.setWindowTitle(Q(_("About")));
        dialog.exec();
    });
    connect(addItem(help, "LedA1", "Version"), &QAction::triggered, this, [this] {
        kav::dialogs::Tfrm_About dialog(this);
        dialog.exec();
    });

    // Opening the File, Edit, Setup or Tools menu refreshes its items, except while all screens play.
    const std::pair<QMenu*, const char*> refreshed[] = {
        {file, "F1"}, {edit, "E2"}, {setup, "O1"}, {tools, "T1"}};
    for (const auto& [menu, name] : refreshed)
        connect(menu, &QMenu::aboutToShow, this, [this, name = std::string(name)] { OnMenuSelect(name); });
}

// Creates the timers without starting them. Intervals are in milliseconds, so 120000 is two
// minutes and 13000 is 13 seconds. Timer_show is the one connected here.
void TMain::BuildTimers() {
    struct TimerDef {
        const char* name;
        int interval;
    };
    const TimerDef defs[] = {{"Tm_probkup", 120000}, {"Tm_shutdown", 1000},  {"Timer_show", 1000},
                             {"Timer_light", 10000}, {"Timer_power", 10000}, {"Timer_Sensorchk", 13000}};
    for (const TimerDef& def : defs) {
        auto* timer = new QTimer(this);
        timer->setObjectName(def.name);
        timer->setInterval(def.interval);
        // The brightness and power menu handlers fetch their timers with timers_[name], which
        // would give a null pointer for a name not entered here. These names must stay the same as
        // theirs.
        timers_[def.name] = timer;
    }
    connect(timers_["Timer_show"], &QTimer::timeout, this, [this] { Timer_showTimer(); });
}

void TMain::CreateFramePages() {
    // The screen frame on page 1 and the program-page frame on page 2; the kinds' property frames take
    // their pages (from the frame table) when they are first used.
    for (int page = 0; page < AreaFramePageCount(); ++page) {
        auto* widget = new QWidget(RzPC_FrameAll_);
        widget->setObjectName(QString("FramePage%1").arg(page));
        RzPC_FrameAll_->addWidget(widget);
    }
    // Gives the page a layout without margins, so the frame fills it and is resized with it.
    auto place = [this](int page, QWidget* frame) {
        auto* layout = new QVBoxLayout(RzPC_FrameAll_->widget(page));
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(frame);
    };
    kav::editors::screenframe::ScreenFrameHost screenHost;
    // Read from the settings at each call instead of copied now, so the frame sees the limits that
    // apply when it asks.
    screenHost.maxSize = [this] {
        return std::make_pair(settings_.displayCaps.maxTextureWidth, settings_.displayCaps.maxTextureHeight);
    };
    screenHost.apply = [this](int32_t index, const kav::editors::screenframe::ScreenEntry& entry) {
        ApplyScreenEntry(index, entry);
    };
    screenHost.maxPixels = kav::foundation::kMaxScreenPixels;
    screenFrame_ =
        new kav::editors::screenframe::TFramScreen(std::move(screenHost), RzPC_FrameAll_->widget(1));
    place(1, screenFrame_);

    kav::editors::programframe::ProgramFrameHost programHost;
    // The renderer is looked up once and used for both calls, so the flag is cleared on the
    // renderer it was set on, even if the edit changes the current screen. Without a renderer the
    // edit still runs.
    programHost.apply = [this](const std::function<void()>& edit, bool background) {
        // The renderer's play-window thread stays off the page while it changes.
        kav::render::TPlayD3DRender* renderer = playWindows_.gscreenrender(currentScreen_);
        if (renderer) renderer->set_foperation(true);
        edit();
        if (renderer) renderer->set_foperation(false);
        // The canvas background is set up again only after the edit is complete and the flag is
        // cleared, and only when the caller asks for it.
        if (background)
            if (const auto canvas = playWindows_.canvas(currentScreen_)) canvas->initscreenbackground();
    };
    programFrame_ =
        new kav::editors::programframe::TFramPlay(std::move(programHost), {}, RzPC_FrameAll_->widget(2));
    place(2, programFrame_);
    // The window starts on the screen frame, the page that selecting a tree's root also shows.
    RzPC_FrameAll_->setCurrentIndex(1);
}

// Uses find and not [], so asking for an unknown name gives null and adds no empty entry to the
// map. Callers have to expect null, as Ttb_AddClick does.
QToolButton* TMain::Button(const std::string& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

// Also finds whole menus, such as "F1" for File, because the menu's own action is registered under
// its name. An unknown name gives null.
QAction* TMain::MenuItem(const std::string& name) const {
    auto it = menuItems_.find(name);
    return it == menuItems_.end() ? nullptr : it->second;
}

// Gives null until BuildTimers has run, and for unknown names afterwards.
QTimer* TMain::Timer(const std::string& name) const {
    auto it = timers_.find(name);
    return it == timers_.end() ? nullptr : it->second;
}

}  // namespace kav::mainwindow
