// The screen-level sends against the simulated controllers: which cards each write reaches, with
// which reply wait and from which card the reply is awaited, the final control writes, the texts and
// the block-written flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <QCoreApplication>

#include "config/link/frame/encoding_helpers.h"
#include "config/link/guard/link_messages.h"
#include "config/link/screensend/display_send.h"
#include "config/link/screensend/module_sends.h"
#include "config/link/screensend/scan_send.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/registers/tests/catalog_fixture.h"
#include "sim/controller/sim_factory_images.h"
#include "sim/controller/sim_loader.h"
#include "testing/temp_program_folder.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint16_t kSeries2Type = 2579;
// 0x0123 is 291 in decimal, the Function_Code of the firmware row below. Change both together, or
// the simulated cards no longer hold the image the chip asks for.
constexpr uint16_t kFunctionCode = 0x0123;
constexpr uint32_t kLocation1 = 0x100000;  // location 1 of the simulated series-1 cards

// A driver chip whose firmware row asks for location 1 with kFunctionCode (series 1) and for the
// function code 0 (series 2).
constexpr const char* kChipCatalog = R"(
    <Root_ChipType><Series_List><Series>
      <ChipType Chip_Name="T" Chip_ID="0" Chip_ID_Sub="0" Chip_ID_Ord="0"><Firmware>
        <Firmware_Info HighRefresh="0" ModuleType="0" RouteSeq="1" Firmware_Location="1" Function_Code="291"
                       Firmware_Loc2nd="0" Function_Code2nd="0"/>
      </Firmware></ChipType>
    </Series></Series_List></Root_ChipType>)";

// Puts all cards on one port of the first sending device. A card's address is the port number
// times 0x1000 plus its position, so eight cards on port 1 are 0x1000 to 0x1007.
sim::SimConfig PortCards(std::size_t port, uint16_t cards) {
    sim::SimConfig config;
    config.sendDevices[0].ports[port] = sim::SimPortConfig{cards, 0};
    return config;
}

// A test first shapes the configuration, then calls Start for the simulated hardware, takes a call
// from the rig and runs a send with Args. The checks read the requests the simulator recorded, the
// cards' memory and registers, the status text and the written flags. The number of cards given to
// Start must fit the cards configured on the port where a test places them itself.
class ScreenSendTest : public cfg::test::CatalogFixture {
  protected:
    ScreenSendTest() : CatalogFixture(kChipCatalog) {}
    void SetUp() override {
        CatalogFixture::SetUp();
        scan_ = cfg::test::MakeScan(16, 0, 1, 32);
        // Module type 0 is the one the firmware row of the chip catalog is listed under, so the
        // row can be matched.
        screen().ModuleType = 0;
    }

