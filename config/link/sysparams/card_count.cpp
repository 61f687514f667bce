/*
 * Small rules over the configuration and link, with no link traffic and no state kept between
 * calls. The senders find a port's cards by number, compare the found count with the needed one
 * and, when short, word the message for the operator.
 */
#include "config/link/sysparams/card_count.h"

#include <cstdio>

#include "config/link/search/device_search.h"
#include "platform/win/gettext.h"

namespace kav::link {

const cfg::TRxc* FindNumberedRxc(uint32_t number, int deviceIndex, int portIndex,
                                 const cfg::TScreen& screen) {
    for (int i = 0; i < screen.RxcCount(); ++i) {
        const cfg::TRxc& card = screen.GetRxc(i);
        // The indexes come in as int and are compared as unsigned, as the card stores them. The
        // first match wins; null means the number has no used card on this port.
        if (!card.Empty && card.Seted && card.SetOrd == number &&
            card.TxcOrd == static_cast<uint32_t>(deviceIndex) &&
            card.TxcPortOrd == static_cast<uint32_t>(portIndex))
            return &card;
    }
    return nullptr;
}

TCardCount JudgeCardCount(uint32_t count, uint32_t needed, uint32_t found) {
    if (found >= needed) return {false, count};
    // The 64-bit signed sum lets the result go below zero instead of wrapping: count 4, needed 10,
    // found 8 gives 2, while found 5 gives -1.
    return {true, static_cast<int64_t>(count) + found - needed};
}

std::string CardCountMessage(const TCommunication& link, int deviceNumber, int portNumber) {
    std::string place = win::_("Net port");
    if (link.Tx_Mode != cfg::Nic_Mode) {
        place = NumberedText(link.Tx_Mode == cfg::QIV_Mode ? "Video processor %d" : "Send card %d",
                             deviceNumber) +
                ", " + place + " " + std::to_string(portNumber);
    }
    char text[1024];
    std::snprintf(
        text, sizeof text,
        win::_("Detect system is connected with the receiver card number less than the current number of "
               "software settings (%s) to receiver card,")
            .c_str(),
        place.c_str());
    return text;
}

TPortOrigin PortOrigin(const cfg::TTx& tx, const TCommunication& link, int deviceIndex, int portIndex) {
    // A device without a record in the configuration gets origin 0, 0, so its card positions stay
    // unshifted.
    if (link.Tx_Mode == cfg::Nic_Mode || deviceIndex < 0 || deviceIndex >= tx.TxcCount()) return {};
    const cfg::TTxc& t = tx.GetTxc(deviceIndex);
    switch (portIndex) {
        case 0:
            return {t.Port1_X, t.Port1_Y};
        case 1:
            return {t.Port2_X, t.Port2_Y};
        case 2:
            return {t.Port3_X, t.Port3_Y};
        case 3:
            return {t.Port4_X, t.Port4_Y};
        default:
            return {};
    }
}

}  // namespace kav::link
