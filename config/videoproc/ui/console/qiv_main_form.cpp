/*
 * Builds and runs the console dialog of a video processor. Handlers of the widgets pass the user's
 * actions to console_, and Refresh writes console_.view() back into the widgets, with filling_ set
 * so that the filling is not taken for input. Messages bound on window_ bring in link reports,
 * canvas actions and the worker's feature switching. ShowQIVConsole runs the dialog modally: the
 * constructor builds the pages, the first show sets language and colours and starts a connection,
 * and the destructor detaches the worker and saves the configuration.
 */
#include "config/videoproc/ui/console/qiv_main_form.h"
#include "config/api/window_language.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include <spdlog/spdlog.h>

#include "common/menubutton/menu_button.h"
#include "config/link/videoproc/protocol/exchange/qiv_texts.h"
#include "config/model/common/shared_data.h"
#include "config/model/common/shared_tables.h"
#include "config/videoproc/ui/canvas/canvas_scheme.h"
#include "config/videoproc/ui/canvas/canvas_widget.h"
#include "config/videoproc/ui/canvas/image_caption.h"
#include "config/videoproc/ui/canvas/image_page_profile.h"
#include "config/videoproc/ui/canvas/image_windows.h"
#include "config/videoproc/ui/console/canvas_scale_bar.h"
#include "config/videoproc/ui/console/qiv_console_pages.h"
#include "config/videoproc/ui/debugpanel/debug_panel.h"
#include "config/videoproc/ui/fastswitch/fast_switch_form.h"
#include "config/videoproc/ui/imagelayout/image_layout_page.h"
#include "config/videoproc/ui/otherpage/other_settings_page.h"
#include "config/videoproc/ui/otherpage/wireless_screen_panel.h"
#include "config/videoproc/ui/scheduledialog/schedule_dialog.h"
#include "config/videoproc/ui/scheme/color_scheme.h"
#include "config/videoproc/ui/scheme/scheme_painter.h"
#include "config/videoproc/ui/upgradepage/firmware_upgrade_panel.h"
#include "config/videoproc/ui/usbplayback/usb_playback_panel.h"
#include "config/videoproc/ui/usermodepage/mode_page.h"
#include "platform/win/clock.h"
#include "platform/win/gettext.h"

