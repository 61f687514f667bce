// The parameter-setting window's presenter on a library started as the host starts it, whose link is
// the controller simulator: the tree and its pages, the number of screens, the parameters archive,
// the read-back, the worker's reports and the close query with its save to flash.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/api/tests/library_rig.h"
#include "config/link/backup/backup_blocks.h"
#include "config/link/guard/link_messages.h"
#include "config/link/search/controller_lookup.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/common/shared_data.h"
#include "config/windows/mainwindow/main_presenter.h"
#include "config/windows/pages/testing/stored_layout.h"
#include "testing/pump_until.h"

namespace kav::cfgwin {
namespace {

namespace fs = std::filesystem;
using api::LibraryState;
using api::testing::LibraryRig;
using kav::testing::PumpUntil;
using win::PromptResult;

// Parent folders are created first because an output stream does not make missing ones. The stream
// is a temporary, so the file is flushed and closed before the function returns, and a test can
// save, copy or open it straight away. Binary mode writes the text byte for byte.
void WriteHomeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Gives each test its own started library, a presenter on it and a message window that stands in
// for the main window. Requests are given the window's handle; their reports come back as
// messages, go through the presenter's OnStatus, and the outcomes are kept for the test to look
// at.
class MainPresenterTest : public ::testing::Test {
  protected:
    MainPresenterTest() {
        state_ = rig_.StartOnSerialLink();
        state_->tx->Tx_Mode = cfg::Sync_Mode;
        state_->tx->RxcModeIndex = 0;
        presenter_ = std::make_unique<TMainPresenter>(*state_, *rig_.prompter);
        presenter_->Show(1, "en_US");
        // The handler runs only while messages are pumped, so a test sees outcomes only after
        // waiting in PumpUntil. The report is peeked first, so that it is still held by the guard
        // while OnStatus works on it, and is taken out afterwards whether or not the peek found
        // one.
        window_.Bind(link::WM_SEND_STATUS, [this](win::WParam kind, win::LParam id) {
            if (const auto report = state_->guard->PeekReport(id)) {
                outcomes_.push_back(presenter_->OnStatus(*report, kind));
                // Only a report with a result ends a request. Plain progress reports have none and
                // must not release WaitFinished early.
                if (report->Result) ++finished_;
            }
            state_->guard->TakeReport(id);
            return win::LResult{0};
        });
    }

    void SetScreens(int count) { presenter_->SetScreenCount(count); }
    // The texts of the prompts in the order they were asked, so back() is the latest one. It is
    // undefined on an empty list, so call it only once something has been asked.
    std::vector<std::string> Asked() const {
        std::vector<std::string> texts;
        for (const auto& request : rig_.prompter->asked())
            texts.push_back(request.text);
        return texts;
    }
    // A negative screen matches a node of any screen. The result refers into the given vector,
    // which must outlive it and must not be empty: without a match the failure is recorded and the
    // first node is returned, so the test goes on to its end.
    const TMainNode& NodeOfKind(const std::vector<TMainNode>& nodes, TMainNodeKind kind, int screen = -1) {
        for (const TMainNode& node : nodes)
            if (node.kind == kind && (screen < 0 || node.screen == screen)) return node;
        ADD_FAILURE() << "no node of kind " << static_cast<int>(kind);
        return nodes.front();
    }
    // Waits for the end of the request queued last (its report carries the result).
    bool WaitFinished(int before) {
        // The argument is the value of finished_ before the request was started, for example 0 for
        // the first one. Comparing with it instead of waiting for a message also works if the
        // report was already handled.
        return PumpUntil([&] { return finished_ > before; }, std::chrono::seconds(30));
    }

