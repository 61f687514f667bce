// The main window's commands on the play windows: adding and removing screens, the Hide and Editor
// buttons, the monitor windows, background play and the display choices, and display changes.
#include <spdlog/logger.h>

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <chrono>

#include "platform/win/gettext.h"
#include "platform/win/qt_window_layer.h"
#include "player/foundation/displays/display_list.h"
#include "player/foundation/displays/display_switch.h"
#include "player/foundation/settings/desktop_helpers.h"
#include "player/foundation/settings/settings_file.h"
#include "player/mainwindow/main/main_window.h"
#include "player/mainwindow/main/window_text.h"
#include "player/output/gigabit/gigabit_output.h"

namespace kav::mainwindow {

using kav::win::_;

namespace {

// How long background play waits for the desktop to be extended.
constexpr std::chrono::seconds kDisplayChangeWait{10};

}  // namespace

void TMain::AddAForm_d3d(int32_t Index, int32_t ileft, int32_t itop, int32_t iwidth, int32_t iheight,
                         int32_t irotate, const std::string& name) {
    kav::render::TPlayD3DRender& renderer =
        playWindows_.AddAForm_d3d(Handle(), Index, ileft, itop, iwidth, iheight, irotate, name);
    renderer.set_fshowbackground(true);
    AddScreenSlot(Index, name);
    kav::controllers::gPlayStopFlags().Resize(screens_.Count());
    MakeProject();
    addformproject_d3d(Index);
    renderer.show();
    // A screen added while the operator keeps the play windows hidden stays hidden with the others.
    if (PlayWindowsHidden()) renderer.ScreenVisible(true);
}

void TMain::DelAForm_d3d(int32_t Index) {
    if (Index < 0 || Index >= playWindows_.Count()) return;
    // The tab, tree and adapters go first: they refer to the renderer.
    DelTabSheet(Index);
    playWindows_.DelAForm_d3d(Index);
    MakeProject();
    if (currentScreen_ >= screens_.Count()) currentScreen_ = 0;
}

void TMain::SetEditorHidden(bool hidden) {
    for (QToolButton* button :
         {playToolBar_.Button(PlayButton::TBtn_NEW), playToolBar_.Button(PlayButton::TBtn_OPEN),
          playToolBar_.Button(PlayButton::TBtn_SAVE), playToolBar_.projectSeparator})
        button->setVisible(!hidden);
    playToolBar_.editorSeparator->setVisible(hidden);
    if (hidden && !editorHidden_) {
        // The editor comes back at the size it had.
        Panel_middlew_ = width();
        Panel_middleh_ = std::max(0, height() - Panel_toph_);
    }
    editorHidden_ = hidden;
    // Only the play tool bar stays: no menu, editor or status line.
    menuBar()->setVisible(!hidden);
    playToolBar_.editorPanel->setVisible(!hidden);
    statusBar()->setVisible(!hidden);
    // The layouts take in what was hidden or shown before the window is given its new size;
    // otherwise the minimum size still holds the editor.
    if (QLayout* inner = centralWidget()->layout()) {
        inner->invalidate();
        inner->activate();
    }
    if (QLayout* outer = layout()) {
        outer->invalidate();
        outer->activate();
    }
    if (hidden) {
        playToolBar_.Button(PlayButton::TBtn_Edit)->setToolTip(Q(_("Show Editor")));
        resize(ToolBar1_->sizeHint().width(), Panel_toph_);
    } else {
        playToolBar_.Button(PlayButton::TBtn_Edit)->setToolTip(Q(_("Hide Editor")));
        resize(Panel_middlew_, Panel_toph_ + Panel_middleh_);
    }
    if (playControl_ && playControl_->state().allScreens) MoveToWorkAreaCorner();
}

void TMain::KeepAbovePlayWindows(bool above) {
    kav::win::SetWindowLayer(*this, above ? kav::win::WindowLayer::Above : kav::win::WindowLayer::Normal);
    if (above) raise();
}

void TMain::FitPlayToolBar() {
    // While playing the window holds only the play tool bar, at the bar's own width: a longer caption
    // ("Show" for "Hide") would otherwise push the last buttons out of the window. The window grows or
    // shrinks to the left, so that one in the work area's corner stays there.
    if (QLayout* outer = layout()) {
        outer->invalidate();
        outer->activate();
    }
    const int grow = ToolBar1_->sizeHint().width() - width();
    if (grow == 0) return;
    move(x() - grow, y());
    resize(width() + grow, height());
}

void TMain::TBtn_EditClick() {
    SetEditorHidden(!editorHidden_);
}

bool TMain::PlayWindowsHidden() const {
    return playControl_ && playControl_->state().windowsHidden;
}

void TMain::TBtn_HidewindowClick() {
    // The play control keeps the flag, which starting and stopping play clear.
    const bool hidden = !PlayWindowsHidden();
    playWindows_.hideallplaywindow(hidden);
    playControl_->SetPlayWindowsHidden(hidden);
    QToolButton* button = playToolBar_.Button(PlayButton::TBtn_Hidewindow);
    button->setText(Q(hidden ? _("Show") : _("Hide")));
    button->setProperty("ImageIndex", hidden ? 24 : 25);
    if (editorHidden_) FitPlayToolBar();
    // A single screen fed through the gigabit card shows the desktop while its play window is hidden.
    if (settings_.CapScreenHide) gigabitOutput().gibitcapdestop_hide(hidden, screens_.Count());
}

void TMain::HideAllWindows() {
    if (!settings_.gAutoHide) return;
    hide();
    playWindows_.hideallplaywindow(true);
}

void TMain::ShowAllWindows() {
    if (!settings_.gAutoHide) return;
    show();
    raise();
    activateWindow();
    playWindows_.hideallplaywindow(false);
    if (PlayWindowsHidden()) playWindows_.hideallplaywindow(true);
}

void TMain::ScreenMonitor1Click() {
    QAction* item = MenuItem("ScreenMonitor1");
    if (item->text() == Q(_("Screen Monitor on"))) {
        playWindows_.OpenMonitors();
        item->setText(Q(_("Screen Monitor off")));
    } else {
        playWindows_.CloseMonitors();
        item->setText(Q(_("Screen Monitor on")));
    }
}

void TMain::RefreshBackgroundPlayCaption() {
    MenuItem("ForgoundBackgroudPlay1")
        ->setText(Q(activeDisplays_ >= 2 ? _("Select desktop play") : _("Background Play")));
}

void TMain::BuildDisplayChoices() {
    for (QAction* action : bkplay_displaymenu_)
        delete action;
    bkplay_displaymenu_.clear();
    const kav::foundation::DisplayList displays = kav::foundation::ActiveDisplays();
    for (size_t i = 0; i < displays.entries.size(); ++i) {
        const kav::foundation::tscreenpor& d = displays.entries[i];
        const std::string caption = _("Desktop") + std::to_string(i + 1) + " " +
                                    (d.dmPrimary ? "(" + _("Primary") + ")" : std::string()) + " " +
                                    std::to_string(d.dmWidth) + "x" + std::to_string(d.dmHeight) + " " +
                                    std::to_string(d.dmFrequency) + "Hz";
        auto* action = new QAction(Q(caption), backgroundPlayMenu_);
        action->setObjectName(QString("DesktopChoice%1").arg(i));
        action->setProperty("Tag", static_cast<int>(i));
        action->setCheckable(true);
        action->setChecked(static_cast<int32_t>(i) == settings_.BackGroundplayMonitorID);
        connect(action, &QAction::triggered, this, [this, i] { OnDisplayChoice(static_cast<int32_t>(i)); });
        backgroundPlayMenu_->addAction(action);
        bkplay_displaymenu_.push_back(action);
    }
    MenuItem("ForgoundBackgroudPlay1")->setMenu(bkplay_displaymenu_.empty() ? nullptr : backgroundPlayMenu_);
}

void TMain::OnDisplayChoice(int32_t display) {
    for (QAction* action : bkplay_displaymenu_)
        action->setChecked(false);
    auto check = [this](int32_t index) {
        if (index >= 0 && index < static_cast<int32_t>(bkplay_displaymenu_.size()))
            bkplay_displaymenu_[static_cast<size_t>(index)]->setChecked(true);
    };
    const QRect desktop =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->virtualGeometry() : QRect();
    auto exceeds = [&](kav::render::TPlayD3DRender& r) {
        const kav::foundation::WinRect rect{r.FLeft(), r.FTop(), r.FLeft() + r.FWidth(),
                                            r.FTop() + r.FHeight()};
        return kav::foundation::WindowExceedsScreen(rect, desktop.width(), desktop.height());
    };
    auto moveTo = [&](kav::render::TPlayD3DRender& r) {
        if (kav::render::THostForm* host = r.g_frmscrollbar())
            kav::foundation::MoveWindowToMonitor(host->FormWindow(), display, r.FLeft(), r.FTop(), r.FWidth(),
                                                 r.FHeight());
    };
    auto store = [&] {
        settings_.BackGroundplayMonitorID = display;
        playWindows_.UpdateRendererSettings();
        if (SettingsWritable())
            kav::foundation::SaveBackgroundPlaySettings(settings_, services_.startup.settingsIni);
        check(display);
    };

    if (playWindows_.Count() == 1) {
        kav::render::TPlayD3DRender& r = *playWindows_.gscreenrender(0);
        if (exceeds(r)) {
            check(settings_.BackGroundplayMonitorID);
            return;
        }
        moveTo(r);
        store();
        return;
    }
    store();
    for (int32_t i = 0; i < playWindows_.Count(); ++i) {
        kav::render::TPlayD3DRender& r = *playWindows_.gscreenrender(i);
        if (r.Fd3dWindow() && !exceeds(r)) moveTo(r);
    }
}

void TMain::ForgoundBackgroudPlay1Click() {
    if (!bkplay_displaymenu_.empty()) return;  // the display choices answer instead
    if (activeDisplays_ <= 1) {
        displayChangeSeen_ = false;
        if (services_.system.switchDisplayMode)
            services_.system.switchDisplayMode(2);
        else
            kav::foundation::SwitchDisplayMode(2);
        const auto deadline = clock_.Steady() + kDisplayChangeWait;
        while (!displayChangeSeen_ && clock_.Steady() < deadline) {
            QCoreApplication::processEvents();
            clock_.SleepFor(std::chrono::milliseconds(15));
        }
        if (!displayChangeSeen_) {
            Log("Background play: the desktop was not extended");
            // Without a word the item looked as if it did nothing.
            prompter_->Inform(
                _("Background play needs a second display, and the desktop could not be extended "
                  "to one. Connect a second display and choose Background Play again."),
                _("Background Play"));
        }
    }
    if (activeDisplays_ > 1) RefreshBackgroundPlayCaption();
}

void TMain::OnDisplayChange() {
    int32_t width = 0;
    int32_t height = 0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        width = screen->virtualGeometry().width();
        height = screen->virtualGeometry().height();
    }
    if (width != lastDesktopWidth_ || height != lastDesktopHeight_) {
        if (firstResolutionChange_ && !settings_.BackGroundplay) {
            // Hide the play windows while the desktop settles, and show them again a second later
            // unless the screens were stopped meanwhile.
            firstResolutionChange_ = false;
            TBtn_HidewindowClick();
            QTimer::singleShot(1000, this, [this] {
                if (!playControl_->state().stopped) TBtn_HidewindowClick();
            });
        }
        lastDesktopWidth_ = width;
        lastDesktopHeight_ = height;
    }
    const int count = ActiveDisplayCount();
    if (count != activeDisplays_ && count >= 2) {
        activeDisplays_ = count;
        settings_.BackGroundplayMonitorID = 0;
        playWindows_.UpdateRendererSettings();
        BuildDisplayChoices();
    } else {
        activeDisplays_ = count;
    }
    displayChangeSeen_ = true;
}

}  // namespace kav::mainwindow