namespace kav::vp {
namespace {

// Given to the dialog as its object name and looked for by ShowQIVConsole to find a console that
// is already open, so both must use this constant.
constexpr const char* kWindowName = "TFQIV_Main";
// The worker's feature switching, handed from its thread to the window's (wParam: link::ConsoleEnable).
constexpr std::uint32_t WM_QIV_CONSOLE_ENABLE = win::WM_USER + 1201;

// Reads the text as UTF-8, which is what fromStdString expects; toStdString turns the user's input
// back the same way.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Returns the widget it was given, so that creating, naming and storing it fit in one expression.
// The names matter beyond styling: findChild looks up several widgets and dialogs by them.
template <typename W>
W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The console's language: opened from the configuration window, its language; otherwise the user's when
// none is given.
int ConsoleLanguage(int languageId, bool fromSendDevice) {
    // With fromSendDevice the given id is taken as it is; otherwise it is resolved together with
    // the system's locale name.
    int language = fromSendDevice
                       ? languageId
                       : api::ResolveLanguageIndex(languageId, QLocale::system().name().toStdString());
    // An id without a language code falls back to 1, so callers get a language that can be looked
    // up whenever 1 itself has a code.
    if (!cfg::LanguageCode(language)) language = 1;
    return language;
}

}  // namespace

// Builds the whole window but opens nothing: the language id, the colour id and m_TxtoQIV are set
// by the caller after construction, so whatever depends on them waits for showEvent.
TFQIV_Main::TFQIV_Main(TQIVConsoleEnvironment env, QWidget* parent)
    : QDialog(parent),
      guard_(env.guard),
      worker_(env.worker),
      shared_(env.shared),
      console_(std::move(env), 0) {
    setObjectName(QString::fromLatin1(kWindowName));
    console_.SetWindow(window_.handle());
    setMinimumSize(800, 600);
    resize(1236, 682);

    auto* root = new QVBoxLayout(this);
    rzpgcntrl_Mmenu = Named(new QTabWidget(this), "rzpgcntrl_Mmenu");
    auto* device = Named(new QWidget, "rztbsht_Device");
    BuildDevicePage(device);
    // The order of the three addTab calls is fixed: Device is tab 0, Source 1 and Option 2, and
    // the captions here as well as ApplyFeatures address them by these numbers.
    rzpgcntrl_Mmenu->addTab(device, QString());
    Text("Device", [this](const QString& t) { rzpgcntrl_Mmenu->setTabText(0, t); });
    auto* source = Named(new QWidget, "rztbsht_Source");
    auto* sourceLayout = new QHBoxLayout(source);
    rztb_Win_Select = Named(new QLabel(source), "rztb_Win_Select");
    sourceLayout->addWidget(rztb_Win_Select);
    sourcePage_ = new TQIVImageSourcePage(
        console_.imageLayout(), [this] { Refresh(); }, source);
    sourceLayout->addWidget(sourcePage_, 1);
    // The panel gets a function instead of two values, so each call reads the flags as they are
    // then, after any later change of features.
    sourceLayout->addWidget(new TQIVUsbPanel(QIVPageEnvironmentOf(console_), [this] {
        return TQIVUsbEnabled{console_.view().features.usbVisible, console_.view().features.usbToolbar};
    }));
    rzpgcntrl_Mmenu->addTab(source, QString());
    Text("Signal source", [this](const QString& t) { rzpgcntrl_Mmenu->setTabText(1, t); });
    auto* option = Named(new QWidget, "rztbsht_Option");
    auto* optionLayout = new QHBoxLayout(option);
    auto* setup = Named(new QPushButton(option), "rztb_Paras_Send");
    rzpnl_Schedule_Background = Named(new QWidget(option), "rzpnl_Schedule_Background");
    auto* scheduleLayout = new QHBoxLayout(rzpnl_Schedule_Background);
    scheduleLayout->setContentsMargins(0, 0, 0, 0);
    auto* timing = Named(new QPushButton(rzpnl_Schedule_Background), "rztb_Schedule_Timing");
    Text("Setup parameters", [setup](const QString& t) { setup->setText(t); });
    Text("Timing", [timing](const QString& t) { timing->setText(t); });
    auto* exportConfig = Named(new QPushButton(option), "rztb_Config_Export");
    auto* importConfig = Named(new QPushButton(option), "rztb_Config_Import");
    Text("Export config", [exportConfig](const QString& t) { exportConfig->setText(t); });
    Text("Import config", [importConfig](const QString& t) { importConfig->setText(t); });
    optionLayout->addWidget(exportConfig);
    optionLayout->addWidget(importConfig);
    optionLayout->addWidget(setup);
    scheduleLayout->addWidget(timing);
    auto* schedule = Named(new QPushButton(rzpnl_Schedule_Background), "rztb_Schedule_Task");
    Text("Schedule", [schedule](const QString& t) { schedule->setText(t); });
    scheduleLayout->addWidget(schedule);
    optionLayout->addWidget(rzpnl_Schedule_Background);
    connect(schedule, &QPushButton::clicked, this, [this] { OpenScheduleDialog(); });
    rzpnl_Switch_Background = Named(new QWidget(option), "rzpnl_Switch_Background");
    auto* switchLayout = new QHBoxLayout(rzpnl_Switch_Background);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    auto* fastMode = Named(new QPushButton(rzpnl_Switch_Background), "rztb_Switch_Fast");
    Text("Fast mode", [fastMode](const QString& t) { fastMode->setText(t); });
    switchLayout->addWidget(fastMode);
    optionLayout->addWidget(rzpnl_Switch_Background);
    optionLayout->addWidget(new TQIVWirelessScreenPanel(
        QIVPageEnvironmentOf(console_), [this] { return console_.view().features.otherControls; }));
    // Profile, enabled flag and apply-to-all choice are read at the click, so the dialog starts
    // from the device shown at that moment and not from the one known when the button was built.
    connect(fastMode, &QPushButton::clicked, this, [this, &qiv = env.qiv, &comm = env.link] {
        ShowFastSwitchDialog({console_.dispatcher(), comm, qiv, shared_, console_.profile()},
                             console_.view().features.enabled, console_.pages().ApplyAll(), this);
    });
    connect(exportConfig, &QPushButton::clicked, this, [this] { ExportConfigClick(); });
    connect(importConfig, &QPushButton::clicked, this, [this] { ImportConfigClick(); });
    optionLayout->addStretch();
    connect(setup, &QPushButton::clicked, this, [this] {
        console_.SetupParameters(true);
        Refresh();
    });
    connect(timing, &QPushButton::clicked, this, [this] {
        console_.SendTiming();
        Refresh();
    });
    rzpgcntrl_Mmenu->addTab(option, QString());
    Text("Option", [this](const QString& t) { rzpgcntrl_Mmenu->setTabText(2, t); });
    root->addWidget(rzpgcntrl_Mmenu);

    auto* middle = new QHBoxLayout;
    middle->addWidget(BuildGroupBar());
    rzpgcntrl_Settings = Named(new QTabWidget(this), "rzpgcntrl_Settings");
    rzpgcntrl_Settings->setFixedWidth(297);
    // The group bar chooses the page: the page control shows no tabs of its own.
    rzpgcntrl_Settings->tabBar()->hide();
    // Needs rzpgcntrl_Settings, to which it adds a tab for each page it builds.
    AddSettingsPages();
    middle->addWidget(rzpgcntrl_Settings);

    auto* client = pnl_Client = Named(new QWidget(this), "pnl_Client");
    auto* clientLayout = new QVBoxLayout(client);
    scrlbx_Picture = Named(new QScrollArea(client), "scrlbx_Picture");
    // The inner widget follows the size of the box, so a resize of the box arrives at the event
    // filter below as a resize of that widget, and the canvas is fitted to it there.
    scrlbx_Picture->setWidgetResizable(true);
    scrlbx_Picture->setWidget(new QWidget);
    scrlbx_Picture->widget()->installEventFilter(this);
    clientLayout->addWidget(scrlbx_Picture, 1);
    scaleBar_ = new TCanvasScaleBar(
        [this](int position) {
            // The canvas is created by RefreshCanvas when the console first has one to show; until
            // then the slider has nothing to zoom.
            if (fImgSizeMove) fImgSizeMove->Canvas().zoom(position);
        },
        client);
    advtrckbr_SizeMove = scaleBar_->advtrckbr_SizeMove;
    lbl_SizeMove = scaleBar_->lbl_SizeMove;
    Text("Scale: ", [this](const QString& t) { scaleBar_->SetCaption(t); });
    clientLayout->addWidget(scaleBar_);
    lbl_Prompt_Message = Named(new QLabel(client), "lbl_Prompt_Message");
    clientLayout->addWidget(lbl_Prompt_Message);
    middle->addWidget(client, 1);
    // The technician's debug panel, shown and hidden with Ctrl+Shift+D.
    pnl1 = new TQIVDebugPanel({shared_, [this] { console_.SetRepeatTimerIntervals(); },
                               [this](bool on) {
                                   console_.Init_Enablechange(on, true);
                                   Refresh();
                               }},
                              this);
    pnl1->hide();
    middle->addWidget(pnl1);
    auto* debug = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+D")), this);
    connect(debug, &QShortcut::activated, this, [this] {
        // debugPanel_ keeps the user's wish apart from what is visible. In the upgrade-only layout
        // the shortcut still flips it, but the panel stays hidden until
        // SetUpgradeOnlyLayout(false) applies the wish.
        debugPanel_ = !debugPanel_;
        pnl1->setVisible(debugPanel_ && !m_UpdateSingle);
    });
    root->addLayout(middle, 1);

    auto* status = new QHBoxLayout;
    rzstspn_CommunicationInfo = Named(new QLabel(this), "rzstspn_CommunicationInfo");
    status->addWidget(rzstspn_CommunicationInfo, 1);
    rzstspn_Percent = Named(new QLabel(this), "rzstspn_Percent");
    rzstspn_Percent->setFixedWidth(216);
    status->addWidget(rzstspn_Percent);
    rzprgrsts_Progress = Named(new QProgressBar(this), "rzprgrsts_Progress");
    rzprgrsts_Progress->setFixedWidth(300);
    status->addWidget(rzprgrsts_Progress);
    root->addLayout(status);

    // The message carries only an id; OnReport fetches the report itself from guard_.
    window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
        OnReport(id);
        return win::LResult{0};
    });
    window_.Bind(WM_CANVAS_SELECT, [this](win::WParam id, win::LParam) {
        console_.HandleCanvasSelect(static_cast<std::int32_t>(id));
        Refresh();
        return win::LResult{0};
    });
    window_.Bind(WM_CANVAS_MOVE, [this](win::WParam, win::LParam record) {
        if (record != 0) {
            // The record is read completely within this call. The queued refresh captures only the
            // window, so it does not depend on the record still existing when it runs.
            const auto* move = reinterpret_cast<const TCanvasMoveRecord*>(record);
            console_.HandleCanvasMove({move->id, move->left, move->top, move->width, move->height});
            // Shown once the canvas has finished with the release that sent the move.
            QMetaObject::invokeMethod(
                this, [this] { Refresh(); }, Qt::QueuedConnection);
        }
        return win::LResult{0};
    });
    window_.Bind(WM_QIV_CONSOLE_ENABLE, [this](win::WParam state, win::LParam) {
        // Before the first show and after a close the worker's switching is ignored, as there is
        // no running console to apply it to.
        if (shown_) {
            const auto enable = static_cast<link::ConsoleEnable>(state);
            console_.WorkerEnable(enable);
            // While a request runs the link cannot be changed.
            const bool linkFree = enable != link::ConsoleEnable::Disable;
            rztb_Serial->setEnabled(linkFree);
            rzpgcntrl_Communication->setEnabled(linkFree);
            // Only the enabling is applied, not a full Refresh: the lists and fields are not
            // refilled, so text the user is typing survives the start and end of a request.
            ApplyFeatures();
        }
        return win::LResult{0};
    });
    if (worker_ != nullptr) {
        // The handle is copied into the function, so that the worker's callback does not reach
        // into the window object itself.
        const win::WindowHandle handle = window_.handle();
        worker_->SetConsoleEnabler([handle](link::ConsoleEnable state) {
            // The state travels as a plain number in wParam and is cast back to
            // link::ConsoleEnable in the handler bound above; both ends have to keep to that type.
            win::SendMessage(handle, WM_QIV_CONSOLE_ENABLE, static_cast<win::WParam>(state));
        });
    }
    // The window starts with every feature off.
    console_.Init_Enablechange(false, true);
    Refresh();
}

