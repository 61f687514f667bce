#pragma once
// The text form of the configuration library's JSON files: ASCII only, JSON escapes (the slash as
// well), six-character escapes for every other character outside 32..127, CR LF line ends, one
// space of indentation per level, array elements on one line.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kav::cfg {

using ConfigJson = nlohmann::ordered_json;

// The file text of `value`. Text members are taken as UTF-8; a byte sequence that is not UTF-8 is
// escaped byte by byte.
std::string WriteConfigJsonText(const ConfigJson& value);

// Parses file bytes, each byte taken as the character of the same code; an escaped surrogate
// without its pair reads as U+FFFD. nullopt when the text is not valid JSON or nests deeper than any
// configuration does.
std::optional<ConfigJson> ParseConfigJsonText(std::string_view bytes);

}  // namespace kav::cfg
