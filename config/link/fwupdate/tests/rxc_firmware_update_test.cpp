// The receiving-card firmware update against the simulator: the broadcast of a whole port, the card
// by card path of a partial selection, and the readback of the versions.
#include "config/link/fwupdate/rxc_firmware_update.h"

#include <gtest/gtest.h>

#include "config/link/guard/link_messages.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/firmware/tests/fcg_images.h"
#include "sim/controller/sim_loader.h"
#include "testing/pump_until.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using cfg::test::MakeFcg;
using cfg::test::Pattern;
using testing::LinkOpRig;

// With a start address of 0x1000 (4096) and five cards, the new protocol gives address 8191 and a
// wait of 3700 ms, the old one address 8190 and 18000 ms. Only the old wait grows by the full 3600
// ms per card.
TEST(RxcFirmwareUpdateTest, BroadcastAddressAndWaitFollowTheProtocol) {
    const TPortBroadcast fresh = RxcPortBroadcast(0x1000, 5, true);
    EXPECT_EQ(fresh.address, 0x1000 + 4095);
    EXPECT_EQ(fresh.waitMs, 3600u + 20u * 5u);
    const TPortBroadcast old = RxcPortBroadcast(0x1000, 5, false);
    EXPECT_EQ(old.address, 0x1000 + 4094);
    EXPECT_EQ(old.waitMs, 3600u * 5u);
}

// Collects the distinct addresses the given commands went to, counting only frames of controller
// class 1. Repeats and order are lost, but comparing with an exact set also proves that no other
// address was used.
std::set<uint16_t> Destinations(sim::SimController& controller, std::initializer_list<uint8_t> commands) {
    std::set<uint16_t> out;
    for (const auto& r : controller.Requests())
        for (uint8_t c : commands)
            if (r.command == c && r.controllerClass == 1) out.insert(r.dst);
    return out;
}

// Location 0 by default, which the tests below look up at the receiving card's APP0_Addr.
Bytes RxcImage(uint8_t location = 0) {
    return MakeFcg({.controllerType = sim::kSimReceivingCardType, .controllerClass = 1, .location = location},
                   Pattern(1500));
}

TEST(RxcFirmwareUpdateTest, WholePortOfOldCardsGoesByTheOldBroadcast) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(3, 0));
    ASSERT_TRUE(rig.opened);
    const Bytes image = RxcImage();
    TRxcFirmwareJob job;
    job.images = {image};
    // Indexed by device, then port. The port has three cards and all three are chosen, which makes
    // it a whole port and selects the broadcast path.
    job.selection = {{{1, 2, 3}}};
    rig.controller().ClearRequests();
    auto call = rig.Call();
    ASSERT_TRUE(UpdateRxcFirmware(call, rig.catalog, "Rxc", job)) << rig.status.szMessagestr;
    // The port starts at address 0, so the old broadcast address is 0 + 4094 = 0x0FFE. A single
    // destination means that no card was written on its own.
    EXPECT_EQ(Destinations(rig.controller(), {0x70, 0x71}), (std::set<uint16_t>{0x0FFE}));
    pugi::xml_document owner;
    const auto controller = rig.catalog.CopyEntry(sim::kSimReceivingCardType, owner);
    const auto app0 = static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "APP0_Addr"));
    for (std::size_t c = 0; c < 3; ++c) {
        // One broadcast has to leave the full image in the flash of each card, so all three are
        // read back.
        EXPECT_EQ(rig.controller().Locked([&] {
            return rig.controller().ReceivingCard(0, 0, c)->flash.Read(app0, image.size());
        }),
                  image)
            << c;
    }
}

TEST(RxcFirmwareUpdateTest, WholePortOfNewCardsGoesByTheNewBroadcast) {
    // A catalog of the test's own, in which the simulated card's type is raised to series 2; this
    // is what turns the same port and image into the new protocol.
    cfg::TCatalog catalog = cfg::LoadControllerList();
    cfg::FindControllerByType(catalog.list, sim::kSimReceivingCardType)
        .controller.attribute("Protocol_Series")
        .set_value(2);
    // A mutex cannot be copied, so the lookup works with this one. It and the catalog are declared
    // before the lookup and so outlive it.
    std::mutex mutex;
    TControllerLookup lookup(catalog.list, mutex);
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(3, 0));
    ASSERT_TRUE(rig.opened);
    sim::SimLoader loader;
    loader.Install(rig.controller());
    TRxcFirmwareJob job;
    const Bytes image = RxcImage();
    job.images = {image};
    job.selection = {{{1, 2, 3}}};
    rig.controller().ClearRequests();
    auto call = rig.Call();
    // The update gets the changed lookup and not rig.catalog, whose entry for the card is the one
    // that leads to the old broadcast.
    ASSERT_TRUE(UpdateRxcFirmware(call, lookup, "Rxc", job)) << rig.status.szMessagestr;
    // The start address is 0 again, and 0 + 4095 = 0x0FFF.
    EXPECT_EQ(Destinations(rig.controller(), {0xB3}), (std::set<uint16_t>{0x0FFF}));
}

