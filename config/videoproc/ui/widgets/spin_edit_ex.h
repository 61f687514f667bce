#pragma once
// The console's numeric spin edit: the library's shared one, under the name the console's forms know.
#include "config/widgets/spinedit/spin_edit_ex.h"

namespace kav::vp {

class TRzSpinEditEx : public cfgui::TRzSpinEditEx {
  public:
    using cfgui::TRzSpinEditEx::TRzSpinEditEx;
};

}  // namespace kav::vp
