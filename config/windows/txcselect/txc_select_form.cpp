/*
 * Builds the page on which the user picks how the display is driven (send card, Gigabit ethernet
 * or video processor) and keeps its widgets in step with a presenter that holds the state. User
 * actions pass through Act, which calls the presenter and then lets Render copy the presenter's
 * view into the widgets. The address fields take a second path: an event filter and their edit
 * signals ask the presenter or the key rules what to do, then move focus or replace text directly.
 * The sheets in both stacks must stand in the order of the enums that select them.
 */
#include "config/windows/txcselect/txc_select_form.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/menubutton/menu_button.h"
#include "config/api/library_state.h"
#include "config/videoproc/ui/netdialog/net_config_form.h"
#include "config/videoproc/ui/wifidialog/wifi_config_form.h"
#include "config/widgets/spinedit/spin_edit_ex.h"
#include "config/widgets/teardown/form_teardown.h"
#include "config/windows/txcports/txc_ports_form.h"
#include "config/windows/txcresolution/txc_resolution_form.h"
#include "config/windows/txcselect/frame_rate_list.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_prompter.h"
#include "platform/win/qt_text.h"

namespace kav::cfgwin {
namespace {

using win::Tr;

// Replaces the whole list and sets the index last, because clear and the first addItem both move
// the current index. Signals stay blocked so these passing states reach no listener. An index of
// -1 leaves the box without a selection.
void ShowCombo(QComboBox* combo, const TComboView& view) {
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& item : view.items)
        combo->addItem(QString::fromStdString(item));
    combo->setCurrentIndex(view.index);
}

// Writes only the fields whose text differs. setText puts the caret at the end and drops the
// selection and undo history, so rewriting an equal text would disturb a user who is in the middle
// of that field.
void ShowFields(const std::array<QLineEdit*, kIpFieldCount>& edits, const TIpFields& fields) {
    for (int i = 0; i < kIpFieldCount; ++i) {
        QLineEdit* edit = edits[static_cast<std::size_t>(i)];
        const QString text = QString::fromStdString(fields[static_cast<std::size_t>(i)]);
        if (edit->text() != text) {
            const QSignalBlocker block(edit);
            edit->setText(text);
        }
    }
}

// Taking the focus can send FocusOut to another address field first, and that runs ApplyAddress
// before the selection is set here. If both flags are set, caretAtEnd wins because it deselects;
// with neither, the caret stays where the field had it.
void FocusField(QLineEdit* edit, const TIpMove& move) {
    edit->setFocus();
    if (move.selectAll) edit->selectAll();
    if (move.caretAtEnd) {
        edit->deselect();
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
    }
}

// The symbol must be UTF-8 text, as it is drawn as a character and not loaded as an image. A label
// has no click signal, so a caller who wants clicks has to install an event filter.
QLabel* Picture(QWidget* parent, const char* symbol) {
    auto* label = new QLabel(QString::fromUtf8(symbol), parent);
    label->setMinimumSize(48, 32);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    return label;
}

}  // namespace