    // Opens the simulator; every card runs location 1 with the chip's code there.
    void Start(const sim::SimConfig& config, bool series2 = false) {
        rig_ = std::make_unique<testing::LinkOpRig>(config, &prompter_);
        ASSERT_TRUE(rig_->opened);
        loader_.Install(rig_->controller());
        for (std::size_t p = 0; p < 4; ++p) {
            // Runs until the simulator has no further card on the port, so any card count in the
            // configuration is prepared in full.
            for (std::size_t c = 0;; ++c) {
                sim::SimCard* card = rig_->controller().ReceivingCard(0, p, c);
                if (card == nullptr) break;
                // The function code is stored low byte first at offset 27 + 2: 0x0123 is written
                // as 0x23, 0x01.
                card->flash.Write(kLocation1 + 27, Bytes{0, 0, kFunctionCode & 0xFF, kFunctionCode >> 8});
                if (!series2) continue;
                card->version = sim::MakeSimVersion(1, kSeries2Type);
                const uint16_t address = card->address;
                // The loader's card data is changed under the controller's lock, since the
                // simulator may be using it. The lambda returns 0 only to give Locked a result.
                rig_->controller().Locked([&] {
                    loader_.Card(address).firmwareList = {sim::SimFirmwareListEntry(0, 0, 0, 0x80000, 1)};
                    return 0;
                });
            }
        }
    }
    // A second screen; the cards of both screens sit on `port` of device 0.
    void TwoScreensOnPort(uint32_t port, int first, int second) {
        // The fixture already has screen 0, so only the second is created, with its device record
        // before any card. It needs module type 0 as well, for the same firmware row.
        tx.AddScreen(std::make_unique<cfg::TScreen>());
        tx.GetScreen(1).AddTxcInfo(std::make_unique<cfg::TTxcInfo>());
        tx.GetScreen(1).ModuleType = 0;
        // Screen 0 is filled first and so takes the front of the cable. With 3 and 5 cards on port
        // 1, screen 1 owns 0x1003 to 0x1007; Start must then be given 8 cards.
        for (int s = 0; s < 2; ++s) {
            for (int i = 0; i < (s == 0 ? first : second); ++i) {
                auto card = std::make_unique<cfg::TRxc>();
                card->TxcPortOrd = port;
                tx.GetScreen(s).AddRxc(std::move(card));
            }
        }
    }
    // The written flags are handed on with the arguments so that a test can read after the send
    // what it marked. The folder is the one in which the Silan test puts its data files.
    TScreenSendArgs Args(int screenIndex, bool save, const char* text = "Send") {
        return {tx, screenIndex, scan_, text, save, written_, folder.path() / "Config"};
    }
    std::vector<sim::SimRequest> Sent(uint8_t command) {
        std::vector<sim::SimRequest> out;
        // Only class 1 requests are kept, which are those to receiving cards. Writes to the
        // sending device, such as the route bit at 0xF000, do not appear here and must be looked
        // up in the full request list.
        for (const auto& r : rig_->controller().Requests())
            if (r.command == command && r.controllerClass == 1) out.push_back(r);
        return out;
    }
    // A set drops repeats: one address here says nothing about how many writes went to it. Where
    // the number matters the tests count Sent instead.
    std::set<uint16_t> Destinations(uint8_t command) {
        std::set<uint16_t> out;
        for (const auto& r : Sent(command))
            out.insert(r.dst);
        return out;
    }

    // Declared before the rig, which keeps a pointer to it: members are destroyed in reverse
    // order, so the prompter outlives the rig.
    win::ScriptedPrompter prompter_;
    std::unique_ptr<testing::LinkOpRig> rig_;
    sim::SimLoader loader_;
    cfg::ScanJson scan_;
    TBlockWritten written_;
};

constexpr uint8_t kCmdVersion = 0x82;

TEST_F(ScreenSendTest, OneScreenOfSeriesTwoCardsGoesOnceToTheFastBroadcast) {
    Start(PortCards(1, 8), true);
    auto call = rig_->Call();
    ASSERT_TRUE(SendScanParameters(call, rig_->catalog, Args(0, false, "Scan")));
    // Kept as a list and not as a set, because the order is part of the check: versions are asked
    // from the last card on the cable back to the first, each card once.
    std::vector<uint16_t> checked;
    for (const auto& r : Sent(kCmdVersion))
        checked.push_back(r.dst);
    EXPECT_EQ(checked,
              (std::vector<uint16_t>{0x1007, 0x1006, 0x1005, 0x1004, 0x1003, 0x1002, 0x1001, 0x1000}));
    // Series-2 cards take the write at 0x1FFF, while the series-1 tests below expect the port
    // address ending in FFE.
    EXPECT_EQ(Destinations(kCmdMemoryWrite), std::set<uint16_t>{0x1FFF});
    const auto control = Sent(kCmdControlWrite);
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(control[0].dst, 0x1FFF);
    EXPECT_EQ(rig_->sim.link.nReadWaitTimeOut, 3760u);
    EXPECT_EQ(rig_->status.szMessagestr, "Scan successfully!");
    // The first and the last card are compared, so the broadcast must have reached both ends of
    // the cable.
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 1, 7)->memory.Read(0, 1),
              rig_->controller().ReceivingCard(0, 1, 0)->memory.Read(0, 1))
        << "every card took the broadcast";
    EXPECT_TRUE(written_.Get(Flag_MPARA));
}

