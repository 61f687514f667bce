/*
 * Supplies what sets multi-function cards apart from the other devices handled by the shared
 * firmware presenter: the two request types, the controller class, the texts and the format of a
 * card's line. These are gathered in one TDeviceFirmwareKind record, which carries the line and
 * text functions as pointers. The shared code therefore calls back into this code through the
 * record.
 */
#include "config/windows/mfcfirmware/mfc_firmware_presenter.h"

#include "config/model/catalogs/controller_catalog.h"
#include "config/model/common/text_convert.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

std::string UpdateText(const api::LibraryState&) {
    return win::_("Update multi function card firmware");
}

}  // namespace

std::string MfcVersionLine(const cfg::tag_ReadVersion& v, const link::TControllerLookup& catalog,
                           bool& unknownControllerFound) {
    const std::string name = ControllerNameOf(v.Controller_Type, catalog, unknownControllerFound);
    // Name and version are padded to 8 and 10 characters so that short values line up: "V1" takes
    // ten places. Only status 1 reads "Inactive"; any other value reads "Normal".
    return VersionLineLabel("Controller type") + cfg::PadToLength(name, 8) + kVersionLineSeparator +
           VersionLineLabel("Version") + cfg::PadToLength(v.Firmware_Version, 10) + kVersionLineSeparator +
           VersionLineLabel("Number") + std::to_string(v.Address) + kVersionLineSeparator +
           VersionLineLabel("Status") + (v.Firmware_Status == 1 ? win::_("Inactive") : win::_("Normal")) +
           kVersionLineSeparator + VersionLineLabel("SW") + std::to_string(v.Mcu_Ver);
}

const TDeviceFirmwareKind& MfcFirmwareKind() {
    // Built once on the first call and kept until the program ends, so the returned reference
    // stays valid for whoever holds it.
    static const TDeviceFirmwareKind kind{
        .versionRequest = cfg::SendType_Mfc_Version,
        .firmwareRequest = cfg::SendType_Mfc_Firmware,
        .checkText = win::N_("Check multi function card"),
        .controllerClass = cfg::kControllerClassMultiFunctionCard,
        .aggregateImages = false,
        .versionLine = &MfcVersionLine,
        .updateText = &UpdateText,
    };
    return kind;
}

}  // namespace kav::cfgwin
