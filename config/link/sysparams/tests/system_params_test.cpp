// The connection send and the single-card send against the simulated controllers.
#include "config/link/sysparams/system_params.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "config/link/backup/backup_blocks.h"
#include "config/link/cardblocks/block_written.h"
#include "config/link/commands/command_codes.h"
#include "config/link/flashsave/rxc_flash_save.h"
#include "config/link/operations/operation_table.h"
#include "config/link/readback/config_readback.h"
#include "config/link/screensend/screen_requests.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/link/sysparams/send_device_params.h"
#include "config/link/sysparams/single_card.h"
#include "config/link/txcarea/txc_area.h"
#include "config/model/registers/tests/catalog_fixture.h"
#include "sim/controller/sim_factory_images.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
// The test cards hold this code low byte first, so 0x0123 lies in flash as 0x23, 0x01 after two
// zero bytes.
constexpr uint16_t kFunctionCode = 0x0123;
constexpr uint32_t kLocation1 = 0x100000;

// A test describes the screen with Configure, brings up the simulated controllers with Start, and
// then reads the outcome from the rig's request log, the simulated cards' memory and flash, and
// the status text. Configure and Start take separate counts so that a port can carry fewer cards
// than the configuration needs.
class SystemParamsTest : public cfg::test::CatalogFixture {
  protected:
    void SetUp() override {
        CatalogFixture::SetUp();
        scan_ = cfg::test::MakeScan(16, 0, 1, 32);
    }
    void TearDown() override { CatalogFixture::TearDown(); }
    // `configured` numbered cards on port 0 of device 0, 64 pixels apart.
    void Configure(uint32_t configured) {
        // SetOrd counts from 1 and RealOrd from 0, so the third card has SetOrd 3, RealOrd 2 and X
        // 128. The requests address cards from 0 as well.
        for (uint32_t n = 1; n <= configured; ++n) {
            auto card = std::make_unique<cfg::TRxc>();
            card->SetOrd = n;
            card->RealOrd = n - 1;
            card->Seted = true;
            card->X = 64 * (n - 1);
            card->Width = 64;
            screen().AddRxc(std::move(card));
        }
    }
    // A new rig replaces the old one, so a second Start in the same test begins with fresh
    // controllers; the prompter and the model stay as they were.
    void Start(uint16_t found) {
        rig_ = std::make_unique<testing::LinkOpRig>(sim::testing::SerialSimRig::OneDeviceWithCards(found, 0),
                                                    &prompter_);
        ASSERT_TRUE(rig_->opened);
        for (std::size_t c = 0; c < found; ++c)
            rig_->controller().ReceivingCard(0, 0, c)->flash.Write(
                kLocation1 + 27, Bytes{0, 0, kFunctionCode & 0xFF, kFunctionCode >> 8});
    }
    // Destinations of the block saves sent to receiving cards. Being a set, it shows which cards
    // were saved but neither the order nor how often.
    std::set<uint16_t> SparaWrites() {
        std::set<uint16_t> out;
        for (const auto& r : rig_->controller().Requests())
            if (r.command == kCmdBlockSave && r.controllerClass == 1) out.insert(r.dst);
        return out;
    }

    // Declared before the rig, which is given a pointer to it, so that it is destroyed after the
    // rig.
    win::ScriptedPrompter prompter_;
    std::unique_ptr<testing::LinkOpRig> rig_;
    cfg::ScanJson scan_;
    TBlockWritten written_;
};

