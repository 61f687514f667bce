/*
 * Copies the console's colour roles into the six colour fields of the canvas input and leaves its
 * sizes, rectangles and mode untouched.
 */
#include "config/videoproc/ui/canvas/canvas_scheme.h"

namespace kav::vp {

void ApplySchemeToCanvasInput(tinputinfo& input, const TQIVColorRoles& roles) {
    input.backcolor = roles.SchemeCanvasColor;
    input.framecolor = roles.SchemeFrameColor;
    input.fareabackcolor = roles.SchemeLineColor;
    input.fareaframecolor = roles.SchemeLineColor;
    input.fareafontcolor = roles.SchemeTextColor;
    input.fareafontnosignalcolor = roles.SchemeDisabledColor;
}

}  // namespace kav::vp
