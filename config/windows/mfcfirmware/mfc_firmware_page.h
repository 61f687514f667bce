#pragma once
// The page "Multi function card firmware" of the parameter-setting window.
#include <memory>

#include "config/windows/mfcfirmware/mfc_firmware_presenter.h"
#include "config/windows/pages/config_page.h"
#include "config/windows/rxcfirmware/file_chooser.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kav::cfgwin {

class Tfrm_Mfc_Firmware : public TConfigPage {
  public:
    Tfrm_Mfc_Firmware(const TConfigPageContext& context, QWidget* parent = nullptr);

    void InitFrameInfo(int screenIndex) override;
    void OnSendStatus(win::LParam id) override;

    // The page's controls, named as in the form.
    QLabel* lbl_Caption = nullptr;
    QPushButton* btn_CheckVersion = nullptr;
    QListWidget* lstbox_MfcList = nullptr;
    QPushButton* spnbtn_File = nullptr;
    QLineEdit* edt_File = nullptr;
    QLineEdit* edt_Version = nullptr;
    QLineEdit* edt_Controller = nullptr;
    QLineEdit* edt_CreateTime = nullptr;
    QPushButton* btn_Update = nullptr;

    TMfcFirmwarePresenter& presenter() { return presenter_; }
    TFileChooser chooseFile = DialogFileChooser();

  private:
    void spnbtn_FileClick();
    void ShowFile();
    void ShowLines();

    // All owned by the UI thread.
    TConfigPageContext context_;
    TMfcFirmwarePresenter presenter_;
};

std::unique_ptr<TConfigPage> MakeMfcFirmwarePage(const TConfigPageContext& context, QWidget* parent);

}  // namespace kav::cfgwin
