// The scan page's presenter on a library whose link is the controller simulator: what it shows of a
// screen, choosing a scan of the library, and the send of the scan setup through the worker.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "config/api/tests/library_rig.h"
#include "config/link/guard/link_messages.h"
#include "config/model/catalogs/chip_catalog.h"
#include "config/model/catalogs/library_catalogs.h"
#include "config/model/common/shared_tables.h"
#include "config/model/common/testing/every_catalog.h"
#include "config/model/scan/scan_library.h"
#include "config/model/scan/scan_options.h"
#include "config/model/scan/tests/scan_fixture.h"
#include "config/windows/scanpage/scan_page_presenter.h"
#include "platform/win/gettext.h"
#include "testing/pump_until.h"

namespace kav::cfgwin {
namespace {

using api::LibraryState;
using api::testing::LibraryRig;
namespace fs = std::filesystem;

// Gives each test a started library with two 1/16 full colour scans, "Outdoor P10" and "Indoor
// P5", and two screens. Screen 1 is set to the second scan; screen 0 is left at its defaults for
// tests that need another class. The presenter has no current screen yet, so tests call Fill
// before choosing, saving or sending.
class ScanPageTest : public ::testing::Test {
  protected:
    ScanPageTest() {
        state_ = rig_.StartOnSerialLink();
        cfg::ScanJson first = cfg::test::MakeScan(16);
        first["MPARA"][0]["ScanName_Other"] = "Outdoor P10";
        cfg::ScanJson second = cfg::test::MakeScan(16);
        second["MPARA"][0]["ScanName_Other"] = "Indoor P5";
        *state_->scanLibrary = cfg::EmptyScanLibraryIndex();
        (*state_->scanLibrary)["ScanList"][0]["SixTeenList"] = cfg::ScanJson::array({first, second});
        // Drops whatever screens the start brought, so that indexes 0 and 1 are the ones added
        // here.
        state_->tx->ScreenClear();
        for (int i = 0; i < 2; ++i)
            state_->tx->AddScreen(std::make_unique<cfg::TScreen>());
        state_->tx->GetScreen(1).Scan = 16;
        state_->tx->GetScreen(1).ModuleType = 0;
        state_->tx->GetScreen(1).Conf_Num = 1;
        presenter = std::make_unique<TScanPagePresenter>(*state_);
    }

