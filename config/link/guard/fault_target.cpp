/*
 * Turns the destination address of a failed packet into a card number, and a recorded card number
 * into the sentence shown to the user. The class and port offsets are taken off the address first,
 * so what FaultTarget holds is a zero-based number within one port. It becomes one-based only when
 * the text is built. Placeholders are filled after translation, so a translated sentence can put
 * them wherever its word order needs.
 */
#include "config/link/guard/fault_target.h"

#include "platform/win/gettext.h"

namespace kav::link {
namespace {

using win::_;

// Index 0 reads as "receiver card 1". A translation without %d is returned unchanged.
std::string Numbered(const char* pattern, uint32_t zeroBased) {
    std::string text = _(pattern);
    const auto at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(zeroBased + 1));
    return text;
}

std::string WithPlace(const char* pattern, const std::string& place) {
    std::string text = _(pattern);
    const auto at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, place);
    return text;
}

}  // namespace

// Example outside Nic_Mode: class 3, destination 0x6005, PortOrd 2. Less 0x4000 is 0x2005, less 2
// * 0x1000 is card number 5. Port 0 has no offset to remove.
void CardNumberFromAddress(const TCommunication& link, const TPhy1Packet& packet, bool& portRelative,
                           uint32_t& cardNumber) {
    portRelative = link.Tx_Mode != cfg::Nic_Mode;
    cardNumber = 0;
    if (packet.Controller_Class() == 3) {
        cardNumber = packet.Dst_addr();
        if (cardNumber > kMfcAddressBase) cardNumber -= kMfcAddressBase;
    } else if (packet.Controller_Class() == 1) {
        cardNumber = packet.Dst_addr();
    }
    if (link.Tx_Mode != cfg::Nic_Mode && link.PortOrd >= 1 && link.PortOrd <= 3) {
        cardNumber -= link.PortOrd * kPortAddressBlock;
    }
}

void SetLinkTarget(uint32_t sendCardIndex, uint32_t portIndex, TCommunication& link) {
    link.TxcOrd = sendCardIndex;
    link.PortOrd = portIndex;
}

std::string DescribeFaultyCard(const FaultTarget& target) {
    const bool mfc = target.Controller_Class == 3;
    const bool wholePort = target.CardNumber == kAllCardsOfPort || target.CardNumber == kAllCardsOfPortFast;
    // N_ only marks a text for the translation catalogue; the lookup itself happens in Numbered
    // and WithPlace.
    const char* cardPattern = mfc ? win::N_("multi function card %d") : win::N_("receiver card %d");
    const char* onePattern = mfc ? win::N_("Detected (%s) multi function card may be faulty, please check!")
                                 : win::N_("Detected (%s) receiver card may be faulty, please check!");
    if (target.Tx_Mode == cfg::Nic_Mode) {
        if (wholePort) {
            return _(
                mfc ? win::N_("Detected the current network interface has multi function card may have the "
                              "fault, please check!")
                    : win::N_("Detected the current network interface has receiver card may have the fault, "
                              "please check!"));
        }
        return WithPlace(onePattern, Numbered(cardPattern, target.CardNumber));
    }
    std::string place =
        " " + Numbered("Send card %d", target.TxcOrd) + ", " + Numbered("Port %d", target.PortOrd);
    // The two whole-port values name no single card: printed as one, 0x0FFE would read "receiver
    // card 4095".
    if (!wholePort) place += ", " + Numbered(cardPattern, target.CardNumber);
    place += " ";
    return WithPlace(onePattern, place);
}

}  // namespace kav::link
