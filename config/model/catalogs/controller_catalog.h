#pragma once
// Look-ups in the controller catalog ("Class_List": one "Controller_Class_List" per class, each
// holding a "Controller_List" of "Controller" elements).
#include <cstdint>
#include <optional>
#include <string_view>

#include <pugixml.hpp>

namespace kav::cfg {

// Controller classes, the same codes as the controller-class byte of the controller frame.
inline constexpr int64_t kControllerClassSendCard = 0;
inline constexpr int64_t kControllerClassReceiverCard = 1;
inline constexpr int64_t kControllerClassMultiFunctionCard = 3;
inline constexpr int64_t kControllerClassVideoProcessor = 8;
// The class reported when nothing is found.
inline constexpr int64_t kControllerClassUnknown = 254;

struct TControllerMatch {
    pugi::xml_node controller;  // null when not found
    int64_t controllerClass = kControllerClassUnknown;
};

// The first "Controller" whose "Controller_Type" equals `type` (compared as 16 bits), with the
// "Controller_Class" of its class list. Class lists without "Controller_Class" are skipped.
TControllerMatch FindControllerByType(pugi::xml_node classList, uint16_t type);
// The same by exact, case-sensitive "Controller_Name".
TControllerMatch FindControllerByName(pugi::xml_node classList, std::string_view name);

// The readers' default of a "Controller" attribute (the catalog table's defaults); nullopt for an
// attribute without one.
std::optional<int64_t> ControllerAttrDefault(std::string_view name);
// Reads an integer attribute of a "Controller" with its default from the table above (0 when the
// table has none).
int64_t ReadControllerAttr(pugi::xml_node controller, std::string_view name);

}  // namespace kav::cfg
