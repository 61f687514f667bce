// The main window's screen control, link status, gigabit output, tools and languages: the presenters,
// the views that show what they ask on the window's widgets, and the menu items, timers and messages
// bound to them.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/passwords/password_seal.h"
#include "common/watchdog/detached_start.h"
#include "platform/win/gettext.h"
#include "platform/win/process_list.h"
#include "platform/win/resources.h"
#include "player/dialogs/info/info_form.h"
#include "player/dialogs/presentation/presentation_form.h"
#include "player/dialogs/softset/soft_set_form.h"
#include "player/dialogs/testpattern/test_pattern_forms.h"
#include "player/dialogs/usermanage/user_forms.h"
#include "player/editors/programframe/program_frame_form.h"
#include "player/editors/screenframe/screen_frame_form.h"
#include "player/editors/textframe/text_frame_form.h"
#include "player/foundation/binding/host_state.h"
#include "player/foundation/binding/operator_operations.h"
#include "player/foundation/binding/window_messages.h"
#include "player/foundation/logging/configure_logging.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/foundation/settings/desktop_helpers.h"
#include "player/foundation/settings/settings_file.h"
#include "player/foundation/usbserial/usb_serial_ports.h"
#include "player/mainwindow/adminpassword/first_password_form.h"
#include "player/mainwindow/busy/busy_indicator.h"
#include "player/mainwindow/busy/run_while_painting.h"
#include "player/mainwindow/languages/languages.h"
#include "player/mainwindow/linkstatus/link_status.h"
#include "player/mainwindow/linkstatus/udev_usb_monitor.h"
#include "player/mainwindow/main/main_app_context.h"
#include "player/mainwindow/main/main_window.h"
#include "player/mainwindow/main/main_window_controls.h"
#include "player/mainwindow/main/window_text.h"
#include "player/mainwindow/screencontrol/screen_control.h"
#include "player/mainwindow/screencontrol/volume_control.h"
#include "player/mainwindow/tools/tool_commands.h"
#include "player/mainwindow/watchdog/vigilo_link.h"
#include "player/output/gigabit/gigabit_output.h"

namespace kav::mainwindow {

using kav::win::_;

// Builds the presenters for screen control, link status, gigabit output, tools and languages, and
// ties them to the window through callbacks. Menu items, timers and window messages call a
// presenter, which answers through the shared view or a callback into the window. All of them work
// on one host state and on settings_. BuildControls must run before the other methods here, which
// use controls_ and gigabit_ mostly without a check. The language switch, the options dialog and
// the sensor window also depend on steps done in a fixed order.
void TMain::BuildControls() {
    controls_ = std::make_unique<Controls>();
    Controls& c = *controls_;
    // A host supplied by the services wins over the one inside Controls. The presenters below all
    // keep this same pointer, gigabit_ included, which is not part of Controls; when ownHost is in
    // use, controls_ must therefore stay alive as long as gigabit_ can use it.
    c.host = services_.library.host != nullptr ? services_.library.host : &c.ownHost;
    c.operations = services_.library.operations;
    if (!c.operations) {
        kav::foundation::OperatorEnvironment environment;
        // Copies logger_ into the closure instead of capturing this, so logging from the
        // operations does not depend on the window.
        environment.log = [logger = logger_](const std::string& text) { logger->info(text); };
        environment.findUsbSerialPort = [](const std::string& id) {
            return kav::foundation::FindUsbSerialComPort(id);
        };
        c.operations = std::make_shared<kav::foundation::OperatorOperations>(services_.library.tunora,
                                                                             *c.host, std::move(environment));
    }

    MainControlWidgets widgets;
    widgets.window = this;
    widgets.handle = Handle();
    widgets.correctTime = MenuItem("Screencorrecttime1");
    // The id serves as the index into both LanguageTable and languageItems, so the table's entries
    // must stand in the order of their ids.
    for (int32_t id = 0; id < kLanguageCount; ++id)
        widgets.languageItems[static_cast<std::size_t>(id)] =
            MenuItem(std::string(LanguageTable()[static_cast<std::size_t>(id)].menuItem));
    widgets.lightTimer = Timer("Timer_light");
    widgets.powerTimer = Timer("Timer_power");
    widgets.host = c.host;
    c.view = std::make_unique<MainControlView>(widgets);
    for (int panel = 0; panel < 2; ++panel) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(QString("StatusPanel%1").arg(panel));
        // The boxes keep their usual widths as a minimum and grow with a longer (translated) text;
        // the result box takes the rest of the bar, and its tooltip holds the whole text.
        label->setMinimumWidth(panel == 0 ? 228 : 200);
        // With the Ignored policy the label's text no longer counts towards its width, so a long
        // result cannot force the window wider; the minimum of 200 still holds.
        if (panel == 1) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The panel number doubles as the stretch factor: 0 keeps the first box at its own width,
        // 1 lets the second grow.
        statusBar()->addWidget(label, panel);
        c.view->panels[panel] = label;
    }
    c.view->retranslate = [this](int32_t id) { RetranslateWindow(id); };
    // The choice takes effect in settings_ in any case; only the copy in the settings file depends
    // on SettingsWritable. The power schedule below follows the same rule for its file.
    c.view->saveLanguageId = [this](int32_t id) {
        settings_.LanguageId = id;
        if (SettingsWritable()) kav::foundation::SaveLanguageId(settings_, services_.startup.settingsIni);
    };
    c.view->mute = [this](bool muted) {
        if (!SetWaveMuted(muted)) Log("the wave output has no mute switch");
    };