// A prompter of its own is made only when the environment supplies none. The presenter's
// initialiser may dereference ownPrompter_, and members are initialised in the order of their
// declaration, so ownPrompter_ has to be declared before presenter_. The sheets and buttons must
// all be built before the connect calls below, which use their pointers.
Tfrm_Txc_Select::Tfrm_Txc_Select(const TConfigPageContext& context, QWidget* parent)
    : TConfigPage(parent),
      context_(context),
      ownPrompter_(context.state.environment.prompter ? nullptr : std::make_unique<win::QtPrompter>(this)),
      presenter_(context.state, context.host,
                 context.state.environment.prompter ? *context.state.environment.prompter : *ownPrompter_) {
    auto* layout = new QVBoxLayout(this);
    lbl_Caption = new QLabel("  " + Tr("Send device selection"), this);
    QFont captionFont = lbl_Caption->font();
    captionFont.setBold(true);
    lbl_Caption->setFont(captionFont);
    layout->addWidget(lbl_Caption);
    // BuildKinds appends to the layout of the widget it is given, so the layout made above must
    // already be installed.
    BuildKinds(this);

    // Render casts view.page to the index of this stack. The order of these three calls therefore
    // has to follow TTxcKindPage: send card, Gigabit, video processor.
    pgcntrl_Txc_Config = new QStackedWidget(this);
    pgcntrl_Txc_Config->addWidget(BuildSendCardSheet());
    pgcntrl_Txc_Config->addWidget(BuildGigabitSheet());
    pgcntrl_Txc_Config->addWidget(BuildVideoProcessorSheet());
    layout->addWidget(pgcntrl_Txc_Config);

    lst_ControllerList = new QListWidget(this);
    lst_ControllerList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(lst_ControllerList, 1);

    // Radio buttons exclude each other among siblings, so this box as parent keeps the port output
    // pair apart from the other choices on the page.
    grp_DebugMode = new QGroupBox(this);
    radbtn_Classic = new QRadioButton(Tr("Automatic distribution network port output"), grp_DebugMode);
    radbtn_Complex = new QRadioButton(Tr("Custom network port output"), grp_DebugMode);
    auto* debugLayout = new QHBoxLayout(grp_DebugMode);
    debugLayout->addWidget(radbtn_Classic);
    debugLayout->addWidget(radbtn_Complex);
    layout->addWidget(grp_DebugMode);

    grp_CustomPort = new QGroupBox(Tr("Custom network port output"), this);
    // The constructor installs the layout on the box, which then owns it. It stays empty until
    // FillPortPage adds the port page.
    new QVBoxLayout(grp_CustomPort);
    layout->addWidget(grp_CustomPort, 2);

    // The callback captures this page, so the destructor clears it again.
    presenter_.onFillPortPage = [this] { FillPortPage(); };

    // clicked comes from the user or from click(), not from setChecked, so the checks set in
    // Render cannot start an action. It also fires for a button that is already on, so the
    // presenter's handlers can be called again for the current choice.
    connect(radbtn_Txc_Sync, &QRadioButton::clicked, this,
            [this] { Act([this] { presenter_.radbtn_Txc_SyncClick(); }); });
    connect(radbtn_Txc_NIC, &QRadioButton::clicked, this,
            [this] { Act([this] { presenter_.radbtn_Txc_NICClick(); }); });
    connect(radbtn_Txc_QIV, &QRadioButton::clicked, this,
            [this] { Act([this] { presenter_.radbtn_Txc_QIVClick(); }); });
    connect(radbtn_QIV_Serial, &QRadioButton::clicked, this,
            [this] { Act([this] { presenter_.radbtn_QIV_SerialClick(); }); });
    connect(radbtn_QIV_Net, &QRadioButton::clicked, this,
            [this] { Act([this] { presenter_.radbtn_QIV_NetClick(); }); });
    connect(radbtn_QIV_WIFI, &QRadioButton::clicked, this,
            [this] { Act([this] { presenter_.radbtn_QIV_WIFIClick(); }); });
    // activated is sent only for a choice by the user, even when the same entry is picked again.
    // Refilling a list from Render does not raise it.
    connect(cbb_Txc_Sync_SerialPort, &QComboBox::activated, this,
            [this](int i) { Act([this, i] { presenter_.cbb_Txc_Sync_SerialPortChange(i); }); });
    connect(cbb_Txc_QIV_SerialPort, &QComboBox::activated, this,
            [this](int i) { Act([this, i] { presenter_.cbb_Txc_QIV_SerialPortChange(i); }); });
    connect(cbb_Txc_NIC_NIC, &QComboBox::activated, this,
            [this](int i) { Act([this, i] { presenter_.cbb_Txc_NIC_NICChange(i); }); });
    connect(cbb_QIV_Net_Card, &QComboBox::activated, this,
            [this](int i) { Act([this, i] { presenter_.cbb_QIV_Net_CardChange(i); }); });
    connect(cbb_QIV_WIFI_Card, &QComboBox::activated, this,
            [this](int i) { Act([this, i] { presenter_.cbb_QIV_WIFI_CardChange(i); }); });
    connect(cbb_FrameRate, &QComboBox::activated, this,
            [this](int i) { Act([this, i] { presenter_.cbb_FrameRateChange(i); }); });
    connect(cbb_QIV_Net_Type, &QComboBox::activated, this,
            [this](int i) { Act([this, i] { presenter_.cbb_QIV_Net_TypeChange(i); }); });
    // Both buttons share one handler, which passes the state of radbtn_Classic: true for automatic
    // distribution, false for custom ports. The check state has already changed when clicked
    // arrives.
    auto portOutput = [this] {
        Act([this] { presenter_.radbtn_ClassicClick(radbtn_Classic->isChecked()); });
    };
    connect(radbtn_Classic, &QRadioButton::clicked, this, portOutput);
    connect(radbtn_Complex, &QRadioButton::clicked, this, portOutput);
    connect(Button_Txc_Sync_Setup, &QPushButton::clicked, this,
            [this] { Act([this] { presenter_.Button_Txc_Sync_SetupClick(); }); });
    connect(Button_Nic_Check, &QPushButton::clicked, this,
            [this] { Act([this] { presenter_.Button_Nic_CheckClick(); }); });
    // The video processor sheet has two rows with the same two buttons, and Render shows one row
    // at a time. Both copies must lead to the same presenter call.
    for (QPushButton* button : {Button_Txc_QIV_Setup, Button_Txc_QIV_Setup1})
        connect(button, &QPushButton::clicked, this,
                [this] { Act([this] { presenter_.Button_Txc_QIV_SetupClick(); }); });
    for (QPushButton* button : {Button_QIVConfiguration, Button_QIVConfiguration1})
        connect(button, &QPushButton::clicked, this,
                [this] { Act([this] { presenter_.Button_QIVConfigurationClick(); }); });
    // editingFinished comes with Enter or when the focus leaves, so a port typed as 5, 50, 500,
    // 5000 is handed over once and not digit by digit. The cast cannot meet a negative value
    // because BuildAddressGroup limits the range to 0 to 65535.
    connect(RzSpinEditEx_Net_Port, &QSpinBox::editingFinished, this, [this] {
        Act([this] {
            presenter_.RzSpinEditEx_Net_PortExit(static_cast<std::uint32_t>(RzSpinEditEx_Net_Port->value()));
        });
    });
    connect(RzSpinEditEx_WIFI_Port, &QSpinBox::editingFinished, this, [this] {
        Act([this] {
            presenter_.RzSpinEditEx_WIFI_PortExit(
                static_cast<std::uint32_t>(RzSpinEditEx_WIFI_Port->value()));
        });
    });
    // The dialog runs inside Act, so Render waits until its result has gone to the presenter.
    // state.qiv is dereferenced here and must be set by the time the button can be pressed.
    connect(rzbtbtn_Net_Config, &QPushButton::clicked, this, [this] {
        Act([this] {
            const bool changed =
                vp::ShowNetConfigDialog(context_.state, this, context_.state.qiv->Nic_Ord, true);
            presenter_.rzbtbtn_Net_ConfigClick(changed);
        });
    });
    connect(rzbtbtn_WIFI_Config, &QPushButton::clicked, this, [this] {
        Act([this] {
            const bool changed = vp::ShowWifiConfigDialog(context_.state, this, context_.state.qiv->Wifi_Ord);
            presenter_.rzbtbtn_WIFI_ConfigClick(changed);
        });
    });
    // textEdited reports only what the user does. With textChanged, each setText in this page
    // would come back here as if it had been typed.
    for (int i = 0; i < kIpFieldCount; ++i) {
        connect(edt_Net_IPAddress[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                [this, i] { FieldEdited(true, i); });
        connect(edt_Wifi_IPAddress[static_cast<std::size_t>(i)], &QLineEdit::textEdited, this,
                [this, i] { FieldEdited(false, i); });
    }
}

// The child widgets are deleted by the QWidget base destructor, when presenter_ and the other
// members are already gone. A signal sent at that point would run a lambda on a dead presenter,
// which is why the detaching has to come first.
Tfrm_Txc_Select::~Tfrm_Txc_Select() {
    cfgui::DetachChildSignals(*this);
    presenter_.onFillPortPage = nullptr;
}

// Adds the row of device kinds at the end of top's layout, which must be a QVBoxLayout because the
// cast at the end does not check it.
void Tfrm_Txc_Select::BuildKinds(QWidget* top) {
    auto* kinds = new QWidget(top);
    auto* row = new QHBoxLayout(kinds);
    // Takes the member pointers by reference, so one call creates both widgets and stores them in
    // the page. The event filter makes a click on the picture count as a click on its radio
    // button.
    auto addKind = [&](QRadioButton*& radio, QLabel*& picture, const char* caption, const char* symbol) {
        auto* column = new QVBoxLayout;
        picture = Picture(kinds, symbol);
        picture->installEventFilter(this);
        radio = new QRadioButton(Tr(caption), kinds);
        column->addWidget(picture);
        column->addWidget(radio);
        row->addLayout(column);
    };
    addKind(radbtn_Txc_Sync, img_Txc_Sync, "QY synchronous send card", "\u25a4");
    addKind(radbtn_Txc_NIC, img_Txc_NIC, "Gigabit ethernet", "\u21c6");
    addKind(radbtn_Txc_QIV, img_Txc_QIV, "QIV video processor", "\u25a3");
    row->addStretch(1);
    // The connection buttons get a panel of their own as parent. As siblings of the device kinds
    // they would join the same exclusive set, and choosing a connection would turn off the chosen
    // kind. The panel also lets Render hide all three at once.
    pnl_Connect = new QWidget(kinds);
    auto* connectRow = new QVBoxLayout(pnl_Connect);
    radbtn_QIV_Serial = new QRadioButton(Tr("Serial connect"), pnl_Connect);
    radbtn_QIV_Net = new QRadioButton(Tr("Net connect"), pnl_Connect);
    radbtn_QIV_WIFI = new QRadioButton(Tr("WiFi connect"), pnl_Connect);
    connectRow->addWidget(radbtn_QIV_Serial);
    connectRow->addWidget(radbtn_QIV_Net);
    connectRow->addWidget(radbtn_QIV_WIFI);
    row->addWidget(pnl_Connect);
    static_cast<QVBoxLayout*>(top->layout())->addWidget(kinds);
}

QWidget* Tfrm_Txc_Select::BuildSendCardSheet() {
    auto* sheet = new QWidget(this);
    sheet->setObjectName("bsht_Txc_Sync");
    auto* form = new QFormLayout(sheet);
    cbb_Txc_Sync_SerialPort = new QComboBox(sheet);
    form->addRow(Tr("Serial port"), cbb_Txc_Sync_SerialPort);
    Button_Txc_Sync_Setup = new QPushButton(Tr("Search send/receiver card"), sheet);
    btn_configuration = new kav::common::MenuButton(sheet);
    btn_configuration->setText(Tr("Configuration"));
    // The button is given as parent so that it owns the menu, since setting a menu on a button
    // does not hand over ownership.
    auto* menu = new QMenu(btn_configuration);
    // This entry does not go through Act, so no Render follows from here;
    // OpenSendCardConfiguration refreshes the host's tree itself.
    menu->addAction(Tr("Send card configuration"), this, [this] { OpenSendCardConfiguration(); });
    menu->addAction(Tr("QIV configuration"), this,
                    [this] { Act([this] { presenter_.Button_QIVConfigurationClick(); }); });
    btn_configuration->setMenu(menu);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Txc_Sync_Setup);
    buttons->addWidget(btn_configuration);
    form->addRow(buttons);
    return sheet;
}

