// The main window's widgets: tool bar, main menu, screen tabs, property-frame pages, status bar and
// timers, with the object names the rest of the program and the tests find them by.
#include <QAction>
#include <QHBoxLayout>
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

#include "platform/win/gettext.h"
#include "player/mainwindow/main/main_window.h"

namespace kav::mainwindow {

using kav::win::_;

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

void TMain::BuildWidgets() {
    setObjectName("TMain");
    QFont font("Tahoma", 8);
    font.setBold(true);
    setFont(font);
    resize(655, 447);

    BuildToolBar();
    BuildMenus();

    Panel_middle_ = new QWidget(this);
    Panel_middle_->setObjectName("Panel_middle");
    auto* splitter = new QSplitter(Qt::Horizontal, Panel_middle_);
    RzPC_LedScreen_ = new QTabWidget(splitter);
    RzPC_LedScreen_->setObjectName("RzPC_LedScreen");
    RzPC_FrameAll_ = new QStackedWidget(splitter);
    RzPC_FrameAll_->setObjectName("RzPC_FrameAll");
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    auto* middleLayout = new QHBoxLayout(Panel_middle_);
    middleLayout->setContentsMargins(0, 0, 0, 0);
    middleLayout->addWidget(splitter);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1_);
    layout->addWidget(BuildEditToolBar());
    layout->addWidget(Panel_middle_, 1);
    setCentralWidget(central);

    auto* status = new QStatusBar(this);
    status->setObjectName("StatusBar1");
    setStatusBar(status);

    CreateFramePages();
    connect(RzPC_LedScreen_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index >= 0) SelectScreen(index);
    });
    BuildTimers();
}

void TMain::BuildToolBar() {
    ToolBar1_ = new QWidget(this);
    ToolBar1_->setObjectName("ToolBar1");
    auto* layout = new QHBoxLayout(ToolBar1_);
    layout->setContentsMargins(2, 2, 2, 2);
    struct ButtonDef {
        const char* name;
        const char* caption;
        void (TMain::*click)();
    };
    const ButtonDef defs[] = {
        {"TBtn_NEW", "New", nullptr},
        {"TBtn_OPEN", "Open", nullptr},
        {"TBtn_SAVE", "Save", nullptr},
        {"ToolButton2", "", nullptr},  // separator after the project buttons
        {"TBtn_PLAY", "Play", nullptr},
        {"TBtn_PLAYALL", "AllPlay", nullptr},
        {"TBtn_PLAYSelect", "Playlist", nullptr},
        {"TBtn_PAUSE", "Pause", nullptr},
        {"TBtn_STOP", "Stop", nullptr},
        {"ToolButton3", "", nullptr},  // separator shown while the editor is hidden
        {"TBtn_Edit", "Editor", &TMain::TBtn_EditClick},
        {"TBtn_Hidewindow", "Hide", &TMain::TBtn_HidewindowClick},
    };
    for (const ButtonDef& def : defs) {
        auto* button = new QToolButton(ToolBar1_);
        button->setObjectName(def.name);
        if (def.caption[0] != '\0') {
            button->setText(Q(_(def.caption)));
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        } else {
            button->setEnabled(false);
            button->setAutoRaise(true);
            button->setFixedWidth(8);
        }
        if (def.click)
            connect(button, &QToolButton::clicked, this, [this, click = def.click] { (this->*click)(); });
        layout->addWidget(button);
        buttons_[def.name] = button;
    }
    layout->addStretch(1);
    buttons_["TBtn_PLAYALL"]->setVisible(false);
    buttons_["ToolButton3"]->setVisible(false);
    buttons_["TBtn_PAUSE"]->setEnabled(false);
    buttons_["TBtn_STOP"]->setEnabled(false);
    buttons_["TBtn_Edit"]->setToolTip(Q(_("Hide Editor")));
}

void TMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("MainMenu1");
    auto addMenu = [&](const char* name, const char* caption) {
        QMenu* menu = bar->addMenu(Q(_(caption)));
        menu->setObjectName(name);
        menuItems_[name] = menu->menuAction();
        return menu;
    };
    auto addItem = [&](QMenu* menu, const char* name, const char* caption) {
        QAction* action = menu->addAction(Q(_(caption)));
        action->setObjectName(name);
        menuItems_[name] = action;
        return action;
    };

    QMenu* file = addMenu("F1", "File(&F)");
    addItem(file, "N1", "New program files(&N)");
    addItem(file, "O2", "Open program files(&O)");
    addItem(file, "N4", "Save program files(&S)");
    addItem(file, "A1", "Save as program files(&A)");
    QMenu* recent = file->addMenu(Q(_("Recent Files(&F)")));
    recent->setObjectName("N57");
    menuItems_["N57"] = recent->menuAction();
    for (int i = 0; i < 6; ++i) {
        QAction* item = recent->addAction(QString());
        item->setObjectName(QString("playlistmenu%1").arg(i));
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, i] {
            if (!playControl_->state().playing) project_->OpenRecentProject(static_cast<size_t>(i));
        });
        recentItems_.push_back(item);
    }
    recent->addSeparator();
    addItem(recent, "N58", "Clear List");
    file->addSeparator();
    QAction* exit = addItem(file, "N6", "Exit(&X)");
    connect(exit, &QAction::triggered, this, [this] { close(); });

    QMenu* edit = addMenu("E2", "Edit(&E)");
    BuildEditMenu(edit);

    QMenu* setup = addMenu("O1", "Setup(&S)");
    addItem(setup, "S2", "Software Options");

    QMenu* control = addMenu("C1", "Control(&C)");
    QAction* background = addItem(control, "ForgoundBackgroudPlay1", "Background Play");
    backgroundPlayMenu_ = new QMenu(this);
    backgroundPlayMenu_->setObjectName("ForgoundBackgroudPlayMenu");
    connect(background, &QAction::triggered, this, [this] { ForgoundBackgroudPlay1Click(); });
    QAction* monitor = addItem(control, "ScreenMonitor1", "Screen Monitor on");
    connect(monitor, &QAction::triggered, this, [this] { ScreenMonitor1Click(); });

    QMenu* commands = addMenu("M1", "Commands(&M)");
    addItem(commands, "N13", "Connect big screen server");
    addItem(commands, "N14", "Send program to big screen");
    addItem(commands, "N15", "Big screen play");
    addItem(commands, "N16", "Big screen stop");

    QMenu* tools = addMenu("T1", "Tools(&T)");
    connect(addItem(tools, "m1", "Mouse Position"), &QAction::triggered, this, [this] { m1Click(); });
    addItem(tools, "N2G1", "Grid Test");

    addMenu("L1", "Languages(&L)");

    // The tray icon's menu (shown with [Settings] gAutoHide).
    trayMenu_ = new QMenu(this);
    trayMenu_->setObjectName("PopupMenu_tray");
    connect(addItem(trayMenu_, "N26", "Hide all windows"), &QAction::triggered, this,
            [this] { HideAllWindows(); });
    connect(addItem(trayMenu_, "Showallwindows1", "Show all windows"), &QAction::triggered, this,
            [this] { ShowAllWindows(); });
    connect(addItem(trayMenu_, "N67", "Close"), &QAction::triggered, this, [this] { close(); });
    QMenu* help = addMenu("H1", "Help(&H)");
    addItem(help, "N9", "About(&A)");

    // Opening the File, Edit, Setup or Tools menu refreshes its items, except while all screens play.
    const std::pair<QMenu*, const char*> refreshed[] = {
        {file, "F1"}, {edit, "E2"}, {setup, "O1"}, {tools, "T1"}};
    for (const auto& [menu, name] : refreshed)
        connect(menu, &QMenu::aboutToShow, this, [this, name = std::string(name)] { OnMenuSelect(name); });
}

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
        timers_[def.name] = timer;
    }
    connect(timers_["Timer_show"], &QTimer::timeout, this, [this] { Timer_showTimer(); });
}

void TMain::CreateFramePages() {
    // Pages 0 to 16; the screen frame on page 1 and the program-page frame on page 2. The kinds'
    // property frames take their pages when they are first used.
    for (int page = 0; page < 17; ++page) {
        auto* widget = new QWidget(RzPC_FrameAll_);
        widget->setObjectName(QString("FramePage%1").arg(page));
        RzPC_FrameAll_->addWidget(widget);
    }
    auto addLabel = [](QWidget* page, const char* name) {
        auto* label = new QLabel(page);
        label->setObjectName(name);
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(label);
        layout->addStretch(1);
        return label;
    };
    screenFrameLabel_ = addLabel(RzPC_FrameAll_->widget(1), "TFramScreen");
    programFrameLabel_ = addLabel(RzPC_FrameAll_->widget(2), "TFramPlay");
    RzPC_FrameAll_->setCurrentIndex(1);
}

QToolButton* TMain::Button(const std::string& name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

QAction* TMain::MenuItem(const std::string& name) const {
    auto it = menuItems_.find(name);
    return it == menuItems_.end() ? nullptr : it->second;
}

QTimer* TMain::Timer(const std::string& name) const {
    auto it = timers_.find(name);
    return it == timers_.end() ? nullptr : it->second;
}

}  // namespace kav::mainwindow
