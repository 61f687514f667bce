// The multi-function-card operations against the simulator on a pseudo-terminal: the frames they send
// and what the cards hold afterwards.
#include "config/link/mfc/mfc_operations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "config/link/guard/link_messages.h"

#include "config/link/search/tests/link_op_rig.h"
#include "config/model/screen/mfc.h"
#include "config/model/screen/screen.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::LinkOpRig;

// Returns copies in the order the controller recorded them. The record keeps growing until
// ClearRequests, so tests clear it before the operation whose frames they count.
std::vector<sim::SimRequest> Sent(sim::SimController& controller, uint8_t command) {
    std::vector<sim::SimRequest> out;
    for (const auto& r : controller.Requests()) {
        if (r.command == command) out.push_back(r);
    }
    return out;
}

// The screen's card list is matched to the cards by position: the first entry goes to 0x4000, the
// second to 0x4001. The second entry enables only output 2 with status off, hence mask 0x0C and
// value 0x04 in register 2.
TEST(MfcOperationsTest, RelayWritesCardByCard) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(2, 2));
    cfg::TTx tx;
    tx.Tx_Mode = cfg::Sync_Mode;
    auto screen = std::make_unique<cfg::TScreen>();
    // Emptied first so that the two entries added below take places 0 and 1.
    screen->ClearMfc();
    for (const auto& [enabled, status] : {std::pair<uint8_t, uint8_t>{0x81, 0x80}, {0x02, 0x00}}) {
        auto mfc = std::make_unique<cfg::TMfc>();
        mfc->IO_Enabled = enabled;
        mfc->IO_Status = status;
        screen->AddMfc(std::move(mfc));
    }
    tx.AddScreen(std::move(screen));
    rig.controller().ClearRequests();
    auto call = rig.Call();
    // The clock gives the total time slept, so the pause is measured as a difference from here.
    const auto before = rig.sim.clock.slept();
    ASSERT_TRUE(SetMfcRelaysAll(call, rig.catalog, "Relay", tx, 0));
    std::vector<std::pair<uint16_t, Bytes>> writes;
    for (const auto& r : Sent(rig.controller(), 0xA0)) {
        // Class 3 is the multi-function card; register writes to other controllers use the same
        // command and are left out.
        if (r.controllerClass == 3) writes.emplace_back(r.dst, r.data);
    }
    const std::vector<std::pair<uint16_t, Bytes>> expected = {
        {0x4000, {2, 0x03, 1, 0x01}}, {0x4000, {3, 0xC0, 1, 0xC0}}, {0x4001, {2, 0x0C, 1, 0x04}}};
    EXPECT_EQ(writes, expected);
    EXPECT_GE(rig.sim.clock.slept() - before, std::chrono::milliseconds(1000))
        << "a pause between two writes";
    // Only the bits under the mask change: output 1 is off (0x01 in register 2) and output 8 is on
    // (0xC0 in register 3).
    EXPECT_EQ(rig.controller().MultiFunctionCard(0, 0, 0)->registers[2], 0x01);
    EXPECT_EQ(rig.controller().MultiFunctionCard(0, 0, 0)->registers[3], 0xC0);
    EXPECT_EQ(rig.controller().MultiFunctionCard(0, 0, 1)->registers[2], 0x04);
    EXPECT_EQ(rig.status.szMessagestr, "Relay successfully!");
}

// Output 2 switches although no function is set for it, because outputs 1 to 4 count with any
// function, while output 6 needs MfcIO_Power. Output 6 is the second one of register 3, so both
// outputs have the mask 0x0C.
TEST(MfcOperationsTest, PowerOnPulsesAndOffSetsTheLowBit) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(1, 1));
    cfg::tag_MfcConfig settings;
    settings.Mfc_IO2_Enabled = true;
    settings.Mfc_IO6_Enabled = true;
    settings.Mfc_IO6_Status = cfg::MfcIO_Power;
    cfg::TTx tx;
    for (const bool on : {true, false}) {
        // Cleared in each round, so that the frames of switching on are not counted again for
        // switching off.
        rig.controller().ClearRequests();
        auto call = rig.Call();
        ASSERT_TRUE(SwitchMfcPowerAll(call, rig.catalog, "Power", on, settings, tx));
        std::vector<Bytes> writes;
        for (const auto& r : Sent(rig.controller(), 0xA0)) {
            if (r.dst == 0x4000) writes.push_back(r.data);
        }
        const std::vector<Bytes> expected = on ? std::vector<Bytes>{{2, 0x0C, 1, 0x0C},
                                                                    {2, 0x0C, 1, 0x00},
                                                                    {3, 0x0C, 1, 0x0C},
                                                                    {3, 0x0C, 1, 0x00}}
                                               : std::vector<Bytes>{{2, 0x0C, 1, 0x04}, {3, 0x0C, 1, 0x04}};
        EXPECT_EQ(writes, expected) << on;
    }
}