QWidget* Tfrm_Txc_Select::BuildGigabitSheet() {
    auto* sheet = new QWidget(this);
    sheet->setObjectName("bsht_Txc_NIC");
    auto* form = new QFormLayout(sheet);
    cbb_Txc_NIC_NIC = new QComboBox(sheet);
    form->addRow(Tr("Select network card"), cbb_Txc_NIC_NIC);
    cbb_FrameRate = new QComboBox(sheet);
    // The rates are filled in once. Render sets only the index, so view.frameRate must count in
    // the order of FrameRateNames.
    for (const std::string& name : FrameRateNames())
        cbb_FrameRate->addItem(QString::fromStdString(name));
    form->addRow(Tr("Frame rate(frames/sec)"), cbb_FrameRate);
    Button_Nic_Check = new QPushButton(Tr("Search receiver card"), sheet);
    form->addRow(Button_Nic_Check);
    return sheet;
}

// Creates one row of address fields, port and button, and hands the widgets back through the
// reference parameters. It serves both the LAN and the WiFi tab. The caption must be passed
// untranslated because Tr is applied here.
QWidget* Tfrm_Txc_Select::BuildAddressGroup(std::array<QLineEdit*, kIpFieldCount>& fields, QSpinBox*& port,
                                            QPushButton*& button, const char* buttonCaption) {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->addWidget(new QLabel(Tr("IP address"), panel));
    for (int i = 0; i < kIpFieldCount; ++i) {
        auto* edit = new QLineEdit(panel);
        edit->setMaxLength(3);
        edit->setFixedWidth(40);
        // Without this filter AddressFieldEvent would see neither the keys nor the loss of focus
        // of the field.
        edit->installEventFilter(this);
        fields[static_cast<std::size_t>(i)] = edit;
        row->addWidget(edit);
        // A dot stands between two fields and not after the last. It is a read-only edit that
        // refuses focus, so Tab and mouse clicks cannot land on it.
        if (i + 1 < kIpFieldCount) {
            auto* dot = new QLineEdit(".", panel);
            dot->setReadOnly(true);
            dot->setFocusPolicy(Qt::NoFocus);
            dot->setFixedWidth(12);
            row->addWidget(dot);
        }
    }
    row->addWidget(new QLabel(Tr("Port"), panel));
    port = new cfgui::TRzSpinEditEx(panel);
    port->setRange(0, 65535);
    row->addWidget(port);
    button = new QPushButton(Tr(buttonCaption), panel);
    row->addWidget(button);
    row->addStretch(1);
    return panel;
}