// Ten cards are needed and seven found, so 10 - (10 - 7) = 7 cards are written, those at addresses
// 0 to 6.
TEST_F(SystemParamsTest, ShortPortWritesThePresentCardsAfterOk) {
    Configure(10);
    Start(7);
    // The answer has to be queued before the send, because the question comes up inside the call.
    prompter_.Queue(win::PromptResult::Ok);
    auto call = rig_->Call();
    ASSERT_TRUE(SendPortSystemParameters(call, rig_->catalog, "Connect", tx, 0));
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_TRUE(prompter_.asked()[0].text.ends_with(" continue?"));
    EXPECT_EQ(prompter_.asked()[0].buttons, win::PromptButtons::OkCancel);
    EXPECT_EQ(SparaWrites(), (std::set<uint16_t>{0, 1, 2, 3, 4, 5, 6}));
    const auto requests = rig_->controller().Requests();
    const auto& last = requests.back();
    EXPECT_EQ(last.command, kCmdControlWrite);
    EXPECT_EQ(last.dst, 0x0FFE);
    EXPECT_EQ(last.data, (Bytes{1, 0x03, 1, 0x03}));
    // The wait follows the seven cards written, not the ten configured: 7 * 3600 = 25200.
    EXPECT_EQ(rig_->sim.link.nReadWaitTimeOut, 7u * 3600u);
    // The card's position block: its place less the port origin, its address and size.
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 3)->savedBlocks, (Bytes{0, 1}));
    EXPECT_EQ(rig_->status.szMessagestr, "Connect successfully!");
}

// When the operator declines, the call fails before the first block save, and the status carries
// the short-port message with another ending than the question had.
TEST_F(SystemParamsTest, CancelOrNoUsableCardStopsBeforeWriting) {
    Configure(10);
    Start(7);
    prompter_.Queue(win::PromptResult::Cancel);
    auto call = rig_->Call();
    EXPECT_FALSE(SendPortSystemParameters(call, rig_->catalog, "Connect", tx, 0));
    EXPECT_TRUE(SparaWrites().empty());
    EXPECT_TRUE(rig_->status.szMessagestr.ends_with("to receiver card, please re-confirm!"))
        << rig_->status.szMessagestr;
}

// Two cards are needed and two are present, so no answer is queued for the operator. The checks
// follow the send through its stages: the device's area, the cards' blocks, the backup and the
// released lock.
TEST_F(SystemParamsTest, WholeSystemWritesTheAreaLocksAndBacksUp) {
    Configure(2);
    tx.GetTxc(0).LCD_H = 1024;  // the simulated send card's firmware is limited to 1024 lines
    Start(2);
    auto call = rig_->Call();
    ASSERT_TRUE(SendSystemParameters(call, rig_->catalog, "System", tx, 0)) << rig_->status.szMessagestr;
    sim::SimCard& device = *rig_->controller().SendDevice(0);
    // The area is copied into a Bytes so that both sides of the comparison have the same type; 50
    // bytes are read back, so the area must be exactly that long to match.
    EXPECT_EQ(device.memory.Read(kTxcAreaAddress, 50), [&] {
        const auto area = TxcAreaBytes(tx.GetTxc(0));
        return Bytes(area.begin(), area.end());
    }());
    EXPECT_EQ(device.registers[0] & 0x08, 0) << "route bit cleared";
    EXPECT_EQ(SparaWrites(), (std::set<uint16_t>{0, 1}));
    const auto block = BuildScreenBackupBlock(tx);
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 1)->flash.Read(0x1E2000, 5),
              Bytes(block.begin(), block.begin() + 5))
        << "the backup block's header";
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 0)->registers[0] & 0x06, 0) << "unlocked again";
    EXPECT_EQ(rig_->status.szMessagestr, "System successfully!");
}

