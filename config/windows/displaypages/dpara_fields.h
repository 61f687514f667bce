#pragma once
// The editable fields of a screen's display parameters: for each, its key, caption, kind, range and
// how it is read from and written to the display parameters. One table per display-parameter page.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "config/model/screen/rxc_dpara.h"

namespace kav::cfgwin {

enum class TFieldKind {
    Number,  // an integer typed in, within [min, max]
    Choice,  // one of the choices
    Flag,    // on (1) or off (0)
    Text,    // shown, not edited
};

struct TFieldChoice {
    std::string caption;  // untranslated
    std::int64_t value;
};

struct TDparaField {
    std::string key;      // the member's name
    std::string caption;  // untranslated
    TFieldKind kind = TFieldKind::Number;
    std::vector<TFieldChoice> choices;
    // The range a value must lie in; it may depend on other fields (the OE range).
    std::function<std::pair<std::int64_t, std::int64_t>(const cfg::TRxc_DPARA&)> range;
    std::function<std::int64_t(const cfg::TRxc_DPARA&)> get;
    // Writes a value already checked against the range; null for a Text field.
    std::function<void(cfg::TRxc_DPARA&, std::int64_t)> set;
    // The text a Text field shows.
    std::function<std::string(const cfg::TRxc_DPARA&)> text;
};

using TDparaFields = std::vector<TDparaField>;

// The normal display mode's fields.
TDparaFields NormalDparaFields();
// The high-refresh set with the gamma, white balance and blanking both sets share.
TDparaFields HighRefreshDparaFields();
// The high-refresh fields, the afterglow settings of Silan chips and the state of their register
// model (keys with the "Pwm_HR." prefix): the gamma-table mode is edited, the chip and decoder codes
// and parameter files the model takes from the chip catalog and the scan are shown.
TDparaFields SilanDparaFields();

}  // namespace kav::cfgwin
