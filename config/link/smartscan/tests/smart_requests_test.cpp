// The smart-scan steps as the worker's requests, against the simulated controllers: the route bit
// around each write, the card writes, and the message 1125 before the final report.
#include "config/link/smartscan/smart_requests.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <thread>

#include "config/link/frame/encoding_helpers.h"
#include "config/link/guard/link_messages.h"
#include "config/link/operations/operation_table.h"
#include "config/link/smartscan/chip_switch.h"
#include "config/link/smartscan/smart_writes.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/registers/pwm_model_factory.h"
#include "config/model/registers/tests/catalog_fixture.h"
#include "config/model/registers/tests/register_fixture.h"
#include "platform/win/prompt.h"
#include "sim/controller/testing/serial_sim_rig.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
// Address of the simulated card that the steps work on; the filters below use it to separate its
// traffic from the sending device's.
constexpr uint16_t kCard = 1;
constexpr uint32_t kLocation1 = 0x100000;  // location 1 of the simulated cards
constexpr uint16_t kChipCode = 0x0123;     // the function code the catalog's chip asks for (291)
constexpr const char* kRepowerText =
    "The receiver card firmware jumps and needs to be re powered. Please re-power the receiver card.";

// Runs one wizard step at a time through the real worker thread against a simulated serial link,
// and records the window messages it sends. The tests judge a step by the simulator's request log,
// memory and registers, by the link's send result and by the prompts.
class SmartScanRequestTest : public cfg::test::RegisterFixture {
  protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        cfg::InstallPwmModelFactory();
        // The controller catalog is loaded twice: this copy serves the lookup the worker uses and
        // may be changed by a test, while the library's copy below stays as loaded.
        catalogs_ = cfg::LoadControllerList();
        catalog_ = std::make_unique<TControllerLookup>(catalogs_.list, mutex_);
        cfg::LibraryCatalogs().controllers = cfg::LoadControllerList();
        // Selects the plain table builder in the trial configuration; the high-refresh one is not
        // reached by these tests.
        tx.Rxc_HighRefresh = 0;
        worker_ = std::make_unique<TCommunicateThread>(sim_.guard, sim_.link);
        RegisterLinkOperations(*worker_, *catalog_);
        window_.Bind(WM_SEND_STATUS, [this](win::WParam, win::LParam id) {
            // Only a message whose report can still be taken counts, and its text replaces the one
            // before, so lastText_ ends up with the last report.
            if (auto report = sim_.guard.TakeReport(id)) {
                messages_.push_back(WM_SEND_STATUS);
                lastText_ = report->Status.szMessagestr;
            }
            return 0;
        });
        window_.Bind(WM_SMART_SCAN_DONE, [this](win::WParam, win::LParam) {
            messages_.push_back(WM_SMART_SCAN_DONE);
            return 0;
        });
    }
    void TearDown() override {
        // The worker goes first, so that its thread no longer runs when the catalogs are emptied.
        worker_.reset();
        cfg::LibraryCatalogs().controllers = cfg::TCatalog{};
        cfg::LibraryCatalogs().chips = cfg::TCatalog{};
        RegisterFixture::TearDown();
    }
    // A set of arguments that addresses the card under trial with a default scan. It points to the
    // fixture's own configuration, so a change a test makes to tx also reaches arguments made
    // earlier.
    TSmartScanArgs Args() {
        TSmartScanArgs a;
        a.Dst_addr = kCard;
        a.ReadSrc_addr = kCard;
        a.StartDst_addr = 0;
        a.rxcDataFlowWaitTime = 3600;
        a.Tx = &tx;
        a.ScanObj = BuildDefaultScanJson(false, true, 16, 1, 0);
        return a;
    }
    // True means that the worker finished the step in time, not that the step succeeded; success
    // is read from the link's SendResult.
    bool Run(cfg::TSendType kind, const TSmartScanArgs& args) {
        sim_.link.SendType = kind;
        // Read before the command is queued; a quick step could otherwise finish first and the
        // loop would wait for a count that never comes.
        const uint64_t before = worker_->FinishedCount();
        worker_->SendCommand(sim_.link, "Step", window_.handle(), args);
        // Has to stay well above the 10 seconds a restart waits, or the restart case would look
        // unfinished.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The window's messages are delivered on this thread, so the loop keeps processing events
        // instead of just sleeping.
        while (worker_->FinishedCount() == before && std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One more round for messages that were posted just before the count went up.
        QCoreApplication::processEvents();
        return worker_->FinishedCount() > before;
    }
    std::vector<sim::SimRequest> Requests() { return sim_.controller.Requests(); }

    // Card kCard holds an image of `code` in location 1 and runs `running`.
    void CardImage(uint16_t code, uint8_t running) {
        sim::SimCard& card = *sim_.controller.ReceivingCard(0, 0, kCard);
        // The code follows two zero bytes, low byte first, so it lies at offset 29 of the image:
        // 0x0123 is stored as 0x23, 0x01.
        card.flash.Write(kLocation1 + 27,
                         Bytes{0, 0, static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8)});
        // The first version byte tells which location the card runs, so setting it apart from the
        // image lets a test choose whether a switch is needed.
        card.version[0] = running;
    }
    // The receiving cards of the catalog as boards that cannot jump to another image by command.
    void LatticeCards() {
        // Changes the fixture's catalog for the rest of the test; nothing sets it back before the
        // next SetUp.
        cfg::FindControllerByType(catalogs_.list, sim::kSimReceivingCardType)
            .controller.attribute("Lattice_ECP5U")
            .set_value(1);
    }
    std::vector<sim::SimRequest> ToCard(uint8_t command) {
        std::vector<sim::SimRequest> out;
        // Keeps the order of the log. The class is tested as well as the address, so only requests
        // made to a receiving card are counted.
        for (const auto& r : Requests())
            if (r.dst == kCard && r.controllerClass == 1 && r.command == command) out.push_back(r);
        return out;
    }

    // Declared before the simulated link, which is given its address.
    win::ScriptedPrompter prompter_;
    cfg::TCatalog catalogs_;
    std::mutex mutex_;
    std::unique_ptr<TControllerLookup> catalog_;
    sim::testing::SerialSimRig sim_{sim::testing::SerialSimRig::OneDeviceWithCards(2, 0), &prompter_};
    std::unique_ptr<TCommunicateThread> worker_;
    win::MessageWindow window_;
    std::vector<uint32_t> messages_;
    std::string lastText_;
};

