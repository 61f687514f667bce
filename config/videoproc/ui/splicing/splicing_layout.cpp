/*
 * Fits the LED size and the four output rectangles of a device record to the limits of its model.
 * ComputeSplicingLayout picks a Layout method by status and mode: the equal ones fit the screen
 * first and place the outputs on it, the unequal ones correct the outputs and derive the screen
 * from them. The arithmetic is 64-bit and saturates to 16 bits when the record is written. A
 * reload callback may replace the profile halfway, so the order of reads matters. The remaining
 * functions serve the editing form: mode list, edit ranges and image windows.
 */
#include "config/videoproc/ui/splicing/splicing_layout.h"

#include "config/link/videoproc/protocol/limits/pixel_clock.h"
#include "config/link/videoproc/protocol/state/qiv_tables.h"
#include "config/model/qiv/qiv_helpers.h"
#include "platform/win/gettext.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace kav::vp {

namespace {

using i64 = int64_t;
// Larger than any 16-bit size, so it drops out of every std::min with a real limit. Callers test
// for it before multiplying by the number of outputs, so that "no bound" stays one fixed value.
constexpr i64 kNoBound = std::numeric_limits<int32_t>::max();

// floor(x, k); a zero step (a faulty profile) leaves x as it is.
i64 Floor(i64 x, i64 k) {
    // Integer division drops the remainder: 1925 with step 16 gives 120 * 16 = 1920.
    return k > 0 ? (x / k) * k : x;
}

// A zero step gives no common step.
i64 Lcm(i64 a, i64 b) {
    if (a <= 0) return b;
    if (b <= 0) return a;
    return std::lcm(a, b);
}

// The lower limit is applied last and wins when the limits cross: Clamp(50, 100, 80) gives 100.
// std::clamp must not be used instead, as it is undefined for lo > hi.
i64 Clamp(i64 s, i64 lo, i64 hi) {
    if (s > hi) s = hi;
    if (s < lo) s = lo;
    return s;
}

// x limited by the area limit a over d (nothing when d is 0).
i64 AreaBound(i64 x, i64 a, i64 d) {
    return d > 0 ? std::min(x, a / d) : x;
}

// Saturates instead of wrapping: -5 is stored as 0 and 70000 as 65535.
uint16_t U16(i64 v) {
    return static_cast<uint16_t>(std::clamp<i64>(v, 0, 0xFFFF));
}

// 64-bit copy of an output rectangle, so that sums and differences may leave the 16-bit range
// until StoreOutputs writes them back.
struct Output {
    i64 x = 0, y = 0, w = 0, h = 0;
};

std::array<Output, 4> OutputsOf(const cfg::TQIV_para& r) {
    return {Output{r.Out1_X, r.Out1_Y, r.Out1_W, r.Out1_H}, Output{r.Out2_X, r.Out2_Y, r.Out2_W, r.Out2_H},
            Output{r.Out3_X, r.Out3_Y, r.Out3_W, r.Out3_H}, Output{r.Out4_X, r.Out4_Y, r.Out4_W, r.Out4_H}};
}

void StoreOutputs(cfg::TQIV_para& r, const std::array<Output, 4>& o) {
    r.Out1_X = U16(o[0].x), r.Out1_Y = U16(o[0].y), r.Out1_W = U16(o[0].w), r.Out1_H = U16(o[0].h);
    r.Out2_X = U16(o[1].x), r.Out2_Y = U16(o[1].y), r.Out2_W = U16(o[1].w), r.Out2_H = U16(o[1].h);
    r.Out3_X = U16(o[2].x), r.Out3_Y = U16(o[2].y), r.Out3_W = U16(o[2].w), r.Out3_H = U16(o[2].h);
    r.Out4_X = U16(o[3].x), r.Out4_Y = U16(o[3].y), r.Out4_W = U16(o[3].w), r.Out4_H = U16(o[3].h);
}

// Pixel-clock bounds of one output with clock c MHz at frame rate t: the height for a visible width,
// the width for a visible height. A rate of 0 bounds nothing; a clock too small even for the
// blanking bounds to 0.
struct Clock {
    i64 c = 0;
    i64 t = 0;
    i64 hTotal = 0;
    i64 vTotal = 0;

    i64 HeightBound(i64 w) const {
        return Bound(PixelClockBound(uint32_t(c), w, uint32_t(hTotal), t, uint32_t(vTotal)));
    }
    // Mirrors HeightBound with the two totals swapped, since here the height is given and the
    // width is sought.
    i64 WidthBound(i64 h) const {
        return Bound(PixelClockBound(uint32_t(c), h, uint32_t(vTotal), t, uint32_t(hTotal)));
    }
    // An absent result means no bound, while a negative one means that nothing fits and becomes 0.
    static i64 Bound(std::optional<int64_t> b) { return b ? std::max<i64>(*b, 0) : kNoBound; }
};

// Working view of one computation. The record and profile are held by reference, and SetW and SetH
// write straight into the record, so a later W() or H() reads the saturated value. The equal
// methods share one scheme: settle one side, bound the other by clock, area, maximum and step, and
// if that bound lies below the minimum, take the minimum and cut the first side to suit.
struct Layout {
    cfg::TQIV_para& rec;
    TSplicingProfile& p;
    const TSplicingReload& reload;
    Clock clock;

