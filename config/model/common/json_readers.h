#pragma once
// Readers of a JSON object's members with a default, used by the screen configuration file and the
// scan pages. A member of the wrong kind reads as the default.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kav::cfg {

template <typename Json>
int64_t ReadJsonInt(const Json& object, std::string_view key, int64_t def) {
    if (!object.is_object()) return def;
    auto it = object.find(key);
    if (it == object.end()) return def;
    if (it->is_number_integer()) return it->template get<int64_t>();
    if (it->is_number_unsigned()) return static_cast<int64_t>(it->template get<uint64_t>());
    if (it->is_number_float()) return static_cast<int64_t>(it->template get<double>());
    if (it->is_boolean()) return it->template get<bool>() ? 1 : 0;
    return def;
}

template <typename Json>
bool ReadJsonBool(const Json& object, std::string_view key, bool def) {
    if (!object.is_object()) return def;
    auto it = object.find(key);
    if (it == object.end()) return def;
    if (it->is_boolean()) return it->template get<bool>();
    if (it->is_number()) return it->template get<double>() != 0;
    return def;
}

template <typename Json>
std::string ReadJsonText(const Json& object, std::string_view key, std::string_view def) {
    if (!object.is_object()) return std::string(def);
    auto it = object.find(key);
    if (it == object.end()) return std::string(def);
    if (it->is_string()) return it->template get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return std::string(def);
}

}  // namespace kav::cfg
