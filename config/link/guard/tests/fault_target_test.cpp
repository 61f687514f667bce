/*
 * Checks by table the functions that turn an address into a card number and a faulty card into the
 * text shown to the user. Device, port and card numbers count from 0 in the data and from 1 in the
 * text. The last test covers the setter for the port number that the address conversion reads from
 * the link.
 */
#include "config/link/guard/fault_target.h"

#include <gtest/gtest.h>

namespace kav::link {
namespace {

struct CardCase {
    cfg::Tx_Mode mode;
    uint8_t cls;
    uint16_t dst;
    uint32_t port;
    uint32_t expected;
};

TEST(CardNumberFromAddressTest, TakesThePortBlockOffOutsideNicMode) {
    // Outside Nic_Mode a port's block of 0x1000 addresses comes off: 0x2005 on port 2 gives 5. For
    // class 3 on port 3, 0x7001 gives 1, while 0x4000 on port 0 comes back whole.
    const CardCase cases[] = {
        {cfg::Sync_Mode, 1, 0x0003, 0, 3}, {cfg::Sync_Mode, 1, 0x2005, 2, 5},
        {cfg::Sync_Mode, 3, 0x7001, 3, 1}, {cfg::Sync_Mode, 3, 0x4000, 0, 0x4000},
        {cfg::Sync_Mode, 0, 0xF000, 0, 0}, {cfg::Nic_Mode, 1, 0x0007, 0, 7},
        {cfg::Nic_Mode, 3, 0x4002, 0, 2},  {cfg::Sync_Mode, 1, 0x1FFE, 1, 0x0FFE},
    };
    for (const auto& c : cases) {
        TCommunication link;
        link.Tx_Mode = c.mode;
        link.PortOrd = c.port;
        TPhy1Packet packet;
        packet.SetController_Class(c.cls);
        packet.SetDst_addr(c.dst);
        bool relative = false;
        // None of the rows expects 99, so an output left unwritten fails the comparison.
        uint32_t card = 99;
        CardNumberFromAddress(link, packet, relative, card);
        EXPECT_EQ(card, c.expected) << std::hex << c.dst;
        EXPECT_EQ(relative, c.mode != cfg::Nic_Mode);
    }
}

TEST(DescribeFaultyCardTest, NamesCardOrPortByMode) {
    // Card numbers 0x0FFE and 0x0FFF give a text that names only the interface or the port.
    const struct {
        FaultTarget target;
        const char* text;
    } cases[] = {
        {{3, cfg::Nic_Mode, 0, 0, 0x0FFE},
         "Detected the current network interface has multi function card may have the fault, please check!"},
        {{1, cfg::Nic_Mode, 0, 0, 0x0FFF},
         "Detected the current network interface has receiver card may have the fault, please check!"},
        {{3, cfg::Nic_Mode, 0, 0, 4},
         "Detected (multi function card 5) multi function card may be faulty, please check!"},
        {{1, cfg::Nic_Mode, 0, 0, 0},
         "Detected (receiver card 1) receiver card may be faulty, please check!"},
        {{1, cfg::Sync_Mode, 1, 2, 0x0FFE},
         "Detected ( Send card 2, Port 3 ) receiver card may be faulty, please check!"},
        {{1, cfg::Sync_Mode, 0, 1, 2},
         "Detected ( Send card 1, Port 2, receiver card 3 ) receiver card may be faulty, please check!"},
        {{3, cfg::QIV_Mode, 0, 3, 0},
         "Detected ( Send card 1, Port 4, multi function card 1 ) multi function card may be faulty, please "
         "check!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DescribeFaultyCard(c.target), c.text);
}

TEST(SetLinkTargetTest, StoresCardAndPort) {
    TCommunication link;
    // Two different values, so that a swap of device and port would show.
    SetLinkTarget(2, 3, link);
    EXPECT_EQ(link.TxcOrd, 2u);
    EXPECT_EQ(link.PortOrd, 3u);
}

}  // namespace
}  // namespace kav::link
