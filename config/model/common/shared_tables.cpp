/*
 * Provides bounds-checked language code lookup and the fixed option tables for colour order and
 * module routing.
 */
#include "config/model/common/shared_tables.h"

namespace kav::cfg {

std::optional<std::string_view> LanguageCode(int languageId) {
    if (languageId < 0 || languageId >= static_cast<int>(LanguageCodes.size())) return std::nullopt;
    return LanguageCodes[static_cast<size_t>(languageId)];
}

bool IsRightToLeft(int languageId) {
    const auto code = LanguageCode(languageId);
    // An empty optional equals neither text, so an id outside the table reads as left to right.
    return code == "ar" || code == "he";
}

// Each caption spells out its triple with 0 as R, 1 as G and 2 as B: {1, 2, 0} reads "G - B - R".
const std::array<tag_RGBMux, 6> RgbMuxOptions = {{
    {0, 1, 2, "R - G - B"},
    {0, 2, 1, "R - B - G"},
    {1, 0, 2, "G - R - B"},
    {1, 2, 0, "G - B - R"},
    {2, 0, 1, "B - R - G"},
    {2, 1, 0, "B - G - R"},
}};

const std::array<tag_RouteSeq_Info, 4> RouteSeqOptions = {{
    {RouteSeq_RightToLeft, "From right to left"},
    {RouteSeq_LeftToRight, "From left to right"},
    {RouteSeq_TopToBottom, "From top to bottom"},
    {RouteSeq_BottomToTop, "From bottom to top"},
}};

}  // namespace kav::cfg
