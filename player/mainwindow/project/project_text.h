#pragma once
// The text form of a project file: indented JSON with CR LF line ends and one blank per nesting level,
// plain ASCII (every character outside printable ASCII as \uXXXX; the quotation mark, the backslash
// and the slash escaped with a backslash). Change detection compares this exact text, so every copy
// of a project is written through here.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/detailed_text.h"
#include "player/model/core/json_text.h"

namespace kav::mainwindow {

// The file text of `document`.
std::string ProjectFileText(const kav::model::Json& document);

// What a project may hold. A larger file, a longer name or more areas on a screen is refused with a
// message before it costs minutes and gigabytes to build.
inline constexpr std::uintmax_t kMaxProjectFileBytes = 32u << 20;
inline constexpr std::size_t kMaxProjectNameLength = 1024;  // programs, areas, elements
inline constexpr std::size_t kMaxProjectPathLength = 4096;  // the media files they name
inline constexpr std::size_t kMaxAreasPerScreen = 4096;

// Why the file at `path` is too large to be read as a project; nothing when it is not.
std::optional<kav::win::DetailedText> ProjectFileSizeProblem(const std::filesystem::path& path);
// Why `document` holds more than a project may (a name or path too long, too many areas); nothing
// when it does not.
std::optional<kav::win::DetailedText> ProjectLimitProblem(const kav::model::Json& document);

// Parses project file bytes (a leading UTF-8 byte-order mark is skipped); nullopt when they are not JSON
// or nest deeper than any project does.
std::optional<kav::model::Json> ParseProjectText(std::string_view bytes);

// A project document read from a file, or why the file holds none (it cannot be read, is too large,
// is empty, is not JSON, or is JSON of another shape than a project's root).
struct ProjectRead {
    std::optional<kav::model::Json> document;
    kav::win::DetailedText problem;  // set when there is no document
};
ProjectRead ReadProjectDocument(const std::filesystem::path& path);

// Reads and parses a project file; nullopt when it cannot be read, is larger than a project may be or
// is not JSON.
std::optional<kav::model::Json> ReadProjectFile(const std::filesystem::path& path);

}  // namespace kav::mainwindow