// Cuts the ties to the outside first: the worker must no longer send to a window that is going
// away, and the traffic log must no longer write into pnl1, which is destroyed with the window's
// children.
TFQIV_Main::~TFQIV_Main() {
    if (worker_ != nullptr) worker_->SetConsoleEnabler({});
    guard_.QIVConsoleActive = false;
    // The traffic log ends with the console.
    guard_.SetQIVTrafficLog({});
    shared_.QIVTrafficLogOn = false;
    // What was read from or edited for the devices survives in the screen configuration file.
    try {
        console_.Destroy();
    } catch (const std::exception& e) {
        spdlog::error("video processor console: saving the configuration: {}", e.what());
    }
    // The canvas goes before the scroll box that holds its picture.
    fImgSizeMove.reset();
}

// Builds the page of one link kind, where kind indexes the name tables and, as k, the widget
// arrays: 0 serial, 1 LAN, 2 WiFi. All three get a list, an address and an apply-to-all box; the
// rest is for LAN and WiFi only.
QWidget* TFQIV_Main::BuildLinkPage(int kind) {
    static constexpr const char* kPageNames[] = {"rztbsht_Serial", "rztbsht_Nic", "rztbsht_WIFI"};
    static constexpr const char* kAddrNames[] = {"cbb_Serial_Addr", "cbb_Net_Addr", "cbb_WIFI_Addr"};
    static constexpr const char* kApplyNames[] = {"chk_Serial_ApplyAll", "chk_Net_ApplyAll",
                                                  "chk_WIFI_ApplyAll"};
    auto* page = Named(new QWidget, kPageNames[kind]);
    auto* grid = new QGridLayout(page);
    QComboBox* list = nullptr;
    if (kind == cfg::Serial_connect) {
        list = cbb_Serial_port = Named(new QComboBox(page), "cbb_Serial_port");
        connect(list, &QComboBox::currentIndexChanged, this, [this](int i) {
            // currentIndexChanged is also raised when Refresh clears and refills the list. Without
            // this test the filling would count as a choice of the user and start another Refresh
            // from within the first.
            if (filling_) return;
            console_.pages().SerialPortChosen(i);
            Refresh();
        });
    } else if (kind == cfg::Net_connect) {
        list = cbb_Net_card = Named(new QComboBox(page), "cbb_Net_card");
        connect(list, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (filling_) return;
            console_.pages().NetCardChosen(i);
            Refresh();
        });
    } else {
        list = cbb_WiFi_Card = Named(new QComboBox(page), "cbb_WiFi_Card");
        connect(list, &QComboBox::currentIndexChanged, this, [this](int i) {
            if (filling_) return;
            console_.pages().WifiCardChosen(i);
            Refresh();
        });
    }
    grid->addWidget(list, 0, 0, 1, 2);
    const auto k = static_cast<std::size_t>(kind);
    addressLabels[k] = new QLabel(page);
    Text("Address", [label = addressLabels[k]](const QString& t) { label->setText(t); });
    addressCombos[k] = Named(new QComboBox(page), kAddrNames[kind]);
    applyAllBoxes[k] = Named(new QCheckBox(page), kApplyNames[kind]);
    Text("Apply to all device", [box = applyAllBoxes[k]](const QString& t) { box->setText(t); });
    grid->addWidget(addressLabels[k], 1, 0);
    grid->addWidget(addressCombos[k], 1, 1);
    grid->addWidget(applyAllBoxes[k], 1, 2);
    connect(addressCombos[k], &QComboBox::currentIndexChanged, this, [this](int i) {
        if (filling_) return;
        console_.ChooseDevice(i);
        Refresh();
    });
    connect(applyAllBoxes[k], &QCheckBox::toggled, this, [this, kind](bool checked) {
        if (filling_) return;
        // Only the choice is stored; unlike the neighbouring handlers this one has no Refresh,
        // since the box already shows its new state.
        console_.pages().ApplyAllClicked(static_cast<cfg::QIV_Comm_Mode>(kind), checked);
    });
    // The members used below exist in two sets only, so a serial page must not get past this
    // point: k - 1 would leave their range.
    if (kind == cfg::Serial_connect) return page;

    // For example, the WiFi page has kind 2, so its widgets lie at index 1 of octets, portEdits,
    // infoPanels and linkDialogButtons.
    const std::size_t n = k - 1;  // 0 LAN, 1 WiFi
    auto& modes = n == 0 ? netModeButtons : wifiModeButtons;
    for (std::size_t m = 0; m < 2; ++m) {
        modes[m] = new QPushButton(page);
        Text(m == 0 ? "Direct link" : "Fixed IP mode",
             [button = modes[m]](const QString& t) { button->setText(t); });
        // A click flips the button's own state at once. The Refresh after the click then sets both
        // buttons from the view, so exactly one of the pair ends up checked, even if the current
        // mode was clicked again.
        modes[m]->setCheckable(true);
        grid->addWidget(modes[m], 2, static_cast<int>(m));
        connect(modes[m], &QPushButton::clicked, this, [this, n, m] {
            const auto mode = m == 0 ? cfg::Net_connect_AP : cfg::Net_connect_STA;
            if (n == 0)
                console_.pages().NetModeClicked(mode);
            else
                console_.pages().WifiModeClicked(mode);
            Refresh();
        });
    }
    // "IP configuration" and "WiFi configuration": the dialogs over a copy of the link.
    linkDialogButtons[n] =
        Named(new QPushButton(page), n == 0 ? "rzbtbtn_Net_Config" : "rzbtbtn_WIFI_Config");
    Text(n == 0 ? "IP configuration" : "WiFi configuration",
         [button = linkDialogButtons[n]](const QString& t) { button->setText(t); });
    grid->addWidget(linkDialogButtons[n], 2, 2);
    connect(linkDialogButtons[n], &QPushButton::clicked, this, [this, n] {
        console_.OpenLinkDialog(n == 1);
        Refresh();
    });
    infoPanels[n] = Named(new QWidget(page), n == 0 ? "rzpnl_Net_Infos" : "rzpnl_WIFI_Infos");
    auto* info = new QHBoxLayout(infoPanels[n]);
    for (std::size_t o = 0; o < 4; ++o) {
        auto* edit = new QLineEdit(infoPanels[n]);
        // The edit is the validator's parent and deletes it with itself. Together with the limit
        // of three characters this holds each field to one octet, 0 to 255.
        edit->setValidator(new QIntValidator(0, 255, edit));
        edit->setMaxLength(3);
        edit->setFixedWidth(40);
        octets[n][o] = edit;
        info->addWidget(edit);
        // Enter raises returnPressed and then editingFinished, so it leads to two commits, first
        // with fromExit false and then with true. Leaving the field raises only the second signal.
        connect(edit, &QLineEdit::returnPressed, this, [this, kind] { CommitOctets(kind, false); });
        connect(edit, &QLineEdit::editingFinished, this, [this, kind] { CommitOctets(kind, true); });
    }
    portEdits[n] = new QSpinBox(infoPanels[n]);
    // The full range of a 16-bit port number. A larger value written by RefreshLinkPages would be
    // cut to 65535 by the box.
    portEdits[n]->setRange(0, 65535);
    info->addWidget(portEdits[n]);
    connect(portEdits[n], &QSpinBox::editingFinished, this, [this, n] {
        if (filling_) return;
        const auto port = static_cast<std::uint32_t>(portEdits[n]->value());
        if (n == 0)
            console_.pages().NetPortEntered(port);
        else
            console_.pages().WifiPortEntered(port);
        Refresh();
    });
    grid->addWidget(infoPanels[n], 3, 0, 1, 3);
    return page;
}