    ScreenControlDeps screen;
    screen.tunora = services_.library.tunora;
    screen.host = c.host;
    // A bare pointer: c.operations keeps the object alive and must not be replaced while
    // ScreenControl or LinkStatus uses it.
    screen.operations = c.operations.get();
    screen.settings = &settings_;
    screen.clock = &clock_;
    screen.view = c.view.get();
    screen.savePowerSchedule = [this](const kav::foundation::KavrinovaSettings& s) {
        if (SettingsWritable()) kav::foundation::SavePowerSchedule(s, services_.startup.settingsIni);
    };
    screen.log = [this](const std::string& text) { Log(text); };
    screen.runLong = [](const std::function<void()>& call) { RunWhilePainting(call); };
    // A question supplied by the services replaces the built-in dialogs entirely. The result is
    // true when the guarded command may go ahead, and false when the operator leaves the form
    // without accepting it.
    c.askAdminPassword =
        services_.questions.askAdminPassword ? services_.questions.askAdminPassword : [this] {
            const std::filesystem::path& ini = services_.startup.settingsIni;
            const std::filesystem::path key = kav::common::DefaultPasswordKeyFile();
            // Without a password yet, the first guarded open asks for one (or for a knowing "none").
            FirstPasswordPresenter first(ini, key);
            switch (first.Ask()) {
                case AdminPasswordAsk::FirstPassword: {
                    FirstPasswordForm form(first, *prompter_, this);
                    return form.exec() == QDialog::Accepted;
                }
                case AdminPasswordAsk::Nothing:
                    // The operator chose to go without one: nothing to ask.
                    return true;
                // The one case that does not return here: it goes on to the password form below
                // the switch.
                case AdminPasswordAsk::Password:
                    break;
            }
            // The administrator is the first account of [User].
            kav::dialogs::TfrmManagePass form(kav::dialogs::ReadUserAccounts(ini, key), this);
            return form.exec() == QDialog::Accepted;
        };
    // ScreenControl gets a copy of the same question that UserManagementClick and
    // SoftwareOptionsClick ask, so all guarded commands behave alike.
    screen.askAdminPassword = c.askAdminPassword;
    // playControl_ is tested at each call, and its absence counts as not playing.
    screen.playing = [this] { return playControl_ && playControl_->state().playing; };
    // gigabit_ is created further down and is looked up only when this is called, so ScreenControl
    // must not call it from its constructor.
    screen.restartGigabit = [this] {
        output::GigabitOutput& output = *gigabit_;
        output.stopgibitsend();
        output.startgibitsend();  // does nothing outside GigE mode
    };
    c.screen = std::make_unique<ScreenControl>(std::move(screen));