    i64 W() const { return rec.LED_W; }
    i64 H() const { return rec.LED_H; }
    void SetW(i64 v) { rec.LED_W = U16(v); }
    void SetH(i64 v) { rec.LED_H = U16(v); }
    // At least 1, because the result is used as a divisor.
    i64 n() const { return std::max<i64>(p.Range_LED_OutCount, 1); }

    // In horizontal splicing the splicing node follows the LED width.
    void ReloadForWidth() {
        if (rec.LED_W >= p.Splic_LED_W_Min && rec.LED_W <= p.Splic_LED_W_Max) return;
        if (!reload) return;
        // The callback gets the profile by reference and may replace its limits, so values read
        // from p before this call can belong to the previous node.
        reload(p, rec.DeviceMode, rec.LED_W);
        clock.c = p.Splic_Out_ResoFull;  // the new node's clock bounds what follows
    }

    void EqualSingle();
    void EqualCross();
    void EqualVertical();
    void EqualHorizontal();
    void EqualCopy();
    void UnequalVertical();
    void UnequalHorizontal();
    void UnequalCross();
};

void Layout::EqualSingle() {
    const i64 a = p.Range_LED_Area_Max;
    const i64 wMax = Floor(p.Range_LED_W_Max, p.Range_LED_W_Increment);
    // The width is settled first and the height has to follow it; the width gives way further
    // down, when even the minimum height doesn't fit.
    SetW(Clamp(W(), p.Range_LED_W_Min, wMax));
    i64 hMax = clock.HeightBound(W());
    hMax = AreaBound(hMax, a, W());
    hMax = std::min<i64>(hMax, p.Range_LED_H_Max);
    hMax = Floor(hMax, p.Range_LED_H_Increment);
    // Just the upper limit here; the minimum is handled apart because raising the height may cost
    // width.
    SetH(std::min(H(), hMax));
    if (H() < p.Range_LED_H_Min) {
        SetH(p.Range_LED_H_Min);
        if (hMax < p.Range_LED_H_Min) {
            // Example with an area limit of 2300000, width 3840, minimum height 600 and width step
            // 16: the area allows 2300000 / 3840 = 598 lines, too few. The height becomes 600 and
            // the width may be 2300000 / 600 = 3833 at most, floored to 3824.
            i64 w2 = clock.WidthBound(p.Range_LED_H_Min);
            w2 = AreaBound(w2, a, H());
            w2 = Floor(w2, p.Range_LED_W_Increment);
            SetW(std::min(W(), w2));
        }
    }
    // Both sides are floored again because a value taken from the record or from a minimum needn't
    // be a multiple of the step.
    SetW(Floor(W(), p.Range_LED_W_Increment));
    SetH(Floor(H(), p.Range_LED_H_Increment));
}

void Layout::EqualCross() {
    const i64 k = 2;  // two outputs across and two down
    const i64 a = p.Splic_LED_Area_Max;
    i64 wMax = std::min<i64>(k * p.Splic_Out_W_Max, p.Splic_LED_W_Max);
    const i64 wMin = std::max<i64>(k * p.Splic_Out_W_Min, p.Splic_LED_W_Min);
    // A multiple of this step suits the LED screen and, once halved, each output. With LED step 4
    // and output step 8 it is lcm(4, 16) = 16, and half of it is 8 again.
    const i64 sw = Lcm(p.Range_LED_W_Increment, k * p.Splic_Out_W_Increment);
    wMax = Floor(wMax, sw);
    SetW(Clamp(W(), wMin, wMax));
    // The clock limits a single output, which is half the screen wide; the height it allows is
    // then doubled for the two rows.
    const i64 perOutput = clock.HeightBound(W() / k);
    i64 hMax = perOutput >= kNoBound ? kNoBound : k * perOutput;
    hMax = AreaBound(hMax, a, W());
    hMax = std::min({hMax, i64(p.Splic_LED_H_Max), k * p.Splic_Out_H_Max});
    const i64 sh = Lcm(p.Range_LED_H_Increment, k * p.Splic_Out_H_Increment);
    hMax = Floor(hMax, sh);
    SetH(std::min(H(), hMax));
    const i64 hMin = std::max<i64>(k * p.Splic_Out_H_Min, p.Splic_LED_H_Min);
    if (H() < hMin) {
        SetH(hMin);
        if (hMax < hMin) {
            // The same calculation backwards: the width one output can have at half the minimum
            // height, doubled for the two columns.
            const i64 perWidth = clock.WidthBound(hMin / k);
            i64 w2 = perWidth >= kNoBound ? kNoBound : k * perWidth;
            w2 = AreaBound(w2, a, H());
            w2 = Floor(w2, sw);
            SetW(std::min(W(), w2));
        }
    }
    SetW(Floor(W(), p.Range_LED_W_Increment));
    SetH(Floor(H(), p.Range_LED_H_Increment));
    const i64 ow = W() / 2;
    const i64 oh = H() / 2;
    // Order of the outputs: top left, top right, bottom left, bottom right.
    StoreOutputs(
        rec, {Output{0, 0, ow, oh}, Output{ow, 0, ow, oh}, Output{0, oh, ow, oh}, Output{ow, oh, ow, oh}});
}

// Stacks n() equal outputs. The height is settled first because it is what gets divided; the width
// is common to all outputs, so it is bounded by the limits of one output at height H() / n().
void Layout::EqualVertical() {
    const i64 a = p.Splic_LED_Area_Max;
    i64 hMax = std::min<i64>(n() * p.Splic_Out_H_Max, p.Splic_LED_H_Max);
    const i64 sh = Lcm(p.Range_LED_H_Increment, n() * p.Splic_Out_H_Increment);
    hMax = Floor(hMax, sh);
    const i64 hMin = std::max<i64>(n() * p.Splic_Out_H_Min, p.Splic_LED_H_Min);
    SetH(Clamp(H(), hMin, hMax));
    i64 wMax = clock.WidthBound(H() / n());
    wMax = AreaBound(wMax, a, H());
    wMax = std::min<i64>(wMax, p.Splic_Out_W_Max);
    const i64 sw = Lcm(p.Range_LED_W_Increment, p.Splic_Out_W_Increment);
    wMax = Floor(wMax, sw);
    SetW(std::min(W(), wMax));
    if (W() < p.Splic_Out_W_Min) {
        SetW(p.Splic_Out_W_Min);
        if (wMax < p.Splic_Out_W_Min) {
            // The minimum width is too wide for the chosen height, so the clock is asked how high
            // one output may be at that width, and the total is n() times that.
            const i64 perOutput = clock.HeightBound(p.Splic_Out_W_Min);
            i64 h2 = perOutput >= kNoBound ? kNoBound : n() * perOutput;
            h2 = AreaBound(h2, a, W());
            h2 = Floor(h2, sh);
            SetH(std::min(H(), h2));
        }
    }
    SetW(Floor(W(), p.Range_LED_W_Increment));
    SetH(Floor(H(), p.Range_LED_H_Increment));
    std::array<Output, 4> o{};
    i64 y = 0;
    for (i64 k = 0; k < 4; ++k) {
        // Outputs beyond n() get height 0 and sit at the lower edge. With two outputs and height
        // 1000, y is 0, 500, 1000, 1000 and h is 500, 500, 0, 0.
        o[k] = {0, y, W(), k < n() ? H() / n() : 0};
        y += o[k].h;
    }
    StoreOutputs(rec, o);
}

void Layout::EqualHorizontal() {
    // The width limits come from the Range_LED fields, not from Splic_LED_W_Min and
    // Splic_LED_W_Max: those describe the loaded node, and leaving them is what makes
    // ReloadForWidth fetch another.
    i64 wMax = std::min<i64>(n() * p.Splic_Out_W_Max, p.Range_LED_W_Max);
    const i64 sw = Lcm(p.Range_LED_W_Increment, n() * p.Splic_Out_W_Increment);
    wMax = Floor(wMax, sw);
    const i64 wMin = std::max<i64>(n() * p.Splic_Out_W_Min, p.Range_LED_W_Min);
    SetW(Clamp(W(), wMin, wMax));
    // Has to come after the width is set and before the area, clock and output height limits are
    // read, since all of these may change with the node.
    ReloadForWidth();
    const i64 a = p.Splic_LED_Area_Max;  // of the node now loaded
    i64 hMax = clock.HeightBound(W() / n());
    hMax = AreaBound(hMax, a, W());
    hMax = std::min<i64>(hMax, p.Splic_Out_H_Max);
    const i64 sh = Lcm(p.Range_LED_H_Increment, p.Splic_Out_H_Increment);
    hMax = Floor(hMax, sh);
    SetH(std::min(H(), hMax));
    if (H() < p.Splic_Out_H_Min) {
        SetH(p.Splic_Out_H_Min);
        if (hMax < p.Splic_Out_H_Min) {
            const i64 perOutput = clock.WidthBound(p.Splic_Out_H_Min);
            i64 w2 = perOutput >= kNoBound ? kNoBound : n() * perOutput;
            w2 = AreaBound(w2, a, H());
            w2 = Floor(w2, sw);
            // The node is looked up again just when the width really shrinks.
            if (w2 < W()) {
                SetW(w2);
                ReloadForWidth();
            }
        }
    }
    SetW(Floor(W(), p.Range_LED_W_Increment));
    SetH(Floor(H(), p.Range_LED_H_Increment));
    std::array<Output, 4> o{};
    i64 x = 0;
    for (i64 k = 0; k < 4; ++k) {
        // The equal vertical layout turned by 90 degrees. With three outputs and width 3000, x is
        // 0, 1000, 2000, 3000 and w is 1000, 1000, 1000, 0.
        o[k] = {x, 0, k < n() ? W() / n() : 0, H()};
        x += o[k].w;
    }
    StoreOutputs(rec, o);
}

// The outputs lie on top of each other, so the screen is as large as one output. Both the output
// limits and the LED limits apply to it directly, with no factor for the number of outputs.
void Layout::EqualCopy() {
    const i64 a = p.Splic_LED_Area_Max;
    i64 wMax = std::min<i64>(p.Splic_Out_W_Max, p.Splic_LED_W_Max);
    const i64 wMin = std::max<i64>(p.Splic_Out_W_Min, p.Splic_LED_W_Min);
    const i64 sw = Lcm(p.Range_LED_W_Increment, p.Splic_Out_W_Increment);
    wMax = Floor(wMax, sw);
    SetW(Clamp(W(), wMin, wMax));
    i64 hMax = clock.HeightBound(W());
    hMax = AreaBound(hMax, a, W());
    hMax = std::min({hMax, i64(p.Splic_LED_H_Max), i64(p.Splic_Out_H_Max)});
    const i64 sh = Lcm(p.Range_LED_H_Increment, p.Splic_Out_H_Increment);
    hMax = Floor(hMax, sh);
    SetH(std::min(H(), hMax));
    const i64 hMin = std::max<i64>(p.Splic_Out_H_Min, p.Splic_LED_H_Min);
    if (H() < hMin) {
        SetH(hMin);
        if (hMax < hMin) {
            i64 w2 = clock.WidthBound(hMin);
            w2 = AreaBound(w2, a, H());
            w2 = Floor(w2, sw);
            SetW(std::min(W(), w2));
        }
    }
    SetW(Floor(W(), p.Range_LED_W_Increment));
    SetH(Floor(H(), p.Range_LED_H_Increment));
    // Every output at (0, 0); the model's outputs take the LED size, the others nothing.
    cfg::SetDefaultQIVOutputs(rec, static_cast<int32_t>(n()));
}

// One axis of the unequal walk: outputs stacked along the axis, `at(k)` and `len(k)` their offset
// and extent there. Returns the end of the last output.
struct Walk {
    i64 limit = 0;    // Range_LED_H_Max (vertical) or Range_LED_W_Max (horizontal)
    i64 minLen = 0;   // smallest output along the axis
    i64 step = 0;     // output increment along the axis
    i64 areaDiv = 0;  // smallest output across the axis (area bound's divisor)
    i64 area = 0;
    i64 count = 1;
};

// Corrects the outputs from first to last and returns where the last one ends. Offsets and lengths
// are changed in place. L is the longest length allowed and can just shrink on the way, as each
// offset uses up part of the area.
i64 WalkAxis(std::array<i64, 5>& at, std::array<i64, 4>& len, i64 L, const Walk& w) {
    // What the area leaves at this offset if the screen had the smallest size across: area 2000000
    // over 500 gives 4000, and at offset 3000 there are 1000 left.
    auto areaLimit = [&](i64 offset) { return w.areaDiv > 0 ? w.area / w.areaDiv - offset : kNoBound; };
    for (i64 k = 0; k < 3; ++k) {
        L = std::min(L, areaLimit(at[k]));
        L = Floor(L, w.step);
        bool corrected = false;
        if (len[k] > 0 && len[k] < w.minLen) {
            // The first output is raised to the minimum whatever the room; a later one is dropped
            // to 0 when the minimum no longer fits. A length of 0 marks an output without extent
            // and isn't raised.
            len[k] = (k == 0 || w.limit - at[k] >= w.minLen) ? w.minLen : 0;
            corrected = true;
        } else if (len[k] > L) {
            len[k] = L;
            corrected = true;
        }
        // The next offset moves when this output was corrected; otherwise the offset from the
        // record stands.
        if (corrected) at[k + 1] = at[k] + len[k];
        // The walk ends early at the edge of the screen or at the model's last output.
        if (at[k + 1] >= w.limit || w.count == k + 1) {
            if (at[k + 1] > w.limit) {
                // Cuts an output that runs over the edge. With limit 2000, an output at 1200 with
                // length 1000 ends at 2200 and is cut to 800; if the minimum were 900, it would be
                // dropped to 0.
                len[k] = w.limit - at[k];
                if (k > 0 && len[k] < w.minLen) len[k] = 0;
            }
            at[k + 1] = at[k] + len[k];
            // The outputs that remain are parked at the end with no length, so they don't add to
            // the screen.
            for (i64 j = k + 1; j < 4; ++j) {
                at[j] = at[k + 1];
                len[j] = 0;
            }
            return at[k + 1];
        }
    }
    // Output 4.
    L = std::min(L, areaLimit(at[3]));
    L = Floor(L, w.step);
    // Output 4 has no successor whose offset could show an overrun, so its end is checked against
    // the limit directly.
    const i64 room = w.limit - at[3];
    if (len[3] > 0 && len[3] < w.minLen) {
        len[3] = room < w.minLen ? 0 : w.minLen;
    } else if (len[3] > L || at[3] + len[3] > w.limit) {
        // Takes the smaller of the room left and L; room below the minimum output size drops the
        // output.
        len[3] = room < L ? (room < w.minLen ? 0 : room) : L;
    }
    return at[3] + len[3];
}

void Layout::UnequalVertical() {
    auto o = OutputsOf(rec);
    std::array<i64, 5> y{o[0].y, o[1].y, o[2].y, o[3].y, 0};
    std::array<i64, 4> h{o[0].h, o[1].h, o[2].h, o[3].h};
    // The longest height an output can reach at all: the clock allows most lines at the smallest
    // width.
    const i64 L = std::min<i64>(clock.HeightBound(p.Splic_Out_W_Min), p.Splic_Out_H_Max);
    // Walk is filled by position and all its members have the same type, so a change in their
    // order there must be repeated here and in UnequalHorizontal.
    const Walk walk{p.Range_LED_H_Max, p.Splic_Out_H_Min,    p.Splic_Out_H_Increment,
                    p.Splic_Out_W_Min, p.Splic_LED_Area_Max, n()};
    SetH(WalkAxis(y, h, L, walk));
    // The common width.
    i64 wl = clock.WidthBound(*std::max_element(h.begin(), h.end()));
    // H() already holds the end of the walk, so the area is shared out over the corrected total
    // height.
    wl = AreaBound(wl, p.Splic_LED_Area_Max, H());
    wl = std::min<i64>(wl, p.Splic_Out_W_Max);
    wl = Floor(wl, p.Splic_Out_W_Increment);
    if (o[0].w > wl)
        o[0].w = wl;
    else if (o[0].w < p.Splic_Out_W_Min)
        o[0].w = p.Splic_Out_W_Min;
    // Output 1 sets the left edge and the width for all four; y and h come from the walk.
    for (i64 k = 0; k < 4; ++k) {
        o[k].y = y[k];
        o[k].h = h[k];
        o[k].x = o[0].x;
        o[k].w = o[0].w;
    }
    StoreOutputs(rec, o);
    // The screen reaches from 0 to the right edge of the outputs, so the offset of output 1 counts
    // as width.
    SetW(o[0].x + o[0].w);
}

// The counterpart of UnequalVertical with the axes swapped: widths are walked and the height is
// common. The difference is the node reload between the two halves.
void Layout::UnequalHorizontal() {
    auto o = OutputsOf(rec);
    std::array<i64, 5> x{o[0].x, o[1].x, o[2].x, o[3].x, 0};
    std::array<i64, 4> w{o[0].w, o[1].w, o[2].w, o[3].w};
    const i64 L = std::min<i64>(clock.WidthBound(p.Splic_Out_H_Min), p.Splic_Out_W_Max);
    const Walk walk{p.Range_LED_W_Max, p.Splic_Out_W_Min,    p.Splic_Out_W_Increment,
                    p.Splic_Out_H_Min, p.Splic_LED_Area_Max, n()};
    SetW(WalkAxis(x, w, L, walk));
    for (i64 k = 0; k < 4; ++k) {
        o[k].x = x[k];
        o[k].w = w[k];
    }
    // Sits between the walk and the height limits on purpose: it needs the new LED width, and the
    // clock, area and output limits below must be those of the node now loaded.
    ReloadForWidth();
    // The common height.
    i64 hl = clock.HeightBound(*std::max_element(w.begin(), w.end()));
    hl = AreaBound(hl, p.Splic_LED_Area_Max, W());
    hl = std::min<i64>(hl, p.Splic_Out_H_Max);
    hl = Floor(hl, p.Splic_Out_H_Increment);
    if (o[0].h > hl)
        o[0].h = hl;
    else if (o[0].h < p.Splic_Out_H_Min)
        o[0].h = p.Splic_Out_H_Min;
    for (i64 k = 1; k < 4; ++k) {
        o[k].y = o[0].y;
        o[k].h = o[0].h;
    }
    StoreOutputs(rec, o);
    SetH(o[0].y + o[0].h);
}

// An output extent limited by L: L capped at the output maximum, 0 below the output minimum, floored;
// a non-zero extent below the minimum is raised to it.
i64 FitExtent(i64 value, i64 L, i64 outMax, i64 outMin, i64 step, bool capAtMax) {
    // The callers that pass false have already put the output maximum into L.
    if (capAtMax && L > outMax) L = outMax;
    if (L < outMin) L = 0;
    L = Floor(L, step);
    value = std::min(value, L);
    // Flooring can push a length below the minimum: with L 205, step 16 and minimum 200 it falls
    // to 192 and is raised to 200 here.
    if (value != 0 && value < outMin) value = outMin;
    return value;
}

// Outputs 1 and 4 are opposite corners of a two by two grid and determine it completely. Output 1
// is fitted first, output 4 starts where it ends, and outputs 2 and 3 are put together from their
// edges.
void Layout::UnequalCross() {
    auto o = OutputsOf(rec);
    const i64 a = p.Splic_LED_Area_Max;
    const i64 ledWMax = p.Splic_LED_W_Max, ledHMax = p.Splic_LED_H_Max;
    Output& o1 = o[0];
    Output& o4 = o[3];
    if (o1.x < ledWMax) {
        i64 L = ledWMax - o1.x;
        // The area over the lowest LED height gives the greatest total width; the offset is taken
        // off to get the width left for this output.
        if (p.Range_LED_H_Min > 0) L = std::min(L, a / p.Range_LED_H_Min - o1.x);
        o1.w = FitExtent(o1.w, L, p.Splic_Out_W_Max, p.Splic_Out_W_Min, p.Splic_Out_W_Increment, true);
    } else {
        o1.x = ledWMax;
        o1.w = 0;
    }
    if (o1.y < ledHMax) {
        // Needs the final width of output 1, so the width has to be fitted before the height.
        i64 L = clock.HeightBound(o1.w);
        if (o1.w + o1.x > 0) L = std::min(L, a / (o1.w + o1.x) - o1.y);
        L = std::min({L, ledHMax - o1.y, i64(p.Splic_Out_H_Max)});
        o1.h = FitExtent(o1.h, L, p.Splic_Out_H_Max, p.Splic_Out_H_Min, p.Splic_Out_H_Increment, false);
    } else {
        o1.y = ledHMax;
        o1.h = 0;
    }
    // Read after both sides of output 1 are final, so that the grid has no gap or overlap.
    o4.x = o1.x + o1.w;
    o4.y = o1.y + o1.h;
    if (o4.x < ledWMax) {
        i64 L = ledWMax - o4.x;
        // The least height the whole screen can have once output 4 is there, used to turn the area
        // into a width limit.
        const i64 below = o1.h + o1.y + p.Splic_Out_H_Min;
        if (o1.h + o1.y > 0 && below > 0) L = std::min(L, a / below - o4.x);
        o4.w = FitExtent(o4.w, L, p.Splic_Out_W_Max, p.Splic_Out_W_Min, p.Splic_Out_W_Increment, true);
        // Stretches output 4 until the screen has its minimum width: with x 600, width 300 and
        // minimum 1000 the width becomes 400.
        if (o4.x + o4.w < p.Splic_LED_W_Min) o4.w = p.Splic_LED_W_Min - o4.x;
    } else {
        o4.x = ledWMax;
        o4.w = 0;
    }
    if (o4.y < ledHMax) {
        i64 L = clock.HeightBound(o4.w);
        const i64 right = o1.w + o1.x + p.Splic_Out_W_Min;
        if (right > 0) L = std::min(L, a / right - o4.y);
        L = std::min({L, ledHMax - o4.y, i64(p.Splic_Out_H_Max)});
        o4.h = FitExtent(o4.h, L, p.Splic_Out_H_Max, p.Splic_Out_H_Min, p.Splic_Out_H_Increment, false);
        if (o4.y + o4.h < p.Splic_LED_H_Min) o4.h = p.Splic_LED_H_Min - o4.y;
    } else {
        o4.y = ledHMax;
        o4.h = 0;
    }
    // Top right takes its column from output 4 and its row from output 1; bottom left, next, does
    // the reverse.
    o[1] = {o4.x, o1.y, o4.w, o1.h};
    o[2] = {o1.x, o4.y, o1.w, o4.h};
    StoreOutputs(rec, o);
    SetW(o4.x + o4.w);
    SetH(o4.y + o4.h);
}

}  // namespace

