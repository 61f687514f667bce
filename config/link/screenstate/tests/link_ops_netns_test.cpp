// The search, brightness, lock and flash save over raw Ethernet (a gigabit network card in front of
// the receiving cards) and over UDP (a video processor on the LAN), with the simulator in a network
// namespace of the test's own.
#include <gtest/gtest.h>

#include "config/link/flashsave/rxc_flash_save.h"
#include "config/link/screenstate/bright_lock.h"
#include "config/link/screenstate/tests/link_ops_netns_rig.h"
#include "config/link/search/controller_detection.h"
#include "config/link/search/device_search.h"

namespace kav::link {
namespace {

using testing::LinkOpsNetnsTest;

TEST_F(LinkOpsNetnsTest, GigabitPortCountBrightnessLockAndSave) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = {12, 1};
    // A fatal failure inside Start only returns from Start. The wrapper stops the test too, before
    // it uses a guard or simulator that was not set up.
    ASSERT_NO_FATAL_FAILURE(Start(config, true));
    // Detection is run on a link that is not yet open and must leave it closed, which the next
    // check confirms. The operations further down need it open, hence the OpenLink after it.
    EXPECT_TRUE(DetectReceiverCards(*guard_, link_, 0, catalog_));
    EXPECT_FALSE(link_.bOpen);

    ASSERT_TRUE(guard_->OpenLink(link_));
    auto call = Call();
    cfg::tag_PortCardInfo port;
    ASSERT_TRUE(SearchReceiverCards(call, catalog_, false, true, true, port));
    EXPECT_EQ(port.RxcCount, 12);
    EXPECT_EQ(port.MfcCount, 1);
    EXPECT_TRUE(port.CardExists);

    // Clears the requests of the searches above, so that the loop below looks only at what the
    // brightness send causes.
    controller_->ClearRequests();
    ASSERT_TRUE(SendBrightLevel(call, catalog_, "Brightness", 0x9F));
    // The reply wait grows with the cards on the port: 12 cards of 3600 ms make 43200 ms.
    EXPECT_EQ(link_.nReadWaitTimeOut, 12u * 3600u);
    bool wrote = false;
    for (const auto& r : controller_->Requests()) {
        if (r.command != 0x60) continue;
        wrote = true;
        EXPECT_EQ(r.dst, 0x0FFE);
        // The ten bytes are the address 0x80 and the length 2, four bytes each with the low byte
        // first, then the two data bytes, the level and a 0.
        EXPECT_EQ(r.data, (std::vector<uint8_t>{0x80, 0, 0, 0, 2, 0, 0, 0, 0x9F, 0}));
    }
    // Without this the loop would also pass if no memory write had been sent.
    EXPECT_TRUE(wrote);
    controller_->Locked([&] {
        for (std::size_t c = 0; c < 12; ++c) {
            const auto* card = controller_->ReceivingCard(0, 0, c);
            EXPECT_EQ(card->memory.Read(0x80, 1), std::vector<uint8_t>{0x9F});
            EXPECT_EQ(card->savedBlocks, std::vector<uint8_t>{9});
            EXPECT_EQ(card->registers[1] & 0x08, 0x08);
        }
        return 0;
    });

    ASSERT_TRUE(SendScreenLock(call, catalog_, "Lock", true));
    TBlockFlags flags{};
    flags[1] = true;
    ASSERT_TRUE(SaveRxcParamsToFlash(call, catalog_, "Save", flags));
    controller_->Locked([&] {
        for (std::size_t c = 0; c < 12; ++c) {
            const auto* card = controller_->ReceivingCard(0, 0, c);
            EXPECT_EQ(card->registers[0] & 0x06, 0x02);
            // The list is cumulative and in order: block 9 comes from the brightness send, block 1
            // from the flag set above. The lock in between must not save a block.
            EXPECT_EQ(card->savedBlocks, (std::vector<uint8_t>{9, 1}));
        }
        return 0;
    });
}

TEST_F(LinkOpsNetnsTest, GigabitCountWithoutReceivingCards) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = {0, 2};
    ASSERT_NO_FATAL_FAILURE(Start(config, true));
    ASSERT_TRUE(guard_->OpenLink(link_));
    auto call = Call();
    cfg::tag_PortCardInfo port;
    // A port with only multi-function cards still counts as a successful search. That no receiving
    // card is there shows in SendResult and the message, so a caller has to look at RxcCount
    // before it writes to cards.
    EXPECT_TRUE(SearchReceiverCards(call, catalog_, false, false, true, port));
    EXPECT_EQ(link_.SendResult, cfg::seNoRxc);
    EXPECT_EQ(status_.szMessagestr, "Did not search the receiver card!");
    EXPECT_EQ(port.MfcCount, 2);
}

