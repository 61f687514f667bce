#pragma once
// The WiFi configuration dialog (caption "WiFi configuration"): the adapter bar, the page items and
// module actions, the access-point settings page (the station and mode groups are built but stay
// hidden), the firmware page, the status bar and the hidden diagnostic pane, all over
// TWifiConfigPresenter.
#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>

#include "config/videoproc/ui/widgets/qiv_presenter_dialog.h"
#include "config/videoproc/ui/wifidialog/wifi_config_presenter.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;

namespace kav::api {
struct LibraryState;
}

namespace kav::vp {

class OctetRowEdit;
class TRzSpinEditEx;

class TFQIV_WIFIConfig : public TQIVPresenterDialog<TWifiConfigPresenter> {
  public:
    TFQIV_WIFIConfig(TWifiDialogEnvironment environment, QWidget* parent = nullptr);
    ~TFQIV_WIFIConfig() override;

    TWifiConfigPresenter& Presenter() { return presenter_; }
    void ShowView() override;

    // Top bar.
    QComboBox* cbb_WIFI_card = nullptr;
    QLineEdit* edt_WIFI_IP_Addr = nullptr;
    // Group bar.
    QPushButton* rzgrp_WIFI_PagesItems0 = nullptr;  // "WiFi configuration"
    QPushButton* rzgrp_WIFI_PagesItems1 = nullptr;  // "WiFi firmware upgrade"
    QPushButton* rzgrp_WIFI_SetItems0 = nullptr;    // "Restart module"
    QPushButton* rzgrp_WIFI_SetItems1 = nullptr;    // "Factory reset"
    QStackedWidget* rzpgcntrl_WIFI = nullptr;
    // Configuration page.
    QGroupBox* rzgrpbx_WIFI_AP = nullptr;
    QLineEdit* edt_WIFI_AP_SSID = nullptr;
    QComboBox* cbb_WIFI_AP_Secret = nullptr;
    QLineEdit* edt_WIFI_AP_Password = nullptr;
    QComboBox* cbb_WIFI_AP_Channel = nullptr;
    OctetRowEdit* edt_WIFI_AP_IPAddress = nullptr;
    TRzSpinEditEx* RzSpinEditEx_WIFI_AP_Port = nullptr;
    QGroupBox* rzgrpbx_WIFI_STA = nullptr;
    QLineEdit* edt_WIFI_STA_SSID = nullptr;
    QLineEdit* edt_WIFI_STA_Password = nullptr;
    QCheckBox* rzchckbx_WIFI_STA_StaticIP = nullptr;
    OctetRowEdit* edt_WIFI_STA_IPAddress = nullptr;
    OctetRowEdit* edt_WIFI_STA_Subnet = nullptr;
    OctetRowEdit* edt_WIFI_STA_Gateway = nullptr;
    TRzSpinEditEx* RzSpinEditEx_WIFI_STA_Port = nullptr;
    QGroupBox* rzgrpbx_WIFI_Mode = nullptr;
    QRadioButton* rzrdbtn_WIFI_AP = nullptr;
    QRadioButton* rzrdbtn_WIFI_STA = nullptr;
    QRadioButton* rzrdbtn_WIFI_APSTA = nullptr;
    QGroupBox* rzgrpbx_WIFI_Other = nullptr;
    QPushButton* rzbtbtn_WIFIConfig_Setup = nullptr;
    QPushButton* rzbtbtn_WIFIConfig_Read = nullptr;
    QPushButton* rzbtbtn_WIFI_CheckVersion = nullptr;
    QListWidget* lst_Upgrade_VersionList = nullptr;
    // Firmware page.
    QLineEdit* edt_WIFI_Upgrade_FileName = nullptr;
    QLineEdit* edt_WIFI_Upgrade_ControllerType = nullptr;
    QLineEdit* edt_WIFI_Upgrade_Version = nullptr;
    QLineEdit* edt_WIFI_Upgrade_CreateTime = nullptr;
    QPushButton* rzbtbtn_WIFI_Upgrade_Openfile = nullptr;
    QPushButton* rzbtbtn_WIFI_Upgrade_Update = nullptr;
    // Status bar.
    QLabel* rzstspn_CommunicationInfo = nullptr;
    QLabel* rzstspn_Percent = nullptr;
    // Diagnostic pane.
    QScrollArea* scrlbx_Other = nullptr;
    TRzSpinEditEx* RzSpinEditEx1 = nullptr;
    TRzSpinEditEx* RzSpinEditEx2 = nullptr;
    QListWidget* lst1 = nullptr;

  protected:
    TWifiConfigPresenter& DialogPresenter() override { return presenter_; }

  private:
    void Build();
    QWidget* BuildConfigurationPage();
    QWidget* BuildFirmwarePage();
    QWidget* BuildDiagnosticPane();
    void BindRow(OctetRowEdit* row, TWifiAddressRow which);
    // Runs a presenter call and shows the view afterwards.
    void Act(const std::function<void()>& call);

    // All on the user-interface thread.
    TWifiConfigPresenter presenter_;
};

// Opens the dialog modally for the library's current link (as the console and the sending-device
// page do): the dialog edits a copy, `wifiOrd` is the opener's adapter index and comes back as the
// dialog left it. True when the dialog changed the current link's wireless settings. Without firmware
// services the library's own are used.
bool ShowWifiConfigDialog(api::LibraryState& state, QWidget* parent, uint8_t& wifiOrd,
                          TWifiFirmwareServices firmware = {});

}  // namespace kav::vp