// Corrects the record in place and returns which radio button matches its status. A status that is
// neither equal nor unequal returns None without any layout being computed.
TSplicingRadio ComputeSplicingLayout(cfg::TQIV_para& rec, TSplicingProfile& profile,
                                     const TSplicingReload& reload) {
    // A cross needs exactly four outputs; otherwise the record becomes equal horizontal splicing
    // whatever its status was. This comes first because clock and layout are chosen by the mode.
    if (rec.DeviceMode == uint16_t(TSplicingMode::Cross) && profile.Range_LED_OutCount != 4) {
        rec.Splic_Status = uint16_t(TSplicingStatus::Equal);
        rec.DeviceMode = uint16_t(TSplicingMode::Horizontal);
    }
    Layout layout{rec, profile, reload, {}};
    // The record's own frame rate counts when the model lets it be set; otherwise the model's
    // fixed rate is used.
    layout.clock.t = profile.Enable_OutFreq ? rec.LED_Freq : profile.Range_LED_Freq;
    layout.clock.hTotal = profile.Range_LED_HTotal;
    layout.clock.vTotal = profile.Range_LED_VTotal;
    layout.clock.c = rec.DeviceMode == uint16_t(TSplicingMode::Single) ? profile.Range_ResolutionFull
                                                                       : profile.Splic_Out_ResoFull;
    const auto mode = static_cast<TSplicingMode>(rec.DeviceMode);
    const auto status = static_cast<TSplicingStatus>(rec.Splic_Status);
    if (status == TSplicingStatus::Equal || status == TSplicingStatus::EqualRequested) {
        switch (mode) {
            case TSplicingMode::Single:
                layout.EqualSingle();
                break;
            case TSplicingMode::Cross:
                layout.EqualCross();
                break;
            case TSplicingMode::Vertical:
                layout.EqualVertical();
                break;
            case TSplicingMode::Horizontal:
                layout.EqualHorizontal();
                break;
            case TSplicingMode::Copy:
                layout.EqualCopy();
                break;
        }
        // The request has been carried out, so the record is left with the plain equal status.
        if (status == TSplicingStatus::EqualRequested) rec.Splic_Status = uint16_t(TSplicingStatus::Equal);
        return TSplicingRadio::Equal;
    }
    if (status != TSplicingStatus::Unequal) return TSplicingRadio::None;
    switch (mode) {
        case TSplicingMode::Vertical:
            layout.UnequalVertical();
            break;
        case TSplicingMode::Horizontal:
            layout.UnequalHorizontal();
            break;
        case TSplicingMode::Cross:
            if (profile.Range_LED_OutCount == 4) layout.UnequalCross();
            break;
        // Single and copy have no unequal form: the record stays as it is, but the result is still
        // Unequal.
        default:
            break;
    }
    return TSplicingRadio::Unequal;
}