TEST_F(ScreenSendTest, SecondScreenOnASharedPortIsWrittenCardByCard) {
    TwoScreensOnPort(1, 3, 5);
    Start(PortCards(1, 8));
    auto call = rig_->Call();
    ASSERT_TRUE(SendScanParameters(call, rig_->catalog, Args(1, false, "Scan")));
    // A write to the whole port would also overwrite the three cards of screen 0, so each of the
    // five cards is addressed by itself.
    EXPECT_EQ(Destinations(kCmdMemoryWrite), (std::set<uint16_t>{0x1003, 0x1004, 0x1005, 0x1006, 0x1007}));
    // Parentheses are needed here: Bytes(17, 0) is seventeen zeros, whereas braces would make the
    // two bytes 17 and 0.
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 1, 0)->memory.Read(0, 17), Bytes(17, 0))
        << "the first screen's cards are untouched";
    const auto control = Sent(kCmdControlWrite);
    ASSERT_EQ(control.size(), 1u);
    // The closing control write still goes once to the whole port, even though the parameters went
    // card by card.
    EXPECT_EQ(control[0].dst, 0x1FFE);
    // 28800 is 8 x 3600 ms: the wait covers all eight cards on the port, not just the five of this
    // screen.
    EXPECT_EQ(rig_->sim.link.nReadWaitTimeOut, 28800u);
}

TEST_F(ScreenSendTest, WideCardsAreWarnedOfBeforeTheSend) {
    auto card = std::make_unique<cfg::TRxc>();
    // 512 is over the 384 pixels a card drives at this scan. The warning does not stop the send,
    // which still returns true.
    card->Width = 512;
    screen().AddRxc(std::move(card));
    Start(PortCards(0, 1));
    auto call = rig_->Call();
    ASSERT_TRUE(SendScanParameters(call, rig_->catalog, Args(0, false)));
    const auto asked = prompter_.asked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].caption, "Prompt");
    // The line break at the end of the fragment shows that the second line, about the card that is
    // too wide, follows.
    EXPECT_NE(asked[0].text.find("stand-up width maximum support 384 pixels.\n"), std::string::npos)
        << asked[0].text;
}

TEST_F(ScreenSendTest, RgbMuxGoesOnceToThePortAndClearsTheSavedFlag) {
    screen().Red_MUX = 2;
    screen().Green_MUX = 0;
    screen().Blue_MUX = 1;
    Start(PortCards(0, 6));
    auto call = rig_->Call();
    ASSERT_TRUE(SendModuleSend(call, rig_->catalog, TModuleSend::RgbMux, Args(0, true, "RGB")));
    // Sent is counted here, since a set of addresses could not show that the mux was written only
    // once.
    const auto writes = Sent(kCmdMemoryWrite);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].dst, 0x0FFE);
    // The three channel choices are packed into one byte, found at address 16 of each card.
    const Bytes mux = {PackRgbMux(2, 0, 1)};
    for (std::size_t c = 0; c < 6; ++c)
        EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, c)->memory.Read(16, 1), mux);
    const auto control = Sent(kCmdControlWrite);
    ASSERT_EQ(control.size(), 1u);
    EXPECT_EQ(control[0].dst, 0x0FFE);
    // Bit 0 of register 1 is the part of the control write checked for the mux, read from the last
    // card to show the whole port took it.
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 5)->registers[1] & 0x01, 0x01);
    EXPECT_EQ(rig_->sim.link.nReadWaitTimeOut, 21600u) << "six cards of 3600 ms";
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 0)->savedBlocks, (Bytes{0})) << "block 0 saved";
    EXPECT_FALSE(written_.Get(Flag_MPARA)) << "saved, so nothing waits";
    EXPECT_EQ(rig_->status.szMessagestr, "RGB successfully!");

    // The register block keeps its flag after its save.
    rig_->controller().ClearRequests();
    // The same save request as before, but for the PWM registers: here the flag must be set
    // afterwards, where the mux save left it clear. The requests were cleared first so that entry
    // 0 below is this send's control write.
    ASSERT_TRUE(SendModuleSend(call, rig_->catalog, TModuleSend::Pwm, Args(0, true, "PWM")));
    EXPECT_TRUE(written_.Get(Flag_MPARA));
    EXPECT_EQ(Sent(kCmdControlWrite).at(0).dst, 0x0FFE);
}

