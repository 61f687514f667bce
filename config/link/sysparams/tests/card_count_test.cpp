// The card-count rule and the card look-up of the connection send: pure.
#include "config/link/sysparams/card_count.h"

#include <gtest/gtest.h>

#include <memory>

namespace kav::link {
namespace {

// A port is short when found is below needed; the cards left to write are then count - (needed -
// found): 5 - (8 - 6) = 3. The result is signed and not held at zero, so 5 - (8 - 1) gives -2.
// Spare cards do not raise it: 12 found for 10 still gives 10.
TEST(CardCountTest, ShortPortsWriteThePresentCards) {
    const struct {
        uint32_t count, needed, found;
        bool isShort;
        int64_t writable;
    } cases[] = {
        {10, 10, 10, false, 10}, {10, 10, 12, false, 10},
        {10, 10, 7, true, 7},    {5, 8, 6, true, 3},  // three cards of an earlier screen before these five
        {5, 8, 3, true, 0},      {5, 8, 1, true, -2},
    };
    for (const auto& c : cases) {
        const TCardCount judged = JudgeCardCount(c.count, c.needed, c.found);
        EXPECT_EQ(judged.shortOfCards, c.isShort) << c.count << " " << c.needed << " " << c.found;
        EXPECT_EQ(judged.writable, c.writable) << c.count << " " << c.needed << " " << c.found;
    }
}

// The two numbers are printed just as they are passed in, 1 and 2, with no offset added. In
// Nic_Mode the bracket holds the net port wording alone.
TEST(CardCountTest, MessageNamesThePort) {
    TCommunication link;
    link.Tx_Mode = cfg::Sync_Mode;
    EXPECT_EQ(
        CardCountMessage(link, 1, 2),
        "Detect system is connected with the receiver card number less than the current number of software "
        "settings (Send card 1, Net port 2) to receiver card,");
    link.Tx_Mode = cfg::Nic_Mode;
    EXPECT_NE(CardCountMessage(link, 1, 2).find("(Net port)"), std::string::npos);
}

// All four cards carry number 1, but each of the first three misses one condition, so the match
// must be index 3. No card has number 2, which gives null.
TEST(CardCountTest, NumberedCardIsAUsedOneOnThePort) {
    cfg::TScreen screen;
    const auto add = [&](uint32_t number, uint32_t port, bool seted, bool empty) {
        auto card = std::make_unique<cfg::TRxc>();
        card->SetOrd = number;
        card->TxcPortOrd = port;
        card->Seted = seted;
        card->Empty = empty;
        screen.AddRxc(std::move(card));
    };
    add(1, 0, false, false);  // not placed
    add(1, 0, true, true);    // an empty cell
    add(1, 1, true, false);   // another port
    add(1, 0, true, false);
    EXPECT_EQ(FindNumberedRxc(1, 0, 0, screen), &screen.GetRxc(3));
    EXPECT_EQ(FindNumberedRxc(2, 0, 0, screen), nullptr);
    EXPECT_EQ(FindNumberedRxc(1, 1, 0, screen), nullptr) << "another device";
}

}  // namespace
}  // namespace kav::link
