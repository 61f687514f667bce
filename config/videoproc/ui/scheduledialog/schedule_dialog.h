#pragma once
// Opening the schedule dialog: what its opener hands it. The opener includes this header only; the
// dialog's form is schedule_form.h.
#include "config/videoproc/ui/scheduledialog/schedule_presenter.h"

class QWidget;

namespace kav::vp {

// The opener's links and state the dialog starts from.
struct TScheduleOpening {
    TScheduleEnvironment environment;
    bool enabled = true;    // the opener's enable state
    bool applyAll = false;  // the opener's apply-to-all flag
};

// Opens the dialog modally.
void ShowScheduleDialog(TScheduleOpening opening, QWidget* parent);

}  // namespace kav::vp
