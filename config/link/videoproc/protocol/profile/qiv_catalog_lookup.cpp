/*
 * Finds model entries, splicing types and sending cards in the catalog tree and reads number lists
 * from a model. Callers usually find the model node first and pass it to the other look-ups, which
 * search only below it. Nodes that are not elements, such as comments, are skipped, and a search
 * without a match returns a null node. The returned nodes point into the catalog document and are
 * valid only while it exists.
 */
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"

#include <string>
#include <string_view>

#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/common/text_convert.h"

namespace kav::vp {

namespace {

// The type an entry without "QIV_Type" is found under.
constexpr int64_t kLookupDefaultType = 20562;
// "Controller_Class" of a built-in sending-card list that means "no list".
constexpr int64_t kNoControllerClass = 254;

std::string_view DefaultIndexList(uint16_t generation) {
    switch (generation) {
        case 0:
            return "{0,1,2,3,4,5}";
        case 1:
        case 2:
            return "{0,1,2,3,4,5,6}";
        case 3:
            return "{2,3,4,5,6,7,9}";
        default:
            return "";
    }
}

}  // namespace

// Goes by depth and does not check element names: groups, then their lists, then the models. The
// first match ends the search, so a later entry with the same type is never reached.
TQIVModelMatch FindQIVModelNode(pugi::xml_node classList, uint16_t type) {
    for (pugi::xml_node group : classList.children()) {
        if (group.type() != pugi::node_element) continue;
        for (pugi::xml_node list : group.children()) {
            if (list.type() != pugi::node_element) continue;
            for (pugi::xml_node model : list.children()) {
                if (model.type() != pugi::node_element) continue;
                if (static_cast<uint16_t>(QIVAttrInt(model, "QIV_Type", kLookupDefaultType)) != type)
                    continue;
                return {model, static_cast<uint8_t>(QIVAttrInt(group, "QIV_Class", 0))};
            }
        }
    }
    return {};
}

// Unlike FindQIVSpliceNode, this also respects the model's splicing switch: with Range_Splic_Mode
// 0 a type that is listed is still not returned.
pugi::xml_node FindQIVSpliceRange(pugi::xml_node classList, uint16_t type, uint16_t spliceType) {
    TQIVModelMatch match = FindQIVModelNode(classList, type);
    if (!match || QIVAttrInt(match.model, "Range_Splic_Mode", 0) == 0) return {};
    return FindQIVSpliceNode(match.model, spliceType);
}

pugi::xml_node FindQIVSpliceNode(pugi::xml_node model, uint16_t spliceType) {
    // A model without this list gives a null node, whose children are an empty range, so the loop
    // is simply skipped.
    for (pugi::xml_node splice : model.child("QIV_Splic_List").children()) {
        if (splice.type() != pugi::node_element) continue;
        if (QIVAttrInt(splice, "Splic_Type", 0) == spliceType) return splice;
    }
    return {};
}

// Keeps document order and duplicates. It does not look at Controller_Class, so it also lists
// cards that FindQIVTxController refuses to return.
pugi::xml_node ReadQIVTxControllerTypes(pugi::xml_node model, std::vector<uint16_t>& types) {
    types.clear();
    pugi::xml_node list = model.child("QIV_TX_List");
    if (!list) return {};
    for (pugi::xml_node txc : list.children()) {
        if (txc.type() != pugi::node_element) continue;
        auto type = static_cast<uint16_t>(QIVAttrInt(txc, "Controller_Type", 0));
        if (type != 0) types.push_back(type);
    }
    return list;
}

TQIVTxControllerMatch FindQIVTxController(pugi::xml_node model, uint16_t controllerType) {
    pugi::xml_node list = model.child("QIV_TX_List");
    // Reading from a missing list is harmless: the null node gives the default 254, and the next
    // line returns no match.
    int64_t controllerClass = QIVAttrInt(list, "Controller_Class", kNoControllerClass);
    if (!list || controllerClass == kNoControllerClass) return {};
    for (pugi::xml_node txc : list.children()) {
        if (txc.type() != pugi::node_element) continue;
        if (QIVAttrInt(txc, "Controller_Type", 0) == controllerType) {
            return {txc, static_cast<uint8_t>(controllerClass)};
        }
    }
    return {};
}

// Removes the braces and cuts the text at the commas. "{2, 3}" becomes "2, 3"; the first pass
// stores 2 and leaves " 3", and the second finds no comma, stores 3 and ends.
std::vector<uint16_t> ReadQIVIndexList(pugi::xml_node model, const char* elementName, uint16_t generation) {
    pugi::xml_node element = model.child(elementName);
    std::string text =
        element ? std::string(element.child_value()) : std::string(DefaultIndexList(generation));
    std::erase(text, '{');
    std::erase(text, '}');

    std::vector<uint16_t> values;
    // An element that is present but blank, or holds only braces, means an empty list; the
    // defaults apply only when the element is missing.
    if (cfg::TrimBlanks(text).empty()) return values;
    std::string_view rest = text;
    while (true) {
        size_t comma = rest.find(',');
        std::string_view piece = cfg::TrimBlanks(rest.substr(0, comma));
        std::optional<int32_t> value = cfg::ParseIntText(piece);
        if (!value || *value < 0 || *value > 0xFFFF) {
            throw cfg::TCatalogError("the list \"" + std::string(elementName) +
                                     "\" of the video-processor catalog holds \"" + std::string(piece) +
                                     "\", which is not a number");
        }
        // The range check above makes this cast lossless.
        values.push_back(static_cast<uint16_t>(*value));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return values;
}

}  // namespace kav::vp
