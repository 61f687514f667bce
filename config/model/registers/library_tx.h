#pragma once
// The library's screen configuration as the register models see it. The models compute their timing
// from the first sending card's frame rate, which their constructor arguments do not carry; the library
// start-up installs its configuration here once. Without one the frame rate reads as 0.
#include <cstdint>

#include "config/model/screen/tx.h"

namespace kav::cfg {

// Installs the configuration (null removes it); it must outlive its use.
void SetLibraryTx(const TTx* tx);
const TTx* GetLibraryTx();

// DVI_Frame of the first sending card; 0 without a configuration or sending card.
std::uint32_t LibraryFrameRate();

}  // namespace kav::cfg
