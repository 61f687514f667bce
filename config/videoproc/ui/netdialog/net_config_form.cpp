/*
 * Builds the dialog's widgets in code and keeps them in step with a presenter that holds the
 * state. Each user action goes to the presenter and is followed by ShowView, which redraws the
 * controls from the presenter's view. Worker reports arrive as a window message that carries only
 * an id; the report is fetched from the guard, handed to the presenter and shown, and it may close
 * the dialog. ShowNetConfigDialog fills the presenter before the modal loop and reads the card
 * index and the change flag back after it.
 */
#include "config/videoproc/ui/netdialog/net_config_form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <memory>

#include "config/api/library_state.h"
#include "config/link/guard/link_guard.h"
#include "config/videoproc/ui/scheme/scheme_painter.h"
#include "config/videoproc/ui/widgets/octet_row_edit.h"
#include "config/videoproc/ui/widgets/spin_edit_ex.h"
#include "platform/win/qt_text.h"

namespace kav::vp {

namespace {

using win::Tr;

}  // namespace

TFQIV_NetConfig::TFQIV_NetConfig(TNetDialogEnvironment environment, link::TLinkGuard& guard, QWidget* parent)
    : TQIVPresenterDialog(parent), presenter_(std::move(environment)), guard_(guard) {
    setObjectName("FQIV_NetConfig");
    setWindowTitle(Tr("IP configuration"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    auto* column = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(Tr("Network"), this));
    cbb_Net_card = new QComboBox(this);
    cbb_Net_card->setObjectName("cbb_Net_card");
    top->addWidget(cbb_Net_card, 1);
    edt_Net_IP_Addr = new QLineEdit(this);
    edt_Net_IP_Addr->setObjectName("edt_Net_IP_Addr");
    edt_Net_IP_Addr->setReadOnly(true);
    top->addWidget(edt_Net_IP_Addr);
    column->addLayout(top);

    rzgrpbx_IPConfig = new QGroupBox(Tr("Device IP configuration"), this);
    rzgrpbx_IPConfig->setObjectName("rzgrpbx_IPConfig");
    auto* form = new QFormLayout(rzgrpbx_IPConfig);
    edt_Net_IPAddress = new OctetRowEdit(OctetRowKind::IPv4, "edt_Net_IPAddress_", rzgrpbx_IPConfig);
    form->addRow(Tr("IP address"), edt_Net_IPAddress);
    edt_Net_Subnet = new OctetRowEdit(OctetRowKind::IPv4, "edt_Net_Subnet_", rzgrpbx_IPConfig);
    form->addRow(Tr("Subnet mask"), edt_Net_Subnet);
    edt_Net_Gateway = new OctetRowEdit(OctetRowKind::IPv4, "edt_Net_Gateway_", rzgrpbx_IPConfig);
    form->addRow(Tr("Gateway"), edt_Net_Gateway);
    RzSpinEditEx_Net_Port = new TRzSpinEditEx(rzgrpbx_IPConfig);
    RzSpinEditEx_Net_Port->setObjectName("RzSpinEditEx_Net_Port");
    // Keeps typed ports between 1024 and 65535, the highest 16-bit port number. The value set next
    // only stands until ShowView writes the presenter's port.
    RzSpinEditEx_Net_Port->setRange(1024, 65535);
    RzSpinEditEx_Net_Port->setValue(5008);
    form->addRow(Tr("Port"), RzSpinEditEx_Net_Port);
    auto* buttons = new QHBoxLayout;
    rzbtbtn_IPConfig_Setup = new QPushButton(Tr("Send"), rzgrpbx_IPConfig);
    rzbtbtn_Net_search = new QPushButton(Tr("Retrieval"), rzgrpbx_IPConfig);
    buttons->addWidget(rzbtbtn_IPConfig_Setup);
    buttons->addWidget(rzbtbtn_Net_search);
    form->addRow(buttons);
    column->addWidget(rzgrpbx_IPConfig);

    rzgrpbx_Net_MACConfig = new QGroupBox(Tr("MAC address configuration"), this);
    rzgrpbx_Net_MACConfig->setObjectName("rzgrpbx_Net_MACConfig");
    auto* macForm = new QFormLayout(rzgrpbx_Net_MACConfig);
    edt_Net_MACAddr = new OctetRowEdit(OctetRowKind::Mac, "edt_Net_MACAddr_", rzgrpbx_Net_MACConfig);
    macForm->addRow(Tr("MAC address"), edt_Net_MACAddr);
    auto* macButtons = new QHBoxLayout;
    rzbtbtn_MACAddr_Setup = new QPushButton(Tr("Send"), rzgrpbx_Net_MACConfig);
    rzbtbtn_Net_MAC_Auto = new QPushButton(Tr("Auto refresh"), rzgrpbx_Net_MACConfig);
    macButtons->addWidget(rzbtbtn_MACAddr_Setup);
    macButtons->addWidget(rzbtbtn_Net_MAC_Auto);
    macForm->addRow(macButtons);
    edt_Net_MACAddr->SetCompanion(rzbtbtn_Net_MAC_Auto);
    // Starts hidden; each ShowView then sets the visibility again from macGroupVisible.
    rzgrpbx_Net_MACConfig->setVisible(false);
    column->addWidget(rzgrpbx_Net_MACConfig);

    auto* status = new QWidget(this);
    status->setObjectName("rzstsbr_Bottom");
    status->setFixedHeight(24);
    auto* statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(4, 0, 4, 0);
    rzstspn_CommunicationInfo = new QLabel(status);
    rzstspn_CommunicationInfo->setObjectName("rzstspn_CommunicationInfo");
    statusRow->addWidget(rzstspn_CommunicationInfo, 1);
    column->addWidget(status);

    // Pairs a presenter call with the redraw that must follow it, so that a handler cannot change
    // the view without showing it. It is captured by value below because the handlers outlive this
    // constructor.
    const auto act = [this](auto call) {
        call();
        ShowView();
    };
    // activated comes only from a choice by the user, not from the setCurrentIndex in ShowView,
    // and it also comes when the same card is picked again.
    connect(cbb_Net_card, &QComboBox::activated, this,
            [this, act](int i) { act([this, i] { presenter_.cbb_Net_cardChange(i); }); });
    // editingFinished comes on Enter or when the focus leaves, so the presenter gets the finished
    // number and not each digit.
    connect(RzSpinEditEx_Net_Port, &QSpinBox::editingFinished, this, [this, act] {
        act([this] {
            presenter_.RzSpinEditEx_Net_PortExit(static_cast<uint32_t>(RzSpinEditEx_Net_Port->value()));
        });
    });
    // The handle passed with a request names the window its status messages go to, here the one
    // bound at the end of this constructor.
    connect(rzbtbtn_IPConfig_Setup, &QPushButton::clicked, this,
            [this, act] { act([this] { presenter_.rzbtbtn_IPConfig_SetupClick(window_.handle()); }); });
    connect(rzbtbtn_MACAddr_Setup, &QPushButton::clicked, this,
            [this, act] { act([this] { presenter_.rzbtbtn_MACAddr_SetupClick(window_.handle()); }); });
    connect(rzbtbtn_Net_search, &QPushButton::clicked, this,
            [this, act] { act([this] { presenter_.rzbtbtn_Net_searchClick(window_.handle()); }); });
    // Takes no window handle, as it only fills in a new address and queues nothing.
    connect(rzbtbtn_Net_MAC_Auto, &QPushButton::clicked, this,
            [this, act] { act([this] { presenter_.rzbtbtn_Net_MAC_AutoClick(); }); });
    BindRow(edt_Net_IPAddress, TNetAddressRow::IPAddress);
    BindRow(edt_Net_Subnet, TNetAddressRow::SubnetMask);
    BindRow(edt_Net_Gateway, TNetAddressRow::Gateway);
    BindRow(edt_Net_MACAddr, TNetAddressRow::MacAddress);
    window_.Bind(link::WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
        OnStatus(id);
        return win::LResult{0};
    });
}

TFQIV_NetConfig::~TFQIV_NetConfig() = default;

// Connects an address row with its field in the presenter. The presenter may show a warning inside
// the commit; the redraw comes next and the focus moves last, to the octet the presenter names.
// Index 0 is a valid octet, so only a negative answer leaves the focus alone.
void TFQIV_NetConfig::BindRow(OctetRowEdit* row, TNetAddressRow which) {
    row->onCommit = [this, row, which](bool onExit, bool inside) {
        const int focus = presenter_.CommitAddressRow(which, row->Texts(), onExit, inside);
        ShowView();
        if (focus >= 0) row->FocusOctet(focus, true);
    };
}

// Trades the message's id for the report held by the guard. An id that yields no report is
// ignored, without a redraw.
void TFQIV_NetConfig::OnStatus(win::LParam id) {
    const auto report = guard_.TakeReport(id);
    if (!report) return;
    const bool close = presenter_.WMSendStatus(*report);
    ShowView();
    // The qualified call goes straight to QDialog and passes by any override of reject(). It comes
    // after the redraw and is the last thing done here.
    if (close) QDialog::reject();
}

void TFQIV_NetConfig::ShowView() {
    const TNetConfigView& v = presenter_.View();
    {
        // Clearing and refilling the list changes the current index several times; the blocker
        // keeps those signals from looking like a choice of card.
        const QSignalBlocker block(cbb_Net_card);
        cbb_Net_card->clear();
        for (const std::string& card : v.cards)
            cbb_Net_card->addItem(QString::fromStdString(card));
        // With no adapters the index is -1, which leaves the box without a selection.
        cbb_Net_card->setCurrentIndex(v.cardIndex);
    }
    edt_Net_IP_Addr->setText(QString::fromStdString(v.cardAddress));
    const auto rows = {std::pair{edt_Net_IPAddress, &v.ip}, std::pair{edt_Net_Subnet, &v.subnet},
                       std::pair{edt_Net_Gateway, &v.gateway}, std::pair{edt_Net_MACAddr, &v.mac}};
    // A row being edited keeps what the user has typed, even when a report triggers the redraw.
    // Rows that already show the right texts are not rewritten.
    for (const auto& [row, texts] : rows)
        if (!row->HasFocusInside() && row->Texts() != *texts) row->SetTexts(*texts);
    // The port follows the same rule: no overwriting while it has the focus, and no change signals
    // from the redraw.
    if (!RzSpinEditEx_Net_Port->hasFocus()) {
        const QSignalBlocker block(RzSpinEditEx_Net_Port);
        RzSpinEditEx_Net_Port->setValue(static_cast<int>(v.port));
    }
    cbb_Net_card->setEnabled(v.cardsEnabled);
    rzgrpbx_IPConfig->setEnabled(v.ipGroupEnabled);
    rzgrpbx_Net_MACConfig->setVisible(v.macGroupVisible);
    rzstspn_CommunicationInfo->setText(QString::fromStdString(v.message));
}

bool ShowNetConfigDialog(api::LibraryState& state, QWidget* parent, uint8_t& nicOrd, bool enabled) {
    // Declared ahead of the dialog so that a prompter held here is destroyed after the dialog that
    // uses it.
    std::unique_ptr<win::Prompter> ownPrompter;
    win::Prompter& prompter = DialogPrompter(state, ownPrompter, parent);
    TNetDialogEnvironment environment(*state.link, *state.worker, prompter, state.clock());
    environment.netClassFolder = state.environment.roots.net;
    // Gives the presenter the library's own list to replace, so the adapters found by the dialog
    // remain there after it closes.
    environment.wiredAdapters = &state.wiredAdapters;
    TFQIV_NetConfig dialog(std::move(environment), *state.guard, parent);
    TNetConfigPresenter& presenter = dialog.Presenter();
    presenter.m_Enabled = enabled;
    presenter.m_NicOrd = nicOrd;
    presenter.m_Changed = false;
    // The presenter edits its own copy of the link, so addresses typed but never sent are dropped
    // with the dialog. The copy has to be filled before exec.
    presenter.m_tagCommunication().Assign(*state.link);
    dialog.exec();
    // The card index goes back to the opener even when no device answered; only the return value
    // tells whether the network settings changed.
    nicOrd = presenter.m_NicOrd;
    return presenter.m_Changed;
}

}  // namespace kav::vp
