#include "player/mainwindow/project/project_text.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "common/jsontext/indented_json.h"
#include "common/jsontext/nesting_depth.h"

namespace kav::mainwindow {

namespace {

using kav::model::Json;

void AppendString(std::string& out, std::string_view text) {
    out += '"';
    // The model's escaping, with the slash escaped as well.
    for (char c : kav::model::EscapeJsonText(text)) {
        if (c == '/') out += '\\';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string ProjectFileText(const Json& document) {
    return kav::common::WriteIndentedJson(document, AppendString);
}

std::optional<Json> ParseProjectText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (!kav::common::JsonDepthWithin(bytes)) return std::nullopt;
    Json parsed = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

std::optional<std::string> ProjectFileSizeProblem(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size <= kMaxProjectFileBytes) return std::nullopt;
    return "The project file is larger than " + std::to_string(kMaxProjectFileBytes >> 20) + " MB (" +
           std::to_string(size >> 20) + " MB).";
}

namespace {

// Members that name something, and members that name a file.
bool IsNameKey(std::string_view key) {
    return key == "Pro_name" || key == "ElementC_Name" || key == "Element_Name" ||
           key == "ElementC_ParentPlayName" || key == "ContainerName";
}
bool IsPathKey(std::string_view key) {
    return key == "Element_RealName" || key == "BackMusicFilename" || key == "Pro_PlayBackPicFileName" ||
           key == "Element_BkPicName" || key == "FileName";
}

std::optional<std::string> NameProblem(const Json& value) {
    if (value.is_array()) {
        for (const Json& item : value)
            if (auto problem = NameProblem(item)) return problem;
    } else if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (member.is_string()) {
                const std::size_t length = member.get_ref<const std::string&>().size();
                const std::size_t limit = IsNameKey(key)   ? kMaxProjectNameLength
                                          : IsPathKey(key) ? kMaxProjectPathLength
                                                           : 0;
                if (limit != 0 && length > limit)
                    return "A name in the project (\"" + key + "\") is longer than " + std::to_string(limit) +
                           " characters (" + std::to_string(length) + ").";
            } else if (auto problem = NameProblem(member)) {
                return problem;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ProjectLimitProblem(const Json& document) {
    if (const auto screens = document.find("Screen");
        document.is_object() && screens != document.end() && screens->is_array()) {
        for (const Json& screen : *screens) {
            const auto areas = screen.is_object() ? screen.find("elementlist") : screen.end();
            if (screen.is_object() && areas != screen.end() && areas->is_array() &&
                areas->size() > kMaxAreasPerScreen)
                return "A screen of the project has " + std::to_string(areas->size()) + " areas, at most " +
                       std::to_string(kMaxAreasPerScreen) + " are possible.";
        }
    }
    return NameProblem(document);
}

std::optional<Json> ReadProjectFile(const std::filesystem::path& path) {
    if (ProjectFileSizeProblem(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ParseProjectText(text.str());
}

}  // namespace kav::mainwindow
