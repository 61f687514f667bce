#pragma once
// The logging configuration text ("name=value" lines, as carried by the built-in "log4dconfig").
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kav::foundation {

class LogProperties {
  public:
    // Parses "name=value" lines; blank lines and lines starting with '#' or '!' are skipped, names and
    // values are trimmed. A later line for the same name replaces the earlier value in place.
    static LogProperties Parse(std::string_view text);

    std::optional<std::string> Get(std::string_view name) const;
    // The options of one appender ("log4d.appender.<name>.<option>") in text order, without the
    // layout's own options.
    std::vector<std::pair<std::string, std::string>> AppenderOptions(std::string_view appender) const;

    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

}  // namespace kav::foundation