TEST_F(ScreenSendTest, PolarityWritesOnlyTheScreensCardsOfASharedPort) {
    TwoScreensOnPort(0, 2, 3);
    // OE and DA get different values, so the memory check below also proves their order: address 3
    // holds OE and address 4 holds DA.
    tx.GetScreen(1).OE = 1;
    tx.GetScreen(1).DA = 0;
    Start(PortCards(0, 5));
    auto call = rig_->Call();
    ASSERT_TRUE(SendModuleSend(call, rig_->catalog, TModuleSend::DaOe, Args(1, false, "Polarity")));
    // On port 0 an address is just the position on the cable. Two cards belong to screen 0, so
    // screen 1 has 2, 3 and 4.
    EXPECT_EQ(Destinations(kCmdMemoryWrite), (std::set<uint16_t>{2, 3, 4}));
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 3)->memory.Read(3, 2), (Bytes{1, 0}));
    // Card 1 belongs to the other screen and must keep its zeros.
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 0)->memory.Read(3, 2), (Bytes{0, 0}));
}

TEST_F(ScreenSendTest, WalkFailuresHaveTheirTexts) {
    Start(PortCards(0, 2));
    rig_->sim.link.DistrDebug = true;
    rig_->sim.link.AllSend = false;
    // Skipping two cards on a port that has only two leaves none to write, which brings the
    // missing-card text. The text counts from 1, so device 0 and port 0 read as send card 1 port
    // 1.
    rig_->sim.link.SkipRxcCount = 2;
    auto call = rig_->Call();
    EXPECT_FALSE(SendModuleSend(call, rig_->catalog, TModuleSend::RgbMux, Args(0, false)));
    EXPECT_EQ(rig_->status.szMessagestr,
              "Send card 1 port 1 did not find the corresponding receiver card, please re-confirm.");
    // Index 3 is a fourth sending device that the simulator does not have, again named from 1 in
    // the text.
    rig_->sim.link.CurTxcOrd = 3;
    EXPECT_FALSE(SendGamma(call, rig_->catalog, Args(0, false)));
    EXPECT_EQ(rig_->status.szMessagestr, "The system has not detected the send card 4.");
    // Both failures must come before any parameter reaches a card.
    EXPECT_TRUE(Sent(kCmdMemoryWrite).empty());
}

TEST_F(ScreenSendTest, NoReceivingCardsAnywhere) {
    // The default configuration has no receiving card on any port, so the search itself ends the
    // send.
    Start(sim::SimConfig{});
    auto call = rig_->Call();
    EXPECT_FALSE(SendScanParameters(call, rig_->catalog, Args(0, false)));
    EXPECT_EQ(rig_->status.szMessagestr, "Did not search the receiver card!");
}

constexpr uint32_t kBootSelectAddress = 520192;  // the simulated cards' boot-select block
constexpr const char* kRepowerText =
    "The receiver card firmware jumps and needs to be re powered. Please re-power the receiver card.";