    // Declared first and so destroyed last: the presenter, which keeps a reference to the state,
    // goes before the rig.
    LibraryRig rig_;
    LibraryState* state_ = nullptr;
    std::unique_ptr<TScanPagePresenter> presenter;
};

TEST_F(ScanPageTest, ShowsTheScreensSettingsAndTheScansOfItsClass) {
    const TScanPageView view = presenter->Fill(1);
    EXPECT_EQ(presenter->Screen(), 1);
    EXPECT_EQ(view.scans, (std::vector<std::string>{"Outdoor P10", "Indoor P5"}));
    EXPECT_EQ(view.selected, 1);
    ASSERT_GE(view.settings.size(), 2u);
    // Checked by index, so the scan row has to stay second among the settings.
    EXPECT_EQ(view.settings[1], (std::pair<std::string, std::string>{"Scan", "1/16"}));

    state_->tx->GetScreen(0).Scan = 8;
    EXPECT_TRUE(presenter->Fill(0).scans.empty()) << "no scan of that class in the library";
    // Two screens exist, so index 2 is the first one past the end.
    EXPECT_TRUE(presenter->Fill(2).settings.empty()) << "no such screen";
    EXPECT_EQ(presenter->Screen(), -1);
}

TEST_F(ScanPageTest, ChoosingAScanSetsTheScreensPositionInItsClass) {
    presenter->Fill(1);
    EXPECT_TRUE(presenter->SelectScan(0));
    EXPECT_EQ(state_->tx->GetScreen(1).Conf_Num, 0u);
    // The list holds positions 0 and 1; the refused calls must leave the 0 chosen above in place.
    EXPECT_FALSE(presenter->SelectScan(2));
    EXPECT_FALSE(presenter->SelectScan(-1));
    EXPECT_EQ(state_->tx->GetScreen(1).Conf_Num, 0u);
}

TEST_F(ScanPageTest, ChoosingAScanGivesTheScreenWhatItSetsAndShowsIt) {
    // A reference into the library index itself, so the values below are what SelectScan reads. It
    // stays good because no scan is added in this test.
    cfg::ScanJson& second = (*state_->scanLibrary)["ScanList"][0]["SixTeenList"][1]["MPARA"][0];
    second["Decode"] = 2;
    second["DA"] = 0;
    second["OE"] = 1;
    // Red 2, green 1, blue 0 is the reverse of the usual order and must read "B - G - R" further
    // down.
    second["Red_MUX"] = 2;
    second["Green_MUX"] = 1;
    second["Blue_MUX"] = 0;
    second["RouteSeq"] = 3;
    second["M_Width"] = 32;
    presenter->Fill(1);
    ASSERT_TRUE(presenter->SelectScan(1));
    const cfg::TScreen& screen = state_->tx->GetScreen(1);
    EXPECT_EQ(screen.Decode, 2u);
    EXPECT_EQ(screen.DA, 0);
    EXPECT_EQ(screen.OE, 1);
    EXPECT_EQ(screen.Red_MUX, 2);
    EXPECT_EQ(screen.Blue_MUX, 0);
    EXPECT_EQ(screen.RouteSeq, 3u);
    // A view is a snapshot, so it has to be filled again to show the choice.
    const TScanPageView view = presenter->Fill(1);
    // Looks for caption and value together, so these checks do not depend on the order of the
    // rows.
    const auto has = [](const TCaptionValues& rows, const std::string& caption, const std::string& value) {
        return std::find(rows.begin(), rows.end(), std::pair{caption, value}) != rows.end();
    };
    EXPECT_TRUE(has(view.selectedSets, "Module size", "32 x 16"));
    EXPECT_TRUE(has(view.selectedSets, "RGB order", "B - G - R"));
    EXPECT_TRUE(has(view.selectedSets, "Cascade direction", "Bottom to top"));
    EXPECT_TRUE(has(view.settings, "OE polarity", "High")) << "the screen's settings show the chosen scan's";
    // Position 2 is past the two scans, which gives no rows at all.
    EXPECT_TRUE(presenter->ScanSets(2).empty());
}

// The screen's decoder and driver chip are names from the library's tables and chip catalog, and the
// catalog's reasons why the cards' firmware does not fit a chip are its texts too: every language shows
// them in its own words, never in English.
TEST_F(ScanPageTest, DecoderChipAndFirmwareReasonsShowInTheWindowLanguage) {
    // A set, because several chips may share one reason and each text needs checking once.
    std::set<std::string> keys{cfg::kGeneralChipName};
    for (const cfg::TDecodeType& decoder : cfg::DecodeTypes)
        keys.emplace(decoder.Name);
    {
        auto& catalogs = cfg::LibraryCatalogs();
        // The inner block ends the lock before Fill, since ChipName takes the same mutex.
        std::lock_guard lock(catalogs.mutex);
        for (const pugi::xpath_node& row : catalogs.chips.list.select_nodes(".//*[@NoCompInfo]"))
            keys.emplace(row.node().attribute("NoCompInfo").value());
    }
    // Keeps the test from passing on a catalog that yielded few or no reasons.
    ASSERT_GE(keys.size(), 12u) << "the chip catalog gives its reasons";
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    // Russian has to be in force after this call, as the captions and values compared below are
    // Russian.
    cfg::testing::ExpectEveryLanguageTranslates(keys, "ru");
    state_->tx->GetScreen(1).Decode = 1;
    const TScanPageView view = presenter->Fill(1);
    EXPECT_NE(std::find(view.settings.begin(), view.settings.end(),
                        std::pair<std::string, std::string>{"Декодер", "Декодер 138"}),
              view.settings.end());
    EXPECT_NE(
        std::find(view.settings.begin(), view.settings.end(),
                  std::pair<std::string, std::string>{"Микросхема драйвера", "Универсальная микросхема"}),
        view.settings.end());
    // The language holds for the whole process, and other tests compare English texts.
    win::SetTranslationLanguage("en");
}

TEST_F(ScanPageTest, AnotherScanClassOffersItsScans) {
    cfg::ScanJson eight = cfg::test::MakeScan(8);
    eight["MPARA"][0]["ScanName_Other"] = "Eighth";
    (*state_->scanLibrary)["ScanList"][0]["EightList"] = cfg::ScanJson::array({eight});
    TScanPageView view = presenter->Fill(1);
    // Count 16 is at position 4 of kScanClasses; the view holds the position, not the count.
    EXPECT_EQ(kScanClasses[view.scanClass], 16u);
    // Position 3 is count 8, whose only scan is the one added above, so it is chosen at once and
    // shows as position 0.
    ASSERT_TRUE(presenter->SelectClass(3));  // 1/8
    view = presenter->Fill(1);
    EXPECT_EQ(state_->tx->GetScreen(1).Scan, 8u);
    EXPECT_EQ(view.scans, std::vector<std::string>{"Eighth"});
    EXPECT_EQ(view.selected, 0);
    // Position 0 is the static class, which has no list entry here; the screen still takes the
    // count.
    EXPECT_TRUE(presenter->SelectClass(0)) << "a class without scans is taken, with nothing to choose";
    EXPECT_TRUE(presenter->Fill(1).scans.empty());
    // Position 6 is "Other", which needs a stored scan to supply the count, so unlike an empty
    // static class it is refused.
    EXPECT_FALSE(presenter->SelectClass(6)) << "no scan of another count in the library";
    // One past the last position, 6.
    EXPECT_FALSE(presenter->SelectClass(7));
}

TEST_F(ScanPageTest, SaveAsScanModeStoresANewScanOfTheClass) {
    presenter->Fill(1);
    EXPECT_EQ(presenter->ProposedScanName(), "Indoor P5");
    EXPECT_FALSE(ScanNameAccepted("  "));
    // The blank name is refused before anything is stored; the count of three scans below would
    // show an extra one.
    EXPECT_EQ(presenter->SaveAsScanMode(" \t"), TSaveScanResult::EmptyName);
    // Changed on the screen only, so finding it in the file proves that the screen's settings are
    // saved and not just the library's copy.
    state_->tx->GetScreen(1).OE = 1;
    ASSERT_EQ(presenter->SaveAsScanMode("Indoor P5 inverted OE"), TSaveScanResult::Saved);
    const TScanPageView view = presenter->Fill(1);
    ASSERT_EQ(view.scans.size(), 3u);
    EXPECT_EQ(view.scans[2], "Indoor P5 inverted OE");
    EXPECT_EQ(view.selected, 2) << "the new scan becomes the screen's";
    // Two scans of the class exist, numbered 0 and 1, so the new one gets 2 in its file name as
    // well as in the list.
    const fs::path file = rig_.home() / "SmartScan" / "Full Color" / "16_2.sc";
    ASSERT_TRUE(fs::exists(file));
    std::ifstream in(file);
    const cfg::ScanJson stored = cfg::ScanJson::parse(in);
    EXPECT_EQ(stored["MPARA"][0]["OE"], 1);
    EXPECT_EQ(stored["MPARA"][0]["ScanName_Other"], "Indoor P5 inverted OE");
    // Makes screen 0 a 1/8 one, a class the library has no scans for, so even an acceptable name
    // has nothing to be saved from.
    state_->tx->GetScreen(0).Scan = 8;
    EXPECT_TRUE(presenter->Fill(0).scans.empty());
    EXPECT_EQ(presenter->SaveAsScanMode("x"), TSaveScanResult::NoScan) << "no scan of the screen's class";
}

TEST_F(ScanPageTest, SendGoesThroughTheWorkerAndOnlyItsOwnReportsAreTaken) {
    win::MessageWindow window;
    std::vector<std::string> texts;
    bool finished = false;
    window.Bind(link::WM_SEND_STATUS, [&](win::WParam, win::LParam id) {
        // Peeking leaves the report in place for TakeStatus two lines on; taking it first would
        // leave nothing to look at. A report with Result set ends the wait.
        const auto report = state_->guard->PeekReport(id);
        if (report && report->Result) finished = true;
        if (auto text = presenter->TakeStatus(id)) texts.push_back(*text);
        return win::LResult{0};
    });
    presenter->Fill(1);
    ASSERT_TRUE(presenter->Send(window.handle(), false));
    // Read straight after queueing, it shows that the request went out as a scan setup and not as
    // another kind.
    EXPECT_EQ(state_->link->SendType, cfg::SendType_Rxc_Scan);
    // The reports arrive as window messages, so this thread has to pump them while the worker
    // sends.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return finished; }, std::chrono::seconds(30)));
    EXPECT_FALSE(texts.empty());
    EXPECT_FALSE(rig_.controller.Requests().empty()) << "the cards were reached";

    // A report of another window's request is left alone.
    state_->link->SendType = cfg::SendType_Rxc_DPARAS;
    cfg::tag_SendStatus other;
    other.szMessagestr = "other";
    win::LParam otherId = 0;
    // Replaces the first handler, so the report is only noted here and is still untaken when the
    // checks below run.
    window.Bind(link::WM_SEND_STATUS, [&](win::WParam, win::LParam id) {
        otherId = id;
        return win::LResult{0};
    });
    ASSERT_TRUE(state_->guard->PostStatus(window.handle(), other));
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return otherId != 0; }));
    EXPECT_FALSE(presenter->TakeStatus(otherId));
    // Still there to be taken, which shows that the presenter's refusal did not use the report up.
    EXPECT_TRUE(state_->guard->TakeReport(otherId));
}

