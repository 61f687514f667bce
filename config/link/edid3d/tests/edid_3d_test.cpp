// EDID, 3D and resolution settings: the pure bytes and level rule, and the sends against the simulator.
#include "config/link/edid3d/edid_3d.h"

#include <gtest/gtest.h>

#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/screen/tx.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::Cascade;
using testing::LinkOpRig;

// The pixel clock alone does not decide the level: 148.5 MHz needs level 1 at 1080 lines but level
// 2 at 768. At a fixed 720 lines, 100, 120 and 200 MHz give 0, 1 and 3.
TEST(Edid3DTest, ResolutionLevels) {
    struct Case {
        double clock;
        uint16_t height;
        int level;
    };
    for (const Case& c : {Case{148.5, 1080, 1}, Case{148.5, 768, 2}, Case{100, 720, 0}, Case{120, 720, 1},
                          Case{200, 720, 3}, Case{100, 1200, 1}, Case{108, 1024, 0}, Case{165, 600, 2}}) {
        EXPECT_EQ(RequiredResolutionLevel(c.clock, c.height), c.level) << c.clock << " " << c.height;
    }
}

// Erasing the EDID on the serial link: the one sector goes back to blank and the card restarts (card 1
// after the 10 s wait) only when its type asks for it after an erase.
TEST(Edid3DTest, ResetEdidErasesTheSectorAndRestartsOnlyWhereTheTypeAsks) {
    constexpr uint32_t kEdidSector = 3633152;  // the EDID sector of the simulated sending card's type
    // Each pass builds its own catalog and rig, so the erase and restart counts checked below
    // belong to one value of the attribute.
    for (const int reconfig : {0, 1}) {
        cfg::TCatalog catalog = cfg::LoadControllerList();
        cfg::FindControllerByType(catalog.list, sim::kSimSendCardType)
            .controller.attribute("EDID_ReConfig")
            .set_value(reconfig);
        std::mutex mutex;
        const TControllerLookup lookup(catalog.list, mutex);
        LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(1, 0));
        ASSERT_TRUE(rig.opened);
        rig.controller().Locked([&] {
            // The sector gets bytes other than 0xFF first, since a blank sector would pass the
            // check below even if nothing had been erased.
            rig.controller().SendDevice(0)->flash.Write(kEdidSector, Bytes{0xAA, 0x00, 0xFF, 0x12});
            return 0;
        });
        rig.controller().ClearRequests();
        // Taken just before the request, so that the difference further down counts the waiting of
        // this request and not that of the set-up.
        const auto before = rig.sim.clock.slept();
        auto call = rig.Call();
        ASSERT_TRUE(SendResetEdid(call, lookup, "Reset EDID")) << rig.status.szMessagestr;
        rig.controller().Locked([&] {
            const sim::SimCard& device = *rig.controller().SendDevice(0);
            EXPECT_EQ(device.flash.Read(kEdidSector, 4), Bytes(4, 0xFF)) << reconfig;
            // The whole list is compared, so a second erase, another address or a sector count
            // other than 1 fails the test.
            EXPECT_EQ(device.erases, (std::vector<std::pair<uint32_t, uint8_t>>{{kEdidSector, 1}}))
                << reconfig;
            EXPECT_EQ(device.restarts.size(), reconfig == 1 ? 1u : 0u);
            for (const auto& data : device.restarts)
                EXPECT_TRUE(data.empty()) << "no data for a type without VSM";
            return 0;
        });
        if (reconfig == 1) {
            EXPECT_GE(rig.sim.clock.slept() - before, std::chrono::milliseconds(10000));
        }
        EXPECT_EQ(rig.status.szMessagestr, "Reset EDID successfully!") << reconfig;
    }
}

TEST(Edid3DTest, ThreeDBytes) {
    // 40 div 5 = 8, times 16 = 0x80; enabled adds bit 0 and signal 1 adds bit 1, which makes 0x83.
    EXPECT_EQ(ThreeDByte(true, 1, 40), 0x83);
    EXPECT_EQ(ThreeDDelayByte(40), 0);
    EXPECT_EQ(ThreeDByte(false, 0, 80), 0x00) << "(80 div 5) x 16 = 256 keeps no bits";
    // 25 div 5 = 5, times 16 = 0x50, plus bit 0 for enabled. Signal 2 leaves bit 1 clear, as only
    // signal 1 sets it.
    EXPECT_EQ(ThreeDByte(true, 2, 25), 0x51);
    EXPECT_EQ(ThreeDDelayByte(160), 2);
}

