/*
 * Fills the splicing limits of a device profile from the pugixml catalog, and judges how a device
 * record's outputs lie on the LED screen. LoadSplicingLimits goes through LoadSpliceModeNode
 * first, which finds the type's node and resets the Range_LED_ sizes and the Splic_ limits, and
 * then lets the node's range elements override the Splic_ part. ClassifySplicing turns the record
 * into rectangles, picks a cross or line test by DeviceMode and writes the status back. Results
 * land in the profile or record passed by reference, which can have changed even when a loader
 * returns false.
 */
#include "config/link/videoproc/protocol/limits/splicing_limits.h"

#include <algorithm>
#include <array>
#include <span>

#include "config/link/videoproc/protocol/profile/qiv_catalog_attr.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog_lookup.h"
#include "config/link/videoproc/protocol/profile/qiv_splice_type.h"
#include "config/model/qiv/qiv_helpers.h"

namespace kav::vp {

namespace {

uint16_t U16(pugi::xml_node node, const char* name, int64_t def) {
    return static_cast<uint16_t>(QIVAttrInt(node, name, def));
}

// The Splic_ limits when a type brings no ranges of its own: the profile's LED limits.
void CopyLedLimits(tag_QIVRange& p) {
    p.Splic_LED_Area_Max = p.Range_LED_Area_Max;
    p.Splic_LED_OutCount = p.Range_LED_OutCount;
    p.Splic_WinCount = p.Range_WinCount;
    p.Splic_LED_W_Min = p.Splic_Out_W_Min = p.Range_LED_W_Min;
    p.Splic_LED_W_Max = p.Splic_Out_W_Max = p.Range_LED_W_Max;
    p.Splic_LED_H_Min = p.Splic_Out_H_Min = p.Range_LED_H_Min;
    p.Splic_LED_H_Max = p.Splic_Out_H_Max = p.Range_LED_H_Max;
    p.Splic_Out_ResoFull = p.Range_ResolutionFull;
}

// A missing LED attribute falls back to the model-wide Range_ limit, not to what an earlier
// element left, so the search loop can call this repeatedly without mixing ranges.
void ReadSpliceRange(tag_QIVRange& p, pugi::xml_node range) {
    p.Splic_LED_Area_Max =
        static_cast<int32_t>(QIVAttrInt(range, "Splic_LED_Area_Max", p.Range_LED_Area_Max));
    p.Splic_LED_OutCount = U16(range, "Splic_LED_OutCount", p.Range_LED_OutCount);
    p.Splic_LED_W_Min = U16(range, "Splic_LED_W_Min", p.Range_LED_W_Min);
    p.Splic_LED_W_Max = U16(range, "Splic_LED_W_Max", p.Range_LED_W_Max);
    p.Splic_LED_H_Min = U16(range, "Splic_LED_H_Min", p.Range_LED_H_Min);
    p.Splic_LED_H_Max = U16(range, "Splic_LED_H_Max", p.Range_LED_H_Max);
    // The output limits default to the LED limits just read, so those lines must come first: with
    // Splic_LED_W_Max 2048 and no Splic_Out_W_Max, both become 2048.
    p.Splic_Out_W_Min = U16(range, "Splic_Out_W_Min", p.Splic_LED_W_Min);
    p.Splic_Out_W_Max = U16(range, "Splic_Out_W_Max", p.Splic_LED_W_Max);
    p.Splic_Out_H_Min = U16(range, "Splic_Out_H_Min", p.Splic_LED_H_Min);
    p.Splic_Out_H_Max = U16(range, "Splic_Out_H_Max", p.Splic_LED_H_Max);
    p.Splic_Out_W_Increment = U16(range, "Splic_Out_W_Increment", 1);
    p.Splic_Out_H_Increment = U16(range, "Splic_Out_H_Increment", 1);
    p.Splic_Out_ResoFull = U16(range, "Splic_Out_ResoFull", p.Range_ResolutionFull);
    p.Splic_WinCount = U16(range, "Splic_WinCount", p.Range_WinCount);
}

void LoadFallback(tag_QIVRange& p) {
    CopyLedLimits(p);
    // CopyLedLimits leaves the output steps alone, so they are set here to the same 1 that
    // ReadSpliceRange uses as default; steps of a previous type would otherwise remain.
    p.Splic_Out_W_Increment = 1;
    p.Splic_Out_H_Increment = 1;
}

// One output's rectangle on the LED screen.
struct Rect {
    int x, y, w, h;
};

std::array<Rect, 4> Outputs(const cfg::TQIV_para& r) {
    return {{{r.Out1_X, r.Out1_Y, r.Out1_W, r.Out1_H},
             {r.Out2_X, r.Out2_Y, r.Out2_W, r.Out2_H},
             {r.Out3_X, r.Out3_Y, r.Out3_W, r.Out3_H},
             {r.Out4_X, r.Out4_Y, r.Out4_W, r.Out4_H}}};
}

QIVSpliceStatus ClassifyCross(std::span<const Rect, 4> o, int ledW, int ledH) {
    const Rect &o1 = o[0], &o2 = o[1], &o3 = o[2], &o4 = o[3];
    bool sameSize = true;
    for (const Rect& r : o)
        sameSize = sameSize && r.w == o1.w && r.h == o1.h;
    // Halves are whole-number divisions: a 3840 x 2160 screen needs four outputs of 1920 x 1080,
    // and a width of 1921 asks for 960.
    if (o1.x == 0 && o1.y == 0 && o3.x == 0 && o3.y == o1.h && o2.x == o1.w && o2.y == 0 && o4.x == o1.w &&
        o4.y == o1.h && sameSize && o1.w == ledW / 2 && o1.h == ledH / 2) {
        return QIVSpliceStatus::Equal;
    }
    // Columns share a width and rows a height, but the screen size is not compared, so four equal
    // outputs that miss the half-screen size end up here as Tiled.
    if (o1.x == 0 && o1.y == 0 && o3.x == 0 && o3.y == o1.y + o1.h && o2.x == o1.x + o1.w && o2.y == 0 &&
        o4.x == o1.x + o1.w && o4.y == o1.y + o1.h && o1.w == o3.w && o2.w == o4.w && o1.h == o2.h &&
        o3.h == o4.h) {
        return QIVSpliceStatus::Tiled;
    }
    return QIVSpliceStatus::Free;
}

// Outputs 1..n stacked top to bottom (vertical) or side by side (horizontal), each against the
// previous one's far edge.
QIVSpliceStatus ClassifyLine(std::span<const Rect> o, bool vertical, int ledW, int ledH,
                             cfg::TQIV_para& para) {
    // The span must not be empty, since o[0] is read at once; ClassifySplicing passes 2 to 4
    // outputs.
    const auto n = static_cast<int>(o.size());
    bool line = o[0].x == 0 && o[0].y == 0;
    bool sameAlong = true;   // equal sizes in the stacking direction
    bool sameAcross = true;  // equal sizes across it
    for (int i = 1; i < n; ++i) {
        const Rect &prev = o[i - 1], &cur = o[i];
        line = line &&
               (vertical ? cur.x == 0 && cur.y == prev.y + prev.h : cur.y == 0 && cur.x == prev.x + prev.w);
        sameAlong = sameAlong && (vertical ? cur.h == o[0].h : cur.w == o[0].w);
        sameAcross = sameAcross && (vertical ? cur.w == o[0].w : cur.h == o[0].h);
    }
    if (!line) return QIVSpliceStatus::Free;
    const bool equalDivision =
        vertical ? o[0].h == ledH / n && o[0].w == ledW : o[0].w == ledW / n && o[0].h == ledH;
    if (sameAlong && sameAcross && equalDivision) return QIVSpliceStatus::Equal;
    if (!sameAcross) return QIVSpliceStatus::Free;
    if (!vertical) {
        // Widths of 640, 640 and 720 put the last output at x 1280, so LED_W becomes 2000.
        para.LED_W = static_cast<uint16_t>(o[n - 1].x + o[n - 1].w);
        para.LED_H = static_cast<uint16_t>(o[0].h);
    }
    return QIVSpliceStatus::Tiled;
}

}  // namespace

bool LoadSpliceModeNode(tag_QIVRange& profile, pugi::xml_node classList, uint16_t qivType,
                        uint16_t spliceType) {
    bool found = false;
    if (profile.Range_Splic_Mode == 0) {
        profile.Splic_Node = {};
    } else {
        profile.Splic_Node = FindQIVSpliceRange(classList, qivType, spliceType);
        found = static_cast<bool>(profile.Splic_Node);
        pugi::xml_node n = profile.Splic_Node;
        // When nothing was found, n is an empty node, on which pugixml finds no attributes, so the
        // fallbacks apply.
        profile.Range_LED_W_Min = U16(n, "Range_LED_W_Min", kQIVFallbackLedWMin);
        profile.Range_LED_W_Max = U16(n, "Range_LED_W_Max", kQIVFallbackLedWMax);
        profile.Range_LED_H_Min = U16(n, "Range_LED_H_Min", kQIVFallbackLedHMin);
        profile.Range_LED_H_Max = U16(n, "Range_LED_H_Max", kQIVFallbackLedHMax);
        profile.Range_LED_W_Increment = U16(n, "Range_LED_W_Increment", kQIVFallbackLedIncrement);
        profile.Range_LED_H_Increment = U16(n, "Range_LED_H_Increment", kQIVFallbackLedIncrement);
    }
    // This must follow the Range_LED_ assignments, or the Splic_ limits would keep the previous
    // type's sizes.
    CopyLedLimits(profile);
    return found;
}

bool LoadSplicingLimits(tag_QIVRange& profile, pugi::xml_node classList, uint16_t qivType,
                        uint16_t spliceType, QIVSpliceDimension dimension, int64_t value) {
    if (profile.Range_Splic_Mode == 0) return false;
    const bool found = LoadSpliceModeNode(profile, classList, qivType, spliceType);
    auto ranges = profile.Splic_Node.children("QIV_Splic_Range");
    const auto count = std::distance(ranges.begin(), ranges.end());
    if (!found || count == 0) {
        LoadFallback(profile);
        return false;
    }
    // A lone range is taken without testing value, so true does not mean that value fits.
    if (count == 1) {
        ReadSpliceRange(profile, *ranges.begin());
        return true;
    }
    for (pugi::xml_node range : ranges) {
        // Each range is loaded before it is tested, so the one that matches is already in the
        // profile on return.
        ReadSpliceRange(profile, range);
        if (dimension == QIVSpliceDimension::LedWidth) {
            if (value >= profile.Splic_LED_W_Min && value <= profile.Splic_LED_W_Max) return true;
            // A width below the type's overall minimum ends the search: 100 against a minimum of
            // 120, when the first range does not hold it, returns false with that range loaded.
            if (value < profile.Range_LED_W_Min) return false;
        } else if (dimension == QIVSpliceDimension::LedHeight) {
            if (value >= profile.Splic_LED_H_Min && value <= profile.Splic_LED_H_Max) return true;
            if (value < profile.Range_LED_H_Min) return false;
        }
    }
    // With dimension None no test runs, so the loop ends here with the last range loaded.
    return false;
}

void ClassifySplicing(const tag_QIVRange& profile, cfg::TQIV_para& para) {
    const std::array<Rect, 4> o = Outputs(para);
    bool allEmpty = true;
    for (const Rect& r : o)
        allEmpty = allEmpty && r.w == 0 && r.h == 0;
    if (allEmpty) {
        para.Splic_Status = static_cast<uint16_t>(QIVSpliceStatus::Equal);
        return;
    }
    const int n = profile.Range_LED_OutCount;
    // Counts outside 2 to 4 leave Splic_Status as read; the check also keeps the span below within
    // the four rectangles.
    if (n < 2 || n > 4) return;

    const int ledW = para.LED_W;
    const int ledH = para.LED_H;
    const auto type = static_cast<QIVSpliceType>(para.DeviceMode);
    const std::span<const Rect> used(o.data(), static_cast<size_t>(n));
    // Equal stands for Copy and for a type replaced by the default, as neither goes through a
    // layout test.
    QIVSpliceStatus status = QIVSpliceStatus::Equal;
    switch (type) {
        case QIVSpliceType::Cross:
            if (n != 4) {
                para.DeviceMode = profile.Default_DeviceMode;
                break;
            }
            status = ClassifyCross(std::span<const Rect, 4>(o), ledW, ledH);
            break;
        case QIVSpliceType::Vertical:
            status = ClassifyLine(used, true, ledW, ledH, para);
            break;
        case QIVSpliceType::Horizontal:
            status = ClassifyLine(used, false, ledW, ledH, para);
            break;
        case QIVSpliceType::Copy:
            break;
        default:
            para.DeviceMode = profile.Default_DeviceMode;
            break;
    }
    para.Splic_Status = static_cast<uint16_t>(status);
}

int CountOpenImages(const tag_QIVRange& profile, const cfg::TQIV_para& shown, int count) {
    const std::array<uint16_t, 4> types = {shown.Win1_Type, shown.Win2_Type, shown.Win3_Type,
                                           shown.Win4_Type};
    int open = 0;
    // The cap at 4 keeps the index inside types; a count of 0 or less gives 0.
    for (int i = 0; i < std::min(count, 4); ++i) {
        if (cfg::IsQIVWindowOpen(types[static_cast<size_t>(i)], profile.QIV_Protocol)) ++open;
    }
    return open;
}

}  // namespace kav::vp
