// The tree of the parameter-setting window: which nodes a sending device gives, which pages are
// available, the screen-count drop-down and the window's language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/windows/mainwindow/main_tree.h"

namespace kav::cfgwin {
namespace {

// Each screen is a default TScreen, so a test controls only the mode, the receiver brand and the
// number of screens. The device is often a temporary that dies at the end of the statement, which
// means the node list built from it must own its captions and indexes.
std::unique_ptr<cfg::TTx> MakeDevice(cfg::Tx_Mode mode, std::uint8_t brand, int screens) {
    auto tx = std::make_unique<cfg::TTx>();
    tx->Tx_Mode = mode;
    tx->RxcModeIndex = brand;
    for (int i = 0; i < screens; ++i)
        tx->AddScreen(std::make_unique<cfg::TScreen>());
    return tx;
}

// Parents are indexes into the same list, with a negative one for a top-level node. Only the
// direct parent is put in front, so a page two levels down reads "Screen 1/Scan configuration"
// without the group above it.
std::vector<std::string> Captions(const std::vector<TMainNode>& nodes) {
    std::vector<std::string> out;
    for (const TMainNode& node : nodes)
        out.push_back((node.parent < 0 ? "" : nodes[static_cast<std::size_t>(node.parent)].caption + "/") +
                      node.caption);
    return out;
}

TEST(MainTreeTest, AvailabilityByModeAndBrand) {
    struct Case {
        cfg::Tx_Mode mode;
        std::uint8_t brand;
        bool pages;
        // An optional keeps "disabled" apart from "no answer"; the rows below all expect an
        // answer.
        std::optional<bool> count;
    };
    // Brand 0 has its pages in both Sync_Mode and QIV_Mode, while brand 1 has them in Nic_Mode but
    // not in Sync_Mode, so neither value decides alone. The row with brand 7 checks that an index
    // beyond the other rows counts as foreign.
    for (const Case& c : {Case{cfg::Sync_Mode, 0, true, true}, Case{cfg::Sync_Mode, 1, false, false},
                          Case{cfg::Sync_Mode, 2, false, false}, Case{cfg::QIV_Mode, 0, true, true},
                          Case{cfg::QIV_Mode, 2, false, false}, Case{cfg::Nic_Mode, 1, true, true},
                          Case{cfg::Sync_Mode, 7, false, false}}) {
        const auto tx = MakeDevice(c.mode, c.brand, 1);
        // The casts matter for the failure text: a uint8_t brand would be streamed as a raw
        // character instead of a number.
        EXPECT_EQ(RxcPagesAvailable(*tx), c.pages) << int(c.mode) << "/" << int(c.brand);
        EXPECT_EQ(ScreenCountEnabled(*tx), c.count) << int(c.mode) << "/" << int(c.brand);
    }
}

TEST(MainTreeTest, OwnCardsListEveryScreenWithItsThreePagesAndTheFirmware) {
    // The order is part of the expectation: a node is followed by its children before its next
    // sibling, so a parent stands before the nodes that point to it.
    const auto nodes = BuildMainTree(*MakeDevice(cfg::Sync_Mode, 0, 2));
    EXPECT_EQ(Captions(nodes),
              (std::vector<std::string>{
                  "Send device configuration", "Receiver card configuration",
                  "Receiver card configuration/Screen 1", "Screen 1/Scan configuration",
                  "Screen 1/Receiver card connection", "Screen 1/Display parameter configuration",
                  "Receiver card configuration/Screen 2", "Screen 2/Scan configuration",
                  "Screen 2/Receiver card connection", "Screen 2/Display parameter configuration",
                  "Firmware maintenance", "Firmware maintenance/Send device firmware",
                  "Firmware maintenance/Receiver card firmware",
                  "Firmware maintenance/Multi function card firmware"}));
    // Entry 7 is the first page under the second screen: two top nodes, the first screen with its
    // three pages (2 to 5), then the second screen at 6. The screen index counts from 0 while the
    // caption counts from 1, so "Screen 2" carries 1.
    EXPECT_EQ(nodes[7].kind, TMainNodeKind::Scan);
    EXPECT_EQ(nodes[7].screen, 1);
    EXPECT_EQ(nodes[6].screen, 1) << "the screen node carries its index";
}

// The device has three screens, yet none appears: the brand removes the whole receiver branch, not
// just its pages.
TEST(MainTreeTest, ForeignCardsOnASendCardLeaveOnlyTheSendDevice) {
    EXPECT_EQ(Captions(BuildMainTree(*MakeDevice(cfg::Sync_Mode, 2, 3))),
              (std::vector<std::string>{"Send device configuration", "Firmware maintenance",
                                        "Firmware maintenance/Send device firmware"}));
}

TEST(MainTreeTest, GigabitCardHasNoSendDeviceFirmwareAndAVideoProcessorWithForeignCardsNoFirmwarePages) {
    // With no screens the receiver group still appears, only without children.
    const auto nic = Captions(BuildMainTree(*MakeDevice(cfg::Nic_Mode, 1, 0)));
    EXPECT_EQ(nic,
              (std::vector<std::string>{"Send device configuration", "Receiver card configuration",
                                        "Firmware maintenance", "Firmware maintenance/Receiver card firmware",
                                        "Firmware maintenance/Multi function card firmware"}));
    // "Firmware maintenance" stays as a top node even when nothing is left beneath it.
    const auto qiv = Captions(BuildMainTree(*MakeDevice(cfg::QIV_Mode, 1, 2)));
    EXPECT_EQ(qiv, (std::vector<std::string>{"Send device configuration", "Firmware maintenance"}));
}

TEST(MainTreeTest, PagesOfTheNodeKinds) {
    EXPECT_EQ(PageKindOfNode(TMainNodeKind::DisplayParameters), TConfigPageKind::DisplayParameters);
    EXPECT_EQ(PageKindOfNode(TMainNodeKind::MfcFirmware), TConfigPageKind::MfcFirmware);
    // Group nodes have no page of their own, so the result is empty and a caller must test it
    // before using it.
    EXPECT_FALSE(PageKindOfNode(TMainNodeKind::Screen));
    EXPECT_FALSE(PageKindOfNode(TMainNodeKind::Firmware));
    EXPECT_TRUE(NodeNeedsRxcPages(TMainNodeKind::ReceiverFirmware));
    EXPECT_FALSE(NodeNeedsRxcPages(TMainNodeKind::SendDeviceFirmware));
    EXPECT_TRUE(PageFilledPerScreen(TConfigPageKind::Connection));
    EXPECT_FALSE(PageFilledPerScreen(TConfigPageKind::SendDevice));
}

TEST(MainTreeTest, RefusalNamesTheBrandAndTheNode) {
    // The mode picks the words "send card" or "video processor", the brand index picks the name,
    // and the node caption is inserted as it is given.
    EXPECT_EQ(RxcPageRefusal(*MakeDevice(cfg::Sync_Mode, 2, 0), "Scan configuration"),
              "When send card Colorlight, it does not support Scan configuration operation.");
    EXPECT_EQ(RxcPageRefusal(*MakeDevice(cfg::QIV_Mode, 1, 0), "Receiver card firmware"),
              "When video processor LXY, it does not support Receiver card firmware operation.");
}

}  // namespace
}  // namespace kav::cfgwin
