#pragma once
// The catalog reading rule of the register models: a register default is an integer attribute of a
// group element ("reg1" ... "reg4", "other") of the chip's catalog entry; a missing attribute is added
// to the in-memory catalog with its default. Byte fields keep the low 8 bits, words the low 16 bits,
// and a flag is set exactly when the value is 1.
#include <cstdint>
#include <mutex>
#include <string_view>

#include <pugixml.hpp>

namespace kav::cfg {

// Reads attributes of one chip entry under the library catalogs' lock (the reads may add attributes
// to the shared catalog). Callers must not hold that lock themselves.
class ChipDefaults {
  public:
    explicit ChipDefaults(pugi::xml_node chipTypeNode);

    bool HasEntry() const { return static_cast<bool>(chip_); }
    // The named child of the entry; null when there is no entry or no such child.
    pugi::xml_node Group(std::string_view name) const;

    std::int64_t Int(pugi::xml_node group, std::string_view name, std::int64_t def) const;
    std::uint8_t Byte(pugi::xml_node group, std::string_view name, std::int64_t def) const;
    std::uint16_t Word(pugi::xml_node group, std::string_view name, std::int64_t def) const;
    bool Flag(pugi::xml_node group, std::string_view name, std::int64_t def) const;

    // "CurrentGain_Max" of the entry element itself (63 when absent).
    std::int64_t CurrentGainMax() const;

  private:
    pugi::xml_node chip_;
    std::unique_lock<std::mutex> lock_;
};

}  // namespace kav::cfg
