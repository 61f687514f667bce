#pragma once
// The layout and behaviour shared by the pages "Send device firmware" and "Multi function card
// firmware": a version check listing the devices, a firmware file with what it says about itself,
// and the update. Each page gives its texts, its open-dialog filters and its kind of devices.
#include <span>

#include "config/windows/firmwarepage/device_firmware_presenter.h"
#include "config/windows/firmwarepage/file_chooser.h"
#include "config/windows/pages/config_page.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kav::cfgwin {

// What one page of this kind shows (untranslated; translated when shown).
struct TDeviceFirmwareForm {
    const char* caption;                       // the page's title
    const char* checkGroup;                    // the group of "Check" and the device list
    const char* updateGroup;                   // the group of the file and "Update"
    std::span<const char* const> fileFilters;  // each "Caption(patterns)|patterns", in the dialog's order
    int filterIndex;                           // the filter chosen at first (from 1)
    const char* folder;                        // where the dialog starts, under the firmware folder
};

class TDeviceFirmwarePage : public TConfigPage {
  public:
    void InitFrameInfo(int screenIndex) override;
    void OnSendStatus(win::LParam id) override;

    // The page's controls, named as in the form (each page names its device list).
    QLabel* lbl_Caption = nullptr;
    QPushButton* btn_CheckVersion = nullptr;
    QPushButton* spnbtn_File = nullptr;
    QLineEdit* edt_File = nullptr;
    QLineEdit* edt_Version = nullptr;
    QLineEdit* edt_Controller = nullptr;
    QLineEdit* edt_CreateTime = nullptr;
    QPushButton* btn_Update = nullptr;

    TDeviceFirmwarePresenter& presenter() { return presenter_; }
    TFileChooser chooseFile = DialogFileChooser();

  protected:
    TDeviceFirmwarePage(const TConfigPageContext& context, const TDeviceFirmwareKind& kind,
                        const TDeviceFirmwareForm& form, QWidget* parent);

    QListWidget* DeviceList() const { return deviceList_; }

  private:
    void spnbtn_FileClick();
    void ShowFile();
    void ShowLines();

    // All owned by the UI thread.
    TConfigPageContext context_;
    TDeviceFirmwareForm form_;
    TDeviceFirmwarePresenter presenter_;
    QListWidget* deviceList_ = nullptr;
};

}  // namespace kav::cfgwin
