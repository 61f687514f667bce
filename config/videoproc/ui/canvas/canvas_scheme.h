#pragma once
// The colours of the canvas input record taken from the console's colour roles.
#include "config/videoproc/ui/canvas/canvas_records.h"
#include "config/videoproc/ui/scheme/color_scheme.h"

namespace kav::vp {

// Screen fill, output outline, area fill and outline, caption colours with and without a signal.
void ApplySchemeToCanvasInput(tinputinfo& input, const TQIVColorRoles& roles);

}  // namespace kav::vp