    output::GigabitOutputDeps gigabit;
    gigabit.host = c.host;
    gigabit.transport = services_.gigabitTransport.get();
    gigabit.mainWindow = Handle();
    gigabit.clock = &clock_;
    // Read from settings_ at each call, so screens added or removed in the options dialog are seen
    // without rebuilding the output.
    gigabit.screenSizes = [this] {
        std::vector<kav::output::GigabitScreenSize> sizes;
        for (const kav::foundation::screenlist& s : settings_.screens)
            sizes.push_back({s.iwidth, s.iheight});
        return sizes;
    };
    gigabit.firstScreenRect = [this] {
        // Calling front on an empty list is undefined, so without screens a default rectangle is
        // returned.
        if (settings_.screens.empty()) return output::DesktopRect{};
        const kav::foundation::screenlist& s = settings_.screens.front();
        return output::DesktopRect{s.ileft, s.itop, s.iwidth, s.iheight};
    };
    // The order matters to the reader of the pair: the maximum comes first, the minimum second.
    gigabit.packetSizes = [this] {
        return std::pair{settings_.GigabitMaxPacket, settings_.GigabitMinPacket};
    };
    // The tools are created after the output, which itself is created while controls_ is already
    // set. Until they exist the answer is false.
    gigabit.testRunning = [this] { return controls_ && controls_->tools && controls_->tools->TestRunning(); };
    gigabit.log = [this](const std::string& text) { Log(text); };
    gigabit_ = std::make_unique<output::GigabitOutput>(std::move(gigabit));

    LinkStatusDeps link;
    link.host = c.host;
    // Without the library LinkStatus gets null here, although c.operations itself is set;
    // ScreenControl receives the operations in both cases.
    link.operations = services_.library.tunora != nullptr ? c.operations.get() : nullptr;
    link.view = c.view.get();
    link.findUsbSerialPort = [](const std::string& id) { return kav::foundation::FindUsbSerialComPort(id); };
    // Posted rather than called directly, so ScreenControl handles the finished check from the
    // message loop, after LinkStatus has returned.
    link.postLinkChecked = [this] { kav::win::PostMessage(Handle(), kav::foundation::kMsgLinkChecked); };
    link.setGigabitRun = [this](bool run) { gigabit_->SetRun(run); };
    link.runLong = [](const std::function<void()>& call) { RunWhilePainting(call); };
    c.link = std::make_unique<LinkStatus>(std::move(link));

    ToolDeps tools;
    tools.settings = &settings_;
    tools.clock = &clock_;
    tools.prompter = prompter_.get();
    tools.programFolder = services_.startup.programFolder;
    tools.programPath = services_.startup.programPath;
    tools.playing = [this] { return playControl_ && playControl_->state().playing; };
    // Detached, and without the termination signals the player blocks for itself: started with them
    // blocked, a companion would ignore an ordinary kill or Ctrl+C.
    tools.launch = [](const std::filesystem::path& program, const std::vector<std::string>& arguments) {
        // Only a positive result counts as started; zero or a negative value is reported as a
        // failed launch.
        return kav::common::StartDetachedProcess(program, arguments) > 0;
    };
    tools.processRunning = [](const std::string& name) {
        return !kav::win::FindProcessesByName(name).empty();
    };
    // The mark is set before the save, so that whatever the save sets off can already read it.
    tools.saveProject = [this] {
        project_->leavingForCapture = true;
        project_->TBtn_SAVEClick();
    };
    tools.closeMainWindow = [this] { close(); };
    tools.showEnvironmentForm = services_.helpers.showEnvironmentForm;
    tools.createTestWindow = services_.helpers.createTestWindow;
    tools.freeTestWindow = services_.helpers.freeTestWindow;
    tools.runTestDialog = [this](const std::string& caption) {
        std::unique_ptr<QDialog> dialog;
        // The comparison is with the untranslated caption, as passed by the N2G1 and N34 menu
        // items. Any other text opens the colour test, so a new test pattern needs a branch of its
        // own.
        if (caption == "Grid Test")
            dialog = std::make_unique<kav::dialogs::TFrm_gridtest>(services_.helpers.testPatterns, this);
        else
            dialog = std::make_unique<kav::dialogs::TFrm_ColorTest>(services_.helpers.testPatterns, this);
        dialog->exec();
    };
    // Hides or restores the main window and the play windows together. On the way back the Hide
    // button's caption tells whether the operator had hidden the play windows: both sides of the
    // comparison are in the current language, and "Show" means they were hidden.
    tools.hideWindows = [this](bool hide) {
        if (hide) {
            this->hide();
            playWindows_.hideallplaywindow(true);
        } else {
            showNormal();
            // Play windows hidden by the Hide button stay hidden.
            if (playView_.ButtonCaption(PlayButton::TBtn_Hidewindow) != _("Show"))
                playWindows_.hideallplaywindow(false);
        }
    };
    tools.gigabit = gigabit_.get();
    tools.host = c.host;
    tools.runPresentationWindow = [this] {
        std::vector<kav::dialogs::PresentationScreen> screens;
        for (const kav::foundation::screenlist& screen : settings_.screens)
            screens.push_back({screen.iname, screen.ileft, screen.itop, screen.iwidth, screen.iheight});
        kav::dialogs::TfrmSildor window(services_.helpers.presentation, std::move(screens));
        // The final size must be known before the window is centred. On a free desktop area of
        // 1920 by 1080 the centre is (959, 539); a window of 400 by 300 has its own centre at
        // (199, 149), so its corner goes to (760, 390).
        window.adjustSize();
        if (const QScreen* desktop = QGuiApplication::primaryScreen())
            window.move(desktop->availableGeometry().center() - window.rect().center());
        window.exec();
    };
    tools.shutdownComputer = services_.system.shutdownComputer ? services_.system.shutdownComputer : [] {
        return kav::foundation::ShutdownComputer();
    };
    // Tm_shutdown is owned by the window; the tools only start and stop it, and its ticks come
    // back to them through Tm_shutdownTimer.
    tools.shutdownTimer = [this](bool start) {
        if (start) {
            Timer("Tm_shutdown")->start();
        } else {
            Timer("Tm_shutdown")->stop();
        }
    };
    tools.log = [this](const std::string& text) { Log(text); };
    c.tools = std::make_unique<ToolCommands>(std::move(tools));

