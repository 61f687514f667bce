#pragma once
// Helpers that interpret the video-processor records: whether an image window is open, the lookups
// in a model's source list by its enable mask, and the default output layout. The caller passes what
// they need of the current device profile (protocol generation, source codes, output count).
#include <cstdint>
#include <span>

#include "config/model/qiv/qiv_para.h"

namespace kav::cfg {

// Generation 0: the word equals 1; generations 1-3: bit 11 is set; any other generation: false.
bool IsQIVWindowOpen(std::uint16_t typeWord, std::uint16_t protocol);

// The n-th (from 0) entry of `sources` whose position bit is set in `mask`: its source code and its
// position. False when the mask is 0 or fewer entries are enabled.
bool FindNthEnabledSource(std::int32_t n, std::uint32_t mask, std::span<const std::uint16_t> sources,
                          std::uint16_t& code, std::int32_t& slot);

// The first enabled position whose code equals `code`, and how many enabled entries lie before it.
bool FindQIVSourceSlot(std::uint16_t code, std::uint32_t mask, std::span<const std::uint16_t> sources,
                       std::int32_t& enabledBefore, std::int32_t& slot);

// Outputs at (0, 0); output 1 takes the LED screen size, outputs 2-4 too when the model has that
// many outputs, else 0 x 0.
void SetDefaultQIVOutputs(TQIV_para& para, std::int32_t outputCount);

}  // namespace kav::cfg
