/*
 * Cuts parts off the front of its own view, copying each, so "a,,b," gives "a", "" and "b".
 */
#include "player/foundation/shared/text_split.h"

namespace kav::foundation {

std::vector<std::string> SplitToStringList(std::string_view text, std::string_view delimiter) {
    std::vector<std::string> parts;
    // An empty delimiter would be found at 0 each time and the loop would not end.
    if (!delimiter.empty()) {
        for (size_t at = text.find(delimiter); at != std::string_view::npos; at = text.find(delimiter)) {
            parts.emplace_back(text.substr(0, at));
            text.remove_prefix(at + delimiter.size());
        }
    }
    if (!text.empty()) parts.emplace_back(text);
    return parts;
}

}  // namespace kav::foundation
