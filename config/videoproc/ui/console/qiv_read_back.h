#pragma once
// What the console does with the blocks a task read back from a video processor: each block rebuilds
// the device record as a whole, starting from the console's working copy (or from the defaults of a
// fresh record when a connection clears it), by the register map of the model's protocol generation;
// and the sending card of the screen configuration follows the processor's output resolution.
#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/model/qiv/qiv.h"
#include "config/model/qiv/qiv_records.h"
#include "config/model/screen/tx.h"

namespace kav::vp {

// A parameter block for device `index`. `clear` (a connection): the new record keeps only the type
// and address of the working copy and the defaults elsewhere; otherwise it starts from the working
// copy with the overlay switches off. Generations 1-3 then classify the splicing (or clear it when the
// model has no splicing) and apply the model's frame rate unless the model lets the rate be set.
// Generations above 3 change nothing.
void ReadQIVParameters(const tag_QIVRange& profile, const cfg::tag_QIVParameters& block, cfg::Tqiv& qiv,
                       int index, bool clear);

// EDID and crop blocks, taken only on generations 1 and 2.
void StoreQIVEdidReadBack(const tag_QIVRange& profile, const cfg::tag_QIVEDIDParas& block, cfg::Tqiv& qiv,
                          int index);
void StoreQIVCropReadBack(const tag_QIVRange& profile, const cfg::tag_QIVCropParas& block, cfg::Tqiv& qiv,
                          int index);

// The sending card `txc` of `tx` takes the output resolution of `device`: on generation 0 the preset
// or custom output of manual settings, else (and on generations 1-3) the LED screen; then its ports
// are laid out again and every screen's gray scale follows. A zero width, height or rate leaves the
// card's resolution as it was. Nothing without a card.
void SetTxcResolution(const tag_QIVRange& profile, const cfg::TQIV_para& device, cfg::TTx& tx,
                      cfg::TTxc* txc);

}  // namespace kav::vp