// Sets the text at once in the current language and keeps the setter for TranslateForm. The
// setters hold plain pointers to widgets, so a widget registered here has to live as long as the
// window.
void TFQIV_Main::Text(const char* key, std::function<void(const QString&)> set) {
    set(Q(Tr(key)));
    texts_.emplace_back(key, std::move(set));
}

// Looks up every kept key again and hands the result to its setter. It reads the current
// translation language, so SetTranslationLanguage must come before it.
void TFQIV_Main::TranslateForm() {
    for (const auto& [key, set] : texts_)
        set(Q(Tr(key)));
}

// Uses the same rule as ShowQIVConsole, so the language chosen before the pages are built and the
// one set on show agree for the same id and the same m_TxtoQIV.
int TFQIV_Main::SelectLanguage() const {
    return ConsoleLanguage(m_nLanguageID, m_TxtoQIV);
}

// Builds the row with the link menu, the connect button, one stacked page for each link kind and
// the read-only device name. The menu entries only tell the link pages to switch; Refresh then
// brings the matching page to the front.
void TFQIV_Main::BuildDevicePage(QWidget* page) {
    auto* row = new QHBoxLayout(page);
    rztb_Serial = Named(new kav::common::MenuButton(page), "rztb_Serial");
    auto* menu = new QMenu(rztb_Serial);
    QAction* serial = menu->addAction(QString(), this, [this] {
        console_.pages().SwitchToSerial();
        Refresh();
    });
    QAction* net = menu->addAction(QString(), this, [this] {
        console_.pages().SwitchToNet();
        Refresh();
    });
    QAction* wifi = menu->addAction(QString(), this, [this] {
        console_.pages().SwitchToWifi();
        Refresh();
    });
    Text("Serial connect", [serial](const QString& t) { serial->setText(t); });
    Text("Net connect", [net](const QString& t) { net->setText(t); });
    Text("WiFi connect", [wifi](const QString& t) { wifi->setText(t); });
    rztb_Serial->setMenu(menu);
    row->addWidget(rztb_Serial);
    rztb_Connect = Named(new QToolButton(page), "rztb_Connect");
    Text("Connect", [this](const QString& t) { rztb_Connect->setText(t); });
    connect(rztb_Connect, &QToolButton::clicked, this, [this] { ConnectClick(); });
    row->addWidget(rztb_Connect);
    rzpgcntrl_Communication = Named(new QStackedWidget(page), "rzpgcntrl_Communication");
    // The pages go in by kind, so the index in the stack equals the kind, which RefreshLinkPages
    // counts on when it selects the page.
    for (int kind = 0; kind < 3; ++kind)
        rzpgcntrl_Communication->addWidget(BuildLinkPage(kind));
    row->addWidget(rzpgcntrl_Communication, 1);
    edt_Device = Named(new QLineEdit(page), "edt_Device");
    edt_Device->setReadOnly(true);
    row->addWidget(edt_Device);
}

QString TFQIV_Main::ConfigFilter() const {
    // The file dialogs of Qt take the pattern from the brackets, so only the words before them are
    // translated.
    return Q(Tr("Config file")) + " (*.sc)";
}

QWidget* TFQIV_Main::BuildGroupBar() {
    rzgrpbr_SMenu = Named(new QWidget(this), "rzgrpbr_SMenu");
    // 160 pixels, wider when a translated caption needs it.
    rzgrpbr_SMenu->setMinimumWidth(160);
    rzgrpbr_SMenu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* bar = new QVBoxLayout(rzgrpbr_SMenu);
    bar->setContentsMargins(0, 0, 0, 0);
    // Makes one flat button of the bar, registers its caption for translation and appends it, so
    // the order of the calls is the order on screen.
    const auto item = [this, bar](const char* name, const char* caption) {
        auto* button = Named(new QPushButton(rzgrpbr_SMenu), name);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 4px 8px;"));
        Text(caption, [button](const QString& t) { button->setText(t); });
        bar->addWidget(button);
        return button;
    };
    // Group "rzgrp_ParasSet": "Check parameters" (its hidden "Setup parameters" is not built).
    rzgrp_ParasSetItems0 = item("rzgrp_ParasSetItems0", "Check parameters");
    connect(rzgrp_ParasSetItems0, &QPushButton::clicked, this, [this] {
        console_.CheckParameters();
        Refresh();
    });
    auto* line = new QFrame(rzgrpbr_SMenu);
    line->setFrameShape(QFrame::HLine);
    bar->addWidget(line);
    // Group "rzgrp_Funcset": one item for each settings page the console has, in item order.
    for (const TQIVPageEntry& entry : QIVConsolePages()) {
        // Entries that are skipped leave their place in funcSetItems without a button, which is
        // why ShowSettingsPage tests each one for null.
        if (!entry.visible || entry.make == nullptr) continue;
        const auto n = static_cast<std::size_t>(entry.page);
        // The string lasts for this pass only. That is enough, because Named copies the characters
        // into the object name and keeps no pointer to them.
        const std::string name = "rzgrp_FuncSetItems" + std::to_string(n);
        funcSetItems[n] = item(name.c_str(), entry.caption);
        connect(funcSetItems[n], &QPushButton::clicked, this,
                [this, page = entry.page] { FuncSetItemClick(page); });
    }
    bar->addStretch();
    return rzgrpbr_SMenu;
}

