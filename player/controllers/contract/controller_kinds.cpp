/*
 * Finds the kind code of an element type in a fixed table where several types can share one code.
 */
#include "player/controllers/contract/controller_kinds.h"

#include <array>
#include <utility>

namespace kav::controllers {

std::string_view ControllerKindOf(std::string_view elementType) {
    // The row count is written out, so a row added without raising 16 does not compile.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTable{{
        {"picandtext", kKindPicText},
        {"video", kKindPicText},
        {"picture", kKindPicText},
        {"text", kKindPicText},
        {"cell", kKindPicText},
        {"singletext", kKindScroll},
        {"videocard", kKindVideoCapture},
        {"arttext", kKindArtText},
        {"datetime", kKindDatetime},
        {"timer", kKindDatetime},
        {"sensor", kKindSensor},
        {"singletextvti", kKindScrollVti},
        {"database", kKindDatabase},
        {"weather", kKindWeather},
        {"flashtext", kKindFlashText},
        {"copy", kKindCopyarea},
    }};
    for (const auto& [type, code] : kTable) {
        // The comparison is exact and case-sensitive: "timer" gives kKindDatetime, while "Timer"
        // falls through to the empty view.
        if (type == elementType) return code;
    }
    return {};
}

}  // namespace kav::controllers
