#pragma once
// Reading a text out of a parsed service reply by a path of member names and array positions.
#include <cstddef>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>

namespace kav::model {

using ReplyStep = std::variant<const char*, size_t>;

// The value at `path` as text (numbers in decimal, null as ""). A missing last step gives ""; a
// missing object or array on the way, or a value that is an object or an array, throws
// std::runtime_error.
std::string ReplyText(const nlohmann::ordered_json& root, std::initializer_list<ReplyStep> path);

}  // namespace kav::model