// Leaving the wizard takes the card back to the firmware it ran before: by a restart when it has to
// change location (by hand on a board that cannot jump), else by reloading its blocks and using them.
TEST_F(SmartScanRequestTest, LeavingTheWizardRestoresTheCardsFirmware) {
    struct Case {
        const char* name;
        uint8_t running;
        bool lattice;
        cfg::TSendResult result;
        bool restart;
        bool reload;
    };
    // The image is always in location 1, so running 1 means no switch and running 0 means one. The
    // case by hand has to stay last, because LatticeCards marks the cards for every case after it.
    const Case cases[] = {
        {"same location", 1, false, cfg::seOK, false, true},
        {"other location", 0, false, cfg::seOK, true, false},
        {"other location, by hand", 0, true, cfg::seFPGA_Manual_Restart, false, false},
    };
    for (const Case& c : cases) {
        if (c.lattice) LatticeCards();
        CardImage(kChipCode, c.running);
        // Drops the requests of the case before, so the counts below belong to this one.
        sim_.controller.ClearRequests();
        TSmartScanArgs args = Args();
        // Replaces the 0 of the default arguments, so the firmware selection starts at the card
        // itself.
        args.StartDst_addr = kCard;
        args.CurFirmware = 1;
        args.CurFunction_Code = kChipCode;
        ASSERT_TRUE(Run(cfg::SendType_SmartScan7, args)) << c.name;
        EXPECT_EQ(sim_.link.SendResult, c.result) << c.name;
        const auto restarts = ToCard(kCmdRestart);
        EXPECT_EQ(restarts.size(), c.restart ? 1u : 0u) << c.name;
        if (c.restart) {
            // The route bit released right after the restart, 10 s, then set again.
            const auto requests = Requests();
            std::size_t at = 0;
            while (at < requests.size() && requests[at].command != kCmdRestart)
                ++at;
            // Both requests after the restart are read below, so the log has to reach that far.
            ASSERT_LT(at + 2, requests.size()) << c.name;
            EXPECT_EQ(requests[at + 1].dst, 0xF000) << c.name;
            EXPECT_EQ(requests[at + 1].data, (Bytes{0, 0x08, 0, 0x00})) << c.name;
            // The gap between the two logged times shows that the wait lies between release and
            // renewed setting, while the card starts up.
            EXPECT_GE(requests[at + 2].at - requests[at + 1].at, std::chrono::milliseconds(10000)) << c.name;
        }
        const auto reloads = ToCard(kCmdBlockReload);
        const auto controls = ToCard(kCmdControlWrite);
        if (c.reload) {
            ASSERT_EQ(reloads.size(), 1u) << c.name;
            // One request asks for all blocks together.
            EXPECT_EQ(reloads[0].data, (Bytes{0x80, 0})) << c.name;
            ASSERT_EQ(controls.size(), 1u) << c.name;
            // 0x0F comes from the four flags the exit step sets after its reload.
            EXPECT_EQ(controls[0].data, (Bytes{1, 0x0F, 1, 0x0F})) << c.name;
        } else {
            // After a restart, or when the operator has to re-power the card, the step itself
            // sends neither a reload nor control bits.
            EXPECT_TRUE(reloads.empty()) << c.name;
            EXPECT_TRUE(controls.empty()) << c.name;
        }
        if (c.lattice) {
            EXPECT_EQ(lastText_, kRepowerText);
        }
        // Checked in every case, as the route frame has to release the bit whichever way the step
        // ends.
        EXPECT_EQ(sim_.controller.SendDevice(0)->registers[0] & 0x08, 0) << c.name << ": route bit released";
    }
}

