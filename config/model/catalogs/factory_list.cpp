/*
 * Produces the display texts of a catalog level and finds the way back from a text to a node.
 * EntryText decides how one entry is shown, and listing, reading by position and searching by text
 * share it, so a text read with some attribute, translation flag and kind can be searched for with
 * the same three. The two kinds that look below the entry are expanded in ListCatalogTexts itself.
 */
#include "config/model/catalogs/factory_list.h"

#include <optional>

#include "config/model/catalogs/catalog_tables.h"
#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/text_convert.h"
#include "platform/win/gettext.h"

namespace kav::cfg {

namespace {

// Keeps only elements, so that positions do not count XML comments or text between the entries.
std::vector<pugi::xml_node> Entries(pugi::xml_node container) {
    std::vector<pugi::xml_node> entries;
    for (pugi::xml_node child : container.children()) {
        if (child.type() == pugi::node_element) entries.push_back(child);
    }
    return entries;
}

std::string MaybeTranslated(const std::string& text, bool translate) {
    return translate ? win::_(text.c_str()) : text;
}

// The single display text of an entry for kinds 1 to 4; nullopt when the value has none.
std::optional<std::string> EntryText(pugi::xml_node entry, std::string_view attr, bool translate,
                                     TCatalogTextKind kind) {
    switch (kind) {
        case TCatalogTextKind::PerChild:
        case TCatalogTextKind::Text:
            return MaybeTranslated(ReadXmlTextAttr(entry, attr, ""), translate);
        case TCatalogTextKind::ModuleType: {
            auto type = FindModuleType(ReadXmlIntAttr(entry, attr, 0));
            if (!type) return std::nullopt;
            return win::_(std::string(type->longName).c_str());
        }
        case TCatalogTextKind::DisplayMode: {
            int64_t value = ReadXmlIntAttr(entry, attr, 0);
            for (const auto& mode : FactoryDisplayModes) {
                if (mode.value == value) return win::_(std::string(mode.name).c_str());
            }
            return std::nullopt;
        }
        case TCatalogTextKind::Directions:
            // Only the low byte selects the direction text: a value of 258 is treated as 2.
            return RouteDirectionText(static_cast<uint32_t>(ReadXmlIntAttr(entry, attr, 0)) & 0xFF);
        case TCatalogTextKind::GrandChildren:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

void ListCatalogTexts(pugi::xml_node container, std::string_view attr, std::vector<std::string>& texts,
                      bool translate, TCatalogTextKind kind) {
    texts.clear();
    for (pugi::xml_node entry : Entries(container)) {
        // The entry's text is repeated once per child element, which lines this list up with a
        // list of the children themselves. Entries A and B with 2 and 3 children give A, A, B, B,
        // B; an entry without children adds nothing.
        if (kind == TCatalogTextKind::PerChild) {
            std::string text = MaybeTranslated(ReadXmlTextAttr(entry, attr, ""), translate);
            for (size_t i = 0; i < Entries(entry).size(); ++i)
                texts.push_back(text);
        } else if (kind == TCatalogTextKind::GrandChildren) {
            for (pugi::xml_node inner : Entries(entry)) {
                for (pugi::xml_node grandChild : Entries(inner)) {
                    texts.push_back(MaybeTranslated(ReadXmlTextAttr(grandChild, attr, ""), translate));
                }
            }
        } else if (auto text = EntryText(entry, attr, translate, kind)) {
            // An entry whose value has no display text is left out, so a list index can be lower
            // than the entry's position in the container.
            texts.push_back(*text);
        }
    }
}

std::string GetCatalogText(pugi::xml_node container, std::string_view attr, int position, bool translate,
                           TCatalogTextKind kind) {
    auto entries = Entries(container);
    // `position` counts the container's entries, including those that ListCatalogTexts leaves out
    // or repeats. Out of range gives an empty string.
    if (position < 0 || position >= static_cast<int>(entries.size())) return {};
    return EntryText(entries[static_cast<size_t>(position)], attr, translate, kind).value_or(std::string());
}

pugi::xml_node FindCatalogNodeByText(pugi::xml_node container, std::string_view attr, std::string_view text,
                                     bool translate, TCatalogTextKind kind) {
    for (pugi::xml_node entry : Entries(container)) {
        auto shown = EntryText(entry, attr, translate, kind);
        if (shown && *shown == text) {
            // The result is the first child element of the matching entry, ready to serve as the
            // next level's container, not the entry itself. It is null both when nothing matches
            // and when the match has no children; later entries with the same text are not tried.
            auto next = Entries(entry);
            return next.empty() ? pugi::xml_node() : next.front();
        }
    }
    return {};
}

}  // namespace kav::cfg