QWidget* Tfrm_Txc_Select::BuildVideoProcessorSheet() {
    auto* sheet = new QWidget(this);
    sheet->setObjectName("bsht_Txc_QIV");
    auto* layout = new QVBoxLayout(sheet);
    pgc_qiv_Connect = new QStackedWidget(sheet);

    auto* serial = new QWidget(pgc_qiv_Connect);
    serial->setObjectName("bsht_QIV_Serial");
    auto* serialForm = new QFormLayout(serial);
    cbb_Txc_QIV_SerialPort = new QComboBox(serial);
    serialForm->addRow(Tr("Serial port"), cbb_Txc_QIV_SerialPort);

    auto* lan = new QWidget(pgc_qiv_Connect);
    lan->setObjectName("bsht_QIV_Net");
    auto* lanLayout = new QFormLayout(lan);
    cbb_QIV_Net_Card = new QComboBox(lan);
    lanLayout->addRow(Tr("Select network card"), cbb_QIV_Net_Card);
    cbb_QIV_Net_Type = new QComboBox(lan);
    // The position in this list is the value exchanged with the presenter: 0 is the direct link, 1
    // the fixed IP mode. Reordering the entries would change the meaning of view.lanType.
    cbb_QIV_Net_Type->addItems({Tr("Direct link"), Tr("Fixed IP mode")});
    lanLayout->addRow(Tr("Connection type"), cbb_QIV_Net_Type);
    rzpnl_Net_Infos =
        BuildAddressGroup(edt_Net_IPAddress, RzSpinEditEx_Net_Port, rzbtbtn_Net_Config, "IP configuration");
    lanLayout->addRow(rzpnl_Net_Infos);

    auto* wifi = new QWidget(pgc_qiv_Connect);
    wifi->setObjectName("bsht_QIV_WiFi");
    auto* wifiLayout = new QFormLayout(wifi);
    cbb_QIV_WIFI_Card = new QComboBox(wifi);
    wifiLayout->addRow(Tr("Select network card"), cbb_QIV_WIFI_Card);
    rzpnl_WIFI_Infos = BuildAddressGroup(edt_Wifi_IPAddress, RzSpinEditEx_WIFI_Port, rzbtbtn_WIFI_Config,
                                         "WiFi configuration");
    wifiLayout->addRow(rzpnl_WIFI_Infos);

    // The order must follow TQivTab (serial, LAN, WiFi), because Render uses the enum value as the
    // index of the stack.
    pgc_qiv_Connect->addWidget(serial);
    pgc_qiv_Connect->addWidget(lan);
    pgc_qiv_Connect->addWidget(wifi);
    layout->addWidget(pgc_qiv_Connect);

    // There are two rows with equal buttons, of which Render shows exactly one: pnl_QIV_Buttons1
    // when view.serialButtonsVisible is set, otherwise this one.
    pnl_QIV_Buttons = new QWidget(sheet);
    auto* buttons = new QHBoxLayout(pnl_QIV_Buttons);
    Button_Txc_QIV_Setup = new QPushButton(Tr("Search QIV/receiver card"), pnl_QIV_Buttons);
    Button_QIVConfiguration = new QPushButton(Tr("QIV configuration"), pnl_QIV_Buttons);
    buttons->addWidget(Button_Txc_QIV_Setup);
    buttons->addWidget(Button_QIVConfiguration);
    pnl_QIV_Buttons1 = new QWidget(sheet);
    auto* buttons1 = new QHBoxLayout(pnl_QIV_Buttons1);
    Button_Txc_QIV_Setup1 = new QPushButton(Tr("Search QIV/receiver card"), pnl_QIV_Buttons1);
    Button_QIVConfiguration1 = new QPushButton(Tr("QIV configuration"), pnl_QIV_Buttons1);
    buttons1->addWidget(Button_Txc_QIV_Setup1);
    buttons1->addWidget(Button_QIVConfiguration1);
    layout->addWidget(pnl_QIV_Buttons);
    layout->addWidget(pnl_QIV_Buttons1);
    return sheet;
}

