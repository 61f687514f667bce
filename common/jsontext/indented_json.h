#pragma once
// The indented JSON layout of the files the user keeps (projects, screen configurations): a new
// line (CR LF) and one blank per nesting level before every member and the first array item, empty
// objects and arrays as "{}" and "[]". How strings are written is the caller's: each file escapes
// its texts its own way.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kav::common {

// Appends one string value or member name, quotes included.
using JsonStringWriter = std::function<void(std::string& out, std::string_view text)>;

std::string WriteIndentedJson(const nlohmann::ordered_json& value, const JsonStringWriter& writeString);

}  // namespace kav::common