// The chip step on a card without the chip's firmware: nothing written to it, the operator told why.
TEST_F(SmartScanRequestTest, ChipStepWithoutTheChipsFirmwareAsksForItFirst) {
    // The lookup needs a chip to find; with an empty catalog the step would stop earlier and give
    // another reason.
    cfg::LibraryCatalogs().chips =
        cfg::LoadCatalogText(cfg::test::kOneChipCatalog, "Root_ChipType", "Series_List");
    sim_.controller.SendDevice(0)->version[5] |= 0x10;  // firmware without the old port-height limit
    // 0x0456 differs from the 0x0123 the chip asks for, so the selection has no image to switch
    // to.
    CardImage(0x0456, 1);                               // location 1 holds another chip's image
    sim_.controller.ClearRequests();
    ASSERT_TRUE(Run(cfg::SendType_SmartScan1, Args()));
    EXPECT_EQ(sim_.link.SendResult, cfg::seNoFirmware);
    const auto asked = prompter_.asked();
    // One prompt only: the refusal must not also lead to a second warning.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Prompt");
    EXPECT_TRUE(asked[0].text.ends_with("Then the smart scan.")) << asked[0].text;
    EXPECT_GT(asked[0].text.size(), std::string("Then the smart scan.").size()) << "the reason comes first";
    // Looks at the card alone, because the trial area is still written to the sending device
    // before the firmware is checked.
    EXPECT_TRUE(ToCard(kCmdMemoryWrite).empty());
    EXPECT_TRUE(ToCard(kCmdRestart).empty());
    EXPECT_EQ(sim_.controller.SendDevice(0)->registers[0] & 0x08, 0) << "route bit released";

    // The operation itself: the card was found, its firmware is not the chip's.
    ASSERT_TRUE(sim_.guard.OpenLink(sim_.link));
    TPhy1Packet packet;
    packet.SetSrc_addr(kPcAddress);
    packet.SetDst_addr(kCard);
    packet.SetController_Class(1);
    cfg::tag_SendStatus status;
    TCommandCall call{sim_.guard, sim_.link, packet, status, 0};
    TChipSwitchOutcome outcome;
    // Called directly because the outcome stays inside the request and cannot be seen through the
    // worker.
    EXPECT_FALSE(
        SmartScanSwitchChipFirmware(call, *catalog_, kCard, tx, 512, 64, Args().ScanObj, 0xF000, outcome));
    // Closed again before the worker takes its next step on the same link.
    sim_.guard.CloseLink(sim_.link, true);
    EXPECT_TRUE(outcome.cardFound);
    EXPECT_FALSE(outcome.firmwareOk);
    EXPECT_FALSE(outcome.missingText.empty());

    // With the chip's image in place the same step writes the card.
    CardImage(kChipCode, 1);
    sim_.controller.ClearRequests();
    ASSERT_TRUE(Run(cfg::SendType_SmartScan1, Args()));
    EXPECT_EQ(sim_.link.SendResult, cfg::seOK);
    EXPECT_FALSE(ToCard(kCmdMemoryWrite).empty());
}