// Builds every page that has a make function, also one whose entry is not visible: such a page
// exists without a button in the group bar.
void TFQIV_Main::AddSettingsPages() {
    for (const TQIVPageEntry& entry : QIVConsolePages()) {
        if (entry.make == nullptr) continue;
        QWidget* page = entry.make(*this);
        if (entry.cancel != nullptr) AddCancelButton(*page, entry.cancel);
        const auto n = static_cast<std::size_t>(entry.page);
        // Filed under the page's enum value, not its tab index, since skipped entries make the two
        // differ. If only Schedule (8) had no page and the others came in order, Upgrade (9) would
        // be tab 8.
        settingsPages[n] = page;
        rzpgcntrl_Settings->addTab(page, QString());
        // The tab is looked up by its page each time the caption is set, so no index has to be
        // remembered.
        Text(entry.caption, [this, page](const QString& t) {
            rzpgcntrl_Settings->setTabText(rzpgcntrl_Settings->indexOf(page), t);
        });
    }
}

void TFQIV_Main::AddCancelButton(QWidget& page, const char* name) {
    // Below the page's own content, so that it stays in view when the content scrolls.
    auto* box = qobject_cast<QBoxLayout*>(page.layout());
    // Reached when the page has no layout or one that is not a box. A widget takes no second
    // layout while it still has one, so the old one is deleted before setLayout; with none, the
    // delete does nothing.
    if (box == nullptr) {
        box = new QVBoxLayout;
        box->setContentsMargins(0, 0, 0, 0);
        delete page.layout();
        page.setLayout(box);
    }
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = Named(new QPushButton(&page), name);
    Text("Cancel", [cancel](const QString& t) { cancel->setText(t); });
    row->addWidget(cancel);
    box->addLayout(row);
    cancelButtons_.push_back(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] {
        console_.CancelSettingsPages();
        Refresh();
    });
}

// The console decides what the click means for the page and its visibility; the window only shows
// the result, through the ShowSettingsPage call at the end of ApplyFeatures.
void TFQIV_Main::FuncSetItemClick(TQIVSettingsPage page) {
    console_.FuncSetItemClick(page);
    Refresh();
}

// Creates the page and sets the members that Refresh and ApplyFeatures fill and enable. Both test
// rztbsht_LEDscreen for null, so the window also works when the page table does not build this
// page.
QWidget* TFQIV_Main::BuildLEDScreenPage() {
    rztbsht_LEDscreen = Named(new QWidget, "rztbsht_LEDscreen");
    auto* led = new QVBoxLayout(rztbsht_LEDscreen);
    for (std::size_t i = 0; i < 4; ++i) {
        splicingRanges[i] = new QLabel(rztbsht_LEDscreen);
        splicingTips[i] = new QLabel(rztbsht_LEDscreen);
        splicingRanges[i]->setWordWrap(true);
        led->addWidget(splicingRanges[i]);
        led->addWidget(splicingTips[i]);
    }
    tv_Parameters = Named(new QTreeWidget(rztbsht_LEDscreen), "tv_Parameters");
    tv_Parameters->setColumnCount(2);
    tv_Parameters->setHeaderHidden(true);
    // With the header hidden and no expanders the tree reads as a flat list of two columns, label
    // and value.
    tv_Parameters->setRootIsDecorated(false);
    led->addWidget(tv_Parameters, 1);
    return rztbsht_LEDscreen;
}

// Like the LED screen page this one is optional. Refresh uses rztbsht_Upgrade as the sign that the
// version list and its prompt exist too, so all three have to be created together.
QWidget* TFQIV_Main::BuildUpgradePage() {
    rztbsht_Upgrade = Named(new QWidget, "rztbsht_Upgrade");
    auto* upgrade = new QVBoxLayout(rztbsht_Upgrade);
    lst_Upgrade_VersionList = Named(new QListWidget(rztbsht_Upgrade), "lst_Upgrade_VersionList");
    auto* checkVersion = Named(new QPushButton(rztbsht_Upgrade), "rzbtbtn_Upgrade_CheckVersion");
    Text("Check version", [checkVersion](const QString& t) { checkVersion->setText(t); });
    connect(checkVersion, &QPushButton::clicked, this, [this] {
        console_.CheckVersion();
        Refresh();
    });
    upgrade->addWidget(
        new TQIVFirmwarePanel(QIVPageEnvironmentOf(console_), console_.environment().classList));
    upgrade->addWidget(checkVersion);
    upgrade->addWidget(lst_Upgrade_VersionList);
    lbl_Upgrade_VersionPrompt = Named(new QLabel(rztbsht_Upgrade), "lbl_Upgrade_VersionPrompt");
    lbl_Upgrade_VersionPrompt->setWordWrap(true);
    upgrade->addWidget(lbl_Upgrade_VersionPrompt);
    return rztbsht_Upgrade;
}

void TFQIV_Main::ExportConfigClick() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString name = Q(console_.ExportFileName(std::chrono::system_clock::now()));
    const QString file = QFileDialog::getSaveFileName(this, Q(Tr("Export config to file")),
                                                      folder + "/" + name, ConfigFilter());
    // A cancelled dialog returns an empty name, and then nothing is written.
    if (file.isEmpty()) return;
    console_.ExportConfig(file.toStdString());
}

void TFQIV_Main::ImportConfigClick() {
    // The confirmation comes before the file dialog, so a user who declines is not asked for a
    // file first. Cancelling the file dialog leaves the configuration as it was.
    if (!console_.ConfirmImport()) return;
    const QString file =
        QFileDialog::getOpenFileName(this, Q(Tr("Import config from file")), QString(), ConfigFilter());
    if (file.isEmpty()) return;
    console_.ImportConfig(file.toStdString());
    Refresh();
}

// Runs for the button and at the end of the first show. What the upgrade page displays is cleared
// before the connection starts, so that versions and a chosen file of the previous device do not
// stand beside the new one.
void TFQIV_Main::ConnectClick() {
    if (lst_Upgrade_VersionList != nullptr) lst_Upgrade_VersionList->clear();
    // The panel is found by its object name and then tested for its type. If no widget has that
    // name or it is of another type, the result is null and the step is skipped.
    if (auto* firmware =
            dynamic_cast<TQIVFirmwarePanel*>(findChild<QWidget*>(QStringLiteral("pnl_Upgrade_File")))) {
        firmware->presenter().Clear();
        firmware->ShowView();
    }
    console_.Connect();
    Refresh();
}