// The status line names the send and the save of the scan setup in the window's language.
TEST_F(ScanPageTest, TheSendAndTheSaveAreReportedInTheWindowLanguage) {
    win::MessageWindow window;
    std::vector<std::string> texts;
    bool finished = false;
    // One handler serves all the sends below; it fills `texts` and `finished`, which is why both
    // are reset for each send.
    window.Bind(link::WM_SEND_STATUS, [&](win::WParam, win::LParam id) {
        const auto report = state_->guard->PeekReport(id);
        if (report && report->Result) finished = true;
        if (auto text = presenter->TakeStatus(id)) texts.push_back(*text);
        return win::LResult{0};
    });
    presenter->Fill(1);
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"es", "tr", "kk"}) {
        SCOPED_TRACE(std::string(code));
        // The presenter was made before this switch, so the test also shows that its captions are
        // translated when reported, not when it is built.
        win::SetTranslationLanguage(code);
        for (const bool save : {false, true}) {
            const char* key = save ? "Save scan parameters" : "Send scan parameters";
            const std::string caption = win::_(key);
            // Without a translation the caption would equal its English key, and finding it in the
            // status would prove nothing about the language.
            EXPECT_NE(caption, key) << "the catalog translates it";
            // Reset before Send, so that reports of the previous round cannot end this wait early
            // or be compared here.
            texts.clear();
            finished = false;
            ASSERT_TRUE(presenter->Send(window.handle(), save));
            // Each send is waited out before the next one, because a busy link queues nothing and
            // Send would return false.
            ASSERT_TRUE(kav::testing::PumpUntil([&] { return finished; }, std::chrono::seconds(30)));
            ASSERT_FALSE(texts.empty());
            EXPECT_NE(texts.back().find(caption), std::string::npos) << texts.back();
            // The English words are shared by both keys, so their absence rules out an
            // untranslated caption for the send and the save alike.
            EXPECT_EQ(texts.back().find("scan parameters"), std::string::npos) << texts.back();
        }
    }
    cfg::testing::ExpectEveryLanguageTranslates({"Send scan parameters", "Save scan parameters"});
}

}  // namespace
}  // namespace kav::cfgwin
