#pragma once
// Which output edits a splicing mode lets the user change, shared by the change handlers and the
// validators of the LED-screen page.
#include <cstdint>

#include "config/videoproc/ui/ledscreen/led_screen_edits.h"

namespace kav::vp {

// True when a typed width or height of `output` (1-4) is put back at once in `mode` with n outputs.
bool OutputEditPutBack(int output, TLedAxis axis, std::uint16_t mode, std::int64_t n);
// The record's width or height of `output` (1-4).
std::uint16_t RecordOutputSize(const cfg::TQIV_para& rec, int output, TLedAxis axis);

}  // namespace kav::vp