// Hands the four octets of one page to the link pages as text and moves the focus to the octet
// they point out. fromExit tells leaving a field from pressing Enter, and kind must be 1 or 2.
void TFQIV_Main::CommitOctets(int kind, bool fromExit) {
    // Refresh can hide or disable the field that has the focus, which may raise editingFinished in
    // the middle of the filling; that must not commit half-written fields.
    if (filling_) return;
    const std::size_t n = static_cast<std::size_t>(kind) - 1;
    std::array<std::string, 4> texts;
    bool focusInside = false;
    for (std::size_t o = 0; o < 4; ++o) {
        texts[o] = octets[n][o]->text().toStdString();
        // When the user goes from one octet to the next, the new field already has the focus here.
        // That tells a step within the address from leaving it altogether.
        focusInside = focusInside || octets[n][o]->hasFocus();
    }
    const TOctetCommitResult result =
        n == 0 ? console_.pages().CommitNetIPAddress(texts, fromExit, focusInside)
               : console_.pages().CommitWifiIPAddress(texts, fromExit, focusInside);
    // The outcome and a valid index are both needed. The text is selected so that typing replaces
    // it at once.
    if (result.outcome == TOctetCommit::InvalidGap && result.focusOctet >= 0) {
        QLineEdit* edit = octets[n][static_cast<std::size_t>(result.focusOctet)];
        edit->setFocus();
        edit->selectAll();
    }
    Refresh();
}

void TFQIV_Main::OpenScheduleDialog() {
    // A reference is enough, as the environment belongs to console_ and outlives this call.
    const TQIVConsoleEnvironment& env = console_.environment();
    ShowScheduleDialog({TScheduleEnvironment{env.guard, env.link, env.worker, env.qiv, env.shared,
                                             env.prompter, win::SystemClock()},
                        console_.view().features.enabled, console_.pages().ApplyAll()},
                       this);
    Refresh();
}

// Takes one report of the link and passes it on, first to the console, then to the open FQIV_TAKE
// dialog and the mode page if they exist, and only then refreshes the window from the result.
void TFQIV_Main::OnReport(win::LParam id) {
    std::optional<link::TStatusReport> report = guard_.TakeReport(id);
    // An id for which guard_ has no report is ignored.
    if (!report) return;
    console_.HandleReport(*report);
    if (auto* take = dynamic_cast<TFQIV_TAKE*>(findChild<QDialog*>(QStringLiteral("FQIV_TAKE"))))
        take->OnConsoleReport(*report);
    // The parameters of a user mode read go to the mode page's list.
    if (auto* modes =
            dynamic_cast<TQIVModePage*>(settingsPages[static_cast<std::size_t>(TQIVSettingsPage::Mode)]))
        modes->OnConsoleReport(*report);
    Refresh();
    // Comes last, because close runs closeEvent. With closeRequested set, closeEvent asks no
    // question and the window goes.
    if (console_.view().closeRequested) close();
}

// Writes the view of the link pages into the widgets. Lists and boxes raise change signals while
// they are filled, and their handlers are held back by filling_, so this belongs inside Refresh.
void TFQIV_Main::RefreshLinkPages() {
    const TQIVLinkPagesView& v = console_.pages().view();
    const QSignalBlocker blockPage(rzpgcntrl_Communication);
    rzpgcntrl_Communication->setCurrentIndex(static_cast<int>(v.page));
    rztb_Serial->setText(Q(v.linkKindCaption));
    // Rebuilds the list each time instead of comparing it. Clearing loses the selection, so the
    // index is set last; -1 leaves the list with nothing chosen.
    const auto fill = [](QComboBox* combo, const std::vector<std::string>& items, int index) {
        combo->clear();
        for (const std::string& item : items)
            combo->addItem(Q(item));
        combo->setCurrentIndex(index);
    };
    fill(cbb_Serial_port, v.serialPorts, v.serialIndex);
    std::vector<std::string> names;
    for (const auto& card : v.netCards)
        names.push_back(card.AdapterName);
    fill(cbb_Net_card, names, v.netIndex);
    // The vector is used for both kinds of card and has to be emptied, or the WiFi list would
    // start with the network cards.
    names.clear();
    for (const auto& card : v.wifiCards)
        names.push_back(card.AdapterName);
    fill(cbb_WiFi_Card, names, v.wifiIndex);
    for (std::size_t k = 0; k < 3; ++k) {
        const TQIVAddressBox& box = v.address[k];
        fill(addressCombos[k], box.items, box.index);
        addressCombos[k]->setVisible(box.visible);
        addressLabels[k]->setVisible(box.visible);
        applyAllBoxes[k]->setVisible(box.applyAllVisible);
        applyAllBoxes[k]->setChecked(box.applyAllChecked);
    }
    // Pairs the LAN and WiFi fields of the view under one index, 0 and 1, in the same order as the
    // widget arrays, so one loop serves both.
    const std::array<bool, 2> fixed{v.netFixedIp, v.wifiFixedIp};
    const std::array<bool, 2> visible{v.netInfosVisible, v.wifiInfosVisible};
    const std::array<const std::array<std::string, 4>*, 2> texts{&v.netOctets, &v.wifiOctets};
    const std::array<std::uint32_t, 2> ports{v.netPort, v.wifiPort};
    for (std::size_t n = 0; n < 2; ++n) {
        auto& modes = n == 0 ? netModeButtons : wifiModeButtons;
        // The two buttons are complements: a fixed address checks \"Fixed IP mode\" and unchecks
        // \"Direct link\", and the reverse.
        modes[0]->setChecked(!fixed[n]);
        modes[1]->setChecked(fixed[n]);
        infoPanels[n]->setVisible(visible[n]);
        for (std::size_t o = 0; o < 4; ++o)
            octets[n][o]->setText(Q((*texts[n])[o]));
        portEdits[n]->setValue(static_cast<int>(ports[n]));
    }
}

// Enables the controls from the present features without refilling them. Refresh calls it after
// the link pages are filled; the worker's message calls it alone.
void TFQIV_Main::ApplyFeatures() {
    const TQIVFeatures& f = console_.view().features;
    const bool link = f.linkControls;
    for (std::size_t k = 0; k < 3; ++k) {
        // Only the controls of the link page in front can be operated. With the LAN page shown, k
        // = 1 passes and the lists and boxes of 0 and 2 are disabled.
        const bool current = static_cast<std::size_t>(console_.pages().view().page) == k;
        addressCombos[k]->setEnabled(link && current && console_.pages().view().address[k].enabled);
        // Applying to all makes sense only for a model that cascades and with at least two
        // addresses listed. The count comes from the list itself, so in Refresh the lists must be
        // filled first.
        applyAllBoxes[k]->setEnabled(link && current && console_.profile().Cascade_Enable &&
                                     addressCombos[k]->count() >= 2);
    }
    // The window's own pages, when the page table builds them.
    if (rztbsht_LEDscreen != nullptr) rztbsht_LEDscreen->setEnabled(f.ledSplicing || f.resolutionPage);
    if (rztbsht_Upgrade != nullptr) rztbsht_Upgrade->setEnabled(link);
    rzgrp_ParasSetItems0->setEnabled(f.optionToolbars);
    scrlbx_Picture->setEnabled(f.layout);
    rzpgcntrl_Mmenu->widget(1)->setEnabled(f.enabled);
    rzpgcntrl_Mmenu->widget(2)->setEnabled(f.optionToolbars);
    // Compared for a change and not for a value: the source tab comes to the front once for each
    // change, and afterwards the user can go to another tab without being pulled back by the next
    // refresh.
    if (console_.view().sourcePageShows != sourcePageShown_) {
        sourcePageShown_ = console_.view().sourcePageShows;
        rzpgcntrl_Mmenu->setCurrentIndex(1);
    }
    // The image pages follow the enabling too (the worker's switching comes without a refresh).
    sourcePage_->ShowView();
    // The cast gives null when the layout page was not built, and then there is nothing to update.
    if (auto* layout = dynamic_cast<TQIVImageLayoutPage*>(
            settingsPages[static_cast<std::size_t>(TQIVSettingsPage::Winlayout)])) {
        layout->setEnabled(f.layout);
        layout->ShowView();
    }
    ShowSettingsPage();
}

