#pragma once
// Arithmetic shared by the LED-screen page's rules: steps, common steps, the pixel-clock and area
// terms of a bound, the splicing arrangement of a mode and the accessors of one axis.
#include <cstdint>
#include <limits>

#include "config/videoproc/ui/ledscreen/led_screen_edits.h"

namespace kav::vp::led {

using i64 = std::int64_t;

// A term that limits nothing. Small enough that a few outputs times it stays far from overflow.
inline constexpr i64 kNoLimit = std::numeric_limits<i64>::max() / 64;

// x rounded down to `step`; a zero step leaves x.
i64 Floor(i64 x, i64 step);
// The least common multiple of two steps, truncated to 16 bits; a zero step gives the other.
i64 Lcm(i64 a, i64 b);
// The frame rate of the bounds: the record's when the model takes one from the user.
i64 FrameRate(const tag_QIVRange& p, const cfg::TQIV_para& rec);
// ((clock x 1000000) div (size + blankSame)) div rate - blankOther; no limit when that is not
// defined or below zero.
i64 ClockTerm(i64 clockMHz, i64 size, i64 blankSame, i64 rate, i64 blankOther);
// area div d; no limit when d is not above 0.
i64 AreaTerm(i64 area, i64 d);

// Outputs side by side (kx) and one above the other (ky) in splicing mode `mode` with n outputs.
i64 Across(std::uint16_t mode, TLedAxis axis, i64 n);

// The values of one axis (width: W, X, HTotal; height: H, Y, VTotal).
struct AxisOf {
    TLedAxis axis;

    bool width() const { return axis == TLedAxis::Width; }
    TLedAxis other() const { return width() ? TLedAxis::Height : TLedAxis::Width; }
    i64& Total(TLedScreenEdits& e) const { return width() ? e.ledW : e.ledH; }
    i64& Size(TLedScreenEdits& e, int k) const { return width() ? e.out[k].w : e.out[k].h; }
    i64& Pos(TLedScreenEdits& e, int k) const { return width() ? e.out[k].x : e.out[k].y; }
    std::uint16_t RecTotal(const cfg::TQIV_para& r) const { return width() ? r.LED_W : r.LED_H; }
    i64 Blank(const tag_QIVRange& p) const { return width() ? p.Range_LED_HTotal : p.Range_LED_VTotal; }
    i64 RangeMin(const tag_QIVRange& p) const { return width() ? p.Range_LED_W_Min : p.Range_LED_H_Min; }
    i64 RangeMax(const tag_QIVRange& p) const { return width() ? p.Range_LED_W_Max : p.Range_LED_H_Max; }
    i64 RangeStep(const tag_QIVRange& p) const {
        return width() ? p.Range_LED_W_Increment : p.Range_LED_H_Increment;
    }
    i64 SplicMin(const tag_QIVRange& p) const { return width() ? p.Splic_LED_W_Min : p.Splic_LED_H_Min; }
    i64 SplicMax(const tag_QIVRange& p) const { return width() ? p.Splic_LED_W_Max : p.Splic_LED_H_Max; }
    i64 OutMin(const tag_QIVRange& p) const { return width() ? p.Splic_Out_W_Min : p.Splic_Out_H_Min; }
    i64 OutMax(const tag_QIVRange& p) const { return width() ? p.Splic_Out_W_Max : p.Splic_Out_H_Max; }
    i64 OutStep(const tag_QIVRange& p) const {
        return width() ? p.Splic_Out_W_Increment : p.Splic_Out_H_Increment;
    }
};

// Protocols 1 to 3 have the splicing page.
bool SplicingProtocol(const tag_QIVRange& p);
// The model splices (a splicing-mode mask and at least two outputs).
bool ModelSplices(const tag_QIVRange& p);

// The outputs along one axis laid out in equal splicing from the total `t`: the grid of cross
// splicing, the chain of n outputs along the split axis, or the whole total across.
void EqualLayoutAlong(TLedScreenEdits& e, std::uint16_t mode, AxisOf a, i64 t, i64 n);

}  // namespace kav::vp::led