    // Members are destroyed in reverse order, so the rig must stay first: the window and the
    // presenter, which work on the rig's library, are gone before it is. The state pointer is
    // borrowed and not deleted here.
    LibraryRig rig_;
    LibraryState* state_ = nullptr;
    std::unique_ptr<TMainPresenter> presenter_;
    win::MessageWindow window_;
    std::vector<TStatusOutcome> outcomes_;
    int finished_ = 0;
};

TEST_F(MainPresenterTest, ShowTakesTheLanguageAndClearsTheUnsavedFlags) {
    // The fixture has already called Show once, so the flags are set here to prove that the second
    // call clears them.
    state_->blockWritten.SetAll();
    // With language number 0 the locale decides: fr_FR.UTF-8 gives 6, and that number is both
    // returned and stored in the shared parameters.
    EXPECT_EQ(presenter_->Show(0, "fr_FR.UTF-8"), 6);
    EXPECT_EQ(cfg::SharedData().SysParameter.nLanguageID, 6);
    EXPECT_EQ(cfg::SharedData().SysParameter.nColorID, 2);
    EXPECT_EQ(cfg::SharedData().SysParameter.szDefFont, "宋体");
    for (bool written : state_->blockWritten.Snapshot())
        EXPECT_FALSE(written);
}

TEST_F(MainPresenterTest, NodesShowTheirPagesAndForeignCardsRefuseTheReceiverPages) {
    SetScreens(2);
    auto nodes = presenter_->Tree();
    // Screens count from 0 in nodes and actions, so 1 is the second of the two screens.
    const TSelectAction scan = presenter_->Select(NodeOfKind(nodes, TMainNodeKind::Scan, 1));
    EXPECT_EQ(scan.kind, TSelectAction::Kind::ShowPage);
    EXPECT_EQ(scan.page, TConfigPageKind::Scan);
    EXPECT_EQ(scan.screen, 1);
    EXPECT_TRUE(scan.fillEveryTime);
    const TSelectAction device = presenter_->Select(NodeOfKind(nodes, TMainNodeKind::SendDevice));
    EXPECT_EQ(device.page, TConfigPageKind::SendDevice);
    EXPECT_FALSE(device.fillEveryTime);
    EXPECT_EQ(presenter_->Select(NodeOfKind(nodes, TMainNodeKind::Screen, 0)).kind,
              TSelectAction::Kind::SelectFirstChild);
    EXPECT_EQ(presenter_->Select(NodeOfKind(nodes, TMainNodeKind::Firmware)).kind,
              TSelectAction::Kind::SelectFirstChild);

    // A node kept from before the brand changed is refused with the brand named.
    const TMainNode display = NodeOfKind(nodes, TMainNodeKind::DisplayParameters, 0);
    // The node above was copied by value while the cards were still supported, so it outlasts the
    // change of brand. Changing the index first would leave no such node in the tree to pick.
    state_->tx->RxcModeIndex = 1;
    const TSelectAction refused = presenter_->Select(display);
    EXPECT_EQ(refused.kind, TSelectAction::Kind::Refuse);
    EXPECT_EQ(refused.message,
              "When send card LXY, it does not support Display parameter configuration operation.");
    EXPECT_EQ(presenter_->Tree().size(), 3u);
    EXPECT_EQ(presenter_->CountEnabled(), false);
}

TEST_F(MainPresenterTest, ScreenCountDeletesTheLastScreensOrAppendsNewOnes) {
    SetScreens(5);
    std::vector<std::string> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(state_->tx->GetScreen(i).Guid);
    // A value other than the default marks the first screen, so that a screen recreated by the
    // later changes of count would show.
    state_->tx->GetScreen(0).Scan = 8;
    SetScreens(3);
    ASSERT_EQ(presenter_->ScreenCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(state_->tx->GetScreen(i).Guid, ids[static_cast<std::size_t>(i)]);
    // Growing from 3 to 8 keeps indexes 0 to 2 and appends 3 to 7, so the last screen is a new
    // one.
    SetScreens(8);
    ASSERT_EQ(presenter_->ScreenCount(), 8);
    EXPECT_EQ(state_->tx->GetScreen(0).Scan, 8u) << "kept screens keep their settings";
    EXPECT_EQ(state_->tx->GetScreen(7).Scan, cfg::TScreen().Scan) << "new screens have the defaults";
    // The count must lie in 1 to 8. A value just outside either end, or a negative one, is dropped
    // and the eight screens stay.
    for (int bad : {0, 9, -1}) {
        SetScreens(bad);
        EXPECT_EQ(presenter_->ScreenCount(), 8) << bad;
    }
}

TEST_F(MainPresenterTest, ParametersArchiveRoundTripReplacesTheConfigurationAndTheScanLibrary) {
    const fs::path home = rig_.home();
    SetScreens(2);
    state_->tx->GetScreen(1).Scan = 4;
    WriteHomeFile(home / "SmartScan" / "Full Color" / "kept.txt", "kept");
    const fs::path file = home / "saved.rsc";
    ASSERT_TRUE(presenter_->SaveParametersFile(file));
    EXPECT_EQ(Asked().back(), "Save parameters file successfully!");
    EXPECT_TRUE(fs::exists(rig_.ScreenListPath()));

    // Changes after the save: another screen count, a scan file the archive does not hold.
    SetScreens(5);
    state_->tx->GetScreen(1).Scan = 32;
    WriteHomeFile(home / "SmartScan" / "Two Color" / "extra.txt", "extra");
    // Raising the count from 2 to 5 only appended screens, so this is still the identifier that
    // was saved. Finding it after the open shows that the archive's identifier is restored and no
    // new one is made.
    const std::string guid = state_->tx->GetScreen(0).Guid;
    // Opening must replace the contents of the device in place. The address is kept to compare it
    // afterwards.
    cfg::TTx* device = state_->tx.get();

    // Answers are queued before the call that asks, because the prompt is answered from the queue
    // during that call.
    rig_.prompter->Queue(PromptResult::Ok);
    EXPECT_TRUE(presenter_->ConfirmOpen());
    EXPECT_EQ(presenter_->OpenParametersFile(file), TOpenResult::Opened);
    EXPECT_EQ(Asked().back(), "Open parameters file successfully!");
    ASSERT_EQ(state_->tx->ScreenCount(), 2);
    EXPECT_EQ(state_->tx.get(), device) << "pages keep pointing at the same device";
    EXPECT_EQ(state_->tx->GetScreen(1).Scan, 4u);
    EXPECT_EQ(state_->tx->GetScreen(0).Guid, guid);
    EXPECT_TRUE(fs::exists(home / "SmartScan" / "Full Color" / "kept.txt"));
    EXPECT_FALSE(fs::exists(home / "SmartScan" / "Two Color" / "extra.txt")) << "files not in the archive go";
    EXPECT_TRUE(fs::is_directory(home / "SmartScan" / "Two Color")) << "folders stay";
}

TEST_F(MainPresenterTest, FilesThatAreNotParametersChangeNothing) {
    const fs::path home = rig_.home();
    SetScreens(3);
    WriteHomeFile(home / "SmartScan" / "Full Color" / "scan.txt", "scan");
    ASSERT_TRUE(presenter_->SaveParametersFile(home / "saved.rsc"));
    // A copy of a valid archive, so the spelling of the extension is the only reason left for
    // ignoring it.
    fs::copy_file(home / "saved.rsc", home / "upper.RSC");
    WriteHomeFile(home / "broken.rsc", "no archive");
    WriteHomeFile(home / "broken.sc", "{ not json");
    // The archive holds three screens and the project now one, so a count of 1 at the end proves
    // that none of the files was applied.
    SetScreens(1);
    const std::size_t before = rig_.prompter->asked().size();

    EXPECT_EQ(presenter_->OpenParametersFile(home / "upper.RSC"), TOpenResult::Ignored);
    EXPECT_EQ(rig_.prompter->asked().size(), before) << "a capital extension is neither kind: no message";
    // A missing file is answered as Invalid with its own message, while an existing file that
    // cannot be read as parameters is answered as Failed.
    EXPECT_EQ(presenter_->OpenParametersFile(home / "missing.rsc"), TOpenResult::Invalid);
    EXPECT_EQ(Asked().back(), "Unable to open an invalid file, please try again!");
    EXPECT_EQ(presenter_->OpenParametersFile(home / "broken.rsc"), TOpenResult::Failed);
    EXPECT_EQ(presenter_->OpenParametersFile(home / "broken.sc"), TOpenResult::Failed);
    EXPECT_EQ(presenter_->ScreenCount(), 1);
    EXPECT_TRUE(fs::exists(home / "SmartScan" / "Full Color" / "scan.txt"))
        << "nothing deleted for a bad archive";

    rig_.prompter->Queue(PromptResult::Cancel);
    EXPECT_FALSE(presenter_->ConfirmOpen());
}

TEST_F(MainPresenterTest, ReadBackFromTheScreenIsImportedWhenAccepted) {
    // The sending device and its first card keep a configuration of one screen in their flash.
    const std::unique_ptr<cfg::TTx> stored = testing::OneCardLayout();
    // This value and the single screen tell the stored layout apart from the project's five
    // screens once it is imported.
    stored->GetScreen(0).X = 64;
    testing::StoreLayoutInFlash(rig_.controller, *stored);
    SetScreens(5);

    // The import question comes up while WaitFinished pumps the reports, not inside ReadBack, so
    // the answer has to be waiting by then.
    rig_.prompter->Queue(PromptResult::Ok);
    ASSERT_TRUE(presenter_->ReadBack(window_.handle()));
    ASSERT_TRUE(WaitFinished(0)) << (outcomes_.empty() ? "" : outcomes_.back().text);
    // Several reports arrive for one read-back, so all outcomes are searched for the import
    // instead of only the last.
    bool imported = false;
    for (const TStatusOutcome& outcome : outcomes_)
        imported = imported || outcome.readBackImported;
    ASSERT_TRUE(imported) << (Asked().empty() ? "nothing asked" : Asked().front());
    EXPECT_EQ(
        Asked().back(),
        "Readback screen Parameters successfully!Are you sure to import from the readback parameter to the "
        "project?");
    ASSERT_EQ(state_->tx->ScreenCount(), 1);
    EXPECT_EQ(state_->tx->GetScreen(0).X, 64u);
    EXPECT_EQ(state_->tx->GetScreen(0).RxcCount(), 1);
    EXPECT_FALSE(state_->readBackTx) << "the accepted device is freed";
}

TEST_F(MainPresenterTest, DeclinedReadBackStaysForLater) {
    cfg::TTx stored;
    stored.AddScreen(std::make_unique<cfg::TScreen>());
    testing::StoreLayoutInFlash(rig_.controller, stored);
    SetScreens(3);
    rig_.prompter->Queue(PromptResult::Cancel);
    ASSERT_TRUE(presenter_->ReadBack(window_.handle()));
    ASSERT_TRUE(WaitFinished(0));
    // Declining leaves the device that was read in the library's state, whereas accepting frees it
    // after the import.
    ASSERT_TRUE(PumpUntil([&] { return state_->readBackTx != nullptr; }));
    EXPECT_EQ(state_->tx->ScreenCount(), 3) << "the project is unchanged";
}

TEST_F(MainPresenterTest, ReportsSetTheStatusAndHandOnByKind) {
    // An empty target means that the report stays with the main window and no page receives it.
    struct Case {
        cfg::TSendType type;
        bool readData;
        std::optional<TConfigPageKind> to;
    };
    for (const Case& c : {Case{cfg::SendType_Txc_Version, true, TConfigPageKind::SendDeviceFirmware},
                          Case{cfg::SendType_Txc_Version, false, std::nullopt},
                          Case{cfg::SendType_RxcFirmwareList, true, TConfigPageKind::ReceiverFirmware},
                          Case{cfg::SendType_Mfc_Version, true, TConfigPageKind::MfcFirmware},
                          Case{cfg::SendType_Rxc_Scan, true, std::nullopt}}) {
        // The kind of request is read from the link, not from the report, so it is set before each
        // report is handed in.
        state_->link->SendType = c.type;
        link::TStatusReport report;
        report.Status.szMessagestr = "step";
        report.Status.bReadData = c.readData;
        report.Status.bShowProgress = true;
        report.Status.nPercentValue = 40;
        const TStatusOutcome outcome = presenter_->OnStatus(report, 0);
        EXPECT_EQ(outcome.forwardTo, c.to) << c.type;
        EXPECT_EQ(outcome.text, "step");
        EXPECT_EQ(outcome.percent, 40);
    }
    // The colour also follows the link's last result: the reports passed below are empty, yet the
    // answer is red. Without progress the percentage is -1.
    state_->link->SendResult = cfg::SeNoAnswer;
    EXPECT_EQ(presenter_->OnStatus({}, 0).colour, TMainStatusColor::Red);
    EXPECT_EQ(presenter_->OnStatus({}, 0).percent, -1);
    EXPECT_EQ(MainStatusColor(cfg::seOK, true), TMainStatusColor::Blue);
    EXPECT_EQ(MainStatusColor(cfg::seSearchError, true), TMainStatusColor::Black);
    EXPECT_EQ(MainStatusColor(cfg::seBusy, false), TMainStatusColor::Black);
    EXPECT_EQ(MainStatusColor(cfg::SeNoScreen, false), TMainStatusColor::Keep);

    link::TStatusReport unknown;
    // Here the result travels in the report itself, and its message replaces the report's empty
    // text as well as being prompted.
    unknown.Result = cfg::SeUnknowntype;
    state_->link->SendType = cfg::SendType_Rxc_Version;
    EXPECT_EQ(presenter_->OnStatus(unknown, 0).text,
              "Detected the unknown controller type, please update the software!");
    EXPECT_EQ(Asked().back(), "Detected the unknown controller type, please update the software!");
    link::TStatusReport incompatible;
    incompatible.Result = cfg::SeRxcVersionHighRefreshUnCompatbile;
    EXPECT_TRUE(presenter_->OnStatus(incompatible, 0).refillDisplayPage);
}

TEST_F(MainPresenterTest, CloseQueryWaitsForForegroundRequests) {
    // The busy state is set by hand and no request is running, so the test alone decides when the
    // communication ends.
    state_->link->bBusy = true;
    state_->link->Priority = cfg::ptNormal;
    state_->link->SendType = cfg::SendType_Txc_Firmware;
    EXPECT_EQ(presenter_->CloseQuery(window_.handle()), TCloseAnswer::Refuse);
    EXPECT_EQ(Asked().back(),
              "Is communication, please close the window again after the communication is complete!");
    // A refusal during a firmware transfer is not remembered: the operator has to close again. A
    // refusal during a read-back is remembered, and the report that ends the reading then asks for
    // the close.
    EXPECT_FALSE(presenter_->CloseState());
    state_->link->SendType = cfg::SendType_ReadBack;
    EXPECT_EQ(presenter_->CloseQuery(window_.handle()), TCloseAnswer::Refuse);
    EXPECT_TRUE(presenter_->CloseState()) << "the window closes when the read-back ends";
    link::TStatusReport finished;
    finished.Status.bReadData = true;
    finished.Record = link::TReportRecord{link::kReportReadingFinished, {}};
    EXPECT_TRUE(presenter_->OnStatus(finished, link::kReportReadingFinished).close);
    state_->link->bBusy = false;
    state_->link->Priority = cfg::ptNone;
    EXPECT_EQ(presenter_->CloseQuery(window_.handle()), TCloseAnswer::Allow) << "nothing unsaved";
}

TEST_F(MainPresenterTest, UnsavedParametersAreSavedToFlashBeforeTheWindowCloses) {
    SetScreens(1);
    // One changed block is enough for the close query to ask about saving.
    state_->blockWritten.Set(link::Flag_DPARA);
    rig_.prompter->Queue(PromptResult::Cancel);
    EXPECT_EQ(presenter_->CloseQuery(window_.handle()), TCloseAnswer::Refuse);
    EXPECT_EQ(Asked().back(), "Receiver card parameters has been modified, save to receiver card?");
    EXPECT_FALSE(presenter_->NeedDialogClose());

    // Yes starts the save and refuses the close for now, with the wish to close remembered. The
    // report that ends the save then carries the close request.
    rig_.prompter->Queue(PromptResult::Yes);
    EXPECT_EQ(presenter_->CloseQuery(window_.handle()), TCloseAnswer::Refuse) << "closes after the save";
    EXPECT_TRUE(presenter_->NeedDialogClose());
    ASSERT_TRUE(WaitFinished(0));
    ASSERT_FALSE(outcomes_.empty());
    EXPECT_TRUE(outcomes_.back().close) << outcomes_.back().text;
    EXPECT_FALSE(state_->blockWritten.Get(link::Flag_DPARA));
    // The save cleared the flag, so this query has nothing to ask and no answer is queued for it.
    EXPECT_EQ(presenter_->CloseQuery(window_.handle()), TCloseAnswer::Allow);

    state_->blockWritten.Set(link::Flag_MPARA);
    // No lets the window close at once without a save, unlike Cancel, which keeps it open.
    rig_.prompter->Queue(PromptResult::No);
    EXPECT_EQ(presenter_->CloseQuery(window_.handle()), TCloseAnswer::Allow);
}

TEST_F(MainPresenterTest, DestroyWritesTheConfigurationAndRemovesTheUnpackFolder) {
    SetScreens(2);
    // The file lies one folder deeper, so the removal has to take a whole tree and not just an
    // empty folder.
    WriteHomeFile(rig_.home() / "rfcg" / "inner" / "f.bin", "x");
    presenter_->Destroy();
    EXPECT_TRUE(fs::exists(rig_.ScreenListPath()));
    EXPECT_FALSE(fs::exists(rig_.home() / "rfcg"));
}

TEST(ProposedArchiveNameTest, DateAndTimeWithUnderscores) {
    std::tm t{};
    // tm counts years from 1900 and months from 0, so 126 and 2 stand for 2026 and March. The
    // one-digit fields show that each part is padded to two digits: 7, 8 and 9 become 07_08_09.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 7;
    t.tm_min = 8;
    t.tm_sec = 9;
    EXPECT_EQ(ProposedArchiveName(t), "2026_03_05 07_08_09.rsc");
}

}  // namespace
}  // namespace kav::cfgwin