// The operator's order in the configuration window, on the controller simulator as its program starts
// (four ports, each with a multi-function card, the cards' factory images in place): send the screen,
// save it in the cards' flash, read it back.
TEST_F(SystemParamsTest, SentAndSavedScreenReadsBack) {
    Configure(2);
    tx.GetTxc(0).LCD_H = 1024;
    sim::SimConfig config;
    // All four ports carry cards although the configured ones are all on port 0, so the send has
    // to cope with ports that the configuration does not use.
    config.sendDevices[0].ports.assign(4, sim::SimPortConfig{2, 1});
    rig_ = std::make_unique<testing::LinkOpRig>(config, &prompter_);
    ASSERT_TRUE(rig_->opened);
    sim::InstallFactoryImages(rig_->controller());
    // Written after the factory images, so that this code is what the flash holds when the send
    // begins, whatever the images put there.
    for (std::size_t c = 0; c < 2; ++c)
        rig_->controller().ReceivingCard(0, 0, c)->flash.Write(
            kLocation1 + 27, Bytes{0, 0, kFunctionCode & 0xFF, kFunctionCode >> 8});
    {
        auto call = rig_->Call();
        ASSERT_TRUE(SendSystemParameters(call, rig_->catalog, "Send", tx, 0)) << rig_->status.szMessagestr;
    }
    {
        TBlockFlags all{};
        all.fill(true);
        auto call = rig_->Call();
        ASSERT_TRUE(SaveRxcParamsToFlash(call, rig_->catalog, "Save", all)) << rig_->status.szMessagestr;
    }
    std::unique_ptr<cfg::TTx> back;
    auto call = rig_->Call();
    // The callback returns default limits whatever number it is given, and the other two members
    // of the environment stay empty.
    const TReadBackEnv env{[](uint16_t) { return std::optional<TLoadLimits>(TLoadLimits{}); }, {}, {}};
    ASSERT_TRUE(ReadBackConfiguration(call, rig_->catalog, env, "Readback", back))
        << rig_->status.szMessagestr;
    ASSERT_TRUE(back);
    EXPECT_EQ(back->TxcCount(), tx.TxcCount());
    EXPECT_NE(rig_->status.szMessagestr, "Send card did not find the backup data information!");
}

// The frame rate the screens' timing is computed from comes back from the sending device's own
// parameters, which both sends write and save.
TEST_F(SystemParamsTest, TheSendDevicesFrameRateAndResolutionReadBackAsSent) {
    using Send = bool (*)(TCommandCall&, const TControllerLookup&, const std::string&, cfg::TTx&);
    const struct {
        const char* name;
        Send send;
    } cases[] = {
        {"system", [](TCommandCall& c, const TControllerLookup& l, const std::string& t,
                      cfg::TTx& x) { return SendSystemParameters(c, l, t, x, 0); }},
        {"device", [](TCommandCall& c, const TControllerLookup& l, const std::string& t,
                      cfg::TTx& x) { return WriteSendDeviceParameters(c, l, t, x); }},
    };
    Configure(1);
    tx.GetTxc(0).LCD_H = 1024;
    tx.GetTxc(0).DVI_Frame = 50;
    tx.GetTxc(0).Resolution_W = 1280;
    tx.GetTxc(0).Resolution_H = 720;
    for (const auto& c : cases) {
        // A fresh rig for each case, or the second read-back could find the values left by the
        // first send.
        Start(1);
        {
            auto call = rig_->Call();
            ASSERT_TRUE(c.send(call, rig_->catalog, "Send", tx))
                << c.name << ": " << rig_->status.szMessagestr;
        }
        std::unique_ptr<cfg::TTx> back;
        auto call = rig_->Call();
        const TReadBackEnv env{[](uint16_t) { return std::optional<TLoadLimits>(TLoadLimits{}); }, {}, {}};
        ASSERT_TRUE(ReadBackConfiguration(call, rig_->catalog, env, "Readback", back))
            << c.name << ": " << rig_->status.szMessagestr;
        ASSERT_TRUE(back);
        EXPECT_EQ(back->GetTxc(0).DVI_Frame, 50u) << c.name;
        EXPECT_EQ(back->GetTxc(0).Resolution_W, 1280) << c.name;
        EXPECT_EQ(back->GetTxc(0).Resolution_H, 720) << c.name;
    }
}

TEST_F(SystemParamsTest, SendDeviceSettingsEndWithTheBackup) {
    Configure(1);
    tx.GetTxc(0).LCD_H = 1024;
    tx.FPS_Half_Flag = 1;
    Start(1);
    auto call = rig_->Call();
    ASSERT_TRUE(WriteSendDeviceParameters(call, rig_->catalog, "Device", tx)) << rig_->status.szMessagestr;
    sim::SimCard& device = *rig_->controller().SendDevice(0);
    EXPECT_EQ(device.memory.Read(kFrameByteAddress, 1), Bytes{1});
    EXPECT_EQ(device.savedBlocks, Bytes{0}) << "block 0 of the device";
    EXPECT_EQ(device.flash.Read(3776512, 2), (Bytes{0xCC, 0})) << "the catalog's backup area of the device";
    EXPECT_EQ(rig_->status.szMessagestr, "Device successfully!");

    tx.GetTxc(0).LCD_H = 1080;  // refused by the old firmware: nothing more, and the screen unlocked
    rig_->controller().ClearRequests();
    EXPECT_FALSE(WriteSendDeviceParameters(call, rig_->catalog, "Device", tx));
    EXPECT_NE(rig_->status.szMessagestr.find("does not support 1080 points"), std::string::npos);
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 0)->registers[0] & 0x06, 0);
}

