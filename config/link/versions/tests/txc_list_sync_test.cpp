// The sending-card list made to match a search, and the display-mode switch: model only.
#include "config/link/versions/txc_list_sync.h"

#include <gtest/gtest.h>

#include <memory>

namespace kav::link {
namespace {

cfg::tag_TxcInfo Found(uint16_t addr, uint16_t type, uint8_t sub) {
    cfg::tag_TxcInfo info;
    info.Addr = addr;
    info.Control_Type = type;
    info.Version_Sub = sub;
    return info;
}

// Type 7 has its own minimum width, type 8 none (the default), type 9 is unknown.
const TPortMinWidthLookup kMinWidth = [](uint16_t type) -> std::optional<uint16_t> {
    // 512 differs from the default width, so a test can tell a looked-up width from the fallback.
    if (type == 7) return 512;
    if (type == 8) return kDefaultPortMinWidth;
    return std::nullopt;
};

TEST(TxcListSyncTest, ListFollowsTheDevicesFound) {
    cfg::TTx tx;
    // Tops the list up to three whatever number of cards a new TTx starts with.
    while (tx.TxcCount() < 3)
        tx.AddTxc(std::make_unique<cfg::TTxc>());
    tx.GetTxc(2).Port_MinWidth = 99;
    // Three records against two devices: the surplus is deleted from the end, so the record marked
    // 99 goes and the first two are reused.
    SyncTxcListWithSearch(tx, {Found(0xF000, 7, 2), Found(0xF001, 8, 3)}, kMinWidth);
    ASSERT_EQ(tx.TxcCount(), 2);
    EXPECT_EQ(tx.GetTxc(0).Control_Type, 7);
    EXPECT_EQ(tx.GetTxc(0).Port_MinWidth, 512);
    EXPECT_EQ(tx.GetTxc(1).Addr, 0xF001);
    EXPECT_EQ(tx.GetTxc(1).Control_Type, 8);
    EXPECT_EQ(tx.GetTxc(1).Version_Sub, 3);
    // Type 8 answers with kDefaultPortMinWidth, so this also pins that constant at 256.
    EXPECT_EQ(tx.GetTxc(1).Port_MinWidth, 256);

    // More devices than records: appended with their addresses; an unknown type keeps the width.
    tx.GetTxc(1).Port_MinWidth = 300;
    SyncTxcListWithSearch(tx, {Found(0xF000, 7, 2), Found(0xF001, 9, 1), Found(0xF002, 8, 1)}, kMinWidth);
    ASSERT_EQ(tx.TxcCount(), 3);
    // The lookup has no answer for type 9, so the 300 set above survives the sync.
    EXPECT_EQ(tx.GetTxc(1).Port_MinWidth, 300);
    EXPECT_EQ(tx.GetTxc(2).Addr, 0xF002);
}

TEST(TxcListSyncTest, EmptySearchKeepsTheListAndGigabitIsLeftAlone) {
    cfg::TTx tx;
    // Empties the list explicitly, so that the branch adding a default card is the one taken.
    tx.TxcClear();
    SyncTxcListWithSearch(tx, {}, kMinWidth);
    EXPECT_EQ(tx.TxcCount(), 1) << "an empty list still gets one default card";
    tx.AddTxc(std::make_unique<cfg::TTxc>());
    // With two records and nothing found, the deletion is skipped; otherwise an empty search would
    // wipe the list.
    SyncTxcListWithSearch(tx, {}, kMinWidth);
    EXPECT_EQ(tx.TxcCount(), 2);
    // The sync returns at once in this mode: the list is neither cut to the one device found nor
    // given its type.
    tx.Tx_Mode = cfg::Nic_Mode;
    SyncTxcListWithSearch(tx, {Found(0xF000, 7, 2)}, kMinWidth);
    EXPECT_EQ(tx.TxcCount(), 2);
    EXPECT_NE(tx.GetTxc(0).Control_Type, 7);
}

TEST(DisplayModeSwitchTest, SwitchesOnlyToAnotherReadMode) {
    win::ScriptedPrompter prompter;
    cfg::TTx tx;
    cfg::tag_SendStatus status;
    // A negative mode means there is nothing to switch to, and a mode equal to the current one
    // needs no switch; neither may show a box.
    EXPECT_FALSE(AnnounceDisplayModeSwitch(&prompter, tx, -1, status));
    EXPECT_FALSE(AnnounceDisplayModeSwitch(&prompter, tx, tx.Rxc_HighRefresh, status));
    EXPECT_TRUE(prompter.asked().empty());
    // Mode 0 differs from the record's initial value, so this call warns, fills the status text
    // and stores the mode.
    ASSERT_TRUE(AnnounceDisplayModeSwitch(&prompter, tx, 0, status));
    EXPECT_EQ(tx.Rxc_HighRefresh, 0);
    EXPECT_EQ(
        status.szMessagestr,
        "The current screen is running in normal display mode, the software will switch to normal display "
        "mode.");
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].icon, win::PromptIcon::Warning);
}

}  // namespace
}  // namespace kav::link