// Brings the chosen page to the front, shows or hides the page control and marks the matching
// button in the group bar.
void TFQIV_Main::ShowSettingsPage() {
    const TQIVConsoleView& v = console_.view();
    const auto current = static_cast<std::size_t>(v.settingsPage);
    // A page value outside the array or without a built page leaves the present page in front.
    if (current < settingsPages.size() && settingsPages[current] != nullptr)
        rzpgcntrl_Settings->setCurrentWidget(settingsPages[current]);
    // In the upgrade-only layout the page is all the window has, so it stays visible even if the
    // console regards the settings pages as closed.
    rzpgcntrl_Settings->setVisible(v.settingsVisible || m_UpdateSingle);
    // The item of the page shown in the scheme's accent colour, the others in its text colour; none
    // while the pages are closed.
    const auto& roles = QIVColorScheme().roles;
    for (std::size_t n = 0; n < funcSetItems.size(); ++n) {
        if (funcSetItems[n] == nullptr) continue;
        // The button's own palette is copied, changed in one colour and set again, so its other
        // colours stay as they are.
        QPalette palette = funcSetItems[n]->palette();
        const bool chosen = n == current && (v.settingsVisible || m_UpdateSingle);
        palette.setColor(QPalette::ButtonText,
                         SchemeQColor(chosen ? roles.SchemeAccentColor : roles.SchemeTextColor));
        funcSetItems[n]->setPalette(palette);
    }
}

// Draws each image window of the record on the canvas. It uses fImgSizeMove without a test, so a
// canvas must exist; both callers in RefreshCanvas see to that.
void TFQIV_Main::DrawCanvasImages(const cfg::TQIV_para& rec) {
    const tag_QIVRange& profile = console_.profile();
    const TImagePageContext ctx = ImagePageContextOf(
        profile,
        [&profile](int32_t image, std::uint16_t source, const cfg::TQIV_para& r, std::uint16_t hotSpare) {
            return BuildImageCaption(profile, image, source, r, hotSpare);
        });
    // At least one and at most four images are drawn: a profile count of 0 gives 1, a count of 6
    // gives 4.
    const int images = std::clamp<int>(profile.Range_WinCount, 1, 4);
    for (int image = 1; image <= images; ++image)
        DrawImageArea(fImgSizeMove->Canvas(), image, rec, ctx);
}

// Two kinds of change reach the canvas. If the console announces a new canvas, it is created or
// rebuilt from the input; otherwise only the images are drawn again, and only when the layout's
// revision has moved on since the last drawing.
void TFQIV_Main::RefreshCanvas() {
    const std::uint32_t revision = console_.imageLayout().revision();
    if (!console_.view().canvasChanged) {
        // The image pages changed the working copy: the canvas shows where its images are now.
        if (fImgSizeMove && revision != layoutRevision_) {
            layoutRevision_ = revision;
            const int index = shared_.CurrentQIVDeviceIndex.load();
            // The index is shared and may point to no device, so it is read once and checked
            // against the record count before use.
            if (index >= 0 && index < console_.qiv().GetQIV_fileparaCount())
                DrawCanvasImages(console_.qiv().GetQIV_filepara(index));
        }
        return;
    }
    // Remembered here as well, so that the next refresh does not draw the same images a second
    // time.
    layoutRevision_ = revision;
    tinputinfo input = console_.view().canvasInput;
    // The canvas gets the handle of window_, the one on which the constructor bound
    // WM_CANVAS_SELECT and WM_CANVAS_MOVE.
    input.parenthandle = window_.handle();
    ApplySchemeToCanvasInput(input, QIVColorScheme().roles);
    // The first time a canvas is made inside the scroll box; later the same object is rebuilt with
    // the new input, so the scale bar and the event filter go on using it.
    QWidget* host = scrlbx_Picture->widget();
    if (!fImgSizeMove)
        fImgSizeMove = std::make_unique<TLayoutCanvas>(input, *host, &console_.imageLayout());
    else
        fImgSizeMove->Canvas().recreate(input, true);
    console_.CanvasTaken();
    // The image windows of the record shown, each with its caption.
    if (const auto& rec = console_.view().canvasRecord) DrawCanvasImages(*rec);
    scaleBar_->ShowScale(fImgSizeMove->Canvas().Scale());
}

// Brings the whole window in line with the console's view. Handlers call it after changing the
// console, and all widgets are written from the view, so a widget's own state never has to be
// merged back.
void TFQIV_Main::Refresh() {
    // Held until the end of the function: signals raised by the filling find it set and return
    // without acting.
    filling_ = true;
    const TQIVConsoleView& v = console_.view();
    setWindowTitle(Q(v.caption));
    edt_Device->setText(Q(v.deviceName));
    rzstspn_CommunicationInfo->setText(Q(v.statusText));
    // When the flag is not set, the label keeps the colour it already has.
    if (v.statusInTextColour) {
        QPalette palette = rzstspn_CommunicationInfo->palette();
        palette.setColor(QPalette::WindowText, SchemeQColor(QIVColorScheme().roles.SchemeTextColor));
        rzstspn_CommunicationInfo->setPalette(palette);
    }
    rzstspn_Percent->setVisible(v.percentVisible);
    rzstspn_Percent->setText(Q(v.percentText));
    rzprgrsts_Progress->setVisible(v.progressVisible);
    rzprgrsts_Progress->setValue(v.progress);
    lbl_Prompt_Message->setText(Q(v.promptMessage));
    rztb_Win_Select->setText(Q(v.imageSelectCaption));
    // The sections the connected model has.
    const tag_QIVRange& profile = console_.profile();
    rzpnl_Switch_Background->setVisible(profile.Enable_QuickCut);
    // The section needs the permission and both counts: a model that allows schedules but has a
    // cycle or mode count of 0 does not show it.
    rzpnl_Schedule_Background->setVisible(profile.Enable_Schedule && profile.Schedule_Cycle > 0 &&
                                          profile.Schedule_Mode > 0);
    if (rztbsht_LEDscreen != nullptr) {
        for (std::size_t i = 0; i < 4; ++i) {
            splicingTips[i]->setText(Q(v.splicingTips[i]));
            splicingRanges[i]->setText(Q(v.splicingRanges[i]));
        }
        // Clearing deletes the old items, and the tree owns the new ones, so nothing is left to
        // free here.
        tv_Parameters->clear();
        for (const auto& [label, value] : v.parameters)
            tv_Parameters->addTopLevelItem(new QTreeWidgetItem({Q(label), Q(value)}));
    }
    if (rztbsht_Upgrade != nullptr) {
        lst_Upgrade_VersionList->clear();
        for (const std::string& line : v.versionList)
            lst_Upgrade_VersionList->addItem(Q(line));
        lbl_Upgrade_VersionPrompt->setText(Q(v.versionNote));  // "Note: " and the message
        lbl_Upgrade_VersionPrompt->setVisible(!v.versionNote.empty());
    }
    // The link pages are filled before the features are applied, because ApplyFeatures counts the
    // entries of the address lists.
    RefreshLinkPages();
    ApplyFeatures();
    RefreshCanvas();
    filling_ = false;
}