TEST_F(SmartScanRequestTest, PolarityStepIsFramedByTheRouteBit) {
    TSmartScanArgs args = Args();
    args.nDA = 0;
    ASSERT_TRUE(Run(cfg::SendType_SmartScan2, args));
    EXPECT_EQ(sim_.link.SendResult, cfg::seOK);
    EXPECT_EQ(sim_.controller.ReceivingCard(0, 0, 1)->memory.Read(kSmartDaAddress, 1), Bytes{0});
    // The whole log is compared, not only the card's part, so a stray request before, between or
    // after the four would fail the test.
    std::vector<std::pair<uint16_t, uint8_t>> order;
    for (const auto& r : Requests())
        order.emplace_back(r.dst, r.command);
    // Route bit set, the byte, the control bit that puts it to use, route bit released.
    const std::vector<std::pair<uint16_t, uint8_t>> expected = {{0xF000, kCmdControlWrite},
                                                                {kCard, kCmdMemoryWrite},
                                                                {kCard, kCmdControlWrite},
                                                                {0xF000, kCmdControlWrite}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(sim_.controller.SendDevice(0)->registers[0] & 0x08, 0);
    // Guards the index of the last but one message below.
    ASSERT_GE(messages_.size(), 2u);
    EXPECT_EQ(messages_[messages_.size() - 2], WM_SMART_SCAN_DONE) << "1125 before the final 1124";
    EXPECT_EQ(messages_.back(), WM_SEND_STATUS);
}

TEST_F(SmartScanRequestTest, RefusedByteSendsNoControlWrite) {
    // The simulated card stays silent to memory writes, which makes the first write of the step
    // fail.
    sim_.controller.ReceivingCard(0, 0, 1)->muted.insert(kCmdMemoryWrite);
    TSmartScanArgs args = Args();
    // The answer never comes, so a short wait keeps the test quick.
    args.rxcDataFlowWaitTime = 50;
    ASSERT_TRUE(Run(cfg::SendType_SmartScan3, args));
    EXPECT_TRUE(cfg::IsExchangeFailure(sim_.link.SendResult)) << "the card did not answer";
    // The sending device still gets control writes for the route bit, so only those to the card
    // are wrong here.
    for (const auto& r : Requests())
        if (r.dst == kCard) {
            EXPECT_NE(r.command, kCmdControlWrite);
        }
    EXPECT_EQ(sim_.controller.SendDevice(0)->registers[0] & 0x08, 0) << "released after the failure too";
}

TEST_F(SmartScanRequestTest, ModuleSizeStepWritesThePiecesAndTheTables) {
    TSmartScanArgs args = Args();
    args.nRealWidth = 256;
    args.nRealHeight = 64;
    ASSERT_TRUE(Run(cfg::SendType_SmartScan5, args));
    EXPECT_EQ(sim_.link.SendResult, cfg::seOK);
    sim::SimCard& card = *sim_.controller.ReceivingCard(0, 0, 1);
    // 256 is 0x0100 and 64 is 0x0040, each low byte first, with the width repeated after the
    // height.
    EXPECT_EQ(card.memory.Read(76, 6), (Bytes{0x00, 0x01, 0x40, 0x00, 0x00, 0x01}));
    EXPECT_EQ(card.memory.Read(2, 1), Bytes{16});
    // All three low bits show that the step got through the tables to its last write, since the
    // control bits end the chain.
    EXPECT_EQ(card.registers[1] & 0x07, 0x07);
    EXPECT_TRUE(card.savedBlocks.empty()) << "nothing is saved";
}

TEST_F(SmartScanRequestTest, ChipStepGivesTheSendCardATrialArea) {
    sim_.controller.SendDevice(0)->version[5] |= 0x10;  // firmware without the old port-height limit
    // Larger than the port limits on both sides, so the width and the height both have to be cut.
    tx.GetTxc(0).LCD_W = 1920;
    tx.GetTxc(0).LCD_H = 1080;
    // An origin other than zero, to show that the trial area resets it.
    tx.GetTxc(0).Resolution_X = 100;
    // Whether the chip step itself succeeds is left open; only the area written before it counts
    // here.
    Run(cfg::SendType_SmartScan1, Args());
    sim::SimCard& device = *sim_.controller.SendDevice(0);
    // The area is stored twice, 256 bytes apart, and both copies have to agree.
    for (uint32_t copy : {0u, 256u}) {
        const Bytes area = device.memory.Read(4 + copy, 50);
        // Each port has its position at zero, then 0x0500 = 1280 and 0x0200 = 512, low byte first.
        for (std::size_t port : {4u, 15u, 28u, 39u})
            EXPECT_EQ(Bytes(area.begin() + port, area.begin() + port + 8),
                      (Bytes{0, 0, 0, 0, 0x00, 0x05, 0x00, 0x02}))
                << "port at " << port << ", copy " << copy;
        // The picture starts at 0, 0 in spite of the 100 set above, and keeps its full size:
        // 0x0780 = 1920 and 0x0438 = 1080.
        EXPECT_EQ(device.memory.Read(56 + copy, 8), (Bytes{0, 0, 0, 0, 0x80, 0x07, 0x38, 0x04}));
    }
    EXPECT_EQ(device.registers[0] & 0x08, 0) << "route bit released";
}

TEST_F(SmartScanRequestTest, SaveWithoutANewScanReloadsAndStaysBusy) {
    TSmartScanArgs args = Args();
    // Ends the step after the reloads, before anything is sent for saving.
    args.bSmarted = false;
    ASSERT_TRUE(Run(cfg::SendType_SmartScan8, args));
    EXPECT_EQ(sim_.link.SendResult, cfg::seBusy);
    EXPECT_FALSE(sim_.controller.ReceivingCard(0, 0, 1)->reloadedBlocks.empty());
    // The sending device reloads its block 0 and nothing else.
    EXPECT_EQ(sim_.controller.SendDevice(0)->reloadedBlocks, Bytes{0});
    // The reloaded blocks were also put to use, so the card is left on its stored parameters
    // although the result is busy.
    EXPECT_EQ(sim_.controller.ReceivingCard(0, 0, 1)->registers[1] & 0x0F, 0x0F);
}

}  // namespace
}  // namespace kav::link
