#pragma once
// From a device record to the layout canvas: the canvas input record filled from the record and the
// model (screen size, outputs of unequal splicing, minima, mode and output count), and the canvas
// rebuilt on it after the splicing changed.
#include "config/model/qiv/qiv_para.h"
#include "config/videoproc/ui/canvas/img_size_move.h"
#include "config/videoproc/ui/splicing/splicing_profile.h"

namespace kav::vp {

// Fills `input` (its colours, window handle and protocol are kept). A model of protocol 0 or of no
// known protocol has no splicing: rec's mode and status are cleared.
void FillCanvasInputInfo(tinputinfo& input, cfg::TQIV_para& rec, const TSplicingProfile& profile);

// FillCanvasInputInfo, then the canvas rebuilt with all areas removed; returns the canvas's scale
// for the zoom track bar.
int32_t RebuildCanvasForSplicing(TImgSizeMove& canvas, tinputinfo& input, cfg::TQIV_para& rec,
                                 const TSplicingProfile& profile);

}  // namespace kav::vp