// Switches between the full console and a small window with just the upgrade page. The full layout
// restores the sizes set in the constructor.
void TFQIV_Main::SetUpgradeOnlyLayout(bool on) {
    m_UpdateSingle = on;
    rzpgcntrl_Mmenu->setVisible(!on);
    pnl_Client->setVisible(!on);
    // The upgrade page alone has nothing to go back to.
    if (auto* close = findChild<QPushButton*>(QStringLiteral("rzbtbtn_Upgrade_Close")))
        close->setVisible(!on);
    rzgrpbr_SMenu->setVisible(!on);
    pnl1->setVisible(!on && debugPanel_);
    if (on) {
        console_.FuncSetItemClick(TQIVSettingsPage::Upgrade);
        ShowSettingsPage();
        // setFixedWidth had set both the minimum and the maximum to 297. Both are lifted, so the
        // page can take the whole width of the small window.
        rzpgcntrl_Settings->setMinimumWidth(0);
        rzpgcntrl_Settings->setMaximumWidth(QWIDGETSIZE_MAX);
        setWindowState(Qt::WindowNoState);
        // The minimum has to be lowered before the resize: with the 800 by 600 of the full console
        // still in force, the window could not shrink to 300 by 540.
        setMinimumSize(300, 540);
        resize(300, 540);
        return;
    }
    rzpgcntrl_Settings->setFixedWidth(297);
    setMinimumSize(800, 600);
    resize(1236, 682);
    // Only a window that is already on screen is maximized; called before the show, the layout
    // stays at 1236 by 682.
    if (isVisible()) setWindowState(Qt::WindowMaximized);
    // The canvas was hidden while the layout was small, so it is fitted to its box again and the
    // scale bar shows the scale that results.
    if (fImgSizeMove) {
        fImgSizeMove->Canvas().updateresize();
        scaleBar_->ShowScale(fImgSizeMove->Canvas().Scale());
    }
}

// The set-up runs once for each opening. Its order counts: language before texts, scheme before
// painting, and the connection last, when everything it reports to is ready.
void TFQIV_Main::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show event can come again while the console is open, for instance when the window is
    // restored; that must not reset the console or connect anew.
    if (shown_) return;
    shown_ = true;
    guard_.QIVConsoleActive = true;
    shared_.QIVRequestRunning = false;
    cfg::tag_SysParameter& sys = cfg::SharedData().SysParameter;
    sys.nLanguageID = SelectLanguage();
    sys.nColorID = m_nColorID;
    // Set before TranslateForm, which fetches every text in the language in force at that moment.
    if (const auto code = cfg::LanguageCode(sys.nLanguageID)) win::SetTranslationLanguage(*code);
    setLayoutDirection(cfg::IsRightToLeft(sys.nLanguageID) ? Qt::RightToLeft : Qt::LeftToRight);
    TranslateForm();
    ApplyQIVColorScheme(sys, true, shared_);
    // Reads the roles of the scheme that the line before has just applied.
    PaintWithScheme(*this, QIVColorScheme().roles);
    // Told before InitConsoleOnShow, so that the initialization already knows where the console
    // was opened from.
    console_.SetOpenedFromSendDevice(m_TxtoQIV);
    console_.InitConsoleOnShow();
    // The traffic log off and the debug panel hidden; the link logs into the panel while the console
    // is open.
    pnl1->Reset();
    debugPanel_ = false;
    pnl1->hide();
    guard_.SetQIVTrafficLog(pnl1->TrafficSink(guard_.clock()));
    Refresh();
    // Every show starts with a connection attempt.
    ConnectClick();
}

void TFQIV_Main::closeEvent(QCloseEvent* event) {
    // A close the console itself has asked for goes through without a question. Otherwise
    // CloseQuery decides, and a refusal leaves the window open with nothing changed here.
    if (!console_.view().closeRequested && !console_.CloseQuery()) {
        event->ignore();
        return;
    }
    // The next show runs the full set-up again, and until then the worker's switching is ignored.
    shown_ = false;
    QDialog::closeEvent(event);
}

bool TFQIV_Main::eventFilter(QObject* watched, QEvent* event) {
    // The canvas fits its scroll box whenever the box changes size: the window resized, or the
    // settings pages closed or opened beside it.
    if (watched == scrlbx_Picture->widget() && event->type() == QEvent::Resize && fImgSizeMove) {
        fImgSizeMove->Canvas().updateresize();
        scaleBar_->ShowScale(fImgSizeMove->Canvas().Scale());
    }
    // The resize is only observed: the event goes on to the base class, so the watched widget
    // still handles it itself.
    return QDialog::eventFilter(watched, event);
}

// Opens the console and returns when it has been closed. Without a widget application, or with a
// console already open, it returns at once.
void ShowQIVConsole(TQIVConsoleEnvironment env, std::int32_t languageId, bool txToQiv) {
    // The cast also gives null for an application object without widget support, in which no
    // QWidget may be created.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        spdlog::warn("video processor console: the host runs no widget application");
        return;
    }
    // While exec runs, the application goes on handling events, so this function can be called
    // again from elsewhere. The second call leaves the open console alone and ignores its own
    // arguments.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String(kWindowName) &&
            dynamic_cast<TFQIV_Main*>(widget) != nullptr)
            return;
    // The pages take their texts while they are built: the language comes first.
    if (const auto code = cfg::LanguageCode(ConsoleLanguage(languageId, txToQiv)))
        win::SetTranslationLanguage(*code);
    TFQIV_Main console(std::move(env));
    // These have to be set before exec, since the show event it causes reads all three. The id is
    // stored as given; SelectLanguage resolves it.
    console.m_nLanguageID = languageId;
    console.m_nColorID = 2;
    console.m_TxtoQIV = txToQiv;
    // Blocks until the dialog closes. The console is a local object, so its destructor, with the
    // saving of the configuration, runs right afterwards and before the caller continues.
    console.exec();
}

}  // namespace kav::vp
