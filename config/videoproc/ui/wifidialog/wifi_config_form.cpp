/*
 * Builds the WiFi dialog's widgets and keeps them in step with a presenter that holds all the
 * state. Most user actions go through Act: the presenter is called, then ShowView copies its whole
 * view back into the widgets. During long operations the presenter's onRefresh callback does the
 * same copying and lets the window repaint. Build has to finish before the first ShowView, which
 * touches nearly every widget. ShowWifiConfigDialog wires the dialog to the library's current
 * link, runs it modally and returns whether the settings changed.
 */
#include "config/videoproc/ui/wifidialog/wifi_config_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <memory>

#include "config/api/library_state.h"
#include "config/model/common/files.h"
#include "config/videoproc/ui/scheme/scheme_painter.h"
#include "config/videoproc/ui/widgets/octet_row_edit.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"
#include "config/videoproc/ui/wifidialog/wifi_firmware_services.h"
#include "platform/win/qt_text.h"

namespace kav::vp {

namespace {

using win::Tr;

// Reads the text as UTF-8, which matches the toStdString calls that carry edits to the presenter,
// so non-ASCII SSIDs survive both directions.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// Does nothing when the text is already right, because setText would drop the selection and the
// undo history. Signals stay blocked until the function returns, so a text set by the program is
// not taken for a change.
void SetTextKeepingCaret(QLineEdit* edit, const std::string& text) {
    if (edit->text() == Q(text)) return;
    const QSignalBlocker block(edit);
    const int caret = edit->cursorPosition();
    edit->setText(Q(text));
    // setText puts the caret at the end, so the old position is restored, limited to the new
    // length: caret 5 in a text cut to 3 characters becomes 3.
    edit->setCursorPosition(std::min(caret, static_cast<int>(edit->text().size())));
}

// ShowView calls this after each action, so the list is rebuilt only when a row differs. Clearing
// it each time would lose the user's selection and scroll position.
void ShowList(QListWidget* list, const std::vector<std::string>& lines) {
    // With equal counts, each index below is valid in both the widget and the vector. Unequal
    // counts go straight to the rebuild.
    if (list->count() == static_cast<int>(lines.size())) {
        bool same = true;
        for (int i = 0; i < list->count() && same; ++i)
            same = list->item(i)->text() == Q(lines[static_cast<std::size_t>(i)]);
        if (same) return;
    }
    list->clear();
    for (const std::string& line : lines)
        list->addItem(Q(line));
}

// Text edits of the module's fields never take a comma (the command's field separator); passwords
// take nothing above code 128 either. The rule holds for pasted text too.
void FilterText(QLineEdit* edit, bool password, int maxLength) {
    // The limit counts UTF-16 units as QLineEdit does, not the UTF-8 bytes of the converted text.
    edit->setMaxLength(maxLength);
    // The password pattern excludes the comma and code points from 0x81 up, so 0x80 (128) itself
    // is still accepted.
    const QString pattern = password ? QStringLiteral("[^,\\x{81}-\\x{10FFFF}]*") : QStringLiteral("[^,]*");
    // The edit is the validator's parent and deletes it with itself.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
}

}  // namespace

// The presenter takes over the environment before any widget exists, and the refresh callback is
// installed only after Build, so it cannot meet widgets that have not been created. The objects
// the environment refers to must outlive the dialog.
TFQIV_WIFIConfig::TFQIV_WIFIConfig(TWifiDialogEnvironment environment, QWidget* parent)
    : TQIVPresenterDialog(parent), presenter_(std::move(environment)) {
    setObjectName("FQIV_WIFIConfig");
    setWindowTitle(Tr("WiFi configuration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    Build();
    // The presenter calls this in the middle of an operation that blocks the event loop.
    // Processing events here repaints the message and progress. User input is held back, not
    // discarded, so a click made meanwhile cannot start another operation from inside the running
    // one.
    presenter_.onRefresh = [this] {
        ShowView();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

TFQIV_WIFIConfig::~TFQIV_WIFIConfig() = default;

// ShowView runs even when the presenter refused the action, which puts a combo box or check box
// back to the presenter's state if the user's choice was not taken.
void TFQIV_WIFIConfig::Act(const std::function<void()>& call) {
    call();
    ShowView();
}

// Lays the window out as a main column with the diagnostic pane to its right. The column holds the
// adapter row, the menu bar beside the stacked pages, and the status line. Contents, enabled
// states and the window size are left to ShowView.
void TFQIV_WIFIConfig::Build() {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* main = new QWidget(this);
    auto* column = new QVBoxLayout(main);
    outer->addWidget(main, 1);

    auto* top = new QWidget(main);
    top->setObjectName("rzpnl_WIFI_Network");
    auto* topRow = new QHBoxLayout(top);
    topRow->addWidget(new QLabel(Tr("Wireless network"), top));
    cbb_WIFI_card = new QComboBox(top);
    cbb_WIFI_card->setObjectName("cbb_WIFI_card");
    topRow->addWidget(cbb_WIFI_card, 1);
    edt_WIFI_IP_Addr = new QLineEdit(top);
    edt_WIFI_IP_Addr->setObjectName("edt_WIFI_IP_Addr");
    edt_WIFI_IP_Addr->setReadOnly(true);
    topRow->addWidget(edt_WIFI_IP_Addr);
    column->addWidget(top);

    auto* body = new QHBoxLayout;
    auto* bar = new QWidget(main);
    bar->setObjectName("rzgrpbr_WIFI_SMenu");
    // The captions of the buttons must fit into this width, which the form's test measures. A
    // longer caption or wider margins would cut them off.
    bar->setFixedWidth(120);
    auto* barColumn = new QVBoxLayout(bar);
    // The bar is narrow: its boxes and buttons keep thin margins, so that the captions fit.
    barColumn->setContentsMargins(0, 0, 0, 0);
    auto* pages = new QGroupBox(bar);
    pages->setObjectName("rzgrp_WIFI_Pages");
    auto* pagesColumn = new QVBoxLayout(pages);
    pagesColumn->setContentsMargins(2, 2, 2, 2);
    rzgrp_WIFI_PagesItems0 = new QPushButton(Tr("WiFi configuration"), pages);
    rzgrp_WIFI_PagesItems1 = new QPushButton(Tr("WiFi firmware upgrade"), pages);
    auto* actions = new QGroupBox(bar);
    actions->setObjectName("rzgrp_WIFI_Set");
    auto* actionsColumn = new QVBoxLayout(actions);
    actionsColumn->setContentsMargins(2, 2, 2, 2);
    rzgrp_WIFI_SetItems0 = new QPushButton(Tr("Restart module"), actions);
    rzgrp_WIFI_SetItems1 = new QPushButton(Tr("Factory reset"), actions);
    // The comma operator makes both calls the body of the loop, so each button is made flat and
    // added in list order.
    for (QPushButton* item : {rzgrp_WIFI_PagesItems0, rzgrp_WIFI_PagesItems1})
        item->setFlat(true), pagesColumn->addWidget(item);
    for (QPushButton* item : {rzgrp_WIFI_SetItems0, rzgrp_WIFI_SetItems1})
        item->setFlat(true), actionsColumn->addWidget(item);
    barColumn->addWidget(pages);
    barColumn->addWidget(actions);
    barColumn->addStretch();
    body->addWidget(bar);

    rzpgcntrl_WIFI = new QStackedWidget(main);
    rzpgcntrl_WIFI->setObjectName("rzpgcntrl_WIFI");
    // The order of the two addWidget calls fixes the page indexes. ShowView converts the view's
    // page directly to an index, so the configuration page has to stay first.
    rzpgcntrl_WIFI->addWidget(BuildConfigurationPage());
    rzpgcntrl_WIFI->addWidget(BuildFirmwarePage());
    body->addWidget(rzpgcntrl_WIFI, 1);
    column->addLayout(body, 1);

    auto* status = new QWidget(main);
    status->setObjectName("rzstsbr_Bottom");
    status->setFixedHeight(24);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(4, 0, 4, 0);
    rzstspn_CommunicationInfo = new QLabel(status);
    rzstspn_CommunicationInfo->setObjectName("rzstspn_CommunicationInfo");
    rzstspn_Percent = new QLabel(status);
    rzstspn_Percent->setObjectName("rzstspn_Percent");
    statusRow->addWidget(rzstspn_CommunicationInfo, 1);
    statusRow->addWidget(rzstspn_Percent);
    column->addWidget(status);

    // The pane belongs to the dialog and not to the main column, so hiding it frees its 270 pixels
    // and the presenter can report a narrower form: 462 instead of 740.
    scrlbx_Other = new QScrollArea(this);
    scrlbx_Other->setObjectName("scrlbx_Other");
    scrlbx_Other->setFixedWidth(270);
    scrlbx_Other->setWidgetResizable(true);
    scrlbx_Other->setWidget(BuildDiagnosticPane());
    outer->addWidget(scrlbx_Other);

    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so
    // refilling the list in ShowView does not reach the presenter as a new choice.
    connect(cbb_WIFI_card, &QComboBox::activated, this,
            [this](int i) { Act([this, i] { presenter_.cbb_WIFI_cardChange(i); }); });
    connect(rzgrp_WIFI_PagesItems0, &QPushButton::clicked, this,
            [this] { Act([this] { presenter_.PageItemClick(TWifiPage::Configuration); }); });
    connect(rzgrp_WIFI_PagesItems1, &QPushButton::clicked, this,
            [this] { Act([this] { presenter_.PageItemClick(TWifiPage::Firmware); }); });
    // Restart and reset run to their end inside the click handler. The window stays alive
    // meanwhile only through the onRefresh callback.
    connect(rzgrp_WIFI_SetItems0, &QPushButton::clicked, this,
            [this] { Act([this] { presenter_.RestartModuleClick(); }); });
    connect(rzgrp_WIFI_SetItems1, &QPushButton::clicked, this,
            [this] { Act([this] { presenter_.FactoryResetClick(); }); });
}

// The page is created without a parent; adding it to the stacked widget in Build hands over its
// ownership. Groups that stay hidden are built all the same, because ShowView writes to their
// widgets without checking.
QWidget* TFQIV_WIFIConfig::BuildConfigurationPage() {
    auto* page = new QWidget;
    page->setObjectName("rztbsht_Wifi_Config");
    auto* column = new QVBoxLayout(page);

    rzgrpbx_WIFI_AP = new QGroupBox(Tr("AP configuration"), page);
    rzgrpbx_WIFI_AP->setObjectName("rzgrpbx_WIFI_AP");
    auto* ap = new QFormLayout(rzgrpbx_WIFI_AP);
    edt_WIFI_AP_SSID = new QLineEdit(rzgrpbx_WIFI_AP);
    edt_WIFI_AP_SSID->setObjectName("edt_WIFI_AP_SSID");
    // The filter must be in place before the user can type, since a comma would be read as a
    // separator in the module's command.
    FilterText(edt_WIFI_AP_SSID, false, 32);
    ap->addRow(Tr("SSID(QIV-Wlan-K4)"), edt_WIFI_AP_SSID);
    cbb_WIFI_AP_Secret = new QComboBox(rzgrpbx_WIFI_AP);
    cbb_WIFI_AP_Secret->setObjectName("cbb_WIFI_AP_Secret");
    // The position in this list is the view's apSecretIndex, not the code stored for the module:
    // WPA2_PSK is index 2 but code 3. Reordering the entries would select a different secret.
    cbb_WIFI_AP_Secret->addItems({"OPEN", "WPA_PSK", "WPA2_PSK", "WPA_WPA2_PSK"});
    ap->addRow(Tr("Secret"), cbb_WIFI_AP_Secret);
    edt_WIFI_AP_Password = new QLineEdit(rzgrpbx_WIFI_AP);
    edt_WIFI_AP_Password->setObjectName("edt_WIFI_AP_Password");
    FilterText(edt_WIFI_AP_Password, true, 32);
    ap->addRow(Tr("Password"), edt_WIFI_AP_Password);
    cbb_WIFI_AP_Channel = new QComboBox(rzgrpbx_WIFI_AP);
    cbb_WIFI_AP_Channel->setObjectName("cbb_WIFI_AP_Channel");
    // Channels lie 5 MHz apart: channel 1 gives 2407 + 5 = 2412 MHz and channel 11 gives 2462 MHz.
    // The list index is the channel number less one.
    for (int channel = 1; channel <= 11; ++channel)
        cbb_WIFI_AP_Channel->addItem(QString("%1MHz(Channel %2)").arg(2407 + 5 * channel).arg(channel));
    ap->addRow(Tr("Channel "), cbb_WIFI_AP_Channel);
    edt_WIFI_AP_IPAddress = new OctetRowEdit(OctetRowKind::IPv4, "edt_WIFI_AP_IPAddress_", rzgrpbx_WIFI_AP);
    ap->addRow(Tr("IP address"), edt_WIFI_AP_IPAddress);
    RzSpinEditEx_WIFI_AP_Port = new TRzSpinEditEx(rzgrpbx_WIFI_AP);
    RzSpinEditEx_WIFI_AP_Port->setObjectName("RzSpinEditEx_WIFI_AP_Port");
    // The upper bound keeps the value within uint16_t for the cast when the port is stored. A
    // stored port below 5000 is displayed as 5000, because the spin box clamps what it is given.
    RzSpinEditEx_WIFI_AP_Port->setRange(5000, 65535);
    ap->addRow(Tr("Port"), RzSpinEditEx_WIFI_AP_Port);
    column->addWidget(rzgrpbx_WIFI_AP);

    rzgrpbx_WIFI_STA = new QGroupBox(Tr("STA configuration"), page);
    rzgrpbx_WIFI_STA->setObjectName("rzgrpbx_WIFI_STA");
    auto* sta = new QFormLayout(rzgrpbx_WIFI_STA);
    edt_WIFI_STA_SSID = new QLineEdit(rzgrpbx_WIFI_STA);
    edt_WIFI_STA_SSID->setObjectName("edt_WIFI_STA_SSID");
    FilterText(edt_WIFI_STA_SSID, false, 32);
    sta->addRow(Tr("SSID(Wireless router)"), edt_WIFI_STA_SSID);
    edt_WIFI_STA_Password = new QLineEdit(rzgrpbx_WIFI_STA);
    edt_WIFI_STA_Password->setObjectName("edt_WIFI_STA_Password");
    // The station password may have 64 characters, twice the limit of the access point's.
    FilterText(edt_WIFI_STA_Password, true, 64);
    sta->addRow(Tr("Password"), edt_WIFI_STA_Password);
    rzchckbx_WIFI_STA_StaticIP = new QCheckBox(Tr("Use static IP"), rzgrpbx_WIFI_STA);
    sta->addRow(rzchckbx_WIFI_STA_StaticIP);
    edt_WIFI_STA_IPAddress =
        new OctetRowEdit(OctetRowKind::IPv4, "edt_WIFI_STA_IPAddress_", rzgrpbx_WIFI_STA);
    sta->addRow(Tr("IP address"), edt_WIFI_STA_IPAddress);
    edt_WIFI_STA_Subnet = new OctetRowEdit(OctetRowKind::IPv4, "edt_WIFI_STA_Subnet_", rzgrpbx_WIFI_STA);
    sta->addRow(Tr("Subnet mask"), edt_WIFI_STA_Subnet);
    edt_WIFI_STA_Gateway = new OctetRowEdit(OctetRowKind::IPv4, "edt_WIFI_STA_Gateway_", rzgrpbx_WIFI_STA);
    sta->addRow(Tr("Gateway"), edt_WIFI_STA_Gateway);
    RzSpinEditEx_WIFI_STA_Port = new TRzSpinEditEx(rzgrpbx_WIFI_STA);
    RzSpinEditEx_WIFI_STA_Port->setObjectName("RzSpinEditEx_WIFI_STA_Port");
    RzSpinEditEx_WIFI_STA_Port->setRange(5000, 65535);
    sta->addRow(Tr("Port"), RzSpinEditEx_WIFI_STA_Port);
    // Hidden at build time, and ShowView only fills and enables these widgets without ever making
    // the group visible. The same holds for the mode group below.
    rzgrpbx_WIFI_STA->setVisible(false);
    column->addWidget(rzgrpbx_WIFI_STA);

    rzgrpbx_WIFI_Mode = new QGroupBox(Tr("WiFi mode"), page);
    rzgrpbx_WIFI_Mode->setObjectName("rzgrpbx_WIFI_Mode");
    auto* modes = new QHBoxLayout(rzgrpbx_WIFI_Mode);
    rzrdbtn_WIFI_AP = new QRadioButton(Tr("AP mode"), rzgrpbx_WIFI_Mode);
    rzrdbtn_WIFI_STA = new QRadioButton(Tr("STA mode"), rzgrpbx_WIFI_Mode);
    rzrdbtn_WIFI_APSTA = new QRadioButton(Tr("AP+STA mode"), rzgrpbx_WIFI_Mode);
    for (QRadioButton* radio : {rzrdbtn_WIFI_AP, rzrdbtn_WIFI_STA, rzrdbtn_WIFI_APSTA})
        modes->addWidget(radio);
    rzgrpbx_WIFI_Mode->setVisible(false);
    column->addWidget(rzgrpbx_WIFI_Mode);
    rzgrpbx_WIFI_Other = new QGroupBox(Tr("Other configuration"), page);
    auto* other = new QFormLayout(rzgrpbx_WIFI_Other);
    other->addRow(Tr("Baudrate"), new QComboBox(rzgrpbx_WIFI_Other));
    rzgrpbx_WIFI_Other->setVisible(false);
    column->addWidget(rzgrpbx_WIFI_Other);

    auto* buttons = new QHBoxLayout;
    rzbtbtn_WIFIConfig_Setup = new QPushButton(Tr("Send"), page);
    rzbtbtn_WIFIConfig_Read = new QPushButton(Tr("Retrieval"), page);
    rzbtbtn_WIFI_CheckVersion = new QPushButton(Tr("Check version"), page);
    for (QPushButton* button : {rzbtbtn_WIFIConfig_Setup, rzbtbtn_WIFIConfig_Read, rzbtbtn_WIFI_CheckVersion})
        buttons->addWidget(button);
    column->addLayout(buttons);
    lst_Upgrade_VersionList = new QListWidget(page);
    lst_Upgrade_VersionList->setObjectName("lst_Upgrade_VersionList");
    column->addWidget(lst_Upgrade_VersionList);

    // textEdited fires for typing but not for setText, so writing the text back cannot loop. The
    // presenter sees each keystroke and its version of the SSID is shown at once, even though the
    // field has the focus; ShowView would skip a focused field.
    connect(edt_WIFI_AP_SSID, &QLineEdit::textEdited, this, [this](const QString& text) {
        presenter_.edt_WIFI_AP_SSIDChange(text.toStdString());
        SetTextKeepingCaret(edt_WIFI_AP_SSID, presenter_.View().apSsid);
    });
    // editingFinished comes on Enter or when the focus leaves. Moving the focus to a button
    // therefore stores the text before that button's click is handled.
    connect(edt_WIFI_AP_SSID, &QLineEdit::editingFinished, this,
            [this] { Act([this] { presenter_.StoreAPSSID(edt_WIFI_AP_SSID->text().toStdString()); }); });
    connect(edt_WIFI_AP_Password, &QLineEdit::editingFinished, this, [this] {
        Act([this] { presenter_.StoreAPPassword(edt_WIFI_AP_Password->text().toStdString()); });
    });
    connect(edt_WIFI_STA_SSID, &QLineEdit::editingFinished, this,
            [this] { Act([this] { presenter_.StoreSTASSID(edt_WIFI_STA_SSID->text().toStdString()); }); });
    connect(edt_WIFI_STA_Password, &QLineEdit::editingFinished, this, [this] {
        Act([this] { presenter_.StoreSTAPassword(edt_WIFI_STA_Password->text().toStdString()); });
    });
    // A new secret can also change the password and whether it may be edited, so the full ShowView
    // in Act is needed and not just an update of this box.
    connect(cbb_WIFI_AP_Secret, &QComboBox::activated, this,
            [this](int i) { Act([this, i] { presenter_.cbb_WIFI_AP_SecretChange(i); }); });
    connect(cbb_WIFI_AP_Channel, &QComboBox::activated, this,
            [this](int i) { Act([this, i] { presenter_.cbb_WIFI_AP_ChannelChange(i); }); });
    // Stored when editing ends and not on each change, so half-typed port numbers do not reach the
    // presenter. The spin box range makes the cast lossless.
    connect(RzSpinEditEx_WIFI_AP_Port, &QSpinBox::editingFinished, this, [this] {
        Act([this] { presenter_.StoreAPPort(static_cast<uint16_t>(RzSpinEditEx_WIFI_AP_Port->value())); });
    });
    connect(RzSpinEditEx_WIFI_STA_Port, &QSpinBox::editingFinished, this, [this] {
        Act([this] { presenter_.StoreSTAPort(static_cast<uint16_t>(RzSpinEditEx_WIFI_STA_Port->value())); });
    });
    // The codes 2 for AP, 1 for STA and 3 for both must match the comparisons with modeRadio in
    // ShowView; they do not follow the order of the buttons on screen.
    connect(rzrdbtn_WIFI_AP, &QRadioButton::clicked, this,
            [this] { Act([this] { presenter_.ModeClick(2); }); });
    connect(rzrdbtn_WIFI_STA, &QRadioButton::clicked, this,
            [this] { Act([this] { presenter_.ModeClick(1); }); });
    connect(rzrdbtn_WIFI_APSTA, &QRadioButton::clicked, this,
            [this] { Act([this] { presenter_.ModeClick(3); }); });
    // clicked passes the new state and is not emitted by setChecked, so ShowView can set the box
    // without calling back.
    connect(rzchckbx_WIFI_STA_StaticIP, &QCheckBox::clicked, this,
            [this](bool on) { Act([this, on] { presenter_.rzchckbx_WIFI_STA_StaticIPClick(on); }); });
    // The presenter reads its own stored values, not the widgets, so the edits above must have
    // been stored before this runs.
    connect(rzbtbtn_WIFIConfig_Setup, &QPushButton::clicked, this,
            [this] { Act([this] { presenter_.rzbtbtn_WIFIConfig_SetupClick(); }); });
    connect(rzbtbtn_WIFIConfig_Read, &QPushButton::clicked, this,
            [this] { Act([this] { presenter_.rzbtbtn_WIFIConfig_ReadClick(); }); });
    connect(rzbtbtn_WIFI_CheckVersion, &QPushButton::clicked, this,
            [this] { Act([this] { presenter_.rzbtbtn_WIFI_CheckVersionClick(); }); });
    BindRow(edt_WIFI_AP_IPAddress, TWifiAddressRow::APAddress);
    BindRow(edt_WIFI_STA_IPAddress, TWifiAddressRow::STAAddress);
    BindRow(edt_WIFI_STA_Subnet, TWifiAddressRow::STASubnet);
    BindRow(edt_WIFI_STA_Gateway, TWifiAddressRow::STAGateway);
    return page;
}

// Connects an octet row to the address it edits. The callback is kept in the row itself, so the
// captured row pointer is valid whenever it is called.
void TFQIV_WIFIConfig::BindRow(OctetRowEdit* row, TWifiAddressRow which) {
    row->onCommit = [this, row, which](bool onExit, bool inside) {
        // The result is the octet that needs correcting, or -1 for none. Leaving 192.168.(empty).1
        // gives 2, so the third octet gets the focus back.
        const int focus = presenter_.CommitAddressRow(which, row->Texts(), onExit, inside);
        ShowView();
        // Done after ShowView, which may rewrite the row's octets or change enabled states, so
        // that the focus lands on the row as it finally stands.
        if (focus >= 0) row->FocusOctet(focus, true);
    };
}

QWidget* TFQIV_WIFIConfig::BuildFirmwarePage() {
    auto* page = new QWidget;
    page->setObjectName("rztbsht_WIFI_Firmware");
    auto* column = new QVBoxLayout(page);
    auto* group = new QGroupBox(Tr("WiFi module upgrade"), page);
    auto* form = new QFormLayout(group);
    // These fields only display what the presenter read from the chosen file. They are written by
    // ShowView and have no connections back.
    const auto readOnly = [group](const char* name) {
        auto* edit = new QLineEdit(group);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        return edit;
    };
    edt_WIFI_Upgrade_FileName = readOnly("edt_WIFI_Upgrade_FileName");
    rzbtbtn_WIFI_Upgrade_Openfile = new QPushButton(QStringLiteral("..."), group);
    rzbtbtn_WIFI_Upgrade_Openfile->setObjectName("rzbtbtn_WIFI_Upgrade_Openfile");
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(edt_WIFI_Upgrade_FileName, 1);
    fileRow->addWidget(rzbtbtn_WIFI_Upgrade_Openfile);
    form->addRow(Tr("Firmware name"), fileRow);
    edt_WIFI_Upgrade_ControllerType = readOnly("edt_WIFI_Upgrade_ControllerType");
    form->addRow(Tr("Controller type"), edt_WIFI_Upgrade_ControllerType);
    edt_WIFI_Upgrade_Version = readOnly("edt_WIFI_Upgrade_Version");
    form->addRow(Tr("Version"), edt_WIFI_Upgrade_Version);
    edt_WIFI_Upgrade_CreateTime = readOnly("edt_WIFI_Upgrade_CreateTime");
    form->addRow(Tr("Create time"), edt_WIFI_Upgrade_CreateTime);
    rzbtbtn_WIFI_Upgrade_Update = new QPushButton(Tr("Update"), group);
    rzbtbtn_WIFI_Upgrade_Update->setObjectName("rzbtbtn_WIFI_Upgrade_Update");
    form->addRow(rzbtbtn_WIFI_Upgrade_Update);
    column->addWidget(group);
    column->addStretch();

    // The file dialog runs before Act, so only its outcome is passed on. A cancelled dialog
    // returns an empty string, which becomes nullopt and so differs from a path that cannot be
    // opened.
    connect(rzbtbtn_WIFI_Upgrade_Openfile, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QString(), QString::fromStdString(presenter_.FirmwareFolder().string()),
            "REL Files(*.REL)");
        Act([this, file] {
            presenter_.ChooseFirmwareFile(
                file.isEmpty() ? std::nullopt : std::optional<std::filesystem::path>(file.toStdString()));
        });
    });
    // The button is enabled through the view's update flag, which stays off until a file for this
    // module type has been parsed.
    connect(rzbtbtn_WIFI_Upgrade_Update, &QPushButton::clicked, this,
            [this] { Act([this] { presenter_.rzbtbtn_WIFI_Upgrade_UpdateClick(); }); });
    return page;
}

// Holds the timing settings and the traffic log. It is always built, and ShowView decides whether
// it is visible, so the log list can be filled in either case.
QWidget* TFQIV_WIFIConfig::BuildDiagnosticPane() {
    auto* pane = new QWidget;
    auto* column = new QVBoxLayout(pane);
    auto* form = new QFormLayout;
    RzSpinEditEx1 = new TRzSpinEditEx(pane);
    // This range and the one for the second box fit the integer types they are cast to below.
    RzSpinEditEx1->setRange(0, 4096);
    RzSpinEditEx1->setSingleStep(10);
    form->addRow(QString::fromUtf8("帧等待超时时间(ms)"), RzSpinEditEx1);
    RzSpinEditEx2 = new TRzSpinEditEx(pane);
    RzSpinEditEx2->setRange(0, 65535);
    RzSpinEditEx2->setSingleStep(10);
    form->addRow(QString::fromUtf8("升级包断帧长度"), RzSpinEditEx2);
    column->addLayout(form);
    lst1 = new QListWidget(pane);
    column->addWidget(lst1, 1);
    auto* buttons = new QHBoxLayout;
    auto* oldSend = new QPushButton(QString::fromUtf8("Send（Old）"), pane);
    auto* save = new QPushButton(Tr("Save"), pane);
    auto* clear = new QPushButton(Tr("Clear"), pane);
    for (QPushButton* button : {oldSend, save, clear})
        buttons->addWidget(button);
    column->addLayout(buttons);

    // Goes to the presenter without Act, since no other widget depends on the value. ShowView
    // blocks this signal while it sets the boxes, so a value clamped to the range is not sent back
    // as if the user had entered it.
    connect(RzSpinEditEx1, &QSpinBox::valueChanged, this,
            [this](int v) { presenter_.SetFrameWait(static_cast<uint16_t>(v)); });
    connect(RzSpinEditEx2, &QSpinBox::valueChanged, this,
            [this](int v) { presenter_.SetPayloadLength(static_cast<uint32_t>(v)); });
    connect(oldSend, &QPushButton::clicked, this,
            [this] { Act([this] { presenter_.rzbtbtn_Old_SendClick(); }); });
    connect(clear, &QPushButton::clicked, this, [this] { Act([this] { presenter_.ClearLog(); }); });
    // The name is proposed in the desktop folder. A cancelled dialog returns an empty name, and
    // then nothing is written.
    connect(save, &QPushButton::clicked, this, [this] {
        const QString proposed =
            QString::fromStdString((cfg::GetDesktopFolder() / presenter_.ProposedLogFileName()).string());
        const QString file = QFileDialog::getSaveFileName(this, QString(), proposed, "txt Files (*.txt)");
        if (!file.isEmpty()) Act([this, file] { presenter_.SaveLog(file.toStdString()); });
    });
    return pane;
}

// Copies the complete view into the widgets, whatever has changed. Since it also runs in the
// middle of operations and while the user is typing, it must neither send changes back to the
// presenter nor overwrite a field being edited.
void TFQIV_WIFIConfig::ShowView() {
    const TWifiConfigView& v = presenter_.View();
    {
        // Clearing and refilling moves the current index several times. Signals are blocked for
        // this scope, and the presenter's index is set last; an index of -1 leaves the box without
        // a selection.
        const QSignalBlocker block(cbb_WIFI_card);
        cbb_WIFI_card->clear();
        for (const std::string& adapter : v.adapters)
            cbb_WIFI_card->addItem(Q(adapter));
        cbb_WIFI_card->setCurrentIndex(v.adapterIndex);
    }
    edt_WIFI_IP_Addr->setText(Q(v.adapterAddress));
    // While the field has the focus it may hold text that has not been stored yet, which an
    // unconditional update would replace with the older value. The same guard protects the other
    // edits, the address rows and the port boxes.
    if (!edt_WIFI_AP_SSID->hasFocus()) SetTextKeepingCaret(edt_WIFI_AP_SSID, v.apSsid);
    {
        const QSignalBlocker b1(cbb_WIFI_AP_Secret), b2(cbb_WIFI_AP_Channel);
        cbb_WIFI_AP_Secret->setCurrentIndex(v.apSecretIndex);
        cbb_WIFI_AP_Channel->setCurrentIndex(v.apChannelIndex);
    }
    if (!edt_WIFI_AP_Password->hasFocus()) SetTextKeepingCaret(edt_WIFI_AP_Password, v.apPassword);
    if (!edt_WIFI_STA_SSID->hasFocus()) SetTextKeepingCaret(edt_WIFI_STA_SSID, v.staSsid);
    if (!edt_WIFI_STA_Password->hasFocus()) SetTextKeepingCaret(edt_WIFI_STA_Password, v.staPassword);
    // Pairs each row with a pointer to its texts in the view. The pointers are used only within
    // this call.
    const auto rows = {
        std::pair{edt_WIFI_AP_IPAddress, &v.apAddress}, std::pair{edt_WIFI_STA_IPAddress, &v.staAddress},
        std::pair{edt_WIFI_STA_Subnet, &v.staSubnet}, std::pair{edt_WIFI_STA_Gateway, &v.staGateway}};
    // Rows already showing the right octets are left alone, and a row with the focus in any of its
    // octets counts as being edited.
    for (const auto& [row, texts] : rows)
        if (!row->HasFocusInside() && row->Texts() != *texts) row->SetTexts(*texts);
    {
        // The blockers last to the end of this scope and cover each setValue and setChecked in it.
        const QSignalBlocker b1(RzSpinEditEx_WIFI_AP_Port), b2(RzSpinEditEx_WIFI_STA_Port);
        const QSignalBlocker b3(rzrdbtn_WIFI_AP), b4(rzrdbtn_WIFI_STA), b5(rzrdbtn_WIFI_APSTA),
            b6(rzchckbx_WIFI_STA_StaticIP);
        const QSignalBlocker b7(RzSpinEditEx1), b8(RzSpinEditEx2);
        if (!RzSpinEditEx_WIFI_AP_Port->hasFocus()) RzSpinEditEx_WIFI_AP_Port->setValue(v.apPort);
        if (!RzSpinEditEx_WIFI_STA_Port->hasFocus()) RzSpinEditEx_WIFI_STA_Port->setValue(v.staPort);
        // Radio buttons sharing a parent are exclusive, and Qt ignores setChecked(false) on the
        // one that is checked. Going from mode 2 to 1, the AP button is cleared when the STA
        // button is checked on the next line.
        rzrdbtn_WIFI_AP->setChecked(v.modeRadio == 2);
        rzrdbtn_WIFI_STA->setChecked(v.modeRadio == 1);
        rzrdbtn_WIFI_APSTA->setChecked(v.modeRadio == 3);
        rzchckbx_WIFI_STA_StaticIP->setChecked(v.staStatic);
        RzSpinEditEx1->setValue(v.frameWaitMs);
        RzSpinEditEx2->setValue(static_cast<int>(v.payloadLength));
    }
    // The presenter clears these flags while an operation runs and sets them again afterwards.
    // Together with onRefresh this greys out the controls for its duration.
    const TWifiEnabled& e = v.enabled;
    rzgrpbx_WIFI_Mode->setEnabled(e.modeGroup);
    edt_WIFI_AP_SSID->setEnabled(e.apSsid);
    cbb_WIFI_AP_Secret->setEnabled(e.apSecret);
    edt_WIFI_AP_Password->setEnabled(e.apPassword);
    cbb_WIFI_AP_Channel->setEnabled(e.apChannel);
    edt_WIFI_AP_IPAddress->setEnabled(e.apAddress);
    RzSpinEditEx_WIFI_AP_Port->setEnabled(e.apPort);
    edt_WIFI_STA_SSID->setEnabled(e.staSsid);
    edt_WIFI_STA_Password->setEnabled(e.staPassword);
    rzchckbx_WIFI_STA_StaticIP->setEnabled(e.staStatic);
    // A single flag governs the address, mask and gateway rows, so they are always enabled or
    // disabled together.
    edt_WIFI_STA_IPAddress->setEnabled(e.staAddresses);
    edt_WIFI_STA_Subnet->setEnabled(e.staAddresses);
    edt_WIFI_STA_Gateway->setEnabled(e.staAddresses);
    RzSpinEditEx_WIFI_STA_Port->setEnabled(e.staPort);
    rzbtbtn_WIFIConfig_Setup->setEnabled(e.send);
    rzbtbtn_WIFIConfig_Read->setEnabled(e.retrieval);
    rzgrp_WIFI_SetItems0->setEnabled(e.actions);
    rzgrp_WIFI_SetItems1->setEnabled(e.actions);
    rzbtbtn_WIFI_CheckVersion->setEnabled(e.checkVersion);
    rzbtbtn_WIFI_Upgrade_Openfile->setEnabled(e.openFile);
    rzbtbtn_WIFI_Upgrade_Update->setEnabled(e.update);

    rzstspn_CommunicationInfo->setText(Q(v.message));
    rzstspn_Percent->setVisible(v.progressVisible);
    rzstspn_Percent->setText(Q(v.progress));
    ShowList(lst_Upgrade_VersionList, v.versionList);
    ShowList(lst1, v.log);
    // The page value is used as the index, which relies on the order in which Build added the
    // pages.
    rzpgcntrl_WIFI->setCurrentIndex(static_cast<int>(v.page));
    // The font is taken from the first item, which may still be bold from the previous call. Bold
    // is therefore removed first, and both items start from the same plain font.
    QFont normal = rzgrp_WIFI_PagesItems0->font();
    normal.setBold(false);
    QFont highlighted = normal;
    highlighted.setBold(true);
    rzgrp_WIFI_PagesItems0->setFont(v.page == TWifiPage::Configuration ? highlighted : normal);
    rzgrp_WIFI_PagesItems1->setFont(v.page == TWifiPage::Firmware ? highlighted : normal);
    // The firmware item and the diagnostic pane have separate flags, so the view can show one
    // without the other.
    rzgrp_WIFI_PagesItems1->setVisible(v.firmwareItemVisible);
    scrlbx_Other->setVisible(v.diagnosticVisible);
    edt_WIFI_Upgrade_FileName->setText(Q(v.fwFileName));
    edt_WIFI_Upgrade_ControllerType->setText(Q(v.fwControllerType));
    edt_WIFI_Upgrade_Version->setText(Q(v.fwVersion));
    edt_WIFI_Upgrade_CreateTime->setText(Q(v.fwCreateTime));
    // The width follows the presenter, which makes room for the diagnostic pane when it is
    // visible, and the height is constant. Fixing both also stops the user from resizing where the
    // window manager ignores the fixed-size hint.
    setFixedSize(v.formWidth, 461);
}

// wifiOrd carries the chosen adapter index in and out. The return value is true only if a send or
// retrieval set m_Changed while the dialog was open. state.link is dereferenced without a check,
// so a link must exist.
bool ShowWifiConfigDialog(api::LibraryState& state, QWidget* parent, uint8_t& wifiOrd,
                          TWifiFirmwareServices firmware) {
    // Storage for a prompter made for this call. It is declared before the dialog because the
    // environment's prompter must live as long as the dialog does.
    std::unique_ptr<win::Prompter> ownPrompter;
    win::Prompter& prompter = DialogPrompter(state, ownPrompter, parent);
    TWifiDialogEnvironment environment{*state.link, prompter, state.clock()};
    environment.netClassFolder = state.environment.roots.net;
    environment.firmwareFolder = state.paths.FirmwareFolder;
    // The services are replaced as a whole when parse is empty; only that member is looked at, so
    // a caller passing its own set must fill in the others too.
    environment.firmware = firmware.parse ? std::move(firmware) : LibraryWifiFirmwareServices();
    // Without a qivState the pointer keeps its default. Otherwise the dialog watches the console's
    // own flag and not a copy of it.
    if (state.qivState) environment.trafficLogEnabled = &state.qivState->QIVTrafficLogOn;
    TFQIV_WIFIConfig dialog(std::move(environment), parent);
    TWifiConfigPresenter& presenter = dialog.Presenter();
    // The index, the flag and the private copy must be in place before exec shows the dialog,
    // because showing loads the view from them.
    presenter.m_WIFIOrd = wifiOrd;
    presenter.m_Changed = false;
    // The user edits this copy, so closing the dialog without a successful send or retrieval
    // leaves the current link as it was.
    presenter.m_tagCommunication().Assign(*state.link);
    dialog.exec();
    // Handed back whatever the outcome, so a newly chosen adapter is remembered even when no
    // settings changed. The result of exec is not used.
    wifiOrd = presenter.m_WIFIOrd;
    return presenter.m_Changed;
}

}  // namespace kav::vp
