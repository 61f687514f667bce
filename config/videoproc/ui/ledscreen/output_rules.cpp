// The output edits of unequal splicing while the user types: a 2 x 2 grid in cross splicing, a
// stack in vertical and a row in horizontal splicing, each output within the pixel clock of one
// output, the area and the size limits of the splicing node; the outputs after the edited one move,
// and the total becomes the far edge of output 4.
#include <algorithm>

#include "config/videoproc/ui/ledscreen/led_screen_edits.h"
#include "config/videoproc/ui/ledscreen/led_screen_math.h"
#include "config/videoproc/ui/ledscreen/led_screen_outputs.h"

namespace kav::vp {

using namespace led;

namespace {

struct Outputs {
    TLedScreenRules& r;
    const tag_QIVRange& p;
    TLedScreenEdits& e;
    i64 f;  // frame rate of the bounds
    i64 n;  // output count

    explicit Outputs(TLedScreenRules& rules)
        : r(rules),
          p(rules.profile),
          e(rules.edits),
          f(FrameRate(rules.profile, rules.rec)),
          n(rules.profile.Range_LED_OutCount) {}

    i64 A() const { return p.Splic_LED_Area_Max; }
    i64 Wo() const { return p.Splic_Out_W_Min; }
    i64 Ho() const { return p.Splic_Out_H_Min; }
    // The widest output the clock allows at height h, the highest at width w.
    i64 WB(i64 h) const {
        return ClockTerm(p.Splic_Out_ResoFull, h, p.Range_LED_VTotal, f, p.Range_LED_HTotal);
    }
    i64 HB(i64 w) const {
        return ClockTerm(p.Splic_Out_ResoFull, w, p.Range_LED_HTotal, f, p.Range_LED_VTotal);
    }
    i64 Area(i64 d) const { return AreaTerm(A(), d); }
    i64 TW() const { return e.out[3].x + e.out[3].w; }
    i64 TH() const { return e.out[3].y + e.out[3].h; }

    // Clamps of one size to bound b (rounded to the output step): with zeroing the size becomes 0
    // when the bound is below the output minimum. Both give the rounded bound for a chain.
    i64 ClampZero(AxisOf a, i64& size, i64 b) const {
        b = Floor(b, a.OutStep(p));
        size = b < a.OutMin(p) ? 0 : std::min(size, b);
        return b;
    }
    i64 Clamp(AxisOf a, i64& size, i64 b) const {
        b = Floor(b, a.OutStep(p));
        size = std::min(size, b);
        return b;
    }

    // The clock bound along axis a at size `across` on the other axis.
    i64 ClockFor(AxisOf a, i64 across) const { return a.width() ? WB(across) : HB(across); }
    // A row (axis a the width, horizontal splicing) or a stack (the height, vertical splicing) from
    // output k on: each output within what is left along a at size `across` on the other axis and
    // the maximum `aMax` of the whole; outputs beyond n get size 0 where the chain ends.
    void ChainFrom(AxisOf a, int k, i64 across, i64 aMax) {
        const AxisOf o{a.other()};
        for (int j = 0; j < 4; ++j)
            o.Pos(e, j) = 0;
        if (k == 0) a.Pos(e, 0) = 0;
        i64 b = kNoLimit;
        for (int j = k; j < 4; ++j) {
            if (j > 0) a.Pos(e, j) = a.Pos(e, j - 1) + a.Size(e, j - 1);
            if (j >= n) {
                a.Size(e, j) = 0;
                continue;
            }
            const i64 at = a.Pos(e, j);
            const i64 first = j == k ? std::min(ClockFor(a, across), a.OutMax(p)) : b;
            b = ClampZero(a, a.Size(e, j), std::min({first, Area(across) - at, aMax - at}));
        }
    }
    // After a chain along axis a: the size all outputs share on the other axis, within what the
    // largest output along a and the total along a leave.
    void SharedAcross(AxisOf a) {
        const AxisOf o{a.other()};
        const i64 largest = std::max({a.Size(e, 0), a.Size(e, 1), a.Size(e, 2), a.Size(e, 3)});
        const i64 total = a.Pos(e, 3) + a.Size(e, 3);
        const i64 b =
            Floor(std::min({ClockFor(o, largest), Area(total), o.SplicMax(p), o.OutMax(p)}), o.OutStep(p));
        if (b < o.Size(e, 0))
            for (int j = 0; j < 4; ++j)
                o.Size(e, j) = b;
    }
    // The end of a change of a width in horizontal splicing: the node that covers the new total, then
    // the shared height.
    void RowHeight() {
        const i64 tw = TW();
        if (r.reload && (tw < p.Splic_LED_W_Min || tw > p.Splic_LED_W_Max))
            r.reload(3, QIVSpliceDimension::LedWidth, tw);
        SharedAcross(AxisOf{TLedAxis::Width});
    }

