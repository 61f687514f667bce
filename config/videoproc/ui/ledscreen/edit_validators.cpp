// The validators of the LED-screen page, run when an edit is left or Enter is pressed in it: the
// lower limits and the steps that the change handlers leave alone while the user types.
#include <algorithm>
#include <cstdlib>

#include "config/videoproc/ui/ledscreen/led_screen_edits.h"
#include "config/videoproc/ui/ledscreen/led_screen_math.h"
#include "config/videoproc/ui/ledscreen/led_screen_outputs.h"

namespace kav::vp {

using namespace led;

// Works only in equal splicing (Splic_Status 0), and cross splicing also needs exactly four
// outputs for its 2x2 grid. v refers straight into r.edits, so each assignment to it changes the
// page's edits.
bool ClampLEDScreenSize(TLedScreenRules& r, TLedAxis axis) {
    const AxisOf a{axis};
    const tag_QIVRange& p = r.profile;
    const std::uint16_t mode = r.rec.DeviceMode;
    const i64 n = p.Range_LED_OutCount;
    if (!SplicingProtocol(p) || r.rec.Splic_Status != 0 || (mode == 1 && n != 4)) return false;
    i64& v = a.Total(r.edits);
    if (!ModelSplices(p)) {
        if (mode == 0) {
            v = Floor(std::max(v, a.RangeMin(p)), a.RangeStep(p));
            (a.width() ? r.rec.LED_W : r.rec.LED_H) = static_cast<std::uint16_t>(v);
        }
        return true;
    }
    if (mode >= 1 && mode <= 4) {
        // The total has to split into k outputs that each meet the output minimum and step. With
        // mode 3, width, n = 4, an output minimum of 640 and steps of 4 (total) and 8 (output), k
        // is 4, the total is at least 2560 and the common step is 32: a typed 2570 becomes 2560.
        const i64 k = Across(mode, axis, n);
        v = std::max(v, std::max(a.RangeMin(p), k * a.OutMin(p)));
        v = Floor(v, Lcm(a.RangeStep(p), k * a.OutStep(p)));
        if (v != a.RecTotal(r.rec)) EqualLayoutAlong(r.edits, mode, a, v, n);
    }
    StoreLEDScreenEdits(r.edits, r.rec);
    return true;
}

bool ClampOutputSize(TLedScreenRules& r, int output, TLedAxis axis) {
    if (output < 1 || output > 4) return false;
    const AxisOf a{axis};
    const tag_QIVRange& p = r.profile;
    const std::uint16_t mode = r.rec.DeviceMode;
    const i64 n = p.Range_LED_OutCount;
    if (!SplicingProtocol(p) || r.rec.Splic_Status == 0 || OutputEditPutBack(output, axis, mode, n) ||
        (output == 1 && mode == 4))
        return false;
    const int k = output - 1;
    if (mode >= 1 && mode <= 3) {
        TLedScreenEdits& e = r.edits;
        i64& v = a.Size(e, k);
        const bool shared = output == 1 && mode == (a.width() ? 2 : 3);
        // Across the split, output 1 sets the size of the other outputs and of the total at once,
        // so it has to meet both minimums.
        if (shared) {
            v = std::max(v, std::max(a.RangeMin(p), a.OutMin(p)));
        } else {
            const i64 t = a.Total(e);
            // If the rest still reaches the total's minimum, this output may be dropped: with a
            // total of 2000, a minimum of 800 and an output minimum of 200, a size of 100 leaves
            // 1900 and becomes 0.
            if (t - v >= a.RangeMin(p)) {
                if (v < a.OutMin(p)) v = 0;
            } else {
                v = std::max(v, std::max(a.OutMin(p), std::abs(t - a.RangeMin(p))));
            }
        }
        v = Floor(v, a.OutStep(p));
        if (v != RecordOutputSize(r.rec, output, axis)) {
            if (shared) {
                for (int j = 1; j < 4; ++j)
                    a.Size(e, j) = v;
                a.Total(e) = a.Pos(e, 0) + a.Size(e, 0);
            } else {
                if (mode == 1) {
                    // The output in the same column (widths) or row (heights) takes the size; after output
                    // 1 the second column or row starts where it ends.
                    const int sibling = k == 0 ? (a.width() ? 2 : 1) : (a.width() ? 1 : 2);
                    a.Size(e, sibling) = v;
                    if (k == 0) {
                        const int far = a.width() ? 1 : 2;
                        a.Pos(e, far) = a.Pos(e, 3) = a.Pos(e, 0) + v;
                    }
                } else {
                    // Ascending order matters, as each position is read from the one before. With
                    // four widths of 1000 in mode 3, cutting output 2 to 960 puts outputs 3 and 4
                    // at 1960 and 2960 and makes the total 3960.
                    for (int j = k + 1; j < 4; ++j)
                        a.Pos(e, j) = a.Pos(e, j - 1) + a.Size(e, j - 1);
                }
                a.Total(e) = a.Pos(e, 3) + a.Size(e, 3);
            }
            // The test of r.reload has to come before the call, because calling an empty
            // std::function throws.
            if (mode == 3 && a.width() && r.reload &&
                (e.ledW < p.Splic_LED_W_Min || e.ledW > p.Splic_LED_W_Max))
                r.reload(mode, QIVSpliceDimension::LedWidth, e.ledW);
        }
    }
    StoreLEDScreenEdits(r.edits, r.rec);
    return true;
}

}  // namespace kav::vp