// One device's refused backup does not keep the devices after it from their areas; the run fails.
TEST_F(SystemParamsTest, RefusedBackupOfTheFirstDeviceStillGivesTheSecondItsArea) {
    Configure(1);
    tx.FPS_Half_Flag = 1;
    tx.GetTxc(0).LCD_H = 1024;
    tx.AddTxc(std::make_unique<cfg::TTxc>());
    tx.GetTxc(1).LCD_W = 640;
    tx.GetTxc(1).LCD_H = 480;
    rig_ = std::make_unique<testing::LinkOpRig>(testing::Cascade(2, 1), &prompter_);
    ASSERT_TRUE(rig_->opened);
    // The first device no longer answers erase commands, so its backup cannot succeed, while its
    // other commands still work.
    rig_->controller().SendDevice(0)->muted.insert(kCmdFlashErase);
    auto call = rig_->Call();
    EXPECT_FALSE(WriteSendDeviceParameters(call, rig_->catalog, "Device", tx));
    EXPECT_EQ(rig_->status.szMessagestr, "Device failed!");
    // Both devices get the same checks: the failed erase must cost neither of them the frame byte
    // or the save of block 0.
    for (std::size_t d = 0; d < 2; ++d) {
        const sim::SimCard& device = *rig_->controller().SendDevice(d);
        EXPECT_EQ(device.memory.Read(kFrameByteAddress, 1), Bytes{1}) << d;
        EXPECT_EQ(device.savedBlocks, Bytes{0}) << d;
    }
    // The resolution block of the second device: its own load area, 640 x 480.
    EXPECT_EQ(rig_->controller().SendDevice(1)->memory.Read(kResolutionAddress + 4, 4),
              (Bytes{0x80, 0x02, 0xE0, 0x01}));
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 0)->registers[0] & 0x06, 0) << "unlocked";
}

// Here the request passes through the worker thread and the registered operations rather than a
// direct call of the send, and the outcome is read from the link's SendResult.
TEST_F(SystemParamsTest, ConfigurationThatFailsItsCheckSendsNothing) {
    Configure(2);
    screen().GetRxc(1).Seted = false;  // a used card without its number
    screen().Connect = cfg::Standard_Connect;
    screen().ColCount = 2;
    screen().RowCount = 1;
    sim::testing::SerialSimRig sim(sim::testing::SerialSimRig::OneDeviceWithCards(2, 0), &prompter_);
    TCommunicateThread worker(sim.guard, sim.link);
    const TControllerLookup catalog(cfg::LibraryCatalogs().controllers.list, cfg::LibraryCatalogs().mutex);
    RegisterLinkOperations(worker, catalog);
    sim.link.SendType = cfg::SendType_Rxc_SPARA;
    TScreenSendRequest request;
    // The request holds plain pointers, so the model and the written marks must outlive the
    // worker's run.
    request.Tx = &tx;
    request.Written = &written_;
    worker.SendCommand(sim.link, "Connect", 0, request);
    // The worker finishes on its own thread; the loop polls for at most 60 seconds, and the
    // assertion after it turns a timeout into a failure instead of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (worker.FinishedCount() < 1 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(worker.FinishedCount(), 1u);
    EXPECT_EQ(sim.link.SendResult, cfg::seSendError);
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text, "Screen 1 is not configured with the receiver card!");
    // Other requests may still have gone out before the refusal, so only memory writes are ruled
    // out.
    for (const auto& r : sim.controller.Requests())
        EXPECT_NE(r.command, kCmdMemoryWrite) << "nothing written";
}

