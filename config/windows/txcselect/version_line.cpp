/*
 * Builds the one-line text that reports a controller's version record. The catalog lookup turns
 * the reported type into a name and a class, and the line builder picks its parts by that class
 * and by the record's VSM flag. The lookup comes first, since its result is an argument of the
 * line builder. No state is kept here; the catalogs are shared and are read under their own mutex.
 */
#include "config/windows/txcselect/version_line.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/text_convert.h"
#include "config/model/screen/display_options.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

std::string Part(const char* label, const std::string& value) {
    return win::_(label) + ": " + value;
}

// `digits` is the least width, filled with zeros: 31 with 2 digits gives "1F", 256 with 4 gives
// "0100". A longer value is not cut.
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

}  // namespace

TReportedController LookUpReportedController(std::uint16_t type) {
    TReportedController result;
    auto& catalogs = cfg::LibraryCatalogs();
    // Held until the return, because the attributes are read through the match's pointer after the
    // search.
    std::lock_guard lock(catalogs.mutex);
    const cfg::TControllerMatch match = cfg::FindControllerByType(catalogs.controllers.list, type);
    result.controllerClass = match.controllerClass;
    // The class is copied before this return, so the caller gets it even when no controller entry
    // was found.
    if (!match.controller) return result;
    result.known = true;
    result.name = cfg::ReadXmlTextAttr(match.controller, "Controller_Name", "");
    result.qivEnable = cfg::ReadXmlBoolAttr(match.controller, "QIV_Enable", false);
    return result;
}

std::string DviFrameRateText(std::uint32_t frameTime) {
    if (frameTime == 0) return "0.000";
    // The product is the frame time in nanoseconds: 1000000 units make 20000000 ns, which gives
    // "50.000".
    return cfg::FormatFloatDot("0.000", 1.0e9 / (static_cast<double>(frameTime) * 20.0));
}

std::string VersionReportLine(const cfg::tag_ReadVersion& v, const TReportedController& controller) {
    const std::int64_t cls = controller.controllerClass;
    const bool device = cls == cfg::kControllerClassSendCard || cls == cfg::kControllerClassVideoProcessor;
    const bool vsm = v.VSM_Support == 1;
    std::vector<std::string> parts;
    parts.push_back(
        Part("Controller type", cfg::PadToLength(controller.known ? controller.name : "Unknown", 8)));
    parts.push_back(Part("Version", cfg::PadToLength(v.Firmware_Version, 10)));
    if (cls == cfg::kControllerClassReceiverCard) {
        parts.push_back(
            Part("Subversion", v.Protocol_Series == 2 ? v.MCU_Version : std::to_string(v.Mcu_Ver)));
        parts.push_back(Part("Function code", Hex(v.Function_Code, v.Function_Code < 256 ? 2 : 4)));
    }
    if (vsm) {
        if (cls != cfg::kControllerClassVideoProcessor) parts.push_back(Part("MCU", v.MCU_Version));
        parts.push_back(Part("RTC time", cfg::DateTimeText(v.cur_DateTime)));
    }
    // Sending cards and video processors show their address relative to 0xF000, so 0xF002 becomes
    // 2; other classes show it unchanged.
    const int number = device ? static_cast<int>(v.Address) - 0xF000 : static_cast<int>(v.Address);
    parts.push_back(Part("Number", std::to_string(number)));
    parts.push_back(Part("Status", win::_(v.Firmware_Status == 1 ? "Inactive" : "Normal")));
    if (vsm) {
        parts.push_back(Part("DVI input W", std::to_string(v.DVI_W_Input)));
        parts.push_back(Part("DVI input H", std::to_string(v.DVI_H_Input)));
        parts.push_back(Part("DVI frame", DviFrameRateText(v.DVI_FrameTime_Input) + "Hz ( " +
                                              std::to_string(v.DVI_FrameTime_Input) + " )"));
    }
    if (device) {
        const cfg::RxcBrand* brand = cfg::FindRxcBrand(v.Firmware_Location);
        // With no matching brand the part stays in the line with an empty value.
        parts.push_back(
            Part("Receiver card brand", brand != nullptr ? win::_(std::string(brand->Name).c_str()) : ""));
    }
    std::string line;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) line += ",   ";
        line += parts[i];
    }
    return line;
}

}  // namespace kav::cfgwin
