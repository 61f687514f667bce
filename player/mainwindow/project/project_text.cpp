#include "player/mainwindow/project/project_text.h"

#include <fstream>
#include <sstream>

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

std::optional<Json> ReadProjectFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ParseProjectText(text.str());
}

}  // namespace kav::mainwindow