// Clamps the LED size by range, area and step in the same order as EqualSingle, but without the
// pixel clock, and also settles the frame rate.
void ClampLEDSizeToRange(cfg::TQIV_para& rec, const TSplicingProfile& p) {
    const i64 a = p.Range_LED_Area_Max;
    const i64 wMax = Floor(p.Range_LED_W_Max, p.Range_LED_W_Increment);
    i64 w = Clamp(rec.LED_W, p.Range_LED_W_Min, wMax);
    if (!p.Enable_OutFreq || rec.LED_Freq < p.Range_LED_Freq_Min || rec.LED_Freq > p.Range_LED_Freq_Max)
        rec.LED_Freq = p.Range_LED_Freq;
    // A width of 0 would divide by zero, so then just the maximum height counts.
    i64 hMax = w > 0 ? std::min<i64>(a / w, p.Range_LED_H_Max) : p.Range_LED_H_Max;
    hMax = Floor(hMax, p.Range_LED_H_Increment);
    i64 h = std::min<i64>(rec.LED_H, hMax);
    if (h < p.Range_LED_H_Min) {
        h = p.Range_LED_H_Min;
        if (hMax < p.Range_LED_H_Min && p.Range_LED_H_Min > 0)
            w = std::min(w, Floor(a / p.Range_LED_H_Min, p.Range_LED_W_Increment));
    }
    rec.LED_W = U16(Floor(w, p.Range_LED_W_Increment));
    rec.LED_H = U16(Floor(h, p.Range_LED_H_Increment));
}

