#pragma once
// The stored settings of a driver chip's register model, listed for editing: each member the model
// keeps in the screen configuration, with its kind and the range of its type. The members and their
// types come from the model's own stored form, so every register mode is covered by one path.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/model/screen/persistent.h"

namespace kav::cfgwin {

struct TRegisterMember {
    std::string key;  // the member's stored name ("reg1_Red", "FactoryChipID", ...)
    enum class Kind { Number, Flag, Text } kind = Kind::Number;
    std::int64_t max = 0;  // numbers: 0 .. max; flags 0 .. 1
    bool editable = true;  // false for a value that is stored but derived from others
    std::int64_t value = 0;
    std::string text;  // the value of a Text member
};

// The members of `model` in stored order. The model is left as it was.
std::vector<TRegisterMember> ListRegisterMembers(cfg::TPersistent& model);
// Sets one member; false, and nothing changed, for an unknown or read-only key or a value out of range.
bool SetRegisterMember(cfg::TPersistent& model, const TRegisterMember& member, std::int64_t value);
// The member's value as the model holds it now.
std::optional<std::int64_t> RegisterMemberValue(const cfg::TPersistent& model, const std::string& key);

}  // namespace kav::cfgwin
