/*
 * Sends network settings to a simulated device and checks both the frames and the link's own
 * texts, which the call rewrites when they are malformed.
 */
#include "config/link/videoproc/protocol/commands/network_blocks.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"

namespace kav::vp {
namespace {

constexpr std::uint16_t kDevice1 = 0xF101;

struct Rig {
    Rig() : call(sim.Call()) { call.AddressDevice(1); }
    std::vector<sim::SimQIVRequest> Sent(std::uint8_t command) const {
        std::vector<sim::SimQIVRequest> out;
        for (const auto& r : sim.system.Requests())
            if (r.command == command) out.push_back(r);
        return out;
    }
    // Declared before call, which is built from it.
    testing::QIVSerialSimRig sim;
    TQIVCall call;
};

TEST(QIVBlocks, NetworkSettingsRepairTheLinksTexts) {
    Rig rig;
    // Three groups are too few for a MAC address, so a new one replaces the text, and the FF in
    // the frame shows that the new one was sent.
    rig.sim.link.tagNetwork.Network_MACAddr = "00-11-22";
    ASSERT_TRUE(SetQIVNetwork(rig.call, kDevice1, 0, 0, "MAC"));
    const std::string& mac = rig.sim.link.tagNetwork.Network_MACAddr;
    EXPECT_EQ(mac.rfind("00-FF-FE-", 0), 0u);
    const auto macFrames = rig.Sent(0xA4);
    ASSERT_EQ(macFrames.size(), 1u);
    EXPECT_EQ(macFrames[0].data.size(), 10u);
    EXPECT_EQ(macFrames[0].data[4], 0xFF);

    rig.sim.link.tagNetwork.Network_IP = "10.0.0";
    rig.sim.link.tagNetwork.Network_Port = 6000;
    ASSERT_TRUE(SetQIVNetwork(rig.call, kDevice1, 1, 2, "IP"));
    EXPECT_EQ(rig.sim.link.tagNetwork.Network_IP, "192.168.192.10");
    const auto ipFrames = rig.Sent(0xA4);
    // The log still holds the MAC frame, so the IP frame is the second.
    ASSERT_EQ(ipFrames.size(), 2u);
    // 15 counts the bytes after the length field, and port 6000 is 0x1770, sent as 70 17.
    EXPECT_EQ(ipFrames[1].data, (std::vector<std::uint8_t>{1, 15, 0, 2, 192, 168, 192, 10, 255, 255, 255, 0,
                                                           192, 168, 0, 1, 0x70, 0x17}));
}

}  // namespace
}  // namespace kav::vp