// Finds the combo box entry and the page for the record's mode. If the mode has no entry, the
// first one is selected and the record takes the mode of that name.
TSplicingModeView ShowSplicingMode(cfg::TQIV_para& rec, const std::vector<std::string>& items,
                                   const std::array<std::string, 4>& modeNames, uint8_t& changed) {
    TSplicingModeView view;
    if (rec.DeviceMode >= 1 && rec.DeviceMode <= 4) {
        // Modes count from 1 and names from 0, so mode 3 looks for modeNames[2]. The texts must
        // match exactly, so names and items have to be in the same language.
        const auto it = std::find(items.begin(), items.end(), modeNames[rec.DeviceMode - 1]);
        if (it != items.end()) view.itemIndex = static_cast<int32_t>(it - items.begin());
    }
    if (view.itemIndex < 0) {
        // The flag is set here but never cleared, so an earlier change noted by the caller isn't
        // lost.
        changed = 1;
        view.itemIndex = 0;
        if (!items.empty()) {
            // If the first entry is none of the four names, the loop finds nothing and the mode
            // stays unchanged.
            for (uint16_t m = 1; m <= 4; ++m) {
                if (modeNames[m - 1] == items[0]) {
                    rec.DeviceMode = m;
                    break;
                }
            }
        }
    }
    // Read after the correction above, so the page follows the new mode.
    if (rec.DeviceMode >= 1 && rec.DeviceMode <= 4) view.page = rec.DeviceMode;
    return view;
}