    c.languages = std::make_unique<LanguageSwitcher>(*c.view, services_.system.systemLanguageId,
                                                     services_.system.selectCatalog);

    if (services_.options.watchUsb) {
        // The text is captured by value because the queued call runs after the monitor's callback
        // has returned. With the window as context object, Qt drops calls still pending when the
        // window is destroyed.
        c.usb = std::make_unique<UdevUsbMonitor>([this](const std::string& uevent) {
            // From the monitor thread to the main thread.
            QMetaObject::invokeMethod(
                this, [this, uevent] { OnUsbUevent(uevent); }, Qt::QueuedConnection);
        });
    }

    // Binding comes last: the handlers use the presenters without testing them, so all of these
    // must exist before a click, tick or message can arrive.
    BindControlMenus();
    BindControlMessages();
}

// Connects menu items and timers to the presenters. The handlers reach through controls_ at the
// time of the click rather than keeping a presenter's address.
void TMain::BindControlMenus() {
    auto bind = [this](const char* name, auto handler) {
        // A name without a menu item is skipped quietly, so a misspelt name shows up only as an
        // item that does nothing.
        if (QAction* item = MenuItem(name)) connect(item, &QAction::triggered, this, handler);
    };
    bind("SPowerOn", [this] { controls_->screen->SPowerOnClick(); });
    bind("SPowerOff", [this] { controls_->screen->SPowerOffClick(); });
    bind("tmi_lock", [this] { controls_->screen->LockClick(true); });
    bind("tmi_unlock", [this] { controls_->screen->LockClick(false); });
    bind("blankscreen1", [this] { controls_->screen->BlankScreen(true); });
    bind("unblankscreen1", [this] { controls_->screen->BlankScreen(false); });
    bind("Screencorrecttime1", [this] { controls_->screen->ScreenCorrectTimeClick(); });
    bind("S6", [this] { SensorStateClick(); });
    bind("ScreenSet", [this] { controls_->screen->ScreenSetClick(); });
    bind("U1", [this] { UserManagementClick(); });
    bind("S2", [this] { SoftwareOptionsClick(); });
    bind("Videoprocessor1", [this] { controls_->screen->Videoprocessor1Click(); });
    bind("TMeiI_Sensor", [this] { SensorStateClick(); });
    bind("M2", [this] { controls_->tools->StartCompanion("tintor"); });
    bind("G1", [this] { controls_->tools->G1Click(); });
    // geometry leaves out the window frame and title bar, so the form is given the inner area of
    // the window.
    bind("EnvironmentCheck1", [this] {
        const QRect r = geometry();
        controls_->tools->EnvironmentCheckClick({r.left(), r.top(), r.width(), r.height()});
    });
    bind("N2G1", [this] { controls_->tools->TestPatternClick("Grid Test"); });
    bind("N34", [this] { controls_->tools->TestPatternClick("Color Test"); });
    bind("powerpointplay1", [this] { controls_->tools->PresentationPlayClick(); });
    // The temporary string lives until bind returns, which is enough because bind uses the name
    // only for the lookup. The id is copied into the handler, since the loop variable is gone by
    // the time of a click.
    for (const LanguageEntry& entry : LanguageTable())
        bind(std::string(entry.menuItem).c_str(), [this, id = entry.id] { L_LanguageClick(id); });

    connect(Timer("Timer_light"), &QTimer::timeout, this, [this] { controls_->screen->Timer_lightTimer(); });
    connect(Timer("Timer_power"), &QTimer::timeout, this, [this] { controls_->screen->Timer_powerTimer(); });
    connect(Timer("Timer_Sensorchk"), &QTimer::timeout, this, [this] { Timer_SensorchkTimer(); });
    connect(Timer("Tm_shutdown"), &QTimer::timeout, this, [this] { controls_->tools->Tm_shutdownTimer(); });
}