TEST(Edid3DTest, ResolutionModeBytes) {
    cfg::TTxc txc;
    txc.Resolution_W = 1920;
    txc.Resolution_H = 1080;
    txc.DVI_Frame = 60;
    // 1920 is 0x0780 and 1080 is 0x0438, so with the low byte first they become 80 07 and 38 04.
    EXPECT_EQ(ResolutionModeBytes(txc), (std::array<uint8_t, 5>{0x80, 0x07, 0x38, 0x04, 60}));
}

TEST(Edid3DTest, EdidOfACardRecordCarriesItsSize) {
    cfg::TTxc txc;
    txc.Resolution_W = 1280;
    txc.Resolution_H = 720;
    txc.DVI_Frame = 60;
    const Bytes edid = EdidForCard(txc);
    // An assertion that ends the test, because the fixed indexes below need all 128 bytes.
    ASSERT_EQ(edid.size(), 128u);
    // First detailed timing: horizontal active in byte 56 and the high nibble of byte 58.
    EXPECT_EQ(edid[56] | ((edid[58] & 0xF0) << 4), 1280);
    // The vertical size is split the same way: 720 is 0x2D0, so byte 59 holds 0xD0 and the high
    // nibble of byte 61 holds 2.
    EXPECT_EQ(edid[59] | ((edid[61] & 0xF0) << 4), 720);
    // The sum wraps at 8 bits on purpose: the bytes of an EDID block, checksum included, must add
    // up to 0 modulo 256.
    uint8_t sum = 0;
    for (uint8_t b : edid)
        sum = static_cast<uint8_t>(sum + b);
    EXPECT_EQ(sum, 0);
}

// Two cascaded sending cards with the flash address of their EDID taken from the catalog. The node
// in controller points into owner, so the document has to live as long as the node is used.
struct EdidRig {
    EdidRig() : rig(Cascade(2, 1)) {
        controller = rig.catalog.CopyEntry(sim::kSimSendCardType, owner);
        edidAddr = static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "EDID_Addr"));
    }
    // Gives both cards the same level. It has to run before a send, which compares this value with
    // the level the resolution needs.
    void SetVersionSub(uint8_t sub) {
        // The search takes Version_Sub from the first version byte.
        for (std::size_t i = 0; i < 2; ++i)
            rig.controller().Locked([&] { rig.controller().SendDevice(i)->version[5] = sub; });
    }
    LinkOpRig rig;
    pugi::xml_document owner;
    pugi::xml_node controller;
    uint32_t edidAddr = 0;
};

TEST(Edid3DTest, EdidGoesToEveryCardLastFirstWithTheWaitOnlyOnTheFirst) {
    EdidRig e;
    ASSERT_TRUE(e.rig.opened);
    // Level 3 is above the level 1 that 148.5 MHz at 1080 lines needs, so the level check does not
    // stop this send.
    e.SetVersionSub(0x03);
    cfg::TTxc txc;
    txc.DVI_Clk = 148.5;
    txc.Resolution_H = 1080;
    const Bytes edid = {0x00, 0xFF, 0xFF, 0x12};
    e.rig.controller().ClearRequests();
    auto call = e.rig.Call();
    ASSERT_TRUE(SendEdid(call, e.rig.catalog, "EDID", txc, edid)) << e.rig.status.szMessagestr;
    for (std::size_t i = 0; i < 2; ++i) {
        const Bytes stored = e.rig.controller().Locked(
            [&] { return e.rig.controller().SendDevice(i)->flash.Read(e.edidAddr, 5); });
        // The four EDID bytes are stored behind the mark 0xAA, which is why five bytes are read
        // back.
        EXPECT_EQ(stored, (Bytes{0xAA, 0x00, 0xFF, 0xFF, 0x12})) << i;
    }
    std::vector<std::chrono::steady_clock::time_point> restarts;
    std::chrono::steady_clock::time_point lastRequest{};
    for (const auto& r : e.rig.controller().Requests()) {
        // Command 0x84 is the one counted as a restart; with two cards exactly two are expected.
        if (r.command == 0x84) restarts.push_back(r.at);
        lastRequest = r.at;
    }
    ASSERT_EQ(restarts.size(), 2u);
    // The cards are served last to first, so restarts[0] belongs to card 2. The limit of 5 s lies
    // well below the 10 s restart wait.
    EXPECT_LT(restarts[1] - restarts[0], std::chrono::milliseconds(5000)) << "card 2 restarts without a wait";
    EXPECT_EQ(e.rig.status.szMessagestr, "EDID successfully!");
}

