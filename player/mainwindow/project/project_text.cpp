#include "player/mainwindow/project/project_text.h"

#include <fstream>
#include <sstream>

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

void NewLine(std::string& out, int level) {
    out += "\r\n";
    out.append(static_cast<size_t>(level), ' ');
}

void AppendValue(std::string& out, const Json& value, int level) {
    switch (value.type()) {
        case Json::value_t::object: {
            if (value.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (const auto& [key, member] : value.items()) {
                if (!first) out += ',';
                first = false;
                NewLine(out, level + 1);
                AppendString(out, key);
                out += ": ";
                AppendValue(out, member, level + 1);
            }
            NewLine(out, level);
            out += '}';
            return;
        }
        case Json::value_t::array: {
            if (value.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            NewLine(out, level + 1);
            bool first = true;
            for (const auto& element : value) {
                if (!first) out += ',';
                first = false;
                AppendValue(out, element, level + 1);
            }
            out += ']';
            return;
        }
        case Json::value_t::string:
            AppendString(out, value.get_ref<const std::string&>());
            return;
        default:
            // Numbers, truth values and null are ASCII already.
            out += value.dump();
            return;
    }
}

}  // namespace

std::string ProjectFileText(const Json& document) {
    std::string out;
    AppendValue(out, document, 0);
    return out;
}

std::optional<Json> ParseProjectText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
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