std::array<std::string, 4> TranslatedSpliceModeNames() {
    std::array<std::string, 4> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = win::_(std::string(QIVSpliceModeNames[i]).c_str());
    return names;
}

// Returns nothing for a protocol outside 1 to 3. In single mode just the LED ranges are filled in.
std::optional<TLEDScreenEditRanges> LEDScreenEditRanges(uint16_t mode, const TSplicingProfile& p) {
    if (p.QIV_Protocol < 1 || p.QIV_Protocol > 3) return std::nullopt;
    TLEDScreenEditRanges r;
    r.ledW = {p.Range_LED_W_Max, p.Range_LED_W_Increment};
    r.ledH = {p.Range_LED_H_Max, p.Range_LED_H_Increment};
    if (mode == uint16_t(TSplicingMode::Single)) return r;
    r.outputs = true;
    const int32_t hMax = mode == uint16_t(TSplicingMode::Horizontal) ? p.Range_LED_H_Max : p.Splic_Out_H_Max;
    for (size_t k = 0; k < 4; ++k) {
        // Positions move in steps of 1, while sizes follow the output increment.
        r.outX[k] = {p.Range_LED_W_Max, 1};
        r.outY[k] = {p.Range_LED_H_Max, 1};
        r.outW[k] = {p.Splic_Out_W_Max, p.Splic_Out_W_Increment};
        r.outH[k] = {hMax, p.Splic_Out_H_Increment};
    }
    return r;
}

