/*
 * Describes sending devices to the shared firmware page. TxcFirmwareKind bundles the request types
 * with two functions: TxcVersionLine turns one device's reading into a line of the list, and
 * UpdateText picks the name of the update.
 */
#include "config/windows/txcfirmware/txc_firmware_presenter.h"

#include "config/api/library_state.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/common/text_convert.h"
#include "config/model/screen/display_options.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

// A video processor's firmware goes by its own name.
std::string UpdateText(const api::LibraryState& s) {
    // Without a `tx` the send card text is used.
    const bool qiv = s.tx && s.tx->Tx_Mode == cfg::QIV_Mode;
    return qiv ? win::_("Update video processor firmware") : win::_("Update send card firmware");
}

}  // namespace

std::string TxcVersionLine(const cfg::tag_ReadVersion& v, const link::TControllerLookup& catalog,
                           bool& unknownControllerFound) {
    const auto entry = catalog.Find(v.Controller_Type);
    const std::string name = ControllerNameOf(v.Controller_Type, catalog, unknownControllerFound);
    std::string line = VersionLineLabel("Controller type") + cfg::PadToLength(name, 8);
    line += kVersionLineSeparator + VersionLineLabel("Version") + cfg::PadToLength(v.Firmware_Version, 10);
    if (v.VSM_Support == 1) {
        line += kVersionLineSeparator + VersionLineLabel("MCU") + v.MCU_Version;
        line += kVersionLineSeparator + VersionLineLabel("RTC time") + cfg::DateTimeText(v.cur_DateTime);
    }
    // Addresses start at 0xF000, so 0xF001 becomes 1. The cast keeps the subtraction signed.
    line += kVersionLineSeparator + VersionLineLabel("Number") +
            std::to_string(static_cast<int>(v.Address) - 0xF000);
    // Only status 1 reads as inactive; every other value is shown as normal.
    line += kVersionLineSeparator + VersionLineLabel("Status") +
            (v.Firmware_Status == 1 ? win::_("Inactive") : win::_("Normal"));
    // The same condition as above, tested a second time because Number and Status stand between
    // the two groups of fields.
    if (v.VSM_Support == 1) {
        line += kVersionLineSeparator + VersionLineLabel("DVI input W") + std::to_string(v.DVI_W_Input);
        line += kVersionLineSeparator + VersionLineLabel("DVI input H") + std::to_string(v.DVI_H_Input);
        // The frame time counts units of 20 ns: 833333 gives 16,666,660 ns, or 60.000 Hz. A time
        // of 0 would divide by zero and is shown as 0.000.
        const double rate = v.DVI_FrameTime_Input == 0
                                ? 0.0
                                : 1000000000.0 / (static_cast<double>(v.DVI_FrameTime_Input) * 20.0);
        line += kVersionLineSeparator + VersionLineLabel("DVI frame") + cfg::FormatFloatDot("0.000", rate) +
                "Hz " + "( " + std::to_string(v.DVI_FrameTime_Input) + " )";
    }
    // An unknown type has no entry and gets no brand field. A location without a known brand keeps
    // the label with an empty name after it.
    if (entry && entry->ControllerClass == 0) {
        const cfg::RxcBrand* brand = cfg::FindRxcBrand(v.Firmware_Location);
        const std::string brandName =
            brand != nullptr ? win::_(std::string(brand->Name).c_str()) : std::string();
        line += kVersionLineSeparator + VersionLineLabel("Receiver card brand") + brandName;
    }
    return line;
}

const TDeviceFirmwareKind& TxcFirmwareKind() {
    // Static, so the returned reference stays valid for as long as pages use it.
    static const TDeviceFirmwareKind kind{
        .versionRequest = cfg::SendType_Txc_Version,
        .firmwareRequest = cfg::SendType_Txc_Firmware,
        .checkText = win::N_("Check send device firmware"),
        .controllerClass = cfg::kControllerClassSendCard,
        .aggregateImages = true,
        .versionLine = &TxcVersionLine,
        .updateText = &UpdateText,
    };
    return kind;
}

}  // namespace kav::cfgwin