// The port's two cards are configured by one pass: two memory writes in all, the configuration
// block and the brightness table, sent to the first address 0x4000. Both cards must still hold the
// same contents afterwards, which the loop checks card by card.
TEST(MfcOperationsTest, ConfigurationOnceForAPortOfTwoCards) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(1, 2));
    cfg::tag_MfcConfig settings;
    settings.TP_Type = 1;
    settings.TP_Inner_Fan_Value0 = 60;
    settings.BRI_Value0 = 77;
    rig.controller().ClearRequests();
    auto call = rig.Call();
    ASSERT_TRUE(SendMfcConfigToAll(call, rig.catalog, "Config", settings, 0));
    const auto writes = Sent(rig.controller(), 0x60);
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].dst, 0x4000);
    EXPECT_EQ(rig.sim.link.nReadWaitTimeOut, 7200u);
    for (std::size_t c = 0; c < 2; ++c) {
        const sim::SimCard* card = rig.controller().MultiFunctionCard(0, 0, c);
        EXPECT_EQ(card->memory.Read(0, 177), BuildMfcConfigBlock(settings)) << c;
        EXPECT_EQ(card->memory.Read(kMfcBrightAddress, 67), BuildMfcBrightBlock(settings)) << c;
        // Apply bits 0 and 1 must both be set; other bits of the register are masked out of the
        // comparison.
        EXPECT_EQ(card->registers[1] & 0x03, 0x03);
        // The order matters as well: block 0 is saved before block 1.
        EXPECT_EQ(card->savedBlocks, (Bytes{0, 1}));
    }
}

// The state starts at -1, which no level equals, so the first pass writes the brightness and
// remembers 63 (16 x 4 - 1). The second pass gets the same state object and must find nothing to
// send.
TEST(MfcOperationsTest, MonitorReadsTheSensorsAndFollowsTheLevelOnlyWhenItChanges) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(2, 1));
    Bytes area(80, 0);
    area[49] = 0xFF;  // brightness sensor online
    area[52] = 4;     // level 4: register value 63
    rig.controller().MultiFunctionCard(0, 0, 0)->memory.Write(kMfcStatusAddress, area);
    cfg::tag_MfcConfig settings;
    settings.BRI_Auto = true;
    TMfcMonitorState state;
    auto call = rig.Call();
    ASSERT_TRUE(MonitorMfcs(call, rig.catalog, "Monitor", settings, cfg::Sync_Mode, state));
    EXPECT_EQ(state.LastAutoBrightLevel, 63);
    // The second receiving card is read to show that the level reaches beyond the first card of
    // the port.
    EXPECT_EQ(rig.controller().ReceivingCard(0, 0, 1)->memory.Read(0x80, 1), Bytes{63});

    rig.controller().ClearRequests();
    ASSERT_TRUE(MonitorMfcs(call, rig.catalog, "Monitor", settings, cfg::Sync_Mode, state));
    for (const auto& r : rig.controller().Requests())
        EXPECT_FALSE(r.command == 0x60 && r.controllerClass == 1) << "no brightness write for the same level";

    // A status area that is not 80 bytes long is a failed read.
    rig.controller().SetCommandHandler(0x61, [](sim::SimCard& card, std::span<const uint8_t> data) {
        // A read request carries a 32-bit address and a 16-bit length, low bytes first. The last
        // address byte is widened before the shift by 24, because as a plain int it could run into
        // the sign bit.
        const uint32_t address =
            data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<uint32_t>(data[3]) << 24);
        const std::size_t length = data[4] | (data[5] << 8);
        // The braces make a vector of one zero byte, which goes ahead of the memory contents.
        Bytes reply{0};
        // The multi-function card answers its status area short; every other read as usual.
        const auto bytes = card.memory.Read(address, card.controllerClass == 3 ? length / 2 : length);
        reply.insert(reply.end(), bytes.begin(), bytes.end());
        return reply;
    });
    EXPECT_FALSE(MonitorMfcs(call, rig.catalog, "Monitor", settings, cfg::Sync_Mode, state));
}

// With the interrupt flag set the walk must stop before it reaches a card and return false. The
// flag is cleared by hand below, and the same call then succeeds, so the interruption leaves
// nothing behind that blocks the next pass.
TEST(MfcOperationsTest, MonitorGivesWayToARequestOfHigherPriority) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(1, 2));
    cfg::tag_MfcConfig settings;
    TMfcMonitorState state;
    auto call = rig.Call();
    rig.sim.guard.LinkInterruptRequested = true;
    rig.controller().ClearRequests();
    EXPECT_FALSE(MonitorMfcs(call, rig.catalog, "Monitor", settings, cfg::Sync_Mode, state));
    for (const auto& r : rig.controller().Requests())
        EXPECT_NE(r.controllerClass, 3) << "no multi-function card is read";
    rig.sim.guard.LinkInterruptRequested = false;
    EXPECT_TRUE(MonitorMfcs(call, rig.catalog, "Monitor", settings, cfg::Sync_Mode, state));
}

