/*
 * Copies a device record and its model's limits into the canvas's input record and rebuilds the
 * canvas from it. The device record isn't just read: for a model without splicing its mode and
 * status are cleared, and the canvas gets the cleared values.
 */
#include "config/videoproc/ui/splicing/splicing_canvas.h"

namespace kav::vp {

void FillCanvasInputInfo(tinputinfo& input, cfg::TQIV_para& rec, const TSplicingProfile& profile) {
    // A zero LED width or height is replaced by the model's minimum for the canvas; the record
    // keeps its zero.
    input.basicwidth = rec.LED_W != 0 ? rec.LED_W : profile.Range_LED_W_Min;
    input.basicheight = rec.LED_H != 0 ? rec.LED_H : profile.Range_LED_H_Min;
    const uint16_t protocol = profile.QIV_Protocol;
    if (protocol >= 1 && protocol <= 3) {
        if (rec.Splic_Status > 0) {
            const auto rect = [](uint16_t x, uint16_t y, uint16_t w, uint16_t h) {
                // Turns position and size into edges: (100, 50, 800, 600) becomes (100, 50, 900,
                // 650).
                return TCanvasRect{x, y, x + w, y + h};
            };
            input.inputrect = {rect(rec.Out1_X, rec.Out1_Y, rec.Out1_W, rec.Out1_H),
                               rect(rec.Out2_X, rec.Out2_Y, rec.Out2_W, rec.Out2_H),
                               rect(rec.Out3_X, rec.Out3_Y, rec.Out3_W, rec.Out3_H),
                               rect(rec.Out4_X, rec.Out4_Y, rec.Out4_W, rec.Out4_H)};
        }
    } else {
        // Must happen before mode and status are copied to the canvas input below.
        rec.DeviceMode = 0;
        rec.Splic_Status = 0;
    }
    input.areaminw = profile.Range_Win_W_Min[0];
    input.areaminh = profile.Range_Win_H_Min[0];
    input.backminw = profile.Range_LED_W_Min;
    input.backminh = profile.Range_LED_H_Min;
    input.inputmode = rec.DeviceMode;
    input.manualrect = rec.Splic_Status;
    input.outcount = profile.Range_LED_OutCount;
}

int32_t RebuildCanvasForSplicing(TImgSizeMove& canvas, tinputinfo& input, cfg::TQIV_para& rec,
                                 const TSplicingProfile& profile) {
    FillCanvasInputInfo(input, rec, profile);
    canvas.recreate(input, true);
    return canvas.Scale();
}

}  // namespace kav::vp
