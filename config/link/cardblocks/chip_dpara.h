#pragma once
// How a driver chip's catalog entry shapes a screen's display parameters: the high-refresh gray scale
// of its register model, the model itself, the RS-table and PWM-register switches and the chip's own
// gamma curve.
#include <cstdint>
#include <optional>

#include <pugixml.hpp>

#include "config/model/screen/rxc_dpara.h"
#include "config/model/screen/screen.h"

namespace kav::link {

// The gray-scale depth a register model reports: its computed depth for modes 1, 2, 3, 6-11 and 19,
// 16 for the Silan model (17), 12 for modes 12-16 and 18; nothing without a model and for modes 4 and
// 5.
std::optional<uint32_t> ModelGrayScale(const cfg::TPersistent* model);

// Gray := the model's depth clamped to 10..16 for modes 1, 2, 3, 6-11 and 19; unchanged otherwise.
void GetPwmGrayScaleHR(const cfg::TRxc_DPARA& d, uint8_t& gray);

// Applies the chip-type entry `chip` (may be null: every attribute then reads its default) to the
// display parameters: gray scale, RS-table and PWM-register switches, a new register model of the
// chip's "Pwm_Mode" (mode 0: the high-refresh frequencies 3, 3, 6 and no model change), and the
// chip's own gamma curve.
void ApplyChipTypeToDpara(pugi::xml_node chip, cfg::TRxc_DPARA& d, cfg::TScreen& screen);
// The same, with the chip looked up in the library's chip catalog.
void ApplyChipTypeToDpara(uint32_t chipId, uint32_t chipIdSub, uint32_t chipIdOrd, cfg::TRxc_DPARA& d,
                          cfg::TScreen& screen);

// With the chip's RS table off, Gray_Scale_HR := the current register model's gray scale.
void SyncDparaGrayScale(pugi::xml_node chip, cfg::TRxc_DPARA& d);
void SyncDparaGrayScale(uint32_t chipId, uint32_t chipIdSub, uint32_t chipIdOrd, cfg::TRxc_DPARA& d);

}  // namespace kav::link
