// The total width and height edits while the user types: bounded by the pixel clock, the area and the
// size limits of the model (no splicing) or of the loaded splicing node, with the outputs laid out in
// equal parts.
#include <algorithm>

#include "config/videoproc/ui/ledscreen/led_screen_edits.h"
#include "config/videoproc/ui/ledscreen/led_screen_math.h"

namespace kav::vp {

using namespace led;

namespace {

// A model without splicing: the typed total bounded by the single output's clock and the model's
// area, the other total lowered to what the new one leaves.
void SingleOutput(TLedScreenRules& r, AxisOf a) {
    const tag_QIVRange& p = r.profile;
    const AxisOf o{a.other()};
    const i64 f = FrameRate(p, r.rec);
    i64& v = a.Total(r.edits);
    i64& other = o.Total(r.edits);
    i64 vMax = ClockTerm(p.Range_ResolutionFull, o.RangeMin(p), o.Blank(p), f, a.Blank(p));
    vMax = std::min({vMax, AreaTerm(p.Range_LED_Area_Max, o.RangeMin(p)), a.RangeMax(p)});
    vMax = Floor(vMax, a.RangeStep(p));
    v = std::min(v, vMax);
    i64 otherMax = ClockTerm(p.Range_ResolutionFull, v, a.Blank(p), f, o.Blank(p));
    otherMax = std::min({otherMax, AreaTerm(p.Range_LED_Area_Max, v), o.RangeMax(p)});
    otherMax = Floor(otherMax, o.RangeStep(p));
    if (other > otherMax) other = otherMax;
}

// Splicing in equal parts: the typed total bounded per output and for the whole screen, the other
// total bounded by what one output of the new size leaves, then the outputs laid out.
void Spliced(TLedScreenRules& r, AxisOf a) {
    const AxisOf o{a.other()};
    const std::uint16_t mode = r.rec.DeviceMode;
    const i64 n = r.profile.Range_LED_OutCount;
    const i64 k = Across(mode, a.axis, n);
    const i64 ko = Across(mode, o.axis, n);
    const i64 f = FrameRate(r.profile, r.rec);
    i64& v = a.Total(r.edits);
    i64& other = o.Total(r.edits);
    {
        const tag_QIVRange& p = r.profile;
        i64 vMax = ClockTerm(p.Splic_Out_ResoFull, o.RangeMin(p) / ko, o.Blank(p), f, a.Blank(p));
        if (vMax < kNoLimit) vMax *= k;
        const i64 modeMax = mode == 4 ? a.SplicMax(p) : a.RangeMax(p);
        vMax = std::min({vMax, AreaTerm(p.Splic_LED_Area_Max, o.RangeMin(p)), modeMax});
        // The height has no per-output term in horizontal splicing.
        if (a.width() || mode != 3) vMax = std::min(vMax, k * a.OutMax(p));
        vMax = Floor(vMax, Lcm(a.RangeStep(p), k * a.OutStep(p)));
        v = std::min(v, vMax);
    }
    // In horizontal splicing the splicing node follows the total size.
    if (mode == 3 && r.reload) {
        const bool outside =
            a.width() ? v < a.SplicMin(r.profile) || v > a.SplicMax(r.profile) : v > a.SplicMax(r.profile);
        if (outside)
            r.reload(mode, a.width() ? QIVSpliceDimension::LedWidth : QIVSpliceDimension::LedHeight, v);
    }
    const tag_QIVRange& p = r.profile;
    i64 oMax = ClockTerm(p.Splic_Out_ResoFull, v / k, a.Blank(p), f, o.Blank(p));
    if (oMax < kNoLimit) oMax *= ko;
    const i64 modeMax = mode <= 2 ? o.RangeMax(p) : o.SplicMax(p);
    oMax = std::min({oMax, AreaTerm(p.Splic_LED_Area_Max, v), modeMax, ko * o.OutMax(p)});
    oMax = Floor(oMax, Lcm(o.RangeStep(p), ko * o.OutStep(p)));
    if (other > oMax) other = oMax;

    TLedScreenEdits& e = r.edits;
    if (mode == 1) e.out[0].x = e.out[0].y = 0;
    EqualLayoutAlong(e, mode, AxisOf{TLedAxis::Width}, e.ledW, n);
    EqualLayoutAlong(e, mode, AxisOf{TLedAxis::Height}, e.ledH, n);
}

}  // namespace

void TotalSizeChanged(TLedScreenRules& r, TLedAxis axis, std::int64_t typed) {
    const AxisOf a{axis};
    a.Total(r.edits) = typed;
    if (typed == a.RecTotal(r.rec) || !SplicingProtocol(r.profile)) return;
    const std::uint16_t mode = r.rec.DeviceMode;
    const i64 n = r.profile.Range_LED_OutCount;
    if (r.rec.Splic_Status != 0 || (mode == 1 && n != 4)) {
        a.Total(r.edits) = a.RecTotal(r.rec);
        return;
    }
    if (!ModelSplices(r.profile)) {
        if (mode == 0) SingleOutput(r, a);
        r.rec.LED_W = static_cast<std::uint16_t>(r.edits.ledW);
        r.rec.LED_H = static_cast<std::uint16_t>(r.edits.ledH);
        return;
    }
    if (mode >= 1 && mode <= 4) {
        Spliced(r, a);
        StoreLEDScreenEdits(r.edits, r.rec);
    }
}

}  // namespace kav::vp