TEST(Edid3DTest, CardBelowTheLevelRefusesWithTheExactText) {
    struct Case {
        uint8_t sub;
        double clock;
        uint16_t height;
        const char* text;  // empty: passes
    };
    // The first two cards are one level short: 0 against the 1 needed, then 1 against 2, and the
    // text names the level that is needed. The third has exactly the level 2 it needs and passes.
    const Case cases[] = {
        {0x00, 148.5, 1080,
         "Detect the current send card does not support the resolution mode, please upgrade to the V******01 "
         "version of the send card program!"},
        {0x01, 148.5, 768,
         "Detect the current send card does not support the resolution mode, please upgrade to the V******02 "
         "version of the send card program!"},
        {0x02, 148.5, 768, ""},
    };
    for (const Case& c : cases) {
        EdidRig e;
        ASSERT_TRUE(e.rig.opened);
        e.SetVersionSub(c.sub);
        cfg::TTxc txc;
        txc.DVI_Clk = c.clock;
        txc.Resolution_H = c.height;
        auto call = e.rig.Call();
        const bool ok = SendEdid(call, e.rig.catalog, "EDID", txc, Bytes{1, 2});
        if (*c.text == 0) {
            EXPECT_TRUE(ok);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(e.rig.status.szMessagestr, c.text);
        EXPECT_EQ(e.rig.sim.link.SendResult, cfg::seUnCompatbile);
        // Index 1 is the last card and so the first to be served. Its first byte is still the
        // blank 0xFF and not the mark 0xAA, so the refusal came before the erase and write.
        const Bytes stored = e.rig.controller().Locked(
            [&] { return e.rig.controller().SendDevice(1)->flash.Read(e.edidAddr, 1); });
        EXPECT_EQ(stored, Bytes{0xFF}) << "the EDID is left unchanged";
    }
}

TEST(Edid3DTest, ThreeDSettingsReachRegistersAndMemory) {
    LinkOpRig rig(Cascade(1, 1));
    ASSERT_TRUE(rig.opened);
    cfg::TTxc txc;
    txc.Enable_3D = true;
    txc.Signal_3D = 1;
    txc.DelayTime_3D = 40;
    auto call = rig.Call();
    ASSERT_TRUE(Send3DSettings(call, rig.catalog, "3D", txc));
    sim::SimCard* card = rig.controller().SendDevice(0);
    // The mask 0xF3 leaves bits 2 and 3 of the register out of the comparison, as they are no part
    // of the 3D byte.
    EXPECT_EQ(rig.controller().Locked([&] { return card->registers[4] & 0xF3; }), 0x83);
    // Address 78 holds the 3D byte followed by the delay byte, which is 0 because 40 div 80 is 0.
    EXPECT_EQ(rig.controller().Locked([&] { return card->memory.Read(78, 2); }), (Bytes{0x83, 0x00}));
    EXPECT_EQ(rig.controller().Locked([&] { return card->savedBlocks; }), Bytes{0});
}

TEST(Edid3DTest, GigabitLinkRefusesEdidWithItsText) {
    LinkOpRig rig;
    // The mode is set on the link itself, and the refusal then has a text of its own, without the
    // label "Reset".
    rig.sim.link.Tx_Mode = cfg::Nic_Mode;
    auto call = rig.Call();
    EXPECT_FALSE(SendResetEdid(call, rig.catalog, "Reset"));
    EXPECT_EQ(rig.status.szMessagestr, "Gigabit ethernet mode, do not need to reset EDID!");
}

}  // namespace
}  // namespace kav::link
