#pragma once
// What the "Send device firmware" page does apart from its widgets: the version check of the sending
// devices (or video processors) with one line per device, the check of a chosen firmware file, and
// the update request.
#include <string>

#include "config/windows/firmwarepage/device_firmware_presenter.h"

namespace kav::cfgwin {

// One line of the version list for a device's version record.
std::string TxcVersionLine(const cfg::tag_ReadVersion& version, const link::TControllerLookup& catalog,
                           bool& unknownControllerFound);

// The sending devices' requests and lines.
const TDeviceFirmwareKind& TxcFirmwareKind();

class TTxcFirmwarePresenter : public TDeviceFirmwarePresenter {
  public:
    TTxcFirmwarePresenter(const TConfigPageContext& context, link::TControllerLookup catalog)
        : TDeviceFirmwarePresenter(context, catalog, TxcFirmwareKind()) {}
};

}  // namespace kav::cfgwin
