#pragma once
// The send-device selection page, the first page of the parameter-setting window: the kind of send
// device and its link, the searches and what the controllers report, the port-output mode with the
// custom port areas, and the way to the resolution dialog.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "config/windows/pages/config_page.h"
#include "config/windows/txcselect/txc_select_presenter.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QToolButton;

namespace kav::win {
class QtPrompter;
}

namespace kav::cfgwin {

class Tfrm_Txcs_Parameters;

class Tfrm_Txc_Select : public TConfigPage {
  public:
    Tfrm_Txc_Select(const TConfigPageContext& context, QWidget* parent);
    ~Tfrm_Txc_Select() override;

    void InitFrameInfo(int screenIndex) override;
    void OnSendStatus(win::LParam id) override;

    TTxcSelectPresenter& presenter() { return presenter_; }
    // Shows the presenter's view in the controls.
    void Render();
    // "Send card configuration": the resolution dialog, modally.
    void OpenSendCardConfiguration();

    // The page's controls, named as in the form.
    QLabel* lbl_Caption = nullptr;
    QRadioButton* radbtn_Txc_Sync = nullptr;
    QRadioButton* radbtn_Txc_NIC = nullptr;
    QRadioButton* radbtn_Txc_QIV = nullptr;
    QLabel* img_Txc_Sync = nullptr;
    QLabel* img_Txc_NIC = nullptr;
    QLabel* img_Txc_QIV = nullptr;
    QWidget* pnl_Connect = nullptr;
    QRadioButton* radbtn_QIV_Serial = nullptr;
    QRadioButton* radbtn_QIV_Net = nullptr;
    QRadioButton* radbtn_QIV_WIFI = nullptr;
    QStackedWidget* pgcntrl_Txc_Config = nullptr;  // bsht_Txc_Sync, bsht_Txc_NIC, bsht_Txc_QIV
    QComboBox* cbb_Txc_Sync_SerialPort = nullptr;
    QPushButton* Button_Txc_Sync_Setup = nullptr;
    QToolButton* btn_configuration = nullptr;
    QComboBox* cbb_Txc_NIC_NIC = nullptr;
    QComboBox* cbb_FrameRate = nullptr;
    QPushButton* Button_Nic_Check = nullptr;
    QStackedWidget* pgc_qiv_Connect = nullptr;  // bsht_QIV_Serial, bsht_QIV_Net, bsht_QIV_WiFi
    QComboBox* cbb_Txc_QIV_SerialPort = nullptr;
    QComboBox* cbb_QIV_Net_Card = nullptr;
    QComboBox* cbb_QIV_Net_Type = nullptr;
    QWidget* rzpnl_Net_Infos = nullptr;
    std::array<QLineEdit*, kIpFieldCount> edt_Net_IPAddress{};
    QSpinBox* RzSpinEditEx_Net_Port = nullptr;
    QPushButton* rzbtbtn_Net_Config = nullptr;
    QComboBox* cbb_QIV_WIFI_Card = nullptr;
    QWidget* rzpnl_WIFI_Infos = nullptr;
    std::array<QLineEdit*, kIpFieldCount> edt_Wifi_IPAddress{};
    QSpinBox* RzSpinEditEx_WIFI_Port = nullptr;
    QPushButton* rzbtbtn_WIFI_Config = nullptr;
    QWidget* pnl_QIV_Buttons = nullptr;   // Button_Txc_QIV_Setup, Button_QIVConfiguration
    QWidget* pnl_QIV_Buttons1 = nullptr;  // their twins for the serial link
    QPushButton* Button_Txc_QIV_Setup = nullptr;
    QPushButton* Button_QIVConfiguration = nullptr;
    QPushButton* Button_Txc_QIV_Setup1 = nullptr;
    QPushButton* Button_QIVConfiguration1 = nullptr;
    QListWidget* lst_ControllerList = nullptr;
    QGroupBox* grp_DebugMode = nullptr;
    QRadioButton* radbtn_Classic = nullptr;
    QRadioButton* radbtn_Complex = nullptr;
    QGroupBox* grp_CustomPort = nullptr;
    Tfrm_Txcs_Parameters* frm_Txcs_Parameters = nullptr;  // made on first use

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildKinds(QWidget* top);
    QWidget* BuildSendCardSheet();
    QWidget* BuildGigabitSheet();
    QWidget* BuildVideoProcessorSheet();
    QWidget* BuildAddressGroup(std::array<QLineEdit*, kIpFieldCount>& fields, QSpinBox*& port,
                               QPushButton*& button, const char* buttonCaption);
    void FillPortPage();
    // Runs a presenter call and shows the result.
    template <typename F>
    void Act(F&& call);
    bool AddressFieldEvent(std::array<QLineEdit*, kIpFieldCount>& fields, bool lan, int field, QEvent* event);
    void ApplyAddress(bool lan, bool check);
    void FieldEdited(bool lan, int field);

    // All owned by the UI thread; the context outlives the page.
    TConfigPageContext context_;
    std::unique_ptr<win::QtPrompter> ownPrompter_;  // only when the library has no prompter
    TTxcSelectPresenter presenter_;
    bool rendering_ = false;
    // GUI thread: the search report the list shows.
    std::vector<std::string> shownResults_;
};

// The page table's maker of the send-device page.
std::unique_ptr<TConfigPage> MakeSendDevicePage(const TConfigPageContext& context, QWidget* parent);

}  // namespace kav::cfgwin