// Runs one presenter call and then shows the outcome. For example, picking entry 2 of the network
// cards calls the change handler with 2, and Render then refills the lists from the new view.
// Calls that arrive while Render is at work are dropped, so a widget changed by Render cannot
// alter the state being shown. A new handler that changes the presenter should go through here, or
// the page keeps its old look until the next Render.
template <typename F>
void Tfrm_Txc_Select::Act(F&& call) {
    if (rendering_) return;
    call();
    Render();
}

// The argument is not used; the presenter reloads from its own state.
void Tfrm_Txc_Select::InitFrameInfo(int) {
    Act([this] { presenter_.InitFrameInfo(); });
}

// The id is passed on unread. Going through Act makes any result lines the presenter adds for this
// status appear at once.
void Tfrm_Txc_Select::OnSendStatus(win::LParam id) {
    Act([this, id] { presenter_.OnSendStatus(id); });
}

// The port page is created on the first call and kept for later ones, with the group box as its
// owner. Its contents are loaded from state.tx on each call, so that pointer must be set whenever
// the presenter uses the callback.
void Tfrm_Txc_Select::FillPortPage() {
    if (frm_Txcs_Parameters == nullptr) {
        win::Prompter& prompter =
            context_.state.environment.prompter ? *context_.state.environment.prompter : *ownPrompter_;
        frm_Txcs_Parameters = new Tfrm_Txcs_Parameters(context_, prompter, grp_CustomPort);
        grp_CustomPort->layout()->addWidget(frm_Txcs_Parameters);
    }
    frm_Txcs_Parameters->InitFrameInfo(*context_.state.tx);
    frm_Txcs_Parameters->raise();
}

