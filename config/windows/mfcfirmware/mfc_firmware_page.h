#pragma once
// The page "Multi function card firmware" of the parameter-setting window.
#include <memory>

#include "config/windows/firmwarepage/device_firmware_page.h"
#include "config/windows/mfcfirmware/mfc_firmware_presenter.h"

namespace kav::cfgwin {

class Tfrm_Mfc_Firmware : public TDeviceFirmwarePage {
  public:
    Tfrm_Mfc_Firmware(const TConfigPageContext& context, QWidget* parent = nullptr);

    // The card list, named as in the form.
    QListWidget* lstbox_MfcList = DeviceList();
};

std::unique_ptr<TConfigPage> MakeMfcFirmwarePage(const TConfigPageContext& context, QWidget* parent);

}  // namespace kav::cfgwin