// Card 3 of five runs location 0, whose image is not the chip's: it is switched to location 1, and it
// and the cards before it on the cable are restarted; only the last restart, of card 1, waits for the
// port (5 x 50 + 10000 ms) with the route bit of the sending device released.
TEST_F(ScreenSendTest, ASwitchedCardRestartsItselfAndTheCardsBeforeIt) {
    Start(PortCards(0, 5));
    // Makes the third card report location 0 as the one it runs, while the chip's image is still
    // at location 1. The requests of the opening are then cleared, so the positions below belong
    // to this send alone.
    rig_->controller().ReceivingCard(0, 0, 2)->version[0] = 0;
    rig_->controller().ClearRequests();
    auto call = rig_->Call();
    ASSERT_TRUE(SendScanParameters(call, rig_->catalog, Args(0, false, "Scan"))) << rig_->status.szMessagestr;
    const auto requests = rig_->controller().Requests();
    std::vector<std::size_t> restarts;
    // Positions are stored and not the requests, because the checks below need the time to the
    // next request and the two requests that follow the last restart.
    for (std::size_t i = 0; i < requests.size(); ++i)
        if (requests[i].command == kCmdRestart) restarts.push_back(i);
    ASSERT_EQ(restarts.size(), 3u);
    // The restarts run from the switched card back towards the sending device: card 3, card 2,
    // card 1. Cards 4 and 5 get none.
    EXPECT_EQ(requests[restarts[0]].dst, 0x0002);
    EXPECT_EQ(requests[restarts[1]].dst, 0x0001);
    EXPECT_EQ(requests[restarts[2]].dst, 0x0000);
    // Measures the time from a request to the one after it, so it shows how long the sender waited
    // there. The index must not be that of the last request.
    const auto gap = [&](std::size_t i) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(requests[i + 1].at - requests[i].at)
            .count();
    };
    EXPECT_LT(gap(restarts[0]), 1000) << "card 3 does not wait";
    EXPECT_LT(gap(restarts[1]), 1000) << "card 2 does not wait";
    // Card 1: the route bit released at the device (register 0, bit 3), the wait, the bit set again.
    const sim::SimRequest& release = requests[restarts[2] + 1];
    // 0xF000 addresses the sending device, not a card. In its data byte 0 is the register number
    // and byte 3 carries the bits compared here.
    EXPECT_EQ(release.dst, 0xF000);
    EXPECT_EQ(release.command, kCmdControlWrite);
    ASSERT_GE(release.data.size(), 4u);
    EXPECT_EQ(release.data[0], 0);
    EXPECT_EQ(release.data[3] & 0x08, 0);
    // 5 x 50 + 10000 is 10250 ms, the least time between releasing the bit and setting it again.
    // The upper bound of 11000 shows that the wait is taken once and not for each restarted card.
    EXPECT_GE(gap(restarts[2] + 1), 10250);
    EXPECT_LT(gap(restarts[2] + 1), 11000);
    const sim::SimRequest& set = requests[restarts[2] + 2];
    EXPECT_EQ(set.dst, 0xF000);
    EXPECT_EQ(set.data[0], 0);
    EXPECT_EQ(set.data[3] & 0x08, 0x08);
    // Only card 3 had its boot selection rewritten; the parameters went to the port afterwards.
    for (std::size_t c = 0; c < 5; ++c) {
        bool erased = false;
        // The erase list shows who had the block rewritten, since flash must be erased before new
        // data goes in. Index 2 is card 3.
        for (const auto& [address, size] : rig_->controller().ReceivingCard(0, 0, c)->erases)
            erased = erased || address == kBootSelectAddress;
        EXPECT_EQ(erased, c == 2) << "card " << c + 1;
    }
    bool writtenAfter = false;
    // The search starts at the last restart, so a parameter write sent before the cards were back
    // would not count.
    for (std::size_t i = restarts[2]; i < requests.size(); ++i)
        writtenAfter = writtenAfter || (requests[i].command == kCmdMemoryWrite && requests[i].dst == 0x0FFE);
    EXPECT_TRUE(writtenAfter);
    EXPECT_EQ(rig_->status.szMessagestr, "Scan successfully!");
}

// The same card on a board that cannot jump to another image by command: nothing is restarted or
// written, and the operator is asked to power the cards again.
TEST_F(ScreenSendTest, ASwitchedLatticeCardIsLeftForTheOperatorToRepower) {
    // The test loads a catalog of its own and marks the simulated card type in it, leaving the
    // rig's catalog as it is for the other lookups.
    cfg::TCatalog catalog = cfg::LoadControllerList();
    cfg::FindControllerByType(catalog.list, sim::kSimReceivingCardType)
        .controller.attribute("Lattice_ECP5U")
        .set_value(1);
    // A mutex cannot be copied, so the lookup works with this one; it and the catalog are declared
    // first to outlive the lookup. The attribute is set before the lookup is built.
    std::mutex mutex;
    const TControllerLookup lattice(catalog.list, mutex);
    Start(PortCards(0, 5));
    rig_->controller().ReceivingCard(0, 0, 2)->version[0] = 0;
    rig_->controller().ClearRequests();
    auto call = rig_->Call();
    EXPECT_FALSE(SendScanParameters(call, lattice, Args(0, false, "Scan")));
    EXPECT_EQ(rig_->sim.link.SendResult, cfg::seFPGA_Manual_Restart);
    EXPECT_EQ(rig_->status.szMessagestr, kRepowerText);
    // These lists hold requests to receiving cards only, so the release of the route bit at the
    // sending device does not count as a control write here.
    EXPECT_TRUE(Sent(kCmdRestart).empty());
    EXPECT_TRUE(Sent(kCmdMemoryWrite).empty());
    EXPECT_TRUE(Sent(kCmdControlWrite).empty());
    // Unlike in the restart case the bit is not set again: the send ends here, with the cards
    // still waiting for power.
    EXPECT_EQ(rig_->controller().SendDevice(0)->registers[0] & 0x08, 0) << "route bit released";
}

