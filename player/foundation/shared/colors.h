#pragma once
// Colours are 32-bit blue-green-red values; a value whose top byte is 0xFF refers to a system colour
// by its index in the low byte and is resolved to that colour's value.
#include <QColor>
#include <cstdint>

namespace kav::foundation {

QColor ColorFromBgr(int32_t bgr, int alpha = 255);
int32_t BgrFromRgb(int r, int g, int b);

}  // namespace kav::foundation
