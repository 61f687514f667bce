#pragma once
// The module-parameter pieces of block 0 that the module writes send: driver chip identity and
// module geometry (17 bytes at 0) and the configuration number with the option byte (at 41).
#include <array>
#include <cstdint>

#include "config/model/scan/scan_library.h"
#include "config/model/screen/screen.h"

namespace kav::link {

// The values of the scan description's first "MPARA" element that the module pieces carry (missing
// or non-numeric keys read 0).
struct TModuleGeometry {
    int64_t scan = 0;
    int64_t decode = 0;
    int64_t foldNum = 0;
    int64_t width = 0;
    int64_t height = 0;
    int64_t eTableLen = 0;
    int64_t confNum = 0;
    int64_t specialTag = 0;
    int64_t moduleType = 0;
    int64_t rowsPerChn = 0;
};
TModuleGeometry ReadModuleGeometry(const cfg::ScanJson& scan);

struct TIdentityOptions {
    int writeOnce = 0;          // the chip's "Write_Once": sets bit 7 of byte 0 when 1
    bool scanModeBit = true;    // byte 2 bit 7 when the screen's Scan_Mode is 0
    uint8_t dataGroupByte = 0;  // byte 14
};
std::array<uint8_t, 17> IdentityPiece(const cfg::TScreen& screen, const TModuleGeometry& g,
                                      const TIdentityOptions& options);

// "Conf_Num" and the option byte: "Special_Tag" with bit 1 set for variable-length scan tables, plus
// (ModuleType x 4) AND 0x0C, plus (Rxc_HighRefresh x 16) AND 0x30.
std::array<uint8_t, 2> ConfOptionPiece(const TModuleGeometry& g, bool varLength, uint8_t rxcHighRefresh);

}  // namespace kav::link
