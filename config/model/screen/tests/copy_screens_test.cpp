/*
 * Checks how a screen's receiving cards are repeated for copy screens and how the menu listing
 * those copies is built. ExpandCopyScreens changes the screen in place, so the tests read the
 * whole card list back and compare order, copy number and both ordinals together. The originals
 * stay in front with copy number 0, and each copy follows as a block in the same card order.
 */
#include "config/model/screen/copy_screens.h"

#include <gtest/gtest.h>

namespace kav::cfg {
namespace {

std::unique_ptr<TRxc> Card(std::uint32_t port, std::uint32_t ord, bool empty = false) {
    auto card = std::make_unique<TRxc>();
    card->TxcPortOrd = port;
    card->SetOrd = ord;
    // The offset of 100 keeps the two ordinals apart, so a copy that shifts only one of them
    // fails.
    card->RealOrd = ord + 100;
    card->Empty = empty;
    return card;
}

struct ExpandCase {
    const char* what;
    kav::cfg::Tx_Mode mode;
    bool enabled;
    std::uint16_t copies;
    std::vector<std::tuple<int, int, int>> expected;  // CopyScreenOrd, SetOrd, RealOrd per card
};

// Ordinals rise by the copy number times the filled cells on the card's port: copy 2 of SetOrd 1
// on port 0 becomes 1 + 2 x 2 = 5, with RealOrd 105. The empty cell is copied but keeps 9 and 109.
TEST(CopyScreens, CopiesFollowTheFirstChainOnTheSamePort) {
    // Port 0 carries two cards (0, 1) and an empty cell; port 1 one card.
    const ExpandCase cases[] = {
        {"two copies, four ports",
         Sync_Mode,
         true,
         2,
         {{0, 0, 100},
          {0, 1, 101},
          {0, 9, 109},
          {0, 0, 100},
          {1, 2, 102},
          {1, 3, 103},
          {1, 9, 109},
          {1, 1, 101},
          {2, 4, 104},
          {2, 5, 105},
          {2, 9, 109},
          {2, 2, 102}}},
        {"network card mode numbers port 0 only",
         Nic_Mode,
         true,
         1,
         {{0, 0, 100},
          {0, 1, 101},
          {0, 9, 109},
          {0, 0, 100},
          {1, 2, 102},
          {1, 3, 103},
          {1, 9, 109},
          {1, 0, 100}}},
        {"copies off", Sync_Mode, false, 2, {{0, 0, 100}, {0, 1, 101}, {0, 9, 109}, {0, 0, 100}}},
    };
    for (const auto& c : cases) {
        TTx tx;
        tx.Tx_Mode = c.mode;
        TScreen screen;
        screen.CopyScreenEnable = c.enabled;
        screen.CopyScreenCount = c.copies;
        screen.AddRxc(Card(0, 0));
        screen.AddRxc(Card(0, 1));
        screen.AddRxc(Card(0, 9, true));
        screen.AddRxc(Card(1, 0));
        ExpandCopyScreens(screen, tx);
        std::vector<std::tuple<int, int, int>> got;
        for (int i = 0; i < screen.RxcCount(); ++i) {
            const auto& card = screen.GetRxc(i);
            got.emplace_back(card.CopyScreenOrd, card.SetOrd, card.RealOrd);
        }
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(CopyScreens, NothingWithoutCards) {
    TTx tx;
    TScreen screen;
    screen.CopyScreenEnable = true;
    screen.CopyScreenCount = 3;
    ExpandCopyScreens(screen, tx);
    EXPECT_EQ(screen.RxcCount(), 0);
}

// One item for the screen itself plus one per copy, capped at 17 items: 20 copies still end at
// CopyScreen16.
TEST(CopyScreens, MenuHasAtMostSixteenCopies) {
    const std::pair<std::uint16_t, std::size_t> cases[] = {{0, 1}, {3, 4}, {16, 17}, {20, 17}};
    for (auto [copies, items] : cases) {
        TScreen screen;
        screen.CopyScreenCount = copies;
        const auto menu = BuildCopyScreenMenu(screen);
        ASSERT_EQ(menu.size(), items) << copies;
        EXPECT_EQ(menu[0].Name, "CopyScreen0");
        EXPECT_EQ(menu[0].Caption, "Load to selected receiver card");
        if (items > 1) {
            EXPECT_EQ(menu.back().Name, "CopyScreen" + std::to_string(items - 1));
            EXPECT_EQ(menu[1].Caption, "Load to selected receiver card_copy screen 1");
            EXPECT_EQ(menu.back().Index1, static_cast<int>(items - 1));
        }
    }
}

}  // namespace
}  // namespace kav::cfg
