/*
 * Finds and removes by plain character positions, turning the 0-based result of rfind into a
 * 1-based one.
 */
#include "player/foundation/shared/text_search.h"

namespace kav::foundation {

int LastPos(std::string_view sub, std::string_view text) {
    // rfind finds an empty `sub` at the end, which would give text.size() + 1.
    if (sub.empty()) return 0;
    auto at = text.rfind(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string RemoveFirstColon(std::string_view text) {
    std::string out(text);
    if (auto at = out.find(':'); at != std::string::npos) out.erase(at, 1);
    return out;
}

}  // namespace kav::foundation