// Every card sends its own report with a record and the share of cards done, rounded to whole
// percent: 1 of 3 is 33, 2 of 3 is 67, 3 of 3 is 100.
TEST(MfcOperationsTest, CardsOfAPortReportTheirShareAndVersions) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(1, 3));
    win::MessageWindow window;
    std::vector<TStatusReport> reports;
    // The message carries only an id; the report itself is fetched from the guard with it. An id
    // without a report is skipped.
    window.Bind(WM_SEND_STATUS, [&](win::WParam, win::LParam id) {
        if (auto report = rig.sim.guard.TakeReport(id)) reports.push_back(*report);
        return 0;
    });
    // Built by hand instead of with rig.Call(), because the reports must go to this test's window.
    TCommandCall call{rig.sim.guard, rig.sim.link, rig.packet, rig.status, window.handle()};
    ASSERT_TRUE(ReadMfcVersions(call, rig.catalog, "Version"));
    // The status messages are delivered here, so the list of reports must not be examined earlier.
    QCoreApplication::processEvents();
    std::vector<uint32_t> percent;
    std::vector<uint16_t> types;
    for (const auto& r : reports) {
        // Reports without a record carry status text only, such as the closing message checked at
        // the end.
        if (!r.Record) continue;
        EXPECT_EQ(r.Record->Kind, kReportVersion);
        EXPECT_TRUE(r.Status.bReadData);
        percent.push_back(r.Status.nPercentValue);
        types.push_back(std::any_cast<cfg::tag_ReadVersion>(r.Record->Data).Controller_Type);
    }
    EXPECT_EQ(percent, (std::vector<uint32_t>{33, 67, 100}));
    EXPECT_EQ(types, std::vector<uint16_t>(3, sim::kSimMultiFunctionType));
    EXPECT_EQ(reports.back().Status.szMessagestr, "Version successfully!");
}

// Both devices of the cascade have one multi-function card on their first port. The cards must be
// added to the configuration before the rig is built from it. Bit 0x08 of a device's register 0
// marks its open route and has to be clear again after success as well as after failure.
TEST(MfcOperationsTest, CascadeWalkWritesEveryDeviceAndReleasesItsRoute) {
    sim::SimConfig config = testing::Cascade(2, 1);
    for (auto& device : config.sendDevices)
        device.ports[0].multiFunctionCards = 1;
    LinkOpRig rig(config);
    cfg::tag_MfcConfig settings;
    settings.TP_Type = 2;
    settings.HUM_Type = 2;
    auto call = rig.Call();
    ASSERT_TRUE(SendMfcConfigToAll(call, rig.catalog, "Config", settings, 0));
    for (std::size_t d = 0; d < 2; ++d) {
        EXPECT_EQ(rig.controller().MultiFunctionCard(d, 0, 0)->memory.Read(0, 177),
                  BuildMfcConfigBlock(settings))
            << d;
        EXPECT_EQ(rig.controller().SendDevice(d)->registers[0] & 0x08, 0) << "route bit of device " << d;
    }

    // A card of the second device that refuses the write ends the walk; its device is released.
    rig.controller().MultiFunctionCard(1, 0, 0)->muted.insert(0x60);
    // The second device's card no longer answers the memory write, so the walk fails there, after
    // its route was opened. The next check shows that the route is closed on this path too.
    EXPECT_FALSE(SendMfcConfigToAll(call, rig.catalog, "Config", settings, 0));
    EXPECT_EQ(rig.controller().SendDevice(1)->registers[0] & 0x08, 0);
    EXPECT_NE(rig.status.szMessagestr.find("failed!"), std::string::npos) << rig.status.szMessagestr;
}

// A port with receiving cards alone counts as having nothing to do, and that is a failure with its
// own message, not an empty success.
TEST(MfcOperationsTest, NoMultiFunctionCardIsReported) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(2, 0));
    auto call = rig.Call();
    EXPECT_FALSE(ReadMfcVersions(call, rig.catalog, "Version"));
    EXPECT_EQ(rig.status.szMessagestr, "Did not search the multi function card!");
}

// The whole 1024-byte default block must be in the card's memory. Unlike the configuration walk,
// only block 0 is saved, and the card is restarted exactly once.
TEST(MfcOperationsTest, DefaultsWriteTheFactoryBlockSaveAndRestart) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(1, 1));
    auto call = rig.Call();
    ASSERT_TRUE(SetMfcDefaultParams(call, rig.catalog, "Defaults"));
    const sim::SimCard* card = rig.controller().MultiFunctionCard(0, 0, 0);
    EXPECT_EQ(card->memory.Read(0, 1024), BuildMfcDefaultBlock());
    EXPECT_EQ(card->savedBlocks, Bytes{0});
    EXPECT_EQ(card->restarts.size(), 1u);
    // The route to the device must be closed again after the restart.
    EXPECT_EQ(rig.controller().SendDevice(0)->registers[0] & 0x08, 0);
}

}  // namespace
}  // namespace kav::link
