/*
 * Reads a chip's register defaults from its catalog entry while holding the library catalogs'
 * mutex. The lock lasts as long as the object, so a thread must not create a second one while the
 * first lives. The typed readers all go through Int and narrow its result.
 */
#include "config/model/registers/chip_defaults.h"

#include <string>

#include "config/model/catalogs/library_catalogs.h"
#include "config/model/catalogs/xml_attr.h"

namespace kav::cfg {

ChipDefaults::ChipDefaults(pugi::xml_node chipTypeNode)
    : chip_(chipTypeNode), lock_(LibraryCatalogs().mutex) {}

pugi::xml_node ChipDefaults::Group(std::string_view name) const {
    // The child lookup needs a null-terminated string, which a string_view does not guarantee,
    // hence the copy.
    return chip_ ? chip_.child(std::string(name).c_str()) : pugi::xml_node();
}

std::int64_t ChipDefaults::Int(pugi::xml_node group, std::string_view name, std::int64_t def) const {
    return ReadXmlIntAttr(group, name, def);
}

std::uint8_t ChipDefaults::Byte(pugi::xml_node group, std::string_view name, std::int64_t def) const {
    return static_cast<std::uint8_t>(Int(group, name, def) & 0xFF);
}

std::uint16_t ChipDefaults::Word(pugi::xml_node group, std::string_view name, std::int64_t def) const {
    return static_cast<std::uint16_t>(Int(group, name, def) & 0xFFFF);
}

bool ChipDefaults::Flag(pugi::xml_node group, std::string_view name, std::int64_t def) const {
    return Int(group, name, def) == 1;
}

std::int64_t ChipDefaults::CurrentGainMax() const {
    return Int(chip_, "CurrentGain_Max", 63);
}

}  // namespace kav::cfg