// ledWMax and ledHMax are the caller's current limits and are updated here. Each side is taken
// over separately, if it differs and lies in the model's range; an empty result means neither
// changed.
std::optional<TImageEditMaxima> UpdateWindowEditLimits(const cfg::TQIV_para& working, uint32_t& ledWMax,
                                                       uint32_t& ledHMax, const TSplicingProfile& p) {
    bool changed = false;
    if (working.LED_W != ledWMax && working.LED_W >= p.Range_LED_W_Min &&
        working.LED_W <= p.Range_LED_W_Max) {
        ledWMax = working.LED_W;
        changed = true;
    }
    if (working.LED_H != ledHMax && working.LED_H >= p.Range_LED_H_Min &&
        working.LED_H <= p.Range_LED_H_Max) {
        ledHMax = working.LED_H;
        changed = true;
    }
    if (!changed) return std::nullopt;
    TImageEditMaxima maxima;
    // The position maximum leaves room for the smallest window: LED width 1920 with a minimum
    // window width of 64 gives 1856. It turns negative when the screen is smaller than that
    // window, which ThroughEdit allows for.
    for (size_t k = 0; k < 4; ++k)
        maxima.wHxY[k] = {int32_t(ledWMax), int32_t(ledHMax), int32_t(ledWMax) - p.Range_Win_W_Min[k],
                          int32_t(ledHMax) - p.Range_Win_H_Min[k]};
    return maxima;
}

