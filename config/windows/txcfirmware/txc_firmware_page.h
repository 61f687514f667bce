#pragma once
// The page "Send device firmware" of the parameter-setting window.
#include <memory>

#include "config/windows/firmwarepage/device_firmware_page.h"
#include "config/windows/txcfirmware/txc_firmware_presenter.h"

namespace kav::cfgwin {

class Tfrm_Txc_Firmware : public TDeviceFirmwarePage {
  public:
    Tfrm_Txc_Firmware(const TConfigPageContext& context, QWidget* parent = nullptr);

    // The device list, named as in the form.
    QListWidget* lstbox_TxcList = DeviceList();
};

std::unique_ptr<TConfigPage> MakeSendDeviceFirmwarePage(const TConfigPageContext& context, QWidget* parent);

}  // namespace kav::cfgwin