    // Cross splicing: the output that shares output 1's (or output 4's) size along axis a, and the one
    // beside it that starts where output 1 ends: outputs 3 and 2 for widths, 2 and 3 for heights.
    static int SameLine(AxisOf a) { return a.width() ? 2 : 1; }
    static int Beside(AxisOf a) { return a.width() ? 1 : 2; }

    // Cross splicing, output 1 changed along axis a: its column (or row) takes its size, output 4 (and
    // with it the output beside output 1) takes what is left, then the other axis is bounded by what
    // the widest (highest) output and the new total leave.
    void CrossOut1(AxisOf a) {
        const AxisOf o{a.other()};
        auto& out = e.out;
        out[0].x = out[0].y = 0;
        out[2].x = out[0].x;
        out[1].y = out[0].y;
        const i64 across = o.OutMin(p);
        Clamp(a, a.Size(e, 0), std::min({ClockFor(a, across), Area(across), a.SplicMax(p), a.OutMax(p)}));
        a.Size(e, SameLine(a)) = a.Size(e, 0);
        a.Pos(e, 3) = a.Pos(e, Beside(a)) = a.Pos(e, 0) + a.Size(e, 0);
        const i64 at = a.Pos(e, 3);
        ClampZero(a, a.Size(e, 3),
                  std::min({ClockFor(a, across), Area(across) - at, a.OutMax(p), a.SplicMax(p) - at}));
        a.Size(e, Beside(a)) = a.Size(e, 3);
        const i64 total = a.Pos(e, 3) + a.Size(e, 3);
        const i64 before = o.Size(e, 0);
        const i64 b = Clamp(o, o.Size(e, 0),
                            std::min({ClockFor(o, std::max(a.Size(e, 0), a.Size(e, 3))), Area(total),
                                      o.OutMax(p), o.SplicMax(p)}));
        if (o.Size(e, 0) != before) o.Size(e, SameLine(o)) = o.Size(e, 0);
        o.Pos(e, 3) = o.Pos(e, Beside(o)) = o.Pos(e, 0) + o.Size(e, 0);
        const i64 oAt = o.Pos(e, 3);
        ClampZero(o, o.Size(e, 3), std::min({b, Area(total) - oAt, o.SplicMax(p) - oAt}));
        o.Size(e, Beside(o)) = o.Size(e, 3);
    }
    // Output 4 changed along axis a: the right column (or the bottom row) within what output 1 leaves,
    // then output 4 along the other axis; output 1's column and row are not touched.
    void CrossOut4(AxisOf a) {
        const AxisOf o{a.other()};
        const i64 at = a.Pos(e, 3);
        ClampZero(a, a.Size(e, 3),
                  std::min({ClockFor(a, o.Size(e, 0)), Area(o.Pos(e, 0) + o.Size(e, 0) + o.OutMin(p)) - at,
                            a.SplicMax(p) - at, a.OutMax(p)}));
        a.Size(e, Beside(a)) = a.Size(e, 3);
        const i64 total = a.Pos(e, 3) + a.Size(e, 3);
        const i64 oAt = o.Pos(e, 3);
        ClampZero(o, o.Size(e, 3),
                  std::min({ClockFor(o, std::max(a.Size(e, 0), a.Size(e, 3))), Area(total) - oAt,
                            o.SplicMax(p) - oAt, o.OutMax(p)}));
        o.Size(e, Beside(o)) = o.Size(e, 3);
    }