TEST_F(ScreenSendTest, DisplayWriteOfOneScreenTakesEightStepsPerPort) {
    dpara().WhiteBlance_R = 90;
    Start(PortCards(0, 3));
    win::MessageWindow window;
    std::vector<uint32_t> percents;
    // A status message carries only an id; the report itself is taken from the guard with it. An
    // id without a report adds nothing to the list.
    window.Bind(WM_SEND_STATUS, [&](win::WParam, win::LParam id) {
        if (auto report = rig_->sim.guard.TakeReport(id)) percents.push_back(report->Status.nPercentValue);
        return 0;
    });
    auto call = rig_->Call();
    // The window must be in the call before the send, as the progress reports are posted to
    // call.wnd.
    call.wnd = window.handle();
    ASSERT_TRUE(SendDisplayParams(call, rig_->catalog, Args(0, false, "Display")));
    // The reports wait in the event queue and reach the handler only here; without this call the
    // list could be read too early.
    QCoreApplication::processEvents();
    std::vector<uint32_t> steps;
    for (uint32_t n = 1; n <= 8; ++n)
        steps.push_back((n * 100 + 5) / 10);
    // The steps must appear as one unbroken run, but other reports may stand before and after it.
    EXPECT_NE(std::search(percents.begin(), percents.end(), steps.begin(), steps.end()), percents.end())
        << "steps 1..8 of 10";
    EXPECT_EQ(Destinations(kCmdMemoryWrite), std::set<uint16_t>{0x0FFE}) << "series-1 cards: plain broadcast";
    const auto control = Sent(kCmdControlWrite);
    ASSERT_EQ(control.size(), 1u);
    // Bits 0 to 3 of register 1 are all set by the single control write, seen here at the last
    // card.
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 2)->registers[1] & 0x0F, 0x0F);
    // Nothing was saved, so the written gamma block stays marked. The SPARA block is not marked by
    // this send.
    EXPECT_TRUE(written_.Get(Flag_GAM_B));
    EXPECT_FALSE(written_.Get(Flag_SPARA));
    EXPECT_EQ(rig_->status.szMessagestr, "Display successfully!");
}

TEST_F(ScreenSendTest, SilanDisplayWriteTakesTwelveStepsAndSavesItsOwnBlocks) {
    const auto config = folder.path() / "Config";
    std::filesystem::create_directories(config);
    // The three files must be in the Config folder before the Silan send, which is given that
    // folder through Args. They are short samples: two lines, one line, and a list line followed
    // by a value.
    kav::testing::WriteFileText(config / "pm.dat", "1234,\r\n5678,\r\n");
    kav::testing::WriteFileText(config / "dm0.txt", "0A0B0C0D\r\n");
    kav::testing::WriteFileText(config / "bit.txt", "07,02,01,02,03\r\n12\r\n");
    Start(PortCards(0, 2));
    win::MessageWindow window;
    std::vector<uint32_t> percents;
    window.Bind(WM_SEND_STATUS, [&](win::WParam, win::LParam id) {
        if (auto report = rig_->sim.guard.TakeReport(id)) percents.push_back(report->Status.nPercentValue);
        return 0;
    });
    auto call = rig_->Call();
    call.wnd = window.handle();

    // A normal chip saves the eleven blocks only.
    ASSERT_TRUE(SendDisplayParams(call, rig_->catalog, Args(0, true, "Display")));
    // The order is part of the check, and it is not numeric: block code 9 is saved between 2 and
    // 3.
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 1)->savedBlocks, (Bytes{0, 2, 9, 3, 4, 5, 8, 10}));

    dpara().Silan = 1;
    rig_->controller().ReceivingCard(0, 0, 1)->savedBlocks.clear();
    // Reports of the first send may still be queued. They are delivered before the list is
    // cleared, otherwise they would mix with those of the Silan send.
    QCoreApplication::processEvents();
    percents.clear();
    ASSERT_TRUE(SendDisplayParams(call, rig_->catalog, Args(0, true, "Display")));
    QCoreApplication::processEvents();
    // The last four entries are compared, so the Silan blocks must come after all the others; only
    // their place at the end is checked here.
    const Bytes saved = rig_->controller().ReceivingCard(0, 0, 1)->savedBlocks;
    EXPECT_EQ(Bytes(saved.end() - 4, saved.end()), (Bytes{11, 12, 13, 14}))
        << "the Silan blocks after the eleven";
    // Steps 1 .. 12 of 18 + 8 saved blocks + 4 Silan blocks = 30.
    std::vector<uint32_t> steps;
    for (uint32_t n = 1; n <= 12; ++n)
        steps.push_back((n * 200 + 30) / 60);
    EXPECT_NE(std::search(percents.begin(), percents.end(), steps.begin(), steps.end()), percents.end());
}

