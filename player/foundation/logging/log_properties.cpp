/*
 * Turns configuration text into an ordered list of name and value pairs and answers lookups by
 * walking that list. Parse keeps names unique, so Get can stop at the first match.
 */
#include "player/foundation/logging/log_properties.h"

namespace kav::foundation {
namespace {

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    auto first = s.find_first_not_of(ws);
    // For blank text the substr below would start at npos and throw.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

}  // namespace

LogProperties LogProperties::Parse(std::string_view text) {
    LogProperties props;
    // A byte order mark left in place would become part of the first name or hide a leading '#'.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    while (!text.empty()) {
        auto eol = text.find('\n');
        std::string_view line = Trim(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (line.empty() || line.front() == '#' || line.front() == '!') continue;
        // Only the first '=' splits, so "b=x=y" gives the value "x=y".
        auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string name(Trim(line.substr(0, eq)));
        std::string value(Trim(line.substr(eq + 1)));
        if (name.empty()) continue;
        bool replaced = false;
        for (auto& [n, v] : props.entries_) {
            if (n == name) {
                v = value;
                replaced = true;
            }
        }
        if (!replaced) props.entries_.emplace_back(std::move(name), std::move(value));
    }
    return props;
}

std::optional<std::string> LogProperties::Get(std::string_view name) const {
    for (const auto& [n, v] : entries_) {
        if (n == name) return v;
    }
    return std::nullopt;
}

std::vector<std::pair<std::string, std::string>> LogProperties::AppenderOptions(
    std::string_view appender) const {
    // The closing dot keeps "Fil1" from matching "Fil10" and leaves out the line that names the
    // appender itself.
    const std::string prefix = "log4d.appender." + std::string(appender) + ".";
    std::vector<std::pair<std::string, std::string>> options;
    for (const auto& [n, v] : entries_) {
        if (!n.starts_with(prefix)) continue;
        std::string option = n.substr(prefix.size());
        // A further dot marks a nested option such as "layout.pattern".
        if (option.find('.') != std::string::npos || option == "layout" || option == "errorHandler") continue;
        options.emplace_back(option, v);
    }
    return options;
}

}  // namespace kav::foundation
