/*
 * Builds and splits the comma-separated texts of the watchdog protocol.
 */
#include "common/watchdog/monitor_message.h"

namespace kav::common {

// Arguments a code does not use are ignored. The others go in unescaped, so a comma inside one
// becomes a field boundary when the text is split.
std::string FormatMonitorMessage(int code, std::string_view a, std::string_view b, std::string_view c) {
    std::string text;
    switch (code) {
        case 0:
            text.append("0,").append(a).append(",").append(b);
            break;
        case 1:
            text.append("1,").append(a);
            break;
        case 2:
            text.append("2,").append(a).append(",").append(b).append(",").append(c);
            break;
        case 3:
            text.append("3,").append(a);
            break;
        default:
            break;
    }
    return text;
}

std::vector<std::string> SplitMonitorFields(std::string_view text) {
    std::vector<std::string> fields;
    for (;;) {
        const size_t comma = text.find(',');
        // Without a comma, substr takes the rest, so an empty text gives one empty field.
        fields.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace kav::common
