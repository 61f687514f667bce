// The receiving-card mode against the simulator: the mode record, the devices switched last first,
// and the boot-loader check of location 3.
#include "config/link/rxcmode/rxc_mode.h"

#include <gtest/gtest.h>

#include "config/link/firmware/firmware_locations.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/screen/tx.h"
#include "platform/win/prompt.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::Cascade;
using testing::LinkOpRig;

TEST(RxcModeTest, ModeRecordCarriesTheLocationAndItsCheck) {
    EXPECT_EQ(FcgModeRecord(1), (std::array<uint8_t, 3>{0xAA, 0x01, 0xAB}));
    // 0x03 XOR 0xAA is 0xA9.
    EXPECT_EQ(FcgModeRecord(3), (std::array<uint8_t, 3>{0xAA, 0x03, 0xA9}));
}

// A simulated cascade with two sending devices, both reporting location 0 and both holding an
// image at each of the four locations, so the firmware check of a switch finds what it looks for.
// controller is a node inside owner, which therefore has to live as long as the node is used.
struct ModeRig {
    explicit ModeRig(win::Prompter* prompter = nullptr) : rig(Cascade(2, 1), prompter) {
        controller = rig.catalog.CopyEntry(sim::kSimSendCardType, owner);
        for (std::size_t i = 0; i < 2; ++i) {
            sim::SimCard* device = rig.controller().SendDevice(i);
            rig.controller().Locked([&] {
                device->version[0] = 0x00;  // runs location 0
                // An image with function code 0 at every application location.
                for (uint8_t location = 0; location < 4; ++location) {
                    const Bytes code = {0, 0};
                    device->flash.Write(FirmwareLocationAddress(controller, location) + 29, code);
                }
            });
        }
    }
    // Reads the copied catalog entry, so the tests look at the same flash addresses as the code
    // under test.
    uint32_t Attr(const char* name) {
        return static_cast<uint32_t>(cfg::ReadControllerAttr(controller, name));
    }

    LinkOpRig rig;
    pugi::xml_document owner;
    pugi::xml_node controller;
};

TEST(RxcModeTest, DevicesAlreadyAtTheLocationAreLeftAlone) {
    ModeRig m;
    ASSERT_TRUE(m.rig.opened);
    cfg::TTx tx;
    tx.RxcModeIndex = 0;  // location 0
    // Drops the requests made while the rig was opened; the loop below then sees those of the
    // switch alone.
    m.rig.controller().ClearRequests();
    auto call = m.rig.Call();
    EXPECT_TRUE(SetTxcRxcMode(call, m.rig.catalog, "Mode", tx));
    for (const auto& r : m.rig.controller().Requests()) {
        EXPECT_NE(r.command, 0x70) << "no erase";
        EXPECT_NE(r.command, 0x84) << "no restart";
    }
    // Skipped devices do not count as failures, so the run still goes on to the type refresh and
    // reports success.
    EXPECT_EQ(m.rig.status.szMessagestr, "Mode successfully!");
}

TEST(RxcModeTest, SwitchWritesTheRecordAndRestartsLastDeviceFirst) {
    ModeRig m;
    ASSERT_TRUE(m.rig.opened);
    cfg::TTx tx;
    tx.RxcModeIndex = 1;  // location 1
    m.rig.controller().ClearRequests();
    auto call = m.rig.Call();
    ASSERT_TRUE(SetTxcRxcMode(call, m.rig.catalog, "Mode", tx)) << m.rig.status.szMessagestr;
    for (std::size_t i = 0; i < 2; ++i) {
        // The card's flash is read under the simulator's lock, as it is written in the rig.
        const Bytes record = m.rig.controller().Locked(
            [&] { return m.rig.controller().SendDevice(i)->flash.Read(m.Attr("Fcg_Mode_Addr"), 3); });
        EXPECT_EQ(record, (Bytes{0xAA, 0x01, 0xAB})) << i;
        EXPECT_EQ(
            m.rig.controller().Locked([&] { return m.rig.controller().SendDevice(i)->restarts.size(); }), 1u);
    }
    // The restarts in order, each preceded by the route of its device: device 2 first.
    std::vector<std::size_t> order;
    std::size_t selected = 0;
    for (const auto& r : m.rig.controller().Requests()) {
        // Bits 4 to 6 of the fourth byte give the selected device: 0x20 gives 2. The value is kept
        // until the next route request, so a restart is credited to the device routed last.
        if (r.command == 0xA0 && r.data.size() == 4 && r.data[0] == 1 && r.data[1] == 0xF0)
            selected = (r.data[3] >> 4) & 0x07;
        if (r.command == 0x84) order.push_back(selected);
    }
    ASSERT_EQ(order.size(), 2u);
    // Only the relative order is compared, because the route values need not equal the list
    // indices.
    EXPECT_GT(order[0], order[1]);
    EXPECT_EQ(m.rig.status.szMessagestr, "Mode successfully!");
}

TEST(RxcModeTest, UncheckedBootRecordStopsLocationThreeBeforeAnyWrite) {
    win::ScriptedPrompter prompter;
    ModeRig m(&prompter);
    ASSERT_TRUE(m.rig.opened);
    // The flag byte is right, but bytes 0 to 27 XOR to 0xAA while byte 28 holds 0x55. The refusal
    // therefore comes from the failed check and not from a missing flag.
    Bytes boot(30, 0);
    boot[0] = 0xAA;
    boot[28] = 0x55;  // not the XOR of bytes 0-27
    m.rig.controller().Locked(
        [&] { m.rig.controller().SendDevice(0)->flash.Write(m.Attr("Boot_Ver_Addr"), boot); });
    cfg::TTx tx;
    tx.RxcModeIndex = 2;  // location 3
    m.rig.controller().ClearRequests();
    auto call = m.rig.Call();
    EXPECT_FALSE(SetTxcRxcMode(call, m.rig.catalog, "Mode", tx));
    // One box is expected although there are two devices: the check returns at the first refusal.
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_NE(prompter.asked()[0].text.find("old version"), std::string::npos);
    for (const auto& r : m.rig.controller().Requests())
        EXPECT_NE(r.command, 0x70);
    // The text has no device step in it, because the boot-loader check reports with the plain
    // label.
    EXPECT_EQ(m.rig.status.szMessagestr, "Mode failed!");
}

TEST(RxcModeTest, GigabitLinkSendsNothing) {
    LinkOpRig rig;
    rig.sim.link.Tx_Mode = cfg::Nic_Mode;
    rig.controller().ClearRequests();
    auto call = rig.Call();
    cfg::TTx tx;
    // The configuration can stay at its defaults, since the mode is refused before the brand index
    // is read.
    EXPECT_FALSE(SetTxcRxcMode(call, rig.catalog, "Mode", tx));
    EXPECT_EQ(rig.controller().RequestCount(), 0u);
}

}  // namespace
}  // namespace kav::link