TEST_F(ScreenSendTest, CardsRunningHighRefreshGetNoNormalModeDisplayWrite) {
    Start(PortCards(0, 2));
    // The simulated cards are switched after Start, so they run the high refresh mode while the
    // configuration still describes the normal one.
    sim::RunHighRefreshFirmware(rig_->controller());
    auto call = rig_->Call();
    // True does not mean that the cards were written: the mismatch is told through SendResult, so
    // a caller has to look at both.
    ASSERT_TRUE(SendDisplayParams(call, rig_->catalog, Args(0, false, "Display")));
    EXPECT_EQ(rig_->sim.link.SendResult, cfg::SeRxcVersionHighRefreshUnCompatbile);
    EXPECT_TRUE(Sent(kCmdMemoryWrite).empty());
    EXPECT_TRUE(Sent(kCmdControlWrite).empty());
    EXPECT_EQ(tx.Rxc_HighRefresh, 1) << "the configuration follows the cards";
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text,
              "The current screen is running in high refresh rate display mode, the software will switch to "
              "high refresh rate display mode.");
    EXPECT_FALSE(written_.Get(Flag_DPARA));

    // In the cards' own mode the same send writes them.
    rig_->controller().ClearRequests();
    // The first call moved the configuration to the cards' mode, so the second finds no mismatch.
    // The count of prompts stays at 1, which shows that the operator is not asked again.
    ASSERT_TRUE(SendDisplayParams(call, rig_->catalog, Args(0, false, "Display")));
    EXPECT_EQ(Destinations(kCmdMemoryWrite), std::set<uint16_t>{0x0FFE});
    EXPECT_EQ(prompter_.asked().size(), 1u);
}

TEST_F(ScreenSendTest, WhiteBalanceOverFullIsRefusedBeforeSending) {
    // 120 is over 100 percent. The display write refuses it, while the gamma write would send such
    // a value as 100.
    dpara().WhiteBlance_G = 120;
    Start(PortCards(0, 3));
    auto call = rig_->Call();
    EXPECT_FALSE(SendDisplayParams(call, rig_->catalog, Args(0, false, "Display")));
    // Zero requests of any kind: the value is checked before the cards are even searched for.
    EXPECT_EQ(rig_->controller().RequestCount(), 0u);
}

TEST_F(ScreenSendTest, GammaGoesWithTheClampedWhiteBalanceAndSaves) {
    // 40 is below the lowest accepted value of 50; the gamma write replaces it by 100 and goes on.
    dpara().WhiteBlance_R = 40;
    Start(PortCards(0, 2));
    auto call = rig_->Call();
    ASSERT_TRUE(SendGamma(call, rig_->catalog, Args(0, true, "Gamma")));
    EXPECT_EQ(Destinations(kCmdMemoryWrite), std::set<uint16_t>{0x0FFE});
    EXPECT_TRUE(Sent(kCmdControlWrite).empty()) << "the gamma write ends without a control write";
    // Only the blocks 3, 4 and 5 are saved, the same three that stand together in the list of the
    // full display write.
    EXPECT_EQ(rig_->controller().ReceivingCard(0, 0, 1)->savedBlocks, (Bytes{3, 4, 5}));
    EXPECT_EQ(rig_->status.szMessagestr, "Gamma successfully!");
}

}  // namespace
}  // namespace kav::link