TEST(RxcFirmwareUpdateTest, PartialSelectionGoesCardByCardAndVersionsAreReported) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(3, 0));
    ASSERT_TRUE(rig.opened);
    // Declared before the window whose handler holds a reference to it, so it is destroyed after
    // the window.
    std::vector<cfg::tag_ReadVersion> reported;
    win::MessageWindow window;
    window.Bind(WM_SEND_STATUS, [&](win::WParam, win::LParam l) -> win::LResult {
        auto report = rig.sim.guard.TakeReport(l);
        // The kind is checked before the cast, because std::any_cast throws when the record holds
        // another type.
        if (report && report->Record && report->Record->Kind == kReportVersion)
            reported.push_back(std::any_cast<cfg::tag_ReadVersion>(report->Record->Data));
        return 0;
    });
    TRxcFirmwareJob job;
    const Bytes image = RxcImage();
    job.images = {image};
    job.selection = {{{2, 9}}};  // card 9 is past the port and ignored
    rig.controller().ClearRequests();
    auto call = rig.Call();
    call.wnd = window.handle();
    ASSERT_TRUE(UpdateRxcFirmware(call, rig.catalog, "Rxc", job)) << rig.status.szMessagestr;
    // Card numbers count from one and addresses from zero, so card 2 is written at 0x0001. The
    // exact set also shows that the missing card 9 caused no write.
    EXPECT_EQ(Destinations(rig.controller(), {0x71}), (std::set<uint16_t>{0x0001}));
    // The versions arrive as window messages, so they have to be pumped before they can be
    // counted. Three are expected although one card was written: the readback covers the whole
    // port.
    kav::testing::PumpUntil([&] { return reported.size() >= 3; });
    ASSERT_EQ(reported.size(), 3u);
    EXPECT_EQ(reported[2].Rxc_Locationnum, 3);
    EXPECT_EQ(reported[2].Port_Locationnum, 1);
}

TEST(RxcFirmwareUpdateTest, StoredImageHeadReadsItsFields) {
    Bytes head = MakeFcg({.version = 0x12345678, .location = 2, .functionCode = 0xBEEF}, {});
    // The version is stored low byte first, so byte 23 is 0x78, and setting bit 1 makes it 0x7A.
    // Bytes 26, 25, 24 and 23 then read 12, 34, 56 and 7A, giving V1234567A.
    head[23] |= 0x02;
    const auto stored = DecodeStoredImageHead(head);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->version, "V1234567A");
    EXPECT_TRUE(stored->highRefresh);
    EXPECT_EQ(stored->location, 2);
    EXPECT_EQ(stored->functionCode, 0xBEEF);
    // One byte short of the 64-byte head gives no result instead of a partly filled one.
    EXPECT_FALSE(DecodeStoredImageHead(std::span(head).first(63)));
}

TEST(RxcFirmwareUpdateTest, ImageTheCardHoldsIsNotWrittenButTheCardRestarts) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(2, 0));
    ASSERT_TRUE(rig.opened);
    pugi::xml_document owner;
    const auto controller = rig.catalog.CopyEntry(sim::kSimReceivingCardType, owner);
    const auto app0 = static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "APP0_Addr"));
    const Bytes image = RxcImage(0);  // the cards run location 1; location 0 already holds this image
    // Puts the image straight into the flash of card 2 (index 1), the only card chosen below.
    rig.controller().Locked([&] { rig.controller().ReceivingCard(0, 0, 1)->flash.Write(app0, image); });
    TRxcFirmwareJob job;
    job.images = {image};
    job.selection = {{{2}}};
    rig.controller().ClearRequests();
    auto call = rig.Call();
    ASSERT_TRUE(UpdateRxcFirmware(call, rig.catalog, "Rxc", job)) << rig.status.szMessagestr;
    for (const auto& r : rig.controller().Requests()) {
        // A request with fewer than four data bytes cannot hold a flash address.
        if (r.command != 0x71 || r.data.size() < 4) continue;
        // The address is sent low byte first. The top byte is widened to unsigned before the
        // shift, since 0x80 or more shifted by 24 does not fit a signed int.
        const uint32_t at = r.data[0] | (r.data[1] << 8) | (r.data[2] << 16) | (uint32_t{r.data[3]} << 24);
        // Only writes inside the image's own range count as failures; 0x71 to other flash
        // addresses is allowed.
        EXPECT_FALSE(at >= app0 && at < app0 + image.size()) << "the image is not written again";
    }
    // The restart uses the port's broadcast address even though a single card was chosen.
    EXPECT_EQ(Destinations(rig.controller(), {0x84}), (std::set<uint16_t>{0x0FFE}));
}

TEST(RxcFirmwareUpdateTest, CardThatStopsAnsweringAfterTheEraseEndsTheUpdate) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(2, 0));
    ASSERT_TRUE(rig.opened);
    // Index 1 is card 2, the chosen one. Muting only 0x71 lets the card be found and read before
    // the write fails.
    rig.controller().Locked([&] { rig.controller().ReceivingCard(0, 0, 1)->muted.insert(0x71); });
    TRxcFirmwareJob job;
    const Bytes image = RxcImage();
    job.images = {image};
    job.selection = {{{2}}};
    rig.controller().ClearRequests();
    auto call = rig.Call();
    EXPECT_FALSE(UpdateRxcFirmware(call, rig.catalog, "Rxc", job));
    EXPECT_NE(rig.status.szMessagestr.find("receiver card 2"), std::string::npos) << rig.status.szMessagestr;
    EXPECT_TRUE(Destinations(rig.controller(), {0x84}).empty()) << "no restart after a failed write";
}

}  // namespace
}  // namespace kav::link
