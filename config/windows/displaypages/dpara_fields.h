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
    // Writes a value already checked against the range.
    std::function<void(cfg::TRxc_DPARA&, std::int64_t)> set;
};

using TDparaFields = std::vector<TDparaField>;

// The normal display mode's fields.
TDparaFields NormalDparaFields();
// The high-refresh set with the gamma, white balance and blanking both sets share.
TDparaFields HighRefreshDparaFields();
// The high-refresh fields and the afterglow settings of Silan chips.
TDparaFields SilanDparaFields();

}  // namespace kav::cfgwin
