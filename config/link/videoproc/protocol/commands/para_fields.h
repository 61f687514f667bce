#pragma once
// The repeated field groups of a video processor's parameter record, by window, output, input
// source and EDID input, as member pointers: the register maps and the write tasks walk them.
#include <array>
#include <cstdint>

#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

using QIVWordField = std::uint16_t cfg::TQIV_para::*;

inline constexpr int kQIVWindowCount = 4;
inline constexpr int kQIVOutputCount = 4;
// Input sources in wire order: 0 DP1, 1 DP2, 2 HDMI1, 3 HDMI2, 4 DVI1, 5 DVI2, 6 VGA.
inline constexpr int kQIVCropSourceCount = 7;
// EDID inputs: the first six of the sources (VGA has none).
inline constexpr int kQIVEdidInputCount = 6;

// Window n (1..4): type, source, W, H, X, Y.
struct QIVWindowFields {
    QIVWordField type, source, w, h, x, y;
};
// Output k (1..4): X, Y, W, H.
struct QIVOutputFields {
    QIVWordField x, y, w, h;
};
// Crop rectangle of source s: X, Y, W, H.
struct QIVCropFields {
    QIVWordField x, y, w, h;
};
// EDID of input t: W, H, rate.
struct QIVEdidFields {
    QIVWordField w, h, rate;
};
// Detected resolution of window n's source: W, H, rate.
struct QIVSourceInfoFields {
    QIVWordField w, h, rate;
};

// Each takes a number inside its range (windows and outputs 1..4, sources 0..6, inputs 0..5).
const QIVWindowFields& QIVWindow(int n);
const QIVOutputFields& QIVOutput(int k);
const QIVCropFields& QIVSourceCrop(int s);
const QIVEdidFields& QIVInputEdid(int t);
const QIVSourceInfoFields& QIVWindowSourceInfo(int n);
QIVWordField QIVHotSpare(int n);

}  // namespace kav::vp
