#pragma once
// The card that made a request fail: recorded at the first counted resend of a request and named in
// the message shown when the resends ran out.
#include <cstdint>
#include <string>

#include "config/link/frame/phy1_packet.h"
#include "config/model/linksettings/link_settings.h"

namespace kav::link {

struct FaultTarget {
    uint8_t Controller_Class = 0;
    uint8_t Tx_Mode = 0;
    uint32_t TxcOrd = 0;
    uint32_t PortOrd = 0;
    uint16_t CardNumber = 0;
};

// Card numbers within a port that stand for all cards of the port.
inline constexpr uint16_t kAllCardsOfPort = 0x0FFE;
inline constexpr uint16_t kAllCardsOfPortFast = 0x0FFF;
inline constexpr uint16_t kMfcAddressBase = 0x4000;
inline constexpr uint16_t kPortAddressBlock = 0x1000;

// The card number of the packet's destination within its port block: the destination for receiving
// cards (class 1), less 0x4000 for multi-function cards (class 3), 0 for other classes; outside
// Nic_Mode less the block of port TxcOrd's PortOrd 1-3. PortRelative is false in Nic_Mode.
void CardNumberFromAddress(const TCommunication& link, const TPhy1Packet& packet, bool& portRelative,
                           uint32_t& cardNumber);

// Stores the sending card and output port (0-based) that the following exchanges address.
void SetLinkTarget(uint32_t sendCardIndex, uint32_t portIndex, TCommunication& link);

// The translated message naming the faulty card or port.
std::string DescribeFaultyCard(const FaultTarget& target);

}  // namespace kav::link
