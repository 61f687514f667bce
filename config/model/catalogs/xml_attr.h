#pragma once
// Attribute readers of the catalogs. Each returns the attribute's value when present; when absent it
// adds the attribute to the in-memory node with the default written as text and returns the default.
// The catalogs are never written back, so the added attributes live only in memory.
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace kav::cfg {

// Decimal integer; a value that is not an integer reads as the default (and is left as it is).
int64_t ReadXmlIntAttr(pugi::xml_node node, std::string_view name, int64_t def);
// "true"/"false", "1"/"0", "yes"/"no" in any case; other values read as the default.
bool ReadXmlBoolAttr(pugi::xml_node node, std::string_view name, bool def);
std::string ReadXmlTextAttr(pugi::xml_node node, std::string_view name, std::string_view def);
double ReadXmlFloatAttr(pugi::xml_node node, std::string_view name, double def);

// True when the text (surrounding blanks allowed) is a decimal integer, which goes to `value`.
bool ParseXmlInt(std::string_view text, int64_t& value);

}  // namespace kav::cfg
