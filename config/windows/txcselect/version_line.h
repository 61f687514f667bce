#pragma once
// The result-list line of one controller's version report on the send-device page.
#include <cstdint>
#include <string>

#include "config/model/common/records.h"

namespace kav::cfgwin {

// What the controller catalog says of the reported type.
struct TReportedController {
    bool known = false;      // the type is in the catalog
    std::string name;        // "Controller_Name"; "Unknown" is shown when the type is not known
    bool qivEnable = false;  // "QIV_Enable"
    std::int64_t controllerClass = 254;
};

// The catalog facts of a controller type in the library's controller catalog.
TReportedController LookUpReportedController(std::uint16_t type);

// The input frame rate of a frame time in 20 ns units, with three decimals ("0.000" for 0).
std::string DviFrameRateText(std::uint32_t frameTime);

// The parts of the line, each "label: value", joined by ",   ".
std::string VersionReportLine(const cfg::tag_ReadVersion& version, const TReportedController& controller);

}  // namespace kav::cfgwin
