/*
 * Converts between the device record and the 64-bit edit values that the rules calculate with,
 * where Out1 to Out4 of the record are entries 0 to 3 of the array.
 */
#include "config/videoproc/ui/ledscreen/led_screen_edits.h"

namespace kav::vp {

TLedScreenEdits LedScreenEditsOf(const cfg::TQIV_para& r) {
    TLedScreenEdits e;
    e.ledW = r.LED_W;
    e.ledH = r.LED_H;
    // The braces follow the member order w, h, x, y; all four have the same type, so a swap would
    // compile unnoticed.
    e.out[0] = {r.Out1_W, r.Out1_H, r.Out1_X, r.Out1_Y};
    e.out[1] = {r.Out2_W, r.Out2_H, r.Out2_X, r.Out2_Y};
    e.out[2] = {r.Out3_W, r.Out3_H, r.Out3_X, r.Out3_Y};
    e.out[3] = {r.Out4_W, r.Out4_H, r.Out4_X, r.Out4_Y};
    return e;
}

void StoreLEDScreenEdits(const TLedScreenEdits& e, cfg::TQIV_para& r) {
    // Out-of-range values wrap instead of saturating: 65636 is stored as 100 and -1 as 65535.
    const auto u = [](std::int64_t v) { return static_cast<std::uint16_t>(v); };
    r.LED_W = u(e.ledW);
    r.LED_H = u(e.ledH);
    r.Out1_W = u(e.out[0].w), r.Out1_H = u(e.out[0].h), r.Out1_X = u(e.out[0].x), r.Out1_Y = u(e.out[0].y);
    r.Out2_W = u(e.out[1].w), r.Out2_H = u(e.out[1].h), r.Out2_X = u(e.out[1].x), r.Out2_Y = u(e.out[1].y);
    r.Out3_W = u(e.out[2].w), r.Out3_H = u(e.out[2].h), r.Out3_X = u(e.out[2].x), r.Out3_Y = u(e.out[2].y);
    r.Out4_W = u(e.out[3].w), r.Out4_H = u(e.out[3].h), r.Out4_X = u(e.out[3].x), r.Out4_Y = u(e.out[3].y);
}

}  // namespace kav::vp
