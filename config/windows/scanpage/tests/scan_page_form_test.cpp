// The scan page opened as a user opens it, in a small stand-in for the parameter-setting window:
// choosing a scan shows what it sets, and "Save as scan mode" names the screen's scan in its dialog
// (an empty name refused) and adds it to the list. With KAV_PAGE_SHOTS set the page and the dialog are
// saved there as pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "config/api/tests/library_rig.h"
#include "config/model/scan/tests/scan_fixture.h"
#include "config/windows/pages/testing/page_views.h"
#include "config/windows/rxcfirmware/testing/page_rig.h"
#include "config/windows/scanpage/save_scan_dialog.h"
#include "config/windows/scanpage/scan_page.h"
#include "testing/pump_until.h"

namespace kav::cfgwin {
namespace {

// The page of the first screen as the window shows it.
struct ShownScanPage {
    explicit ShownScanPage(api::LibraryState& state) : page(TConfigPageContext{state, host}) {
        page.resize(900, 640);
        page.InitFrameInfo(0);
        page.show();
    }
    testing::FakeConfigHost host;
    Tfrm_Scan_Mode page;
};

using api::testing::LibraryRig;

TEST(ScanPageFormTest, ChoosingAScanAndSavingItAsANewScanMode) {
    LibraryRig rig;
    api::LibraryState* state = rig.StartOnSerialLink();
    ASSERT_NE(state, nullptr);
    cfg::ScanJson first = cfg::test::MakeScan(16);
    first["MPARA"][0]["ScanName_Other"] = "Outdoor P10";
    cfg::ScanJson second = cfg::test::MakeScan(16, 0, 1, 32);
    second["MPARA"][0]["ScanName_Other"] = "Indoor P5";
    *state->scanLibrary = cfg::EmptyScanLibraryIndex();
    (*state->scanLibrary)["ScanList"][0]["SixTeenList"] = cfg::ScanJson::array({first, second});
    state->tx->ScreenClear();
    state->tx->AddScreen(std::make_unique<cfg::TScreen>());

    ShownScanPage shown(*state);
    Tfrm_Scan_Mode& page = shown.page;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_EQ(page.lst_ScanList->count(), 2);
    EXPECT_TRUE(page.lbl_ScanSource->isHidden()) << "the list has scans: no word on where they come from";
    EXPECT_EQ(page.cbb_ScanClass->currentText(), "1/16");
    page.lst_ScanList->setCurrentRow(1);
    EXPECT_EQ(state->tx->GetScreen(0).Conf_Num, 1u);
    EXPECT_EQ(testing::FormRowText(*page.scanSets, "Module size"), "32 x 16");
    testing::SavePageShot(page, "scan-page.png");

    // The dialog: an empty name is refused with a message, a name is taken.
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<Tfm_SaveScan*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialogSeen = true;
        EXPECT_EQ(dialog->edt_Value->text(), "Indoor P5") << "the screen's scan proposed";
        EXPECT_EQ(dialog->windowTitle(), "Save as scan mode");
        testing::SavePageShot(*dialog, "save-scan-dialog.png");
        dialog->edt_Value->setText("  ");
        dialog->accept();
        EXPECT_TRUE(dialog->isVisible()) << "an empty name keeps the dialog open";
        dialog->edt_Value->setText("Indoor P5 copy");
        dialog->accept();
    });
    QTest::mouseClick(page.btn_SaveAsScan, Qt::LeftButton);
    ASSERT_TRUE(dialogSeen);
    ASSERT_FALSE(rig.prompter->asked().empty());
    EXPECT_EQ(rig.prompter->asked().back().text, "Scan file name can not be empty");
    ASSERT_EQ(page.lst_ScanList->count(), 3);
    EXPECT_EQ(page.lst_ScanList->currentItem()->text(), "Indoor P5 copy");
    EXPECT_TRUE(std::filesystem::exists(rig.home() / "SmartScan" / "Full Color" / "16_2.sc"));
}

// A new user's program folder holds no scans: the page says which files of which folder the list is
// read from (by the screen's class and module colour) and how a parameters file brings them in, and
// offers nothing to send.
TEST(ScanPageFormTest, OnAFreshFolderThePageSaysWhereTheScanModesComeFrom) {
    struct Case {
        std::uint8_t moduleType;
        std::uint32_t scan;
        const char* colourFolder;
        const char* files;
    };
    const Case cases[] = {
        {0, 16, "Full Color", "16_0.sc, 16_1.sc"},
        {2, 8, "Two Color", "8_0.sc, 8_1.sc"},
        {0, 12, "Full Color", "Other_0.sc, Other_1.sc"},
    };
    for (const Case& c : cases) {
        LibraryRig rig;
        api::LibraryState* state = rig.StartOnSerialLink();
        ASSERT_NE(state, nullptr);
        state->tx->ScreenClear();
        state->tx->AddScreen(std::make_unique<cfg::TScreen>());
        state->tx->GetScreen(0).ModuleType = c.moduleType;
        state->tx->GetScreen(0).Scan = c.scan;

        ShownScanPage shown(*state);
        Tfrm_Scan_Mode& page = shown.page;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        EXPECT_EQ(page.lst_ScanList->count(), 0) << c.files;
        ASSERT_FALSE(page.lbl_ScanSource->isHidden()) << c.files;
        const std::string folder = (rig.home() / "SmartScan" / c.colourFolder).string();
        EXPECT_EQ(
            page.lbl_ScanSource->text().toStdString(),
            std::string("No scan mode of this class is stored yet. The list is read, when the program "
                        "starts, from the files ") +
                c.files + ", ... of the folder " + folder +
                "; \"Open parameters file\" brings in the scan modes of a parameters file (.rsc) at once.");
        EXPECT_FALSE(page.btn_Send->isEnabled());
        EXPECT_FALSE(page.btn_SaveAsScan->isEnabled());
        if (c.scan == 16) testing::SavePageShot(page, "scan-page-fresh.png");
    }
}

}  // namespace
}  // namespace kav::cfgwin