// Routes window messages to the presenters, each handler answering 0. Only the link state message
// carries data that is used, its LParam. A message added here must also be added to
// UnbindControlMessages.
void TMain::BindControlMessages() {
    messages_.Bind(kav::foundation::kMsgLinkChecked, [this](kav::win::WParam, kav::win::LParam) {
        controls_->screen->WMLinkChecked();
        return kav::win::LResult{0};
    });
    messages_.Bind(kav::foundation::kLinkStateMessage, [this](kav::win::WParam, kav::win::LParam l) {
        controls_->link->WMLinkStateChanged(l);
        return kav::win::LResult{0};
    });
    messages_.Bind(kav::foundation::kGigabitFrameSentMessage, [this](kav::win::WParam, kav::win::LParam) {
        gigabit_->WMGigabitRoundSent();
        return kav::win::LResult{0};
    });
    messages_.Bind(kav::foundation::kGigabitOutputStopMessage, [this](kav::win::WParam, kav::win::LParam) {
        gigabit_->WMGigabitPause();
        return kav::win::LResult{0};
    });
    messages_.Bind(kav::foundation::kGigabitOutputStartMessage, [this](kav::win::WParam, kav::win::LParam) {
        gigabit_->WMGigabitResume();
        return kav::win::LResult{0};
    });
}

// Takes back the five bindings of BindControlMessages. The handlers use controls_ and gigabit_
// unchecked, so this has to happen before either of them is destroyed.
void TMain::UnbindControlMessages() {
    messages_.Unbind(kav::foundation::kMsgLinkChecked);
    messages_.Unbind(kav::foundation::kLinkStateMessage);
    messages_.Unbind(kav::foundation::kGigabitFrameSentMessage);
    messages_.Unbind(kav::foundation::kGigabitOutputStopMessage);
    messages_.Unbind(kav::foundation::kGigabitOutputStartMessage);
}

// The link is checked before the output starts, because LinkStatus holds the setGigabitRun
// callback and can set the output's run state during the check.
void TMain::LinkCheckAtStart() {
    controls_->link->CheckLink();
    gigabit_->StartAtProgramStart();
    // The multi-function card's sensors feed the sensor elements from the start.
    if (services_.library.tunora != nullptr) Timer("Timer_Sensorchk")->start();
}

