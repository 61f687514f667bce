#pragma once
// Attribute readers of the video-processor catalog. An attribute is found only by its exact name,
// letter case included; a missing or unreadable attribute gives the reader's default. Unlike the
// readers of the other catalogs these never add the default to the document: the catalog stays as it
// was loaded, so the console and the worker thread read it at the same time without a lock, and every
// reader gets its own default (the model lookup and the profile reader default some attributes
// differently).
#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace kav::vp {

int64_t QIVAttrInt(pugi::xml_node node, const char* name, int64_t def);
// "1"/"0" and "true"/"false" in any case.
bool QIVAttrBool(pugi::xml_node node, const char* name, bool def);
std::string QIVAttrText(pugi::xml_node node, const char* name, std::string_view def);
double QIVAttrFloat(pugi::xml_node node, const char* name, double def);

}  // namespace kav::vp
