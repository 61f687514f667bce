#pragma once
// Tables of a register model's stored settings. Each row names the catalog group and attribute that
// give a setting's default, the attribute default and the model member it fills; one table per mode
// drives both the catalog reading of the constructor and the copy of Assign.
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include <pugixml.hpp>

#include "config/model/registers/chip_defaults.h"

namespace kav::cfg {

template <class Model>
struct TRegisterField {
    std::string_view group;  // "reg1" ... "reg4", "other"
    std::string_view attribute;
    std::int64_t def;
    // A byte member keeps the low 8 bits of the attribute, a word the low 16 bits, and a flag is set
    // exactly when the attribute is 1.
    std::variant<std::uint8_t Model::*, std::uint16_t Model::*, bool Model::*> member;
};

template <class Model>
using TRegisterFields = std::span<const TRegisterField<Model>>;

// Reads the fields in table order from the chip's catalog entry (a missing attribute is added to the
// in-memory catalog with its default). Without an entry the members keep their built-in values.
template <class Model>
void ReadRegisterFields(Model& model, pugi::xml_node chiptypenode,
                        std::type_identity_t<TRegisterFields<Model>> fields) {
    const ChipDefaults chip(chiptypenode);
    if (!chip.HasEntry()) return;
    for (const TRegisterField<Model>& field : fields) {
        const pugi::xml_node group = chip.Group(field.group);
        std::visit(
            [&]<class T>(T Model::*member) {
                if constexpr (std::is_same_v<T, bool>)
                    model.*member = chip.Flag(group, field.attribute, field.def);
                else if constexpr (std::is_same_v<T, std::uint8_t>)
                    model.*member = chip.Byte(group, field.attribute, field.def);
                else
                    model.*member = chip.Word(group, field.attribute, field.def);
            },
            field.member);
    }
}

// Copies the members of the table from `source`.
template <class Model>
void CopyRegisterFields(Model& model, const Model& source,
                        std::type_identity_t<TRegisterFields<Model>> fields) {
    for (const TRegisterField<Model>& field : fields)
        std::visit([&](auto member) { model.*member = source.*member; }, field.member);
}

}  // namespace kav::cfg
