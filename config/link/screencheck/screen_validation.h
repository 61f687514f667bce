#pragma once
// The check that a screen configuration may be sent: the receiving cards' pixel positions, the
// numbering of the cards on every sending-device port, each card's controller address, the areas of
// the ports and sending devices, and the devices' load limits. Nothing is sent.
#include <cstdint>
#include <string>

#include "config/link/loadareas/load_areas.h"
#include "config/model/screen/tx.h"
#include "platform/win/prompt.h"

namespace kav::link {

// Places the cards of a standard grid screen; false when a used card of the screen has no number.
bool LayoutScreenReceiverCards(int screenIndex, cfg::TTx& tx);

// The cards of one screen on one device port are numbered 1, 2, 3 ... without gap or repeat.
bool CheckPortRxcNumbering(int screenIndex, int deviceIndex, int portIndex, std::string& message,
                           const cfg::TTx& tx);

// The address of the first card of the screen on the port: the port's base plus the cards on the same
// device port in the screens before it, or `start` when `useStart` is set and `keep` is not.
uint16_t PortFirstRxcAddress(int screenIndex, int deviceIndex, int portIndex, const cfg::TTx& tx,
                             uint32_t start, bool useStart, bool keep);

// Fills the screen's port record and the port's cards' addresses (RealOrd).
void ComputePortArea(int screenIndex, int deviceIndex, int portIndex, uint32_t start, bool useStart,
                     bool keep, cfg::TTx& tx);

// The numbering check of every port and the areas of every sending device of the screen; `message`
// holds the text of the last failed check.
bool ComputeScreenTxcAreas(int screenIndex, cfg::TTx& tx, std::string& message, uint32_t start = 0,
                           bool useStart = false, bool keep = false);

// The whole check. The first problem is shown through `prompter` (when given) with the caption
// "Prompt" and left in `message`.
bool ValidateScreenConfiguration(cfg::TTx& tx, std::string& message, win::Prompter* prompter,
                                 const TLoadLimitsLookup& limits);

}  // namespace kav::link
