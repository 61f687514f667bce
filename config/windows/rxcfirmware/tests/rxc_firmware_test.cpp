// The receiver-card firmware page: the card list and its check boxes, images and packages, and the
// update of the checked cards against the simulator; the page once on the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include "config/link/search/controller_lookup.h"
#include "config/model/common/shared_tables.h"
#include "config/model/common/testing/every_catalog.h"
#include "config/model/firmware/tests/archive_fixtures.h"
#include "config/model/firmware/tests/fcg_images.h"
#include "config/windows/rxcfirmware/rxc_firmware_page.h"
#include "config/windows/rxcfirmware/testing/page_rig.h"
#include "platform/win/gettext.h"
#include "sim/controller/sim_card.h"

namespace kav::cfgwin {
namespace {

using Bytes = std::vector<uint8_t>;
// A receiver card type the test image is not made for; set on one simulated card, it gives the
// list a row that the image cannot update.
constexpr uint16_t kOtherReceiverType = 2579;

// Makes a complete image of class 1 around a 300-byte pattern. The default version 0x10010000
// comes back as "V10010000" in the package test.
Bytes Image(uint16_t type, uint32_t version = 0x10010000) {
    return cfg::test::MakeFcg({.controllerType = type, .controllerClass = 1, .version = version},
                              cfg::test::Pattern(300));
}

std::string Text(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A package of one chip, module, mode and direction (left to right) naming `image` as "a.fcg".
std::vector<cfg::test::ArchiveMember> Package(const Bytes& image, bool withConfig = true) {
    // The controller type is the simulated card's whatever type `image` was made for, while the
    // checksum is taken from the image's own bytes. An image of another type therefore still
    // agrees with its list entry's checksum.
    const std::string entry = "<E ControllerType=\"" + std::to_string(sim::kSimReceivingCardType) +
                              "\" Firmware_Name=\"a.fcg\" Firmware_Location=\"0\" Function_Type=\"4660\" "
                              "Firmware_MD5=\"" +
                              cfg::FirmwareMD5Text(image) + "\"/>";
    // The levels run maker, chip, module, refresh mode, direction, then firmware entry, each
    // wrapped in a <C> container. With one element per level, each selector has a single choice.
    const std::string xml =
        "<Root_Fcg><Factory_List><F Factory_EnName=\"Maker\" Factory_ChName=\"Maker\"><C>"
        "<Chip ChipType_Name=\"ICN2038\"><C><M ModuleType=\"0\"><C><R HighRefresh_Code=\"0\">"
        "<C><D DisplayType=\"1\"><C>" +
        entry + "</C></D></C></R></C></M></C></Chip></C></F></Factory_List></Root_Fcg>";
    // The second name climbs out of the extraction folder: from "rfcg" below the rig's home it
    // would land in the home itself, which is where the refusal test looks for it.
    std::vector<cfg::test::ArchiveMember> members{{"a.fcg", Text(image)}, {"../evil.fcg", "x"}};
    if (withConfig) members.push_back({"RFCG_config.xml", xml});
    return members;
}

// Drives the presenter without widgets, on a simulated port of three cards and no MFC. Worker
// reports travel through the host's window to `p`, so a test has to pump events before it looks at
// a result.
class RxcFirmwareTest : public ::testing::Test {
  protected:
    RxcFirmwareTest() : p(rig.Context(), link::TControllerLookup::Library()) {
        rig.host.onReport = [this](win::LParam id) { p.OnSendStatus(id); };
        p.InitFrameInfo();
    }
    // The finished count is taken before the click, so a request that ends quickly is still
    // noticed. A failed ASSERT here leaves only this helper, not the calling test.
    void Check() {
        const auto before = rig.Finished();
        ASSERT_TRUE(p.btn_CheckVersionClick());
        ASSERT_TRUE(rig.WaitFinished(before));
    }
    // Counts rows that have a box at all, whether or not it is checked.
    int Boxes() const {
        int n = 0;
        for (const auto& row : p.Rows())
            n += row.hasCheck ? 1 : 0;
        return n;
    }

    // Must stay above `p`: the presenter is built from the rig's context and has to be destroyed
    // before it.
    testing::PageRig rig{3, 0};
    TRxcFirmwarePresenter p;
};

TEST(RxcFirmwareGridTest, ColumnsFollowTheLinkMode) {
    const auto sync = RxcGridColumns(cfg::Sync_Mode);
    ASSERT_EQ(sync.size(), 12u);
    EXPECT_EQ(sync[6].title, "Send card");
    EXPECT_EQ(sync[8].title, "Receiver card");
    EXPECT_EQ(RxcGridColumns(cfg::QIV_Mode)[6].title, "Video processor");
    // Without the send-card and port columns the list shrinks from 12 to 10, and "Receiver card"
    // moves from index 8 to 6.
    const auto nic = RxcGridColumns(cfg::Nic_Mode);
    ASSERT_EQ(nic.size(), 10u);
    EXPECT_EQ(nic[6].title, "Receiver card");
    EXPECT_EQ(nic[9].title, "Firmware protection");
    // Three different values, so that a cell taken from the wrong field shows up: index 6 gives
    // card 5 in Nic_Mode, index 7 gives port 2 in Sync_Mode.
    TRxcRow row;
    row.txc = 1;
    row.port = 2;
    row.rxc = 5;
    EXPECT_EQ(RxcRowCells(row, 3, cfg::Nic_Mode)[6], "5");
    EXPECT_EQ(RxcRowCells(row, 3, cfg::Sync_Mode)[7], "2");
    EXPECT_EQ(FunctionCodeText(0xFFFF), "Unknown");
    EXPECT_EQ(FunctionCodeText(0x0A), "0A");
    EXPECT_EQ(FunctionCodeText(0x1234), "1234");
    cfg::tag_FirmwareInfo info;
    // Location 255 cuts the line short: no address or version follows.
    info.Firmware_Location = 255;
    EXPECT_EQ(FirmwareListLine(info), "FPGA;  Invalid firmware");
    info = {1, 1, 0x12, 0x40000, "V1", 0};
    EXPECT_EQ(FirmwareListLine(info),
              "MCU;  Location: 1;  Function code: 12;  Address: 00040000;  Version: V1");
}

TEST_F(RxcFirmwareTest, ImageOfAListedControllerGivesBoxesToItsRowsOnly) {
    // Has to come before Check(), because the rows are filled from the versions read there. Card
    // index 1 becomes Rows()[1].
    rig.rig.controller.ReceivingCard(0, 0, 1)->version = sim::MakeSimVersion(1, kOtherReceiverType);
    Check();
    ASSERT_EQ(p.Rows().size(), 3u);
    EXPECT_EQ(Boxes(), 0) << "no file yet";
    EXPECT_NE(p.Rows()[1].controller, p.Rows()[0].controller);
    p.OpenFile(rig.Write("rxc.fcg", Image(sim::kSimReceivingCardType)));
    EXPECT_TRUE(p.FcgPanelVisible());
    EXPECT_TRUE(p.UpdateAllowed());
    EXPECT_EQ(Boxes(), 2) << "the other controller's row has no box";
    EXPECT_TRUE(p.UpgradeEnabled());

    // Row 0 is the header box, so this clears both card boxes; with nothing checked the button
    // goes off and the hint appears.
    p.CheckBoxClick(0, false);
    EXPECT_FALSE(p.UpgradeEnabled());
    EXPECT_TRUE(p.HintVisible());
    // Answers are queued before the click that uses them. After Ok to the first question the
    // presenter still finds no checked card, so the last text asked is the request to select one.
    rig.rig.prompter->Queue(win::PromptResult::Ok);  // the other controller cannot be upgraded: go on
    EXPECT_FALSE(p.btn_UpgradeClick());
    EXPECT_NE(rig.Asked().back().find("Please select the valid receiver card"), std::string::npos);

    // Card rows count from 1 here, so 3 means Rows()[2]. One checked card is enough for the
    // button, but "All" stays off because the first row is still unchecked.
    p.CheckBoxClick(3, true);
    EXPECT_TRUE(p.UpgradeEnabled());
    EXPECT_FALSE(p.AllChecked());
    rig.rig.prompter->Queue(win::PromptResult::Cancel);
    const auto before = rig.Finished();
    EXPECT_FALSE(p.btn_UpgradeClick());
    const std::string question = rig.Asked().back();
    EXPECT_NE(question.find("model " + p.Rows()[1].controller + " receiver card can not be upgraded"),
              std::string::npos)
        << question;
    kav::testing::PumpPending();
    EXPECT_EQ(rig.Finished(), before) << "Cancel sends nothing";
}

// The question about cards the image cannot upgrade, and the refusal of a package without a program
// for the chosen cards, are in the window's language.
TEST_F(RxcFirmwareTest, TheUpgradeQuestionsAreInTheWindowLanguage) {
    // Both texts serve as catalog keys and must match the program's wording to the letter, or the
    // lookup finds no translation.
    constexpr const char* kCannotUpgrade =
        "Under the currently selected upgrade parameters, in the receive card list, model %s receiver card "
        "can not be upgraded, whether to upgrade?";
    constexpr const char* kNoProgram =
        "Failed to retrieve the receiver card program under the selected conditions, please reselection!";
    rig.rig.controller.ReceivingCard(0, 0, 1)->version = sim::MakeSimVersion(1, kOtherReceiverType);
    Check();
    p.OpenFile(rig.Write("rxc.fcg", Image(sim::kSimReceivingCardType)));
    ASSERT_EQ(p.Rows().size(), 3u);
    const std::string other = p.Rows()[1].controller;
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"es", "tr", "kk"}) {
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        std::string expected = win::_(kCannotUpgrade);
        ASSERT_NE(expected, kCannotUpgrade) << "the catalog translates it";
        // The translation must keep "%s"; without it find() returns npos and replace() throws,
        // which fails the test.
        expected.replace(expected.find("%s"), 2, other);
        // Cancel sends no update, so the rows and boxes are the same for the next language.
        rig.rig.prompter->Queue(win::PromptResult::Cancel);
        EXPECT_FALSE(p.btn_UpgradeClick());
        EXPECT_EQ(rig.Asked().back(), expected);
    }
    // The loop provokes only the first question; the refusal text is checked here, in the catalogs
    // alone.
    cfg::testing::ExpectEveryLanguageTranslates({kCannotUpgrade, kNoProgram});
}

// Reports as the worker makes them, posted straight to the page's window.
TEST_F(RxcFirmwareTest, UpdateRepliesRewriteTheMatchingRow) {
    auto post = [&](cfg::TSendType kind, uint16_t txc, uint16_t port, uint16_t card, uint8_t status) {
        // Both kinds of report are built alike, and only the link's SendType tells a list reading
        // from an update reply. The pumping at the end lets the page handle this report before the
        // next call changes the kind.
        rig.state->link->SendType = kind;
        cfg::tag_ReadVersion v;
        v.Controller_Type = sim::kSimReceivingCardType;
        v.Txc_Locationnum = txc;
        v.Port_Locationnum = port;
        v.Rxc_Locationnum = card;
        v.Firmware_Status = status;
        cfg::tag_SendStatus record;
        record.bReadData = true;
        rig.state->guard->PostStatus(rig.host.ReportWindow(), record,
                                     link::TReportRecord{link::kReportVersion, v});
        kav::testing::PumpPending(std::chrono::milliseconds(30));
    };
    // The listed cards have txc 1 and port 2. A reply from txc 1, port 1 still matches in
    // Nic_Mode, where the port is not compared, but not in Sync_Mode; txc 2 fails even in
    // Nic_Mode.
    struct Case {
        cfg::Tx_Mode mode;
        uint16_t txc, port;
        bool rewritten;
    };
    for (const Case& c : {Case{cfg::Nic_Mode, 1, 1, true}, Case{cfg::Nic_Mode, 2, 1, false},
                          Case{cfg::Sync_Mode, 1, 2, true}, Case{cfg::Sync_Mode, 1, 1, false}}) {
        rig.state->link->Tx_Mode = c.mode;
        // Empties the list for the new mode; otherwise the six rows of each case would pile up.
        p.InitFrameInfo();
        for (uint16_t card = 1; card <= 6; ++card)
            post(cfg::SendType_Rxc_Version, 1, 2, card, 0);
        ASSERT_EQ(p.Rows().size(), 6u);
        // Card 5 is Rows()[4]. Status 1 reads "Inactive" and 0 "Normal", and the neighbour
        // Rows()[3] shows that no other card's row was hit.
        post(cfg::SendType_Rxc_Firmware, c.txc, c.port, 5, 1);
        EXPECT_EQ(p.Rows()[4].status, c.rewritten ? "Inactive" : "Normal") << c.mode << c.txc << c.port;
        EXPECT_EQ(p.Rows()[3].status, "Normal");
    }
    rig.state->link->Tx_Mode = cfg::Sync_Mode;
}

// The type is recognised, so its name is shown, in red, but the update stays barred.
TEST_F(RxcFirmwareTest, ImageOfASendCardIsRefused) {
    p.OpenFile(rig.Write("txc.fcg", Image(sim::kSimSendCardType)));
    EXPECT_FALSE(p.UpdateAllowed());
    EXPECT_TRUE(p.Fcg().controllerRed);
    EXPECT_NE(p.Fcg().controller, "Unknown");
}

TEST_F(RxcFirmwareTest, UpdateFromAnImageProgramsTheCheckedCards) {
    Check();
    p.OpenFile(rig.Write("rxc.fcg", Image(sim::kSimReceivingCardType)));
    ASSERT_EQ(Boxes(), 3);
    const auto before = rig.Finished();
    // No box is clicked first: opening a fitting image has already checked all three.
    ASSERT_TRUE(p.btn_UpgradeClick());
    ASSERT_TRUE(rig.WaitFinished(before));
    EXPECT_EQ(rig.state->link->SendResult, cfg::seOK);
    for (std::size_t card = 0; card < 3; ++card)
        EXPECT_FALSE(rig.rig.controller.ReceivingCard(0, 0, card)->restarts.empty()) << card;
    EXPECT_EQ(p.Rows()[0].status, "Normal") << "the row read back after the update";
    bool progress = false;
    // One value from 1 to 100 is enough; other percentages in the status bar are ignored.
    for (int percent : rig.host.percents)
        progress = progress || (percent > 0 && percent <= 100);
    EXPECT_TRUE(progress);
}

// The package is unpacked before its missing list is noticed, so the refusal must also delete the
// folder and clear the file name.
TEST_F(RxcFirmwareTest, PackageWithoutItsListIsRefusedAndItsFolderRemoved) {
    const auto file = rig.Write("none.rfcg", cfg::test::MakeStoredRar(Package(Image(2720), false)));
    p.OpenFile(file);
    EXPECT_NE(rig.Asked().back().find("Unable to open an invalid file"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(rig.rig.home() / "rfcg"));
    EXPECT_TRUE(p.FileName().empty());
    EXPECT_FALSE(p.UpdateAllowed());
    EXPECT_FALSE(std::filesystem::exists(rig.rig.home() / "evil.fcg")) << "a member leaving the folder";
}

TEST_F(RxcFirmwareTest, PackageUpdatesTheCheckedCards) {
    Check();
    const Bytes image = Image(sim::kSimReceivingCardType);
    // The capital extension is deliberate: the kind of file is recognised regardless of case.
    p.OpenFile(rig.Write("pack.RFCG", cfg::test::MakeStoredRar(Package(image))));
    ASSERT_TRUE(p.RfcgPanelVisible());
    EXPECT_EQ(p.ChipItems(), std::vector<std::string>{"ICN2038"});
    EXPECT_EQ(p.ModuleItems().size(), 1u);
    EXPECT_EQ(p.RefreshItems(), std::vector<std::string>{"Normal mode"});
    ASSERT_EQ(p.DirectionItems().size(), 1u);
    ASSERT_EQ(p.FcgListLines().size(), 1u);
    // The package's list holds no version, so this text can only come from the extracted image. It
    // is there without any selector change, because opening picks the first choices itself.
    EXPECT_NE(p.FcgListLines()[0].find("Version: V10010000"), std::string::npos) << p.FcgListLines()[0];
    EXPECT_TRUE(p.UpdateAllowed());
    EXPECT_EQ(Boxes(), 3);
    EXPECT_TRUE(std::filesystem::exists(p.ExtractionFolder() / "a.fcg"));
    const auto before = rig.Finished();
    ASSERT_TRUE(p.btn_UpgradeClick());
    ASSERT_TRUE(rig.WaitFinished(before));
    EXPECT_EQ(rig.state->link->SendResult, cfg::seOK);
    EXPECT_FALSE(rig.rig.controller.ReceivingCard(0, 0, 2)->restarts.empty());
}

TEST_F(RxcFirmwareTest, PageShowsTheGridAndThePackageSelectors) {
    Tfrm_Rxc_Firmware page(rig.Context());
    // Replaces the fixture's handler, so reports now reach the page's own presenter and `p` no
    // longer gets them.
    rig.host.onReport = [&](win::LParam id) { page.OnSendStatus(id); };
    page.InitFrameInfo(-1);
    page.show();
    EXPECT_EQ(page.lbl_Caption->text(), "  Receiver card firmware");
    EXPECT_EQ(page.advstrngrd_RxcList->columnCount(), 12);
    const auto before = rig.Finished();
    page.btn_CheckVersion->click();
    ASSERT_TRUE(rig.WaitFinished(before));
    EXPECT_EQ(page.advstrngrd_RxcList->rowCount(), 3);
    const auto file = rig.Write("pack.rfcg", cfg::test::MakeStoredRar(Package(Image(2720))));
    // Takes the place of the file dialog, which nobody could answer here, and checks what the page
    // would have passed to it.
    page.chooseFile = [&](QWidget*, const QString& filter, int index, const std::filesystem::path& start) {
        EXPECT_TRUE(filter.startsWith("RFCG Files(*.rfcg)|*.rfcg|"));
        EXPECT_EQ(index, 4);
        EXPECT_EQ(start.filename(), "English");
        return std::optional(file);
    };
    page.btn_open->click();
    EXPECT_TRUE(page.pnl_rfcg->isVisible());
    EXPECT_FALSE(page.pnl_fcg->isVisible());
    EXPECT_EQ(page.cbb_chip->currentText(), "ICN2038");
    EXPECT_EQ(page.lstbox_FcgList->count(), 1);
    EXPECT_TRUE(page.btn_Upgrade->isEnabled());
    EXPECT_EQ(page.advstrngrd_RxcList->item(0, 1)->checkState(), Qt::Checked);
    // Column 1 holds the check boxes. Changing the item must reach the presenter as a click on
    // card row 1, which clears "All" but leaves two cards to update.
    page.advstrngrd_RxcList->item(0, 1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(page.chk_All->isChecked());
    EXPECT_TRUE(page.btn_Upgrade->isEnabled()) << "two rows are still checked";
    // "All" is off at this point, so the click turns it on and checks the first row again.
    page.chk_All->click();
    EXPECT_EQ(page.advstrngrd_RxcList->item(0, 1)->checkState(), Qt::Checked);
}

}  // namespace
}  // namespace kav::cfgwin