// Builds the sensor window once and leaves it hidden; SensorStateClick places and shows it. A
// second call returns at once, so anyone who wants it made anew must reset sensorForm first, as
// L_LanguageClick does.
void TMain::createsensor_form() {
    if (controls_->sensorForm) return;
    auto form = std::make_unique<QDialog>(this);
    form->setObjectName("TfrmSensor");
    form->setWindowTitle(Q(_("Sensor Options")));
    form->resize(516, 462);
    auto* layout = new QVBoxLayout(form.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(form.get());
    panel->setObjectName("pnl_Main");
    layout->addWidget(panel);
    // The library receives native window handles, and winId creates the native window if there is
    // none yet. Without the library, or without this entry point, the panel stays empty.
    if (services_.library.tunora != nullptr && services_.library.tunora->Led_MFCMonitor != nullptr)
        services_.library.tunora->Led_MFCMonitor(static_cast<uintptr_t>(panel->winId()),
                                                 static_cast<uintptr_t>(form->winId()), settings_.LanguageId);
    // The dialog has the window as its Qt parent but is owned by sensorForm. Deleting it takes it
    // off the parent's list of children, so it is not deleted twice.
    controls_->sensorForm = std::move(form);
    // Needed here as well as at program start, because L_LanguageClick stops the timer before the
    // form is made again.
    Timer("Timer_Sensorchk")->start();
}

// Refused without a message while playing, and ended when the administrator question is not
// passed. The form works with the settings file and the key; afterwards only the values held in
// settings_ are brought up to date.
void TMain::UserManagementClick() {
    if (playControl_ && playControl_->state().playing) return;
    if (!controls_->askAdminPassword()) return;
    const std::filesystem::path key = kav::common::DefaultPasswordKeyFile();
    kav::dialogs::TfrmUserManage form(kav::dialogs::ReadUserAccounts(services_.startup.settingsIni, key),
                                      services_.startup.settingsIni, key, *prompter_, this);
    if (form.exec() != QDialog::Accepted) return;
    settings_.UserCheck = form.presenter().accounts().logonAtStart;
    // Numb follows the number of accounts, so it is taken from the list after the dialog has been
    // accepted.
    settings_.Numb = static_cast<int32_t>(form.presenter().accounts().users.size());
}

// Changes the software options and makes the number of screens follow them. Both early returns
// come before the output is stopped, so a refused call leaves it running undisturbed.
void TMain::SoftwareOptionsClick() {
    if (playControl_ && playControl_->state().playing) return;
    if (!controls_->askAdminPassword()) return;
    // The options may change the adapter or the screens: the output restarts afterwards.
    gigabit_->stopgibitsend();
    kav::dialogs::TfrmSoftSet form(kav::dialogs::OptionsOf(settings_), settings_.LedScreenCount, *prompter_,
                                   this);
    if (form.exec() == QDialog::Accepted) {
        const kav::dialogs::OptionsChange change = kav::dialogs::ApplyOptions(form.options(), settings_);
        playWindows_.UpdateRendererSettings();
        // A screen may have no canvas, hence the test for each one.
        for (int32_t i = 0; i < screens_.Count(); ++i)
            if (auto* canvas = playWindows_.screenCanvas(i))
                canvas->d3d_updatebtnshow(settings_.Showframeborder);
        // Adds screens at the end, the settings entry first and then its window, so both lists
        // keep the same indexes. Going from 2 screens to 4 creates indexes 2 and 3, named LED3 and
        // LED4. The loop ends only because AddAForm_d3d raises screens_.Count.
        while (screens_.Count() < change.screensAfter) {
            const int32_t index = screens_.Count();
            kav::foundation::screenlist screen;
            screen.index = index;
            screen.iname = "LED" + std::to_string(index + 1);
            settings_.screens.push_back(screen);
            AddAForm_d3d(index, screen.ileft, screen.itop, screen.iwidth, screen.iheight, screen.irotate,
                         screen.iname);
        }
        // Removes screens from the end, so the remaining indexes do not shift, and keeps at least
        // one. Going from 3 to 1 deletes index 2 and then index 1; a requested 0 would also stop
        // at one screen.
        while (screens_.Count() > change.screensAfter && screens_.Count() > 1) {
            DelAForm_d3d(screens_.Count() - 1);
            settings_.screens.pop_back();
        }
        // Taken from the screens that really exist now, not from the requested number, and set
        // before the settings are saved.
        settings_.WndRectCount = screens_.Count();
        // A new screen's tree selects its first page, which showed that page's frame under the tab
        // still shown: the frame follows the shown screen's selection again.
        if (change.screensAfter > change.screensBefore)
            if (ScreenSlot* slot = screens_.Slot(currentScreen_))
                if (TreeNode* selected = slot->tree->Selected())
                    RunScreenSelection(currentScreen_, *selected);
        // With settings that may not be written, the changes still apply to the running program
        // but are gone at the next start.
        if (SettingsWritable()) {
            kav::foundation::SaveSoftwareSettings(settings_, services_.startup.settingsIni);
            kav::foundation::SaveWindowRects(settings_, services_.startup.settingsIni);
        }
        if (change.screensBefore != change.screensAfter) createselect_popumenu();
        // vigilo_ may be unset, and then there is nobody to send the changed restart settings to.
        if (change.restartChanged && vigilo_) vigilo_->SendMonitorSettings();
    }
    // Also reached when the dialog was cancelled, since the output was stopped before it opened.
    gigabit_->startgibitsend();
    // Playing all screens at once is offered only from two screens upwards.
    playToolBar_.Button(PlayButton::TBtn_PLAYALL)->setVisible(screens_.Count() >= 2);
}

// Opens the sensor window beside the main one without blocking it. The form is created first
// because its width and height go into the position, and whether something is playing affects the
// position too.
void TMain::SensorStateClick() {
    createsensor_form();
    QDialog* form = controls_->sensorForm.get();
    const QRect r = geometry();
    const auto [left, top] = SideWindowOrigin({r.left(), r.top(), r.width(), r.height()}, form->width(),
                                              form->height(), playControl_ && playControl_->state().playing);
    form->move(left, top);
    form->show();
}

// Passes the sensor readings to the elements that show them. The timer rests during the reading,
// so ticks cannot overlap a slow one and the next interval counts from its end.
void TMain::Timer_SensorchkTimer() {
    QTimer* timer = Timer("Timer_Sensorchk");
    timer->stop();
    // Without a readout the previous texts stay in place, and the timer is started again all the
    // same.
    if (const auto readout = controls_->screen->Timer_SensorchkTimer()) {
        kav::model::SensorTexts texts;
        texts.temperature1Celsius = readout->temperature.a0;
        texts.temperature1Fahrenheit = readout->temperature.b0;
        texts.temperature2Celsius = readout->temperature.a1;
        texts.temperature2Fahrenheit = readout->temperature.b1;
        texts.humidity1 = readout->humidity.h0;
        texts.humidity2 = readout->humidity.h1;
        appContext_->SetSensorReadings(std::move(texts));
    }
    timer->start();
}

// Runs on the main thread, through the queued call set up in BuildControls. Events that
// ParseUsbUevent does not recognise are dropped.
void TMain::OnUsbUevent(const std::string& uevent) {
    if (const std::optional<UsbSerialEvent> event = ParseUsbUevent(uevent))
        controls_->link->OnUsbEvent(*event);
}

// Switches the language and then refreshes what does not follow by itself: the canvas menus, an
// open notification window, the sensor window and the title.
void TMain::L_LanguageClick(int32_t tag) {
    // Captions that follow a state are read in the old language before the switch.
    controls_->hiddenByButton = playView_.ButtonCaption(PlayButton::TBtn_Hidewindow) == _("Show");
    controls_->playListCaption = playView_.ButtonCaption(PlayButton::TBtn_PLAYSelect) == _("Play List");
    controls_->languages->L_LanguageClick(tag);
    for (int32_t i = 0; i < screens_.Count(); ++i)
        if (auto* canvas = playWindows_.screenCanvas(i)) canvas->modifypopumenuLanguage();
    // The notification window, not modal, may be open: it keeps what the operator typed.
    if (auto* info = dynamic_cast<kav::dialogs::TfrmInfo*>(findChild<QWidget*>("frmInfo")))
        info->Retranslate();
    // The library's monitor is made again in the new language.
    if (controls_->sensorForm) {
        // Read before the form is destroyed, so that a visible window comes back visible and a
        // hidden one stays hidden.
        const bool shown = controls_->sensorForm->isVisible();
        // The order counts: first the timer stops, then the library closes its monitor, and only
        // then is the form deleted, because the library was given the handle of a panel inside it.
        Timer("Timer_Sensorchk")->stop();
        if (services_.library.tunora != nullptr && services_.library.tunora->CloseMFCMonitor != nullptr)
            services_.library.tunora->CloseMFCMonitor();
        controls_->sensorForm.reset();
        if (shown) {
            SensorStateClick();
        } else {
            createsensor_form();
        }
    }
    std::string caption = _("Kavrinova 2017 RARI Rivod Odever");
    // The file name is added with its extension: a project at shows/demo.xyz puts "-demo.xyz"
    // behind the program's title.
    if (project_ && !project_->CurrentProjectPath().empty())
        caption += "-" + project_->CurrentProjectPath().filename().string();
    setWindowTitle(Q(caption));
}

int32_t TMain::uselanguages() {
    return controls_->languages->uselanguages(settings_.LanguageId);
}

// Renews the window's texts from the catalog in use, so the new catalog must be selected before
// this runs. Frames that have not been created yet are left out.
void TMain::RetranslateWindow(int32_t languageId) {
    // Every window of the program, those open and those opened later, follows the script's direction.
    QGuiApplication::setLayoutDirection(IsRightToLeft(languageId) ? Qt::RightToLeft : Qt::LeftToRight);
    for (QAction* action : findChildren<QAction*>()) {
        // The lookup starts from the stored catalog key, not from the text on display, so the
        // language can be switched any number of times. Actions and buttons without a key keep
        // their text.
        const QVariant key = action->property(kCatalogKey);
        if (key.isValid()) action->setText(Q(_(key.toString().toStdString().c_str())));
    }
    for (QToolButton* button : findChildren<QToolButton*>()) {
        const QVariant key = button->property(kCatalogKey);
        if (key.isValid()) button->setText(Q(_(key.toString().toStdString().c_str())));
    }
    // Captions that follow a state.
    RefreshBackgroundPlayCaption();
    MenuItem("ScreenMonitor1")
        ->setText(Q(playWindows_.AnyMonitorOpen() ? _("Screen Monitor off") : _("Screen Monitor on")));
    // Decided by the marks saved in L_LanguageClick: the button still carries the old language's
    // caption here, which would no longer match a text from the new catalog.
    playView_.SetButtonCaption(PlayButton::TBtn_Hidewindow,
                               controls_->hiddenByButton ? _("Show") : _("Hide"));
    playView_.SetButtonCaption(PlayButton::TBtn_PLAYSelect,
                               controls_->playListCaption ? _("Play List") : _("Playlist"));
    if (screenFrame_ != nullptr) {
        // The screen frame's welcome picture of the language, when the program carries it.
        QLabel* welcome = screenFrame_->Image_weclome;
        const std::string_view picture = WelcomePictureName(languageId);
        // Records the chosen picture's name even if the picture itself cannot be loaded.
        welcome->setProperty("welcomePicture", QString::fromLatin1(picture.data(), picture.size()));
        QPixmap pixmap;
        // If the resource is absent or is not a readable JPG, the label keeps its present picture.
        // Pictures are only ever scaled down: one 800 wide becomes 360, one 200 wide stays at 200.
        if (const auto bytes = kav::win::LoadResource(picture);
            bytes && pixmap.loadFromData(bytes->data(), static_cast<uint>(bytes->size()), "JPG"))
            welcome->setPixmap(pixmap.scaledToWidth(std::min(pixmap.width(), 360), Qt::SmoothTransformation));
        screenFrame_->Retranslate();
    }
    if (programFrame_ != nullptr) programFrame_->Retranslate();
    for (auto& [page, frame] : areaFrames_)
        frame->Translate(languageId);
    // Built anew from the link's present state, as this text has no fixed catalog key.
    controls_->view->SetPanelText(0, controls_->link->LinkText());
    controls_->view->RetranslatePanel();
}

// Like the accessors below, this dereferences without a test, so it may be called only after
// BuildControls.
ScreenControl& TMain::screenControl() {
    return *controls_->screen;
}
LinkStatus& TMain::linkStatus() {
    return *controls_->link;
}
output::GigabitOutput& TMain::gigabitOutput() {
    return *gigabit_;
}
ToolCommands& TMain::tools() {
    return *controls_->tools;
}
kav::foundation::HostState& TMain::host() {
    return *controls_->host;
}

// Gives an empty text for a panel number other than 0 or 1, or for a panel without a label. The
// number is tested first, before it is used as an index.
std::string TMain::StatusPanelText(int32_t panel) const {
    if (panel < 0 || panel > 1 || controls_->view->panels[panel] == nullptr) return {};
    return controls_->view->panels[panel]->text().toStdString();
}

// The colour is worked out from the host's success flag at the time of the call and not read from
// the label.
uint32_t TMain::StatusPanelColour() const {
    return StatusTextColour(controls_->host->success);
}

}  // namespace kav::mainwindow