// Edits the object behind state.tx, which must not be null. The tree is rebuilt however the dialog
// was closed, since its result is not looked at.
void Tfrm_Txc_Select::OpenSendCardConfiguration() {
    win::Prompter& prompter =
        context_.state.environment.prompter ? *context_.state.environment.prompter : *ownPrompter_;
    {
        // The inner scope destroys the dialog before the host is asked to rebuild its tree.
        Tfm_TxcResolution dialog(context_.state, prompter, *context_.state.tx, this);
        dialog.setWindowIcon(window()->windowIcon());
        dialog.exec();
    }
    context_.host.InitTreeviewNodes();
}

// Copies the whole view into the widgets. rendering_ must be reset on every way out, or Act would
// ignore all further input; an early return added here would have to clear it too.
void Tfrm_Txc_Select::Render() {
    rendering_ = true;
    const TTxcSelectView& view = presenter_.View();
    {
        const QSignalBlocker b1(radbtn_Txc_Sync), b2(radbtn_Txc_NIC), b3(radbtn_Txc_QIV);
        // In an exclusive set, setChecked(false) has no effect on the button that is on; it goes
        // off when another is checked. From send card to Gigabit, the first line changes nothing
        // and the second moves the mark. The result is right because view.page equals one of the
        // three values.
        radbtn_Txc_Sync->setChecked(view.page == TTxcKindPage::SendCard);
        radbtn_Txc_NIC->setChecked(view.page == TTxcKindPage::Gigabit);
        radbtn_Txc_QIV->setChecked(view.page == TTxcKindPage::VideoProcessor);
    }
    pnl_Connect->setVisible(view.connectPanelVisible);
    {
        const QSignalBlocker b1(radbtn_QIV_Serial), b2(radbtn_QIV_Net), b3(radbtn_QIV_WIFI);
        radbtn_QIV_Serial->setChecked(view.qivTab == TQivTab::Serial);
        radbtn_QIV_Net->setChecked(view.qivTab == TQivTab::Lan);
        radbtn_QIV_WIFI->setChecked(view.qivTab == TQivTab::Wifi);
    }
    pgcntrl_Txc_Config->setCurrentIndex(static_cast<int>(view.page));
    pgc_qiv_Connect->setCurrentIndex(static_cast<int>(view.qivTab));
    pnl_QIV_Buttons1->setVisible(view.serialButtonsVisible);
    pnl_QIV_Buttons->setVisible(!view.serialButtonsVisible);
    rzpnl_Net_Infos->setVisible(view.lanInfosVisible);
    // The kind's page takes the height of its controls and a margin (more for the video processor's tabs).
    const int margin = view.page == TTxcKindPage::VideoProcessor ? 40 : 15;
    // Must come after the page is selected and the panels are shown or hidden, since the size hint
    // is that of the current sheet with its visible parts. A hint of 120 gives 135 for the send
    // card and 160 for the video processor. The fixed height leaves the remaining room to the
    // result list and the port group.
    pgcntrl_Txc_Config->setFixedHeight(pgcntrl_Txc_Config->currentWidget()->sizeHint().height() + margin);
    ShowCombo(cbb_Txc_Sync_SerialPort, view.sendCardPorts);
    ShowCombo(cbb_Txc_QIV_SerialPort, view.qivPorts);
    ShowCombo(cbb_Txc_NIC_NIC, view.nics);
    ShowCombo(cbb_QIV_Net_Card, view.lanCards);
    ShowCombo(cbb_QIV_WIFI_Card, view.wifiCards);
    {
        // These two lists keep the entries they were built with, so only the index is set.
        const QSignalBlocker b1(cbb_FrameRate), b2(cbb_QIV_Net_Type);
        cbb_FrameRate->setCurrentIndex(view.frameRate);
        cbb_QIV_Net_Type->setCurrentIndex(view.lanType);
    }
    ShowFields(edt_Net_IPAddress, view.lan.fields);
    ShowFields(edt_Wifi_IPAddress, view.wifi.fields);
    {
        const QSignalBlocker b1(RzSpinEditEx_Net_Port), b2(RzSpinEditEx_WIFI_Port);
        // A box with the focus is left alone, so that a Render caused by something else, such as a
        // status message, does not overwrite a port being typed.
        if (!RzSpinEditEx_Net_Port->hasFocus())
            RzSpinEditEx_Net_Port->setValue(static_cast<int>(view.lan.port));
        if (!RzSpinEditEx_WIFI_Port->hasFocus())
            RzSpinEditEx_WIFI_Port->setValue(static_cast<int>(view.wifi.port));
    }
    // The list is rebuilt only when its lines differ from those last shown. Otherwise each Render
    // would lose the user's selection and scroll position.
    if (view.results != shownResults_) {
        // A new report: its last line, which says how the search ended, is brought into sight.
        shownResults_ = view.results;
        lst_ControllerList->clear();
        for (const std::string& line : view.results)
            lst_ControllerList->addItem(QString::fromStdString(line));
        lst_ControllerList->scrollToBottom();
    }
    {
        const QSignalBlocker b1(radbtn_Classic), b2(radbtn_Complex);
        radbtn_Complex->setChecked(view.customPorts);
        radbtn_Classic->setChecked(!view.customPorts);
    }
    grp_CustomPort->setVisible(view.customPortGroupVisible);
    rendering_ = false;
}