// CurRxcOrd and AloneRxcSend pick the card for one send, and the send clears them when it ends.
// Three outcomes are tried: not marked, sent, and a number beyond the port.
TEST_F(SystemParamsTest, SingleCardMarksAreResetWhateverTheOutcome) {
    Configure(4);
    Start(4);
    auto call = rig_->Call();
    rig_->sim.link.CurRxcOrd = 3;
    rig_->sim.link.AloneRxcSend = false;  // not marked: refused
    const TScreenSendArgs args{tx, 0, scan_, "Single", true, written_, folder.path() / "Config"};
    EXPECT_FALSE(SendSingleRxcParameters(call, rig_->catalog, args));
    EXPECT_EQ(rig_->sim.link.CurRxcOrd, 0u);
    EXPECT_EQ(rig_->status.szMessagestr, "Single failed!");

    // The refused call has reset the number, so both marks are set again.
    rig_->sim.link.AloneRxcSend = true;
    rig_->sim.link.CurRxcOrd = 3;
    // Raised beforehand so that the check after the send shows it was cleared.
    written_.Set(Flag_USER);
    // Drops the requests of the refused call, so the address check below sees this send alone.
    rig_->controller().ClearRequests();
    ASSERT_TRUE(SendSingleRxcParameters(call, rig_->catalog, args));
    EXPECT_FALSE(rig_->sim.link.AloneRxcSend);
    EXPECT_EQ(rig_->sim.link.CurRxcOrd, 0u);
    EXPECT_FALSE(written_.Get(Flag_USER)) << "everything was saved";
    sim::SimCard& card = *rig_->controller().ReceivingCard(0, 0, 2);
    EXPECT_EQ(card.savedBlocks.size(), 11u);
    const auto block = BuildScreenBackupBlock(tx);
    EXPECT_EQ(card.flash.Read(0x1E2000, block.size()), block);
    EXPECT_EQ(rig_->controller().SendDevice(0)->registers[0] & 0x08, 0);
    for (const auto& r : rig_->controller().Requests())
        if (r.controllerClass == 1 && r.command == kCmdMemoryWrite) {
            EXPECT_EQ(r.dst, 2) << "only card 3 is written";
        }

    rig_->sim.link.AloneRxcSend = true;
    rig_->sim.link.CurRxcOrd = 6;  // more than the port carries
    EXPECT_FALSE(SendSingleRxcParameters(call, rig_->catalog, args));
    EXPECT_FALSE(rig_->sim.link.AloneRxcSend);
    EXPECT_EQ(rig_->sim.link.CurRxcOrd, 0u);
}

TEST_F(SystemParamsTest, SingleCardTakesItsNeighboursBrightnessOrKeepsItsOwn) {
    Configure(4);
    Start(4);
    auto call = rig_->Call();
    const TScreenSendArgs args{tx, 0, scan_, "Single", true, written_, folder.path() / "Config"};
    const struct {
        uint32_t number;
        std::size_t neighbour;  // index of the card whose level is copied
        bool neighbourAnswers;
        uint8_t expected;
    } cases[] = {
        {3, 0, true, 77},    // a later card copies the port's first card
        {1, 1, true, 77},    // the first card copies the second
        {3, 0, false, 200},  // no answer: the card keeps its own level, never the full one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        sim::SimCard& neighbour = *rig_->controller().ReceivingCard(0, 0, c.neighbour);
        sim::SimCard& card = *rig_->controller().ReceivingCard(0, 0, c.number - 1);
        // Both levels are set anew in every round because the cards keep what the previous round
        // wrote: after the first case card 3 holds 77, and without the reset the last case could
        // not show 200.
        neighbour.memory.Write(0x80, Bytes{77});
        card.memory.Write(0x80, Bytes{200});
        // Muting outlasts a round, so it is cleared before the case decides; only memory reads are
        // muted, and writes are still answered.
        neighbour.muted.clear();
        if (!c.neighbourAnswers) neighbour.muted.insert(kCmdMemoryRead);
        // The previous send has cleared these marks, so they are set for every round.
        rig_->sim.link.AloneRxcSend = true;
        rig_->sim.link.CurRxcOrd = c.number;
        ASSERT_TRUE(SendSingleRxcParameters(call, rig_->catalog, args));
        EXPECT_EQ(card.memory.Read(0x80, 1), Bytes{c.expected});
    }
}

}  // namespace
}  // namespace kav::link
