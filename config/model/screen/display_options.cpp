/*
 * Translates between stored codes and positions in the option lists that a user picks from. The
 * functions search fixed tables, and for a value they don't know most of them fall back to a
 * usable entry, while the brand lookups return null. NoSignalIndex also writes: it replaces a
 * stored value that the list doesn't offer.
 */
#include "config/model/screen/display_options.h"

#include <algorithm>

#include "platform/win/gettext.h"

namespace kav::cfg {

// Looks for bits over the whole range before trying defaultBits, so an exact match wins wherever
// it stands. The position counts from low: a match at index 5 with low = 2 gives 3.
bool FindGrayScaleItem(std::uint32_t bits, int low, int high, std::uint32_t defaultBits,
                       GrayScaleOption& item, int& position) {
    const int first = std::max(low, 0);
    const int last = std::min(high, static_cast<int>(GrayScaleOptions.size()) - 1);
    for (std::uint32_t wanted : {bits, defaultBits}) {
        for (int i = first; i <= last; ++i) {
            if (GrayScaleOptions[static_cast<std::size_t>(i)].Bits == wanted) {
                item = GrayScaleOptions[static_cast<std::size_t>(i)];
                position = i - low;
                return true;
            }
        }
    }
    // Here item keeps what the caller had in it.
    position = 0;
    return false;
}

// A position outside the list and a value without an option both end at the first option, so the
// result can always be shown.
NoSignalOption GetNoSignalOption(std::span<const std::int32_t> values, int high, int position) {
    if (position >= 0 && position <= high && static_cast<std::size_t>(position) < values.size()) {
        for (const auto& option : NoSignalOptions) {
            if (option.Value == values[static_cast<std::size_t>(position)]) return option;
        }
    }
    return NoSignalOptions[0];
}

void FillNoSignalCombo(std::span<const std::int32_t> values, int high, std::vector<std::string>& combo) {
    combo.clear();
    // Adds high + 1 texts even if values is shorter, so combo positions stay equal to positions in
    // values.
    for (int i = 0; i <= high; ++i)
        combo.push_back(win::_(std::string(GetNoSignalOption(values, high, i).Text).c_str()));
}

int NoSignalIndex(std::span<const std::int32_t> values, int high, const TTx& tx, int screenIndex) {
    TRxc_DPARA& dpara = tx.GetScreen(screenIndex).DPara();
    // The reference goes straight into the screen's parameters, so the assignment at the end
    // changes them even though tx is const.
    std::uint8_t& field = tx.Rxc_HighRefresh == 1 ? dpara.NoSignal_HR : dpara.NoSignal;
    const int last = std::min<int>(high, static_cast<int>(values.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const std::int32_t value = values[static_cast<std::size_t>(i)];
        if (value >= 0 && value == field) return i;
    }
    // Stores the value that belongs to position 0, so that the setting agrees with the entry
    // reported as selected.
    field = static_cast<std::uint8_t>(GetNoSignalOption(values, high, 0).Value);
    return 0;
}

// The pointer refers into the RxcBrands table, so the caller must not delete it.
const RxcBrand* GetRxcBrand(int position) {
    if (position < 0 || position >= static_cast<int>(RxcBrands.size())) return nullptr;
    return &RxcBrands[static_cast<std::size_t>(position)];
}

const RxcBrand* FindRxcBrand(std::uint32_t code, int* position) {
    // Code 7 is looked up as code 0.
    if (code == 7) code = 0;
    for (std::size_t i = 0; i < RxcBrands.size(); ++i) {
        if (RxcBrands[i].Code == code) {
            // position may be null, and it keeps its value when no brand matches.
            if (position) *position = static_cast<int>(i);
            return &RxcBrands[i];
        }
    }
    return nullptr;
}

void ListChExControllers(std::vector<std::string>& strings) {
    strings.clear();
    // Follows the table order, so a position in this list is also the index that
    // ChExControllerIndex returns.
    for (const auto& model : ChExControllers)
        strings.push_back(win::_(std::string(model.Name).c_str()));
}

// Takes the first model with this number of channels, then the first one marked as default, and
// index 0 if there is neither.
int ChExControllerIndexByOutputs(std::uint32_t channels) {
    for (std::size_t i = 0; i < ChExControllers.size(); ++i) {
        if (ChExControllers[i].Channels == channels) return static_cast<int>(i);
    }
    for (std::size_t i = 0; i < ChExControllers.size(); ++i) {
        if (ChExControllers[i].Default) return static_cast<int>(i);
    }
    return 0;
}

int ChExControllerIndex(std::uint32_t code) {
    for (std::size_t i = 0; i < ChExControllers.size(); ++i) {
        if (ChExControllers[i].Code == code) return static_cast<int>(i);
    }
    return 0;
}

// An unknown code yields the first model, because ChExControllerIndex answers 0 for it.
const ChExController& GetChExController(std::uint32_t code) {
    return ChExControllers[static_cast<std::size_t>(ChExControllerIndex(code))];
}

}  // namespace kav::cfg