    // The layout work of output k's width or height in `mode`; false when the mode has none.
    bool Relayout(int k, TLedAxis axis, std::uint16_t mode) {
        const bool width = axis == TLedAxis::Width;
        auto& o = e.out;
        switch (mode) {
            case 1:
                if (k == 0) CrossOut1(AxisOf{axis});
                if (k == 3) CrossOut4(AxisOf{axis});
                return k == 0 || k == 3;
            case 2:
                if (width) {
                    if (k != 0) return false;
                    for (auto& out : o)
                        out.x = 0;
                    o[0].y = 0;
                    Clamp(AxisOf{TLedAxis::Width}, o[0].w,
                          std::min({WB(Ho()), Area(Ho()), i64{p.Splic_LED_W_Max}, i64{p.Splic_Out_W_Max}}));
                    o[1].w = o[2].w = o[3].w = o[0].w;
                    ChainFrom(AxisOf{TLedAxis::Height}, 0, o[0].w, p.Splic_LED_H_Max);
                    return true;
                }
                ChainFrom(AxisOf{TLedAxis::Height}, k, Wo(), p.Splic_LED_H_Max);
                SharedAcross(AxisOf{TLedAxis::Height});
                return true;
            case 3:
                if (!width) {
                    if (k != 0) return false;
                    o[0].x = 0;
                    for (auto& out : o)
                        out.y = 0;
                    const i64 hb = Floor(std::min({HB(Wo()), Area(Wo()), i64{p.Range_LED_H_Max}}),
                                         p.Splic_Out_H_Increment);
                    o[0].h = std::min(o[0].h, hb);
                    if (r.reload && o[0].h > p.Splic_LED_H_Max)
                        r.reload(3, QIVSpliceDimension::LedHeight, o[0].h);
                    o[1].h = o[2].h = o[3].h = o[0].h;
                    ChainFrom(AxisOf{TLedAxis::Width}, 0, o[0].h, p.Splic_LED_W_Max);
                    return true;
                }
                ChainFrom(AxisOf{TLedAxis::Width}, k, Ho(), p.Range_LED_W_Max);
                RowHeight();
                return true;
            default:
                return false;
        }
    }
};

}  // namespace

bool OutputEditPutBack(int output, TLedAxis axis, std::uint16_t mode, std::int64_t n) {
    const bool width = axis == TLedAxis::Width;
    const bool crossWithoutFour = mode == 1 && n != 4;
    switch (output) {
        case 1:
            return crossWithoutFour;
        case 2:
        case 3:
            return mode != (width ? 3 : 2) || n < output;
        case 4:
            return mode == (width ? 2 : 3) || crossWithoutFour || n < 4;
        default:
            return true;
    }
}

std::uint16_t RecordOutputSize(const cfg::TQIV_para& r, int output, TLedAxis axis) {
    const bool w = axis == TLedAxis::Width;
    switch (output) {
        case 1:
            return w ? r.Out1_W : r.Out1_H;
        case 2:
            return w ? r.Out2_W : r.Out2_H;
        case 3:
            return w ? r.Out3_W : r.Out3_H;
        default:
            return w ? r.Out4_W : r.Out4_H;
    }
}

void OutputSizeChanged(TLedScreenRules& r, int output, TLedAxis axis, std::int64_t typed) {
    if (output < 1 || output > 4) return;
    const AxisOf a{axis};
    const int k = output - 1;
    a.Size(r.edits, k) = typed;
    const std::uint16_t stored = RecordOutputSize(r.rec, output, axis);
    if (typed == stored || !SplicingProtocol(r.profile)) return;
    const std::uint16_t mode = r.rec.DeviceMode;
    if (r.rec.Splic_Status == 0 || OutputEditPutBack(output, axis, mode, r.profile.Range_LED_OutCount)) {
        a.Size(r.edits, k) = stored;
        return;
    }
    Outputs outputs(r);
    if (outputs.Relayout(k, axis, mode)) {
        r.edits.ledW = outputs.TW();
        r.edits.ledH = outputs.TH();
    }
    StoreLEDScreenEdits(r.edits, r.rec);
}

}  // namespace kav::vp
