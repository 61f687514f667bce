#pragma once
// The rules that decide which receiving cards of a port the system-parameter sends write: the card of
// a number, and how many cards may be written when fewer are found on the cable than the
// configuration needs. Pure.
#include <cstdint>
#include <string>

#include "config/model/linksettings/link_settings.h"
#include "config/model/screen/tx.h"

namespace kav::link {

// The first card of the screen that is used (not Empty, Seted) with this number on this device port.
const cfg::TRxc* FindNumberedRxc(uint32_t number, int deviceIndex, int portIndex, const cfg::TScreen& screen);

// How a port with `found` cards on the cable stands against the `needed` ones, for the screen's
// `count` cards there.
struct TCardCount {
    bool shortOfCards = false;  // fewer found than needed: the operator decides
    int64_t writable = 0;       // the cards that may be written (all `count` when not short)
};
TCardCount JudgeCardCount(uint32_t count, uint32_t needed, uint32_t found);

// "Detect system is connected with the receiver card number less than the current number of software
// settings (%s) to receiver card," with "Net port" on the gigabit link, else "Send card n, Net port m".
std::string CardCountMessage(const TCommunication& link, int deviceNumber, int portNumber);

// The send card's origin of a port (0, 0 on the gigabit link).
struct TPortOrigin {
    uint16_t x = 0;
    uint16_t y = 0;
};
TPortOrigin PortOrigin(const cfg::TTx& tx, const TCommunication& link, int deviceIndex, int portIndex);

}  // namespace kav::link