TEST_F(LinkOpsNetnsTest, GigabitSilenceNamesTheFirstSilentCard) {
    sim::SimConfig config;
    config.sendDevices[0].ports[0] = {3, 0};
    ASSERT_NO_FATAL_FAILURE(Start(config, true));
    win::ScriptedPrompter prompter;
    // Replaces the guard made by Start with one that has a prompter, so the question asked on
    // failure can be read. This must come before OpenLink, which opens the link through the new
    // guard.
    guard_ = std::make_unique<TLinkGuard>(clock_, &prompter);
    controller_->Locked([&] {
        for (std::size_t c = 0; c < 3; ++c)
            controller_->ReceivingCard(0, 0, c)->muted.insert(0x10);  // the count goes unanswered
        // All three cards ignore the count, but only index 1 also ignores 0x82. That singles it
        // out as the card to be named, and the prompt counts from one, so it reads "receiver card
        // 2".
        controller_->ReceivingCard(0, 0, 1)->muted.insert(0x82);      // and card 2 is silent
        return 0;
    });
    ASSERT_TRUE(guard_->OpenLink(link_));
    auto call = Call();
    cfg::tag_PortCardInfo port;
    EXPECT_FALSE(SearchReceiverCards(call, catalog_, true, false, true, port));
    EXPECT_EQ(link_.SendResult, cfg::seSearchError);
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_NE(prompter.asked()[0].text.find("( receiver card 2 )"), std::string::npos)
        << prompter.asked()[0].text;
}

TEST_F(LinkOpsNetnsTest, VideoProcessorsOverUdp) {
    sim::SimConfig config;
    config.sendDevices.resize(2);
    config.sendDevices[0].ports[0] = {3, 0};
    // The second device has its cards on port 1 and none on port 0, so the walk must find occupied
    // ports beyond the first.
    config.sendDevices[1].ports[1] = {2, 0};
    config.cascade = true;
    ASSERT_NO_FATAL_FAILURE(Start(config, false));
    ASSERT_TRUE(guard_->OpenLink(link_));
    auto call = Call();
    TDeviceSearch search;
    ASSERT_TRUE(SearchSendDevices(call, catalog_, false, false, true, search));
    ASSERT_EQ(search.Devices.size(), 2u);
    // Device addresses follow on from kSendDeviceAddress by index, which makes the second device
    // 0xF001.
    EXPECT_EQ(search.Devices[1].Addr, 0xF001);
    EXPECT_EQ(search.Devices[1].ary_tagPortCardInfo[1].RxcCount, 2);
    // The wording "video processors" goes with QIV_Mode, which the fixture sets for UDP.
    EXPECT_EQ(status_.szMessagestr, "Search 2 video processors!");

    ASSERT_TRUE(SendBrightLevel(call, catalog_, "Brightness", 0x2F));
    TBlockFlags flags{};
    flags[0] = true;
    ASSERT_TRUE(SaveRxcParamsToFlash(call, catalog_, "Save", flags));
    controller_->Locked([&] {
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_EQ(controller_->ReceivingCard(0, 0, c)->memory.Read(0x80, 1), std::vector<uint8_t>{0x2F});
            // Block 9 was saved by the brightness send and block 0 by the flash save, in that
            // order.
            EXPECT_EQ(controller_->ReceivingCard(0, 0, c)->savedBlocks, (std::vector<uint8_t>{9, 0}));
        }
        for (std::size_t c = 0; c < 2; ++c)
            EXPECT_EQ(controller_->ReceivingCard(1, 1, c)->memory.Read(0x80, 1), std::vector<uint8_t>{0x2F});
        return 0;
    });
}

}  // namespace
}  // namespace kav::link
