#pragma once
// A JSON string value with its UTF-8 written as it is (only the quotation mark, the backslash and
// control characters escaped), for the few texts that element objects carry unescaped.
#include <string>
#include <string_view>

namespace kav::model {

std::string RawJsonText(std::string_view text);

}  // namespace kav::model
