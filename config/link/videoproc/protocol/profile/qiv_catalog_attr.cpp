/*
 * Reads typed attributes from catalog nodes without changing them, giving the caller's default
 * when an attribute is missing. The number and boolean readers also give it for text they cannot
 * parse. A null node needs no check, as pugixml returns a null attribute for it.
 */
#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"

#include <charconv>

#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/text_convert.h"

namespace kav::vp {

namespace {

// Folds only the ASCII letters of the first argument, so the second must already be in lower case.
bool EqualsNoCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

}  // namespace

int64_t QIVAttrInt(pugi::xml_node node, const char* name, int64_t def) {
    pugi::xml_attribute attr = node.attribute(name);
    int64_t value = def;
    if (!attr || !cfg::ParseXmlInt(attr.value(), value)) return def;
    return value;
}

bool QIVAttrBool(pugi::xml_node node, const char* name, bool def) {
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr) return def;
    std::string_view text = cfg::TrimBlanks(attr.value());
    if (text == "1" || EqualsNoCase(text, "true")) return true;
    if (text == "0" || EqualsNoCase(text, "false")) return false;
    return def;
}

std::string QIVAttrText(pugi::xml_node node, const char* name, std::string_view def) {
    pugi::xml_attribute attr = node.attribute(name);
    // An attribute that is present but empty gives an empty text, not the default.
    return attr ? std::string(attr.value()) : std::string(def);
}

double QIVAttrFloat(pugi::xml_node node, const char* name, double def) {
    pugi::xml_attribute attr = node.attribute(name);
    if (!attr) return def;
    std::string_view text = cfg::TrimBlanks(attr.value());
    double value = def;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "1.5" is read, while "1.5x" stops early and gives the
    // default.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return def;
    return value;
}

}  // namespace kav::vp
