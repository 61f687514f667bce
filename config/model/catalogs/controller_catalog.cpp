/*
 * Finds a controller in the catalog and reads its attributes with fixed defaults. Both look-ups
 * share one three-level search and differ only in the test they pass to it; the result joins the
 * controller node with the class code found two levels above it. ReadControllerAttr then takes
 * that node and fills in absent attributes from the defaults table.
 */
#include "config/model/catalogs/controller_catalog.h"

#include <functional>
#include <string>
#include <utility>

#include "config/model/catalogs/xml_attr.h"

namespace kav::cfg {

namespace {

constexpr std::string_view kControllerClass = "Controller_Class";

struct AttrDefault {
    std::string_view name;
    int64_t value;
};

// Defaults used by the readers when a "Controller" lacks the attribute.
constexpr AttrDefault kControllerDefaults[] = {
    {"Controller_Type", 0},
    {"Port_Count", 4},
    {"FixLcd_Origin", 0},
    {"OldVersionPortLimit", 0},
    {"Support_3D", 0},
    {"VSM", 0},
    {"Protocol_Series", 1},
    {"Function_Series", 2},
    {"SupportROM", 0},
    {"Lattice_ECP5U", 0},
    {"Max_Area", 2073600},
    {"Max_Width", 2048},
    {"Max_Height", 1024},
    {"Txc_Port_MinWidth", 256},
    {"EDID_ReConfig", 1},
    {"QIV_Enable", 0},
    {"QIV_Type", 20562},
    {"Max_APP_Count", 4},
    {"EraseFirmwareWaitTime", 8000},
    {"PARA1_Addr", 520192},
    {"PARA1_Sector", 1},
    {"Fcg_Mode_Addr", 1966080},
    {"Boot_Ver_Addr", 1970176},
    {"Factory_Addr", 524288},
    {"APP0_Addr", 524288},
    {"APP1_Addr", 1048576},
    {"APP2_Addr", 1310720},
    {"APP3_Addr", 786432},
    {"APP0_Sector", 64},
    {"APP1_Sector", 64},
    {"APP2_Sector", 64},
    {"APP3_Sector", 64},
    {"EDID_Addr", 1576960},
    {"BackupPC_Addr", 1974272},
    {"BackupPC_Sector", 20},
    {"RAMParas_Addr", 0},
    {"RAMParas_Sector", 1},
    {"MCUFlag_Addr", 1015808},
    {"MCUFlag_Sector", 1},
    {"MCU_Addr", 1019904},
    {"ROMParas_Addr", 4026531840},
};

// Depth decides what counts as a class, a list or a controller; element names are not compared.
// The first match in document order wins, and a null controller with class 254 means none was
// found.
TControllerMatch FindController(pugi::xml_node classList,
                                const std::function<bool(pugi::xml_node)>& matches) {
    for (pugi::xml_node classNode : classList.children()) {
        if (classNode.type() != pugi::node_element) continue;
        for (pugi::xml_node listNode : classNode.children()) {
            if (listNode.type() != pugi::node_element) continue;
            for (pugi::xml_node controller : listNode.children()) {
                if (controller.type() != pugi::node_element || !matches(controller)) continue;
                // A match in a class list without its class code does not count.
                if (!classNode.attribute(std::string(kControllerClass).c_str())) continue;
                return {controller, ReadXmlIntAttr(classNode, kControllerClass, kControllerClassUnknown)};
            }
        }
    }
    return {};
}

}  // namespace

TControllerMatch FindControllerByType(pugi::xml_node classList, uint16_t type) {
    return FindController(classList, [type](pugi::xml_node controller) {
        // An absent attribute counts as type 0. The cast keeps the low 16 bits, so a catalog value
        // of 65537 would match type 1.
        return static_cast<uint16_t>(ReadXmlIntAttr(controller, "Controller_Type", 0)) == type;
    });
}

TControllerMatch FindControllerByName(pugi::xml_node classList, std::string_view name) {
    return FindController(classList, [name](pugi::xml_node controller) {
        return ReadXmlTextAttr(controller, "Controller_Name", "") == name;
    });
}

std::optional<int64_t> ControllerAttrDefault(std::string_view name) {
    // nullopt keeps "no default known" apart from a default that is itself 0, such as that of
    // "VSM".
    for (const auto& entry : kControllerDefaults) {
        if (entry.name == name) return entry.value;
    }
    return std::nullopt;
}

int64_t ReadControllerAttr(pugi::xml_node controller, std::string_view name) {
    // A controller without "Port_Count" reads as 4; an absent attribute that the table does not
    // list reads as 0.
    return ReadXmlIntAttr(controller, name, ControllerAttrDefault(name).value_or(0));
}

}  // namespace kav::cfg