namespace {

// A value written into an edit with range [min, max] and read back (an edit whose maximum lies below
// its minimum holds the minimum).
uint16_t ThroughEdit(i64 value, i64 min, i64 max) {
    // A negative maximum counts as 0, and the minimum wins over a smaller maximum: range [64, 40]
    // gives 64.
    return U16(Clamp(value, min, std::max<i64>(max, 0)));
}

// References into the record, so assigning to a member changes the record at once.
struct WindowRef {
    uint16_t& x;
    uint16_t& y;
    uint16_t& w;
    uint16_t& h;
};

WindowRef WindowOf(cfg::TQIV_para& r, int k) {
    switch (k) {
        case 0:
            return {r.Win1_X, r.Win1_Y, r.Win1_W, r.Win1_H};
        case 1:
            return {r.Win2_X, r.Win2_Y, r.Win2_W, r.Win2_H};
        case 2:
            return {r.Win3_X, r.Win3_Y, r.Win3_W, r.Win3_H};
        default:
            return {r.Win4_X, r.Win4_Y, r.Win4_W, r.Win4_H};
    }
}

}  // namespace

// The order is width, height, x, y, as in wHxY; FitImageWindowEdits relies on these positions.
std::array<std::array<int32_t, 4>, 4> ImageEditMinima(const TSplicingProfile& p) {
    std::array<std::array<int32_t, 4>, 4> minima{};
    for (size_t k = 0; k < 4; ++k)
        minima[k] = {p.Range_Win_W_Min[k], p.Range_Win_H_Min[k], p.Range_Win_X_Min[k], p.Range_Win_Y_Min[k]};
    return minima;
}

// Fits the windows in use to the LED size and reports whether any value changed. The maxima should
// belong to the same LED size as ledWMax and ledHMax.
bool FitImageWindowEdits(cfg::TQIV_para& rec, uint32_t ledWMax, uint32_t ledHMax,
                         const TImageEditMaxima& maxima, const TSplicingProfile& profile, uint16_t winCount) {
    const auto minima = ImageEditMinima(profile);
    bool changed = false;
    for (int k = 0; k < 4; ++k) {
        // Window 1 is fitted even when winCount is 0.
        if (k > 0 && k + 1 > winCount) break;
        WindowRef win = WindowOf(rec, k);
        const auto& m = maxima.wHxY[k];
        const auto& least = minima[static_cast<size_t>(k)];
        // Copied by value, since win refers to the record and changes along with it.
        const uint16_t before[4] = {win.x, win.y, win.w, win.h};
        win.x = ThroughEdit(win.x, least[2], m[2]);
        win.y = ThroughEdit(win.y, least[3], m[3]);
        i64 w = win.w;
        i64 h = win.h;
        // Position goes first and the size gives way: on a screen 1920 wide, a window at x 1600
        // with width 500 is cut to 320.
        if (i64(ledWMax) < i64(win.x) + w) w = i64(ledWMax) - win.x;
        if (i64(ledHMax) < i64(win.y) + h) h = i64(ledHMax) - win.y;
        win.w = ThroughEdit(w, least[0], m[0]);
        win.h = ThroughEdit(h, least[1], m[1]);
        changed =
            changed || before[0] != win.x || before[1] != win.y || before[2] != win.w || before[3] != win.h;
    }
    return changed;
}

}  // namespace kav::vp
