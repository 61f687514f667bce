// The relay control window: which outputs each button changes, the writes through the worker to the
// simulated multi-function cards, and the window once on the offscreen platform.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QStatusBar>

#include "config/windows/mfcmonitor/mfc_relay_form.h"
#include "config/windows/mfcmonitor/tests/mfc_library_rig.h"

namespace kav::cfgwin {
namespace {

// RelayChangeOf turns output n into bit n-1 of both masks: output 3 gives 1 << 2 = 0x04. Output 0
// selects all eight. IO_Enabled names the outputs a click touches, and IO_Status carries their
// bits only when opening.
TEST(MfcRelayTest, ButtonsChooseOutputsAndStates) {
    struct Case {
        int output;
        bool open;
        uint8_t enabled, status;
    };
    for (const Case& c :
         {Case{3, true, 0x04, 0x04}, Case{3, false, 0x04, 0x00}, Case{1, true, 0x01, 0x01},
          Case{8, false, 0x80, 0x00}, Case{0, true, 0xFF, 0xFF}, Case{0, false, 0xFF, 0x00}}) {
        const TRelayChange change = RelayChangeOf(c.output, c.open);
        EXPECT_EQ(change.IO_Enabled, c.enabled) << c.output;
        EXPECT_EQ(change.IO_Status, c.status) << c.output;
    }
}

TEST(MfcRelayTest, WritesEveryCardThroughTheWorker) {
    testing::MfcLibraryRig rig(2);
    TMfcRelayPresenter presenter(rig.Access());
    // The click must be refused while no records exist, so this runs before AddMfcRecords.
    rig.rig.With([](api::LibraryState& s) { s.tx->GetScreen(0).ClearMfc(); });
    EXPECT_FALSE(presenter.Click(3, true, rig.window.handle()))
        << "screen 0 has no multi-function-card record";
    rig.AddMfcRecords(2);
    std::string status;
    rig.onReport = [&](win::LParam id) {
        if (auto line = presenter.OnReport(id)) status = line->text;
    };
    // Taken before the click, so a request that ends quickly is still seen as new by the wait.
    auto before = rig.Finished();
    ASSERT_TRUE(presenter.Click(3, true, rig.window.handle()));
    ASSERT_TRUE(rig.WaitFinished(before));
    // Each output holds two bits in the card's registers. Outputs 1 to 4 lie in registers[2], so
    // output 3 sits at bits 4 and 5, mask 0x30; both bits set means open.
    for (std::size_t card : {0u, 1u})
        EXPECT_EQ(rig.rig.controller.MultiFunctionCard(0, 0, card)->registers[2] & 0x30, 0x30) << card;
    EXPECT_TRUE(kav::testing::PumpUntil([&] { return status.find("successfully") != std::string::npos; }))
        << status;

    before = rig.Finished();
    ASSERT_TRUE(presenter.Click(0, false, rig.window.handle()));
    ASSERT_TRUE(rig.WaitFinished(before));
    // Closed is 01 in each two-bit field, and four such fields make 0x55. Output 3, opened above,
    // goes from 11 back to 01.
    EXPECT_EQ(rig.rig.controller.MultiFunctionCard(0, 0, 1)->registers[2], 0x55) << "all four outputs closed";
    EXPECT_EQ(rig.rig.controller.MultiFunctionCard(0, 0, 1)->registers[3], 0x55);
}

TEST(MfcRelayFormTest, ButtonQueuesAndTheStatusBarShowsTheReport) {
    testing::MfcLibraryRig rig(1);
    Tfm_Mfc_Relay form(rig.Access());
    form.show();
    EXPECT_EQ(form.windowTitle(), "Relay control");
    const auto before = rig.Finished();
    // Index 7 is output 8, the top field of registers[3], hence the mask 0xC0 below.
    form.btn_IO_Open[7]->click();
    ASSERT_TRUE(rig.WaitFinished(before));
    ASSERT_TRUE(kav::testing::PumpUntil(
        [&] { return form.statbr_Status->currentMessage().contains("successfully"); }));
    EXPECT_EQ(rig.rig.controller.MultiFunctionCard(0, 0, 0)->registers[3] & 0xC0, 0xC0);
    EXPECT_EQ(form.statbr_Status->styleSheet(), "color: blue");
}

}  // namespace
}  // namespace kav::cfgwin
