#pragma once
// The page "Receiver card firmware" of the parameter-setting window.
#include <memory>

#include "config/windows/firmwarepage/file_chooser.h"
#include "config/windows/pages/config_page.h"
#include "config/windows/rxcfirmware/rxc_firmware_presenter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QWidget;

namespace kav::cfgwin {

class Tfrm_Rxc_Firmware : public TConfigPage {
  public:
    Tfrm_Rxc_Firmware(const TConfigPageContext& context, QWidget* parent = nullptr);

    void InitFrameInfo(int screenIndex) override;
    void OnSendStatus(win::LParam id) override;

    // The page's controls, named as in the form.
    QLabel* lbl_Caption = nullptr;
    QTableWidget* advstrngrd_RxcList = nullptr;
    QCheckBox* chk_All = nullptr;  // the header box "All"
    QLabel* lbl_CheckMessage = nullptr;
    QPushButton* btn_open = nullptr;
    QLineEdit* Edit_addr = nullptr;
    QPushButton* btn_Upgrade = nullptr;
    QPushButton* btn_CheckVersion = nullptr;
    QWidget* pnl_fcg = nullptr;
    QLineEdit* Edit_Controller = nullptr;
    QLineEdit* Edit_Version = nullptr;
    QLineEdit* Edit_CreateTime = nullptr;
    QWidget* pnl_rfcg = nullptr;
    QComboBox* cbb_factory = nullptr;
    QComboBox* cbb_chip = nullptr;
    QComboBox* cbb_Module = nullptr;
    QComboBox* cbb_highrefresh = nullptr;
    QComboBox* cbb_direction = nullptr;
    QListWidget* lstbox_FcgList = nullptr;
    QCheckBox* chk_Config = nullptr;
    QPushButton* btn_1 = nullptr;
    QPlainTextEdit* mmo_FirmwareList = nullptr;
    QSpinBox* spedt_ReadRxc = nullptr;

    TRxcFirmwarePresenter& presenter() { return presenter_; }
    TFileChooser chooseFile = DialogFileChooser();

  private:
    void btn_openClick();
    void ShowAll();
    void ShowGrid();
    void ShowSelectors();

    // All owned by the UI thread.
    TConfigPageContext context_;
    TRxcFirmwarePresenter presenter_;
    bool showing_ = false;  // while the view is filled, the controls' signals are not the user's
};

std::unique_ptr<TConfigPage> MakeReceiverFirmwarePage(const TConfigPageContext& context, QWidget* parent);

}  // namespace kav::cfgwin
