#pragma once
// The text form of a project file: indented JSON with CR LF line ends and one blank per nesting level,
// plain ASCII (every character outside printable ASCII as \uXXXX; the quotation mark, the backslash
// and the slash escaped with a backslash). Change detection compares this exact text, so every copy
// of a project is written through here.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "player/model/core/json_text.h"

namespace kav::mainwindow {

// The file text of `document`.
std::string ProjectFileText(const kav::model::Json& document);

// Parses project file bytes (a leading UTF-8 byte-order mark is skipped); nullopt when they are not JSON
// or nest deeper than any project does.
std::optional<kav::model::Json> ParseProjectText(std::string_view bytes);

// Reads and parses a project file; nullopt when it cannot be read or is not JSON.
std::optional<kav::model::Json> ReadProjectFile(const std::filesystem::path& path);

}  // namespace kav::mainwindow
