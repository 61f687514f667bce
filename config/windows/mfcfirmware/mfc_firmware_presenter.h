#pragma once
// What the "Multi function card firmware" page does apart from its widgets: the version check of
// the multi-function cards with one line per card, the check of a chosen image or package, and the
// update request.
#include <string>

#include "config/windows/firmwarepage/device_firmware_presenter.h"

namespace kav::cfgwin {

// One line of the card list for a card's version record.
std::string MfcVersionLine(const cfg::tag_ReadVersion& version, const link::TControllerLookup& catalog,
                           bool& unknownControllerFound);

// The multi-function cards' requests and lines.
const TDeviceFirmwareKind& MfcFirmwareKind();

class TMfcFirmwarePresenter : public TDeviceFirmwarePresenter {
  public:
    TMfcFirmwarePresenter(const TConfigPageContext& context, link::TControllerLookup catalog)
        : TDeviceFirmwarePresenter(context, catalog, MfcFirmwareKind()) {}
};

}  // namespace kav::cfgwin
