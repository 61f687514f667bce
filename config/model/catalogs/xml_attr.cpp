/*
 * Reads typed values from XML attributes, with a shared path for absent ones: Find returns a null
 * attribute, AddDefault stores the default as text, and the reader returns it. A present attribute
 * is parsed and never rewritten, even when its text is unusable and the default is returned.
 */
#include "config/model/catalogs/xml_attr.h"

#include <cctype>
#include <charconv>
#include <string>

#include "config/model/common/text_convert.h"

namespace kav::cfg {

namespace {

// The casts to unsigned char are needed because std::tolower is undefined for negative char
// values, such as bytes of UTF-8 text.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The attribute, or a null attribute when the node has none of that name.
pugi::xml_attribute Find(pugi::xml_node node, std::string_view name) {
    // pugixml wants a zero-terminated name, which a string_view does not guarantee, hence the
    // copy.
    return node.attribute(std::string(name).c_str());
}

// Appends without looking for an existing attribute, so call it only after Find came back null;
// otherwise the name would occur twice.
void AddDefault(pugi::xml_node node, std::string_view name, const std::string& text) {
    if (!node) return;
    node.append_attribute(std::string(name).c_str()).set_value(text.c_str());
}

}  // namespace

bool ParseXmlInt(std::string_view text, int64_t& value) {
    text = TrimBlanks(text);
    // std::from_chars does not accept a leading plus sign, so "+12" is reduced to "12" first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    int64_t parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be consumed: "12x" stops at the x and fails, as does a number outside
    // the 64-bit range. `value` is written only on success.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

int64_t ReadXmlIntAttr(pugi::xml_node node, std::string_view name, int64_t def) {
    auto attr = Find(node, name);
    if (!attr) {
        AddDefault(node, name, std::to_string(def));
        return def;
    }
    int64_t value = def;
    return ParseXmlInt(attr.value(), value) ? value : def;
}

bool ReadXmlBoolAttr(pugi::xml_node node, std::string_view name, bool def) {
    auto attr = Find(node, name);
    if (!attr) {
        AddDefault(node, name, def ? "true" : "false");
        return def;
    }
    std::string_view text = TrimBlanks(attr.value());
    if (EqualsNoCase(text, "true") || text == "1" || EqualsNoCase(text, "yes")) return true;
    if (EqualsNoCase(text, "false") || text == "0" || EqualsNoCase(text, "no")) return false;
    return def;
}

std::string ReadXmlTextAttr(pugi::xml_node node, std::string_view name, std::string_view def) {
    auto attr = Find(node, name);
    if (!attr) {
        AddDefault(node, name, std::string(def));
        return std::string(def);
    }
    return attr.value();
}

double ReadXmlFloatAttr(pugi::xml_node node, std::string_view name, double def) {
    auto attr = Find(node, name);
    if (!attr) {
        // Shortest text that reads back as the same number, with "." whatever the locale.
        char buffer[64];
        // The shortest form of a double takes at most 24 characters, so the buffer cannot run out.
        auto written = std::to_chars(buffer, buffer + sizeof buffer, def);
        std::string text(buffer, written.ptr);
        AddDefault(node, name, text);
        return def;
    }
    std::string_view text = TrimBlanks(attr.value());
    double value = def;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A partial parse may already have changed `value`, as "2.5x" sets it to 2.5, so `def` is
    // returned here.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return def;
    return value;
}

}  // namespace kav::cfg
