#pragma once
// Display helpers of the factory firmware list: a five-level tree (factory, chip type, module type,
// high-refresh code, display type) in which every entry carries a key attribute and holds exactly one
// child element, the container of the next level's entries. Entries are walked by position.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace kav::cfg {

// How an entry's attribute is shown.
enum class TCatalogTextKind : int {
    PerChild = 0,      // the text attribute, once per child element of the entry
    Text = 1,          // the text attribute
    ModuleType = 2,    // the module-type name of the integer attribute (always translated)
    DisplayMode = 3,   // "Normal mode" 0, "High refresh" 1 (always translated)
    Directions = 4,    // the cascade directions of the attribute's low byte taken as a bit mask
    GrandChildren = 6  // the text attributes of the entries two levels down
};

// Clears `texts` and adds the display texts of the container's entries. `translate` applies to the
// kinds PerChild, Text and GrandChildren.
void ListCatalogTexts(pugi::xml_node container, std::string_view attr, std::vector<std::string>& texts,
                      bool translate, TCatalogTextKind kind);
// The display text of the entry at a position (kinds 0 to 4; other kinds and positions give "").
std::string GetCatalogText(pugi::xml_node container, std::string_view attr, int position, bool translate,
                           TCatalogTextKind kind);
// The next-level container (first child element) of the first entry whose display text equals `text`;
// null when none does.
pugi::xml_node FindCatalogNodeByText(pugi::xml_node container, std::string_view attr, std::string_view text,
                                     bool translate, TCatalogTextKind kind);

}  // namespace kav::cfg
