#pragma once
// The network configuration dialog (caption "IP configuration"): the wired card, the device's
// address, mask, gateway and port with "Send" and "Retrieval", the hidden MAC group and the status
// pane, over TNetConfigPresenter. Its requests report to the dialog's own window.
#include <QDialog>
#include <cstdint>

#include "config/videoproc/ui/netdialog/net_config_presenter.h"
#include "config/videoproc/ui/widgets/qiv_presenter_dialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kav::api {
struct LibraryState;
}
namespace kav::link {
class TLinkGuard;
}

namespace kav::vp {

class OctetRowEdit;
class TRzSpinEditEx;

class TFQIV_NetConfig : public TQIVPresenterDialog<TNetConfigPresenter> {
  public:
    TFQIV_NetConfig(TNetDialogEnvironment environment, link::TLinkGuard& guard, QWidget* parent = nullptr);
    ~TFQIV_NetConfig() override;

    TNetConfigPresenter& Presenter() { return presenter_; }
    win::WindowHandle Handle() const { return window_.handle(); }
    void ShowView() override;

    QComboBox* cbb_Net_card = nullptr;
    QLineEdit* edt_Net_IP_Addr = nullptr;
    QGroupBox* rzgrpbx_IPConfig = nullptr;
    OctetRowEdit* edt_Net_IPAddress = nullptr;
    OctetRowEdit* edt_Net_Subnet = nullptr;
    OctetRowEdit* edt_Net_Gateway = nullptr;
    TRzSpinEditEx* RzSpinEditEx_Net_Port = nullptr;
    QPushButton* rzbtbtn_IPConfig_Setup = nullptr;
    QPushButton* rzbtbtn_Net_search = nullptr;
    QGroupBox* rzgrpbx_Net_MACConfig = nullptr;
    OctetRowEdit* edt_Net_MACAddr = nullptr;
    QPushButton* rzbtbtn_MACAddr_Setup = nullptr;
    QPushButton* rzbtbtn_Net_MAC_Auto = nullptr;
    QLabel* rzstspn_CommunicationInfo = nullptr;

  protected:
    TNetConfigPresenter& DialogPresenter() override { return presenter_; }

  private:
    void BindRow(OctetRowEdit* row, TNetAddressRow which);
    void OnStatus(win::LParam id);

    // All on the user-interface thread.
    TNetConfigPresenter presenter_;
    link::TLinkGuard& guard_;
    win::MessageWindow window_;  // receives message 1124 of the dialog's requests
};

// Opens the dialog modally for the library's link (as the console's network page and the
// sending-device page do). `nicOrd` is the opener's card index and comes back as the dialog left it.
// True when a device's answer changed the link's network settings.
bool ShowNetConfigDialog(api::LibraryState& state, QWidget* parent, uint8_t& nicOrd, bool enabled);

}  // namespace kav::vp
