#pragma once
// Look-ups in the video-processor catalog. Its "Class_List" holds one "QIV_Class_List" per device
// class, each with a "QIV_List" of "QIV" model entries; an entry carries its splicing types
// ("QIV_Splic_List"), its built-in sending cards ("QIV_TX_List") and list texts such as
// "Source_Array". Every look-up only reads the catalog.
#include <cstdint>
#include <vector>

#include <pugixml.hpp>

namespace kav::vp {

// A model entry and the class of its group.
struct TQIVModelMatch {
    pugi::xml_node model;  // null when the type is not in the catalog
    uint8_t qivClass = 0;  // "QIV_Class" of the entry's group

    explicit operator bool() const { return static_cast<bool>(model); }
};

// The first model entry, in document order over all groups and lists, whose "QIV_Type" equals `type`
// (an entry without the attribute counts as type 20562).
TQIVModelMatch FindQIVModelNode(pugi::xml_node classList, uint16_t type);

// The "QIV_Splic" of `spliceType` in the model of `type`; null when the model is missing, offers no
// splicing ("Range_Splic_Mode" 0) or lacks that type.
pugi::xml_node FindQIVSpliceRange(pugi::xml_node classList, uint16_t type, uint16_t spliceType);
// The first "QIV_Splic" of the model entry whose "Splic_Type" equals `spliceType`; null when none.
pugi::xml_node FindQIVSpliceNode(pugi::xml_node model, uint16_t spliceType);

// Fills `types` with the non-zero "Controller_Type" of every built-in sending card of the model and
// returns its "QIV_TX_List" (null, with `types` empty, when the model has none).
pugi::xml_node ReadQIVTxControllerTypes(pugi::xml_node model, std::vector<uint16_t>& types);

// A built-in sending card and the controller class of its list.
struct TQIVTxControllerMatch {
    pugi::xml_node controller;      // null when not found
    uint8_t controllerClass = 254;  // "Controller_Class" of the list

    explicit operator bool() const { return static_cast<bool>(controller); }
};

// The first built-in sending card of the model with that "Controller_Type"; none when the list's
// "Controller_Class" is missing or 254 ("no list").
TQIVTxControllerMatch FindQIVTxController(pugi::xml_node model, uint16_t controllerType);

// The numbers of a list text of the model entry such as "{0,1,2,3}" ("Source_Array", "Reso_Out",
// "Reso_In_DVI", "Reso_In_HDMI"); blanks and line breaks around the numbers are allowed. A missing
// element gives the default source codes of the command-set generation (none for an unknown one).
// Throws cfg::TCatalogError when a piece is not a 16-bit number.
std::vector<uint16_t> ReadQIVIndexList(pugi::xml_node model, const char* elementName, uint16_t generation);

}  // namespace kav::vp
