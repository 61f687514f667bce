#pragma once
// Members of the screen configuration file: Booleans written as -1/0; on reading a present member of
// another JSON kind is converted, an absent one takes the caller's default.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "config/model/screenfile/json_text.h"

namespace kav::cfg {

// A number gives its value (a fraction rounded), true/false 1/0, an integer text its value, any
// other value 0; `def` when absent or when `object` is not an object.
std::int64_t JsonInt(const ConfigJson& object, std::string_view key, std::int64_t def);
// A number is true when not 0, a string when not empty, null false, an object or array true.
bool JsonBool(const ConfigJson& object, std::string_view key, bool def);
// A string gives its text, any other value its JSON text.
std::string JsonText(const ConfigJson& object, std::string_view key, std::string_view def);

// A member that must hold a whole number within [min, max] (a number, an integer text or a Boolean):
// `def` when absent; throws std::runtime_error naming `what` and `key` when it holds anything else or
// a value outside the range, so that a damaged file is refused instead of loaded cut to size.
std::int64_t JsonIntInRange(const ConfigJson& object, std::string_view key, std::int64_t def,
                            std::int64_t min, std::int64_t max, std::string_view what);

template <class T>
T JsonIntIn(const ConfigJson& object, std::string_view key, std::int64_t def, std::string_view what,
            std::int64_t min = static_cast<std::int64_t>(std::numeric_limits<T>::min()),
            std::int64_t max = static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
    return static_cast<T>(JsonIntInRange(object, key, def, min, max, what));
}

// JsonInt cut to the width of T.
template <class T>
T JsonIntAs(const ConfigJson& object, std::string_view key, std::int64_t def) {
    return static_cast<T>(JsonInt(object, key, def));
}

// The array member `key`, or an empty array when it is absent or of another kind.
const ConfigJson& JsonArray(const ConfigJson& object, std::string_view key);

// -1 for true, 0 for false.
inline int JsonBoolValue(bool value) {
    return value ? -1 : 0;
}

}  // namespace kav::cfg
