#pragma once
// Where a screen's receiving cards sit on the controllers' ports, and what a card can drive at a
// scan: the pure part of the screen-level sends. Nothing is sent.
#include <cstdint>
#include <optional>
#include <string>

#include "config/model/linksettings/link_settings.h"
#include "config/model/scan/scan_library.h"
#include "config/model/screen/tx.h"

namespace kav::link {

// The screen's used cards on port `portIndex` of device `deviceIndex`; stored in the port record's
// RealRxcCount when the screen has an area record for the device, else 0 and nothing stored.
uint32_t CountPortRxcs(int deviceIndex, int portIndex, cfg::TScreen& screen);

// The address of the screen's first card on a port and the number of cards before it there: the
// skip count in single-port mode, else the cards of the earlier screens on the same port.
struct TScreenPortStart {
    uint16_t address = 0;
    uint32_t cardsBefore = 0;
};
TScreenPortStart ScreenPortStart(int screenIndex, int deviceIndex, int portIndex, const cfg::TTx& tx,
                                 const TCommunication& link);

// Only port `CurPortOrd` of device `CurTxcOrd` is written.
bool SinglePortMode(const TCommunication& link);

// The widest (or, for a vertical data flow, tallest) span a card can drive at the scan, and the
// warning the operator gets before a send when the screen's cards come near or over it.
struct TStandUpLimit {
    uint32_t limit = 0;
    std::string text;  // empty: no warning
};
// `maxExtent`: the screen's widest card (RouteSeq 0, 1) or tallest card (RouteSeq 2, 3).
TStandUpLimit StandUpLimit(const cfg::ScanJson& scan, uint8_t moduleType, uint32_t routeSeq,
                           uint32_t maxExtent);

}  // namespace kav::link