// ---- the address fields --------------------------------------------------------------------------

void Tfrm_Txc_Select::FieldEdited(bool lan, int field) {
    // Runs outside Act, so no Render follows a keystroke; the presenter's answer is applied to the
    // fields directly. The caret position goes along with the text because the answer may depend
    // on where the typing took place.
    auto& edits = lan ? edt_Net_IPAddress : edt_Wifi_IPAddress;
    QLineEdit* edit = edits[static_cast<std::size_t>(field)];
    const std::string text = edit->text().toStdString();
    const TIpChange change = lan ? presenter_.LanFieldChange(field, text, edit->cursorPosition())
                                 : presenter_.WifiFieldChange(field, text, edit->cursorPosition());
    // The presenter refused or corrected the typed text. The field takes the new text with the
    // caret at its end, and the focus does not move.
    if (change.replaced) {
        const QSignalBlocker block(edit);
        edit->setText(QString::fromStdString(change.text));
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
        return;
    }
    // A negative field number means that the focus stays where it is.
    if (change.move.field >= 0) FocusField(edits[static_cast<std::size_t>(change.move.field)], change.move);
}

// Hands the edited address to the presenter and puts the focus on a field if the presenter names
// one. check is true when a field lost the focus and false when a key asked for the address to be
// applied.
void Tfrm_Txc_Select::ApplyAddress(bool lan, bool check) {
    auto& edits = lan ? edt_Net_IPAddress : edt_Wifi_IPAddress;
    QWidget* focus = QApplication::focusWidget();
    // During FocusOut Qt already reports the new focus widget. Going from one field to the next
    // therefore gives true, and going from a field to the port box gives false. If nothing has the
    // focus, the null pointer matches no field.
    const bool groupHasFocus = std::find(edits.begin(), edits.end(), focus) != edits.end();
    const TIpApply result = lan ? presenter_.ApplyLanIPEdits(check, groupHasFocus)
                                : presenter_.ApplyWifiIPEdits(check, groupHasFocus);
    // FocusField reads only the two flags, so the field number in this move can stay at -1.
    if (result.focusField >= 0)
        FocusField(edits[static_cast<std::size_t>(result.focusField)], {-1, true, false});
}

