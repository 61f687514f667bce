// The multi-function-card firmware page: the card lines, the version check (with a card of a type
// missing from the catalog) and the firmware update against the simulator, the file checks, and the
// page once on the offscreen platform.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "config/link/search/controller_lookup.h"
#include "config/model/firmware/tests/fcg_images.h"
#include "config/windows/mfcfirmware/mfc_firmware_page.h"
#include "config/windows/rxcfirmware/testing/page_rig.h"
#include "sim/controller/sim_card.h"

namespace kav::cfgwin {
namespace {

using Bytes = std::vector<uint8_t>;

// The images differ only in the controller type; class and a 700-byte payload are fixed, so a test
// that changes the type checks that alone.
Bytes Image(uint16_t type) {
    return cfg::test::MakeFcg({.controllerType = type, .controllerClass = 3}, cfg::test::Pattern(700));
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST(MfcFirmwareTest, CardLine) {
    testing::PageRig rig;
    cfg::tag_ReadVersion v;
    // This type is not in the catalog, so the name falls back to "Unknown" and the flag passed by
    // reference turns true.
    v.Controller_Type = 0x7777;
    v.Firmware_Version = "V1";
    // The address is shown in decimal: 0x4001 is 16384 + 1 = 16385.
    v.Address = 0x4001;
    v.Firmware_Status = 1;
    v.Mcu_Ver = 7;
    bool unknown = false;
    EXPECT_EQ(
        MfcVersionLine(v, link::TControllerLookup::Library(), unknown),
        "Controller type: Unknown ,   Version: V1        ,   Number: 16385,   Status: Inactive,   SW: 7");
    EXPECT_TRUE(unknown);
}

TEST(MfcFirmwareTest, CheckListsTheCards) {
    testing::PageRig rig(1, 2);
    TMfcFirmwarePresenter p(rig.Context(), link::TControllerLookup::Library());
    // The reports must reach the presenter before the request is started, since it is OnSendStatus
    // that takes in the results.
    rig.host.onReport = [&](win::LParam id) { p.OnSendStatus(id); };
    // The count is taken before the click, so a request that finishes very quickly is still
    // noticed by WaitFinished.
    const auto before = rig.Finished();
    ASSERT_TRUE(p.btn_CheckVersionClick());
    ASSERT_TRUE(rig.WaitFinished(before));
    int cards = 0;
    // rfind with position 0 tests whether the line starts with the label, so other lines in the
    // list are not counted as cards.
    for (const auto& line : p.Lines())
        cards += line.rfind("Controller type: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(cards, 2);
    EXPECT_TRUE(Contains(p.Lines(), "Status: Normal,   SW: "));
    EXPECT_TRUE(rig.Asked().empty());
    EXPECT_EQ(rig.host.finishedRequests, 1);
}

// One presenter opens four files in turn: refused, accepted, refused, refused. The verdict must be
// worked out anew for each file, so a good one clears the earlier refusal and a bad one withdraws
// the permission to update.
TEST(MfcFirmwareTest, FileChecksFollowTheLastFile) {
    testing::PageRig rig;
    TMfcFirmwarePresenter p(rig.Context(), link::TControllerLookup::Library());
    p.OpenFile(rig.Write("rxc.fcg", Image(sim::kSimReceivingCardType)));
    EXPECT_FALSE(p.UpdateEnabled()) << "an image of a receiving card";
    EXPECT_TRUE(p.File().controllerRed);
    p.OpenFile(rig.Write("mfc.fcg", Image(sim::kSimMultiFunctionType)));
    EXPECT_TRUE(p.UpdateEnabled());
    Bytes damaged = Image(sim::kSimMultiFunctionType);
    // Flipping one bit of one byte is enough to make the stored sum disagree with the content.
    damaged[100] ^= 0x40;
    p.OpenFile(rig.Write("bad.FCG", damaged));
    EXPECT_FALSE(p.UpdateEnabled()) << "a wrong sum";
    EXPECT_TRUE(p.File().fileRed);
    // The bytes are the ones accepted above, so the extension alone causes the refusal.
    p.OpenFile(rig.Write("mfc.txt", Image(sim::kSimMultiFunctionType)));
    EXPECT_FALSE(p.UpdateEnabled()) << "another extension";
}

TEST(MfcFirmwarePageTest, UpdateProgramsEveryCard) {
    testing::PageRig rig(1, 2);
    Tfrm_Mfc_Firmware page(rig.Context());
    // The handler refers to the page by reference, so it may run only while the page exists.
    rig.host.onReport = [&](win::LParam id) { page.OnSendStatus(id); };
    page.InitFrameInfo(-1);
    page.show();
    EXPECT_EQ(page.lbl_Caption->text(), "  Multi function card firmware");
    const auto file = rig.Write("mfc.fcg", Image(sim::kSimMultiFunctionType));
    // This replaces the file dialog, which would otherwise wait for a user. It also checks what
    // the page passes on: the first filter, counted from 1, and the "Mfc" start folder.
    page.chooseFile = [&](QWidget*, const QString&, int index, const std::filesystem::path& start) {
        EXPECT_EQ(index, 1);
        EXPECT_EQ(start.filename(), "Mfc");
        return std::optional(file);
    };
    page.spnbtn_File->click();
    // A click on a disabled button does nothing, so without this check the wait below would fail
    // with a less clear cause.
    ASSERT_TRUE(page.btn_Update->isEnabled());
    const auto before = rig.Finished();
    page.btn_Update->click();
    ASSERT_TRUE(rig.WaitFinished(before));
    EXPECT_EQ(rig.state->link->SendResult, cfg::seOK);
    // One restart per card shows that the update reached both cards and programmed neither of them
    // twice.
    for (std::size_t c = 0; c < 2; ++c)
        EXPECT_EQ(rig.rig.controller.MultiFunctionCard(0, 0, c)->restarts.size(), 1u) << c;
}

}  // namespace
}  // namespace kav::cfgwin
