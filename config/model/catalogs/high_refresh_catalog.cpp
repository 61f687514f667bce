/*
 * Answers two kinds of question about a list of high-refresh entries: which display modes, bright
 * modes, grays and rates can be chosen, and which entry fits a complete choice. The choices narrow
 * step by step: a display mode selects the bright modes, both select the grays, and the three
 * together select the rates. Look-ups and final search share the same small attribute readers, so
 * a missing attribute counts as the same default in both. Nothing is cached, so a look-up walks
 * the list anew.
 */
#include "config/model/catalogs/high_refresh_catalog.h"

#include <functional>

#include "config/model/catalogs/xml_attr.h"
#include "config/model/common/numbers.h"

namespace kav::cfg {

namespace {

// Used when an attribute is missing: an entry without "Gray" is both offered and found under gray
// 12.
constexpr int64_t kDefaultDisplayMode = 0;
constexpr int64_t kDefaultBrightMode = 1;
constexpr int64_t kDefaultGray = 12;
constexpr int64_t kDefaultCalculMode = 0;
constexpr uint32_t kPwmDisplayMode = 4;

int64_t DisplayModeOf(pugi::xml_node e) {
    return ReadXmlIntAttr(e, "DisplayMode", kDefaultDisplayMode);
}
int64_t BrightModeOf(pugi::xml_node e) {
    return ReadXmlIntAttr(e, "BrightMode", kDefaultBrightMode);
}
int64_t GrayOf(pugi::xml_node e) {
    return ReadXmlIntAttr(e, "Gray", kDefaultGray);
}
int64_t CalculModeOf(pugi::xml_node e) {
    return ReadXmlIntAttr(e, "CalculMode", kDefaultCalculMode);
}

void ForEachEntry(pugi::xml_node list, const std::function<void(pugi::xml_node)>& visit) {
    for (pugi::xml_node entry : list.children()) {
        if (entry.type() == pugi::node_element) visit(entry);
    }
}

// Filters the entries, then collects the values without repeats: grays 14, 12 and 14 leave two
// values. Sorting comes last because the entries arrive in document order.
TCardinalArray SortedDistinct(pugi::xml_node list, const std::function<bool(pugi::xml_node)>& matches,
                              const std::function<int64_t(pugi::xml_node)>& value) {
    TCardinalArray values;
    ForEachEntry(list, [&](pugi::xml_node entry) {
        if (matches(entry)) AddUniqueCardinal(values, static_cast<uint32_t>(value(entry)));
    });
    SortCardinals(values, false);
    return values;
}

}  // namespace

std::vector<std::string> SplitRateList(std::string_view text) {
    std::string cleaned;
    for (char c : text) {
        // Blanks are dropped wherever they stand, so "{ 1, 2,4 }" becomes "1,2,4" and gives three
        // pieces.
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '{' && c != '}') cleaned += c;
    }
    std::vector<std::string> pieces;
    size_t start = 0;
    // Ends at the last comma, so there is at least one piece: empty text gives one empty piece,
    // and "1," gives "1" and an empty one.
    for (;;) {
        size_t pos = cleaned.find(',', start);
        pieces.push_back(cleaned.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) break;
        start = pos + 1;
    }
    return pieces;
}

std::string ReadRateText(pugi::xml_node entry) {
    pugi::xml_node rate = entry.child("Rate");
    // A "Rate" element that is present but empty gives an empty text, not "1".
    return rate ? std::string(rate.child_value()) : std::string("1");
}

TCardinalArray GetHRDisplayModes(pugi::xml_node list, TRxc_DisplayMode_HR displayModeHR) {
    // Returned without a look at the list, so it does not depend on an entry having that mode.
    if (displayModeHR == Display_PWM_HR) return {kPwmDisplayMode};
    return SortedDistinct(
        list, [](pugi::xml_node) { return true; }, DisplayModeOf);
}

TCardinalArray GetHRBrightModes(pugi::xml_node list, int64_t displayMode) {
    return SortedDistinct(
        list, [&](pugi::xml_node e) { return DisplayModeOf(e) == displayMode; }, BrightModeOf);
}

TCardinalArray GetHRGrayScales(pugi::xml_node list, int64_t displayMode, int64_t brightMode) {
    return SortedDistinct(
        list,
        [&](pugi::xml_node e) { return DisplayModeOf(e) == displayMode && BrightModeOf(e) == brightMode; },
        GrayOf);
}

TCardinalArray GetHRRates(pugi::xml_node list, int64_t displayMode, int64_t brightMode, int64_t gray) {
    TCardinalArray rates;
    ForEachEntry(list, [&](pugi::xml_node e) {
        if (DisplayModeOf(e) == displayMode && BrightModeOf(e) == brightMode && GrayOf(e) == gray) {
            MergeRateStrings(rates, SplitRateList(ReadRateText(e)));
        }
    });
    SortCardinals(rates, false);
    return rates;
}

TCardinalArray GetRateOptionsHR(bool pwmRegisterHR, TRxc_DisplayMode_HR displayModeHR,
                                std::span<const uint32_t> pwmModelRates, pugi::xml_node list,
                                int64_t displayMode, int64_t gray, int64_t brightMode) {
    // Both conditions must hold; a Display_PWM_HR screen without the register still takes its
    // rates from the list.
    if (pwmRegisterHR && displayModeHR == Display_PWM_HR) {
        return TCardinalArray(pwmModelRates.begin(), pwmModelRates.end());
    }
    return GetHRRates(list, displayMode, brightMode, gray);
}

THighRefreshEntry FindHighRefreshEntry(pugi::xml_node list, int64_t displayMode, int64_t brightMode,
                                       int64_t gray, int64_t rate) {
    pugi::xml_node first;
    for (pugi::xml_node entry : list.children()) {
        if (entry.type() != pugi::node_element) continue;
        // Remembered before the keys are compared, so the fallback is the first element whatever
        // its values are.
        if (!first) first = entry;
        int64_t entryDisplayMode = DisplayModeOf(entry);
        int64_t entryBrightMode = BrightModeOf(entry);
        int64_t entryGray = GrayOf(entry);
        int64_t calculMode = CalculModeOf(entry);
        std::string rateText = ReadRateText(entry);
        if (entryDisplayMode != displayMode || entryBrightMode != brightMode || entryGray != gray) continue;
        for (const auto& piece : SplitRateList(rateText)) {
            int64_t value = -1;
            // A piece that does not parse is passed over, and a negative `rate` finds nothing.
            if (ParseXmlInt(piece, value) && value >= 0 && value == rate) return {entry, true, calculMode};
        }
    }
    if (!first) return {};
    return {first, false, CalculModeOf(first)};
}

}  // namespace kav::cfg