// Handles one event of an address field. Returning true swallows the event, while false lets the
// line edit process it as usual; FocusOut must return false so that the edit can finish its own
// focus handling.
bool Tfrm_Txc_Select::AddressFieldEvent(std::array<QLineEdit*, kIpFieldCount>& fields, bool lan, int field,
                                        QEvent* event) {
    QLineEdit* edit = fields[static_cast<std::size_t>(field)];
    if (event->type() == QEvent::FocusOut) {
        ApplyAddress(lan, true);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    TIpNavKey nav = TIpNavKey::Other;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) nav = TIpNavKey::Enter;
    if (key->key() == Qt::Key_Right) nav = TIpNavKey::Right;
    if (key->key() == Qt::Key_Left) nav = TIpNavKey::Left;
    if (nav != TIpNavKey::Other) {
        // The caret and the length let the rule recognise both ends of the text: in "192",
        // position 0 is the start and 3 the end.
        const TIpKeyDown down =
            IpFieldKeyDown(field, nav, edit->cursorPosition(), static_cast<int>(edit->text().size()));
        // The address is applied before the focus moves. The move itself then causes a FocusOut,
        // which applies it again with check set.
        if (down.apply) ApplyAddress(lan, false);
        if (down.clearSelection) edit->deselect();
        if (down.move.field >= 0) {
            FocusField(fields[static_cast<std::size_t>(down.move.field)], down.move);
            // Swallowed, so that the field being left does not act on the same key as well.
            return true;
        }
        // Enter is swallowed even without a move, which keeps it from the edit and from a default
        // button of the window. An arrow key goes on and moves the caret as usual.
        return nav == TIpNavKey::Enter;
    }
    TIpKeyKind kind = TIpKeyKind::Other;
    const QString text = key->text();
    // Backspace is recognised by its key code because its text is a control character, which the
    // last branch would let through unseen. The dot and the digits are recognised by their text,
    // so the keypad counts like the main keys.
    if (key->key() == Qt::Key_Backspace) {
        kind = TIpKeyKind::Backspace;
    } else if (text == ".") {
        kind = TIpKeyKind::Dot;
    } else if (text.size() == 1 && text.at(0).isDigit()) {
        kind = TIpKeyKind::Digit;
    } else if (text.isEmpty() || !text.at(0).isPrint()) {
        return false;  // keys without a character (Tab, Delete, Home ...) keep their usual meaning
    }
    // A printable character that is neither dot nor digit, such as "a", arrives here as Other, so
    // the rule decides about it too. The selection matters because typing replaces selected text.
    const TIpKeyPress press = IpFieldKeyPress(field, kind, edit->text().toStdString(), edit->cursorPosition(),
                                              edit->hasSelectedText());
    if (press.move.field >= 0) FocusField(fields[static_cast<std::size_t>(press.move.field)], press.move);
    // An accepted key still goes to the field it was sent to, even if the focus has just moved to
    // another one.
    return !press.accept;
}

// Serves the three pictures and the address fields. A press on a picture uses click(), so it takes
// the same path through clicked and Act as the radio button itself, and the event then continues
// to the base class.
bool Tfrm_Txc_Select::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == img_Txc_Sync) radbtn_Txc_Sync->click();
        if (watched == img_Txc_NIC) radbtn_Txc_NIC->click();
        if (watched == img_Txc_QIV) radbtn_Txc_QIV->click();
    }
    // The watched object is compared with each stored pointer to find its group and its number,
    // which the key rules need. For an address field, the result of AddressFieldEvent is final and
    // the base class is not asked.
    for (int i = 0; i < kIpFieldCount; ++i) {
        if (watched == edt_Net_IPAddress[static_cast<std::size_t>(i)])
            return AddressFieldEvent(edt_Net_IPAddress, true, i, event);
        if (watched == edt_Wifi_IPAddress[static_cast<std::size_t>(i)])
            return AddressFieldEvent(edt_Wifi_IPAddress, false, i, event);
    }
    return TConfigPage::eventFilter(watched, event);
}

// The page has two possible owners, the returned pointer and the Qt parent if one is given. The
// caller must destroy the page or release the pointer before the parent deletes its children, or
// the page would be deleted twice.
std::unique_ptr<TConfigPage> MakeSendDevicePage(const TConfigPageContext& context, QWidget* parent) {
    return std::make_unique<Tfrm_Txc_Select>(context, parent);
}

}  // namespace kav::cfgwin
