// The send-device page's presenter headless: searches through the worker against the simulator on a
// pseudo-terminal, the questions before the configuration changes, the mode switches keeping the link
// settings and the configuration in step, the list rules and the address fields.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/model/common/shared_tables.h"
#include "config/model/common/testing/every_catalog.h"
#include "config/model/screen/rxc.h"
#include "config/windows/txcselect/frame_rate_list.h"
#include "config/windows/txcselect/tests/page_rig.h"
#include "config/windows/txcselect/txc_select_presenter.h"
#include "platform/win/gettext.h"

namespace kav::cfgwin {
namespace {

using testing::Devices;
using testing::PageRig;
using win::PromptResult;

constexpr uint16_t kSendCard = sim::kSimSendCardType;              // QY-TKN, a send card
constexpr uint16_t kVideoProcessor = sim::kSimVideoProcessorType;  // QIV-M3, a video processor

// Compared as a whole text, so a change of wording in the presenter has to be made here too.
const char* const kReplaceSendCards =
    "Query send card list and send card list of project file are not consistent, replace will result in "
    "receiver card connection Settings reset, confirm replace?";
const char* const kSwitchPrompt =
    "After switching the communication mode, the receiver card connection need to be reset.";

// Replaces the whole list with cards of one type. The rate of 30 differs from the 60 that a switch
// to the gigabit mode sets, so a test can see that the card was really renewed.
void SetCards(cfg::TTx& tx, int count, uint16_t type) {
    tx.TxcClear();
    for (int i = 0; i < count; ++i) {
        auto card = std::make_unique<cfg::TTxc>();
        card->Control_Type = type;
        card->DVI_Frame = 30;
        tx.AddTxc(std::move(card));
    }
}

// One screen with two placed receiving cards.
void AddPlacedScreen(cfg::TTx& tx) {
    auto screen = std::make_unique<cfg::TScreen>();
    screen->Sort = static_cast<cfg::Rxc_Sort>(1);
    for (int i = 0; i < 2; ++i) {
        auto rxc = std::make_unique<cfg::TRxc>();
        rxc->Seted = true;
        // Orders count from 1. Both receiving cards sit on port 1 of send card 1, and the non-zero
        // TxcOrd is one of the two marks AnyPlaced looks for.
        rxc->SetOrd = static_cast<uint32_t>(i + 1);
        rxc->TxcOrd = 1;
        rxc->TxcPortOrd = 1;
        screen->AddRxc(std::move(rxc));
    }
    tx.AddScreen(std::move(screen));
}

// A card counts as placed when either mark is left, so false means that both Seted and TxcOrd were
// cleared on each card. A configuration without screens also gives false; a test that needs the
// screen to survive must check it separately.
bool AnyPlaced(const cfg::TTx& tx) {
    for (int s = 0; s < tx.ScreenCount(); ++s)
        for (int r = 0; r < tx.GetScreen(s).RxcCount(); ++r)
            if (tx.GetScreen(s).GetRxc(r).Seted || tx.GetScreen(s).GetRxc(r).TxcOrd != 0) return true;
    return false;
}

// Looks for the part anywhere inside a line, so a test need not know what else the presenter
// writes on it.
bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// Joins a PageRig and a presenter the way the page does: reports reaching the fake host's window
// go to OnSendStatus, and the prompter supplies the answers queued beforehand. There is no SetUp,
// because each test picks its own devices and adapters; Make has to run before tx(), link() or
// view() is used.
class PresenterTest : public ::testing::Test {
  protected:
    void Make(const sim::SimConfig& config, std::vector<std::string> wired = {},
              std::vector<std::string> wireless = {}) {
        rig_ = std::make_unique<PageRig>(config, std::move(wired), std::move(wireless));
        tx().Rxc_HighRefresh = 0;  // the display mode the simulated cards run
        presenter_ = std::make_unique<TTxcSelectPresenter>(rig_->state, rig_->host, *rig_->prompter);
        presenter_->onFillPortPage = [this] { ++portPageFills_; };
        // The presenter is looked up through the fixture at each report, so this handler must be
        // removed before presenter_ is reset.
        rig_->host.onReport = [this](win::LParam id) { presenter_->OnSendStatus(id); };
    }
    // Takes things down in the reverse order of Make: first the report handler, then the presenter
    // that uses the rig, then the rig with its worker. Some tests call this themselves to get a
    // fresh rig, and the framework calls it once more at the end, so it has to work with nothing
    // left to release.
    void TearDown() override {
        if (rig_) rig_->host.onReport = nullptr;
        presenter_.reset();
        rig_.reset();
    }
    // Starts a search with the button and waits for its end.
    void Search(bool (TTxcSelectPresenter::*button)()) {
        // The count is taken before the click, so the end of this search is told apart from the
        // end of an earlier one. The wait pumps messages, which is when the reports reach the
        // presenter and its questions are asked; answers must therefore be queued before Search is
        // called.
        const int before = rig_->host.finishedReports;
        ASSERT_TRUE(((*presenter_).*button)());
        ASSERT_TRUE(rig_->WaitForRequestEnd(before));
    }
    cfg::TTx& tx() { return *rig_->state.tx; }
    link::TCommunication& link() { return *rig_->state.link; }
    const TTxcSelectView& view() { return presenter_->View(); }

    std::unique_ptr<PageRig> rig_;
    std::unique_ptr<TTxcSelectPresenter> presenter_;
    int portPageFills_ = 0;
};

TEST_F(PresenterTest, OpeningListsThePortAndTheConfiguredCards) {
    Make(Devices({kSendCard}));
    SetCards(tx(), 2, kSendCard);
    presenter_->InitFrameInfo();
    // The same port has two numbers: the list index starts at 0, while SerialPort in the
    // configuration starts at 1 and leaves 0 for no port.
    ASSERT_EQ(view().sendCardPorts.items, std::vector<std::string>{rig_->port});
    EXPECT_EQ(view().sendCardPorts.index, 0);
    EXPECT_EQ(link().tagSerialPort.szComPort, rig_->port);
    EXPECT_EQ(tx().SerialPort, 1u);
    EXPECT_EQ(view().page, TTxcKindPage::SendCard);
    EXPECT_FALSE(view().connectPanelVisible);
    EXPECT_EQ(view().results, (std::vector<std::string>{"Send card 1( QY-TKN )", "Send card 2( QY-TKN )",
                                                        "The parameters of the send card for the last saved "
                                                        "parameter information!"}));
    EXPECT_EQ(portPageFills_, 1);
    EXPECT_GE(rig_->host.treeBuilds, 1);
}

TEST_F(PresenterTest, SearchListsTheReportsAndAsksBeforeReplacingTheCardList) {
    // Two cards answer while the configuration holds three, and this difference is what brings up
    // the replace question.
    Make(Devices({kSendCard, kSendCard}));
    SetCards(tx(), 3, kSendCard);
    AddPlacedScreen(tx());
    presenter_->InitFrameInfo();

    // Queued ahead of the search, since the question is asked while the wait inside Search handles
    // the reports.
    rig_->prompter->Queue(PromptResult::Cancel);
    ASSERT_NO_FATAL_FAILURE(Search(&TTxcSelectPresenter::Button_Txc_Sync_SetupClick));
    EXPECT_EQ(presenter_->SearchedSendCards(), 2);
    EXPECT_EQ(presenter_->SearchedVideoProcessors(), 0);
    EXPECT_EQ(presenter_->LastSearchMode(), cfg::Sync_Mode);
    EXPECT_TRUE(HasLine(view().results, "Controller type: QY-TKN"));
    EXPECT_TRUE(HasLine(view().results, "Number: 1"));
    EXPECT_TRUE(HasLine(view().results, "Status: Normal"));
    EXPECT_FALSE(presenter_->UnknownControllerFound());
    ASSERT_FALSE(rig_->AskedTexts().empty());
    EXPECT_EQ(rig_->AskedTexts().back(), kReplaceSendCards);
    // Cancelled: the configuration is as it was.
    EXPECT_EQ(tx().TxcCount(), 3);
    EXPECT_TRUE(AnyPlaced(tx()));

    // The cancel left three cards in place, so the same search meets the same difference and asks
    // again; this time the replacement goes through.
    rig_->prompter->Queue(PromptResult::Ok);
    ASSERT_NO_FATAL_FAILURE(Search(&TTxcSelectPresenter::Button_Txc_Sync_SetupClick));
    EXPECT_EQ(tx().TxcCount(), 2);
    // The screen itself survives the replacement; what goes is the placement of its receiving
    // cards, and its Sort becomes Custom. GetScreen(0) on the next line relies on the screen still
    // being there.
    EXPECT_FALSE(AnyPlaced(tx()));
    EXPECT_EQ(tx().GetScreen(0).Sort, cfg::Custom);
    EXPECT_EQ(tx().Tx_Mode, cfg::Sync_Mode);
}

// A fresh configuration expects high-refresh cards and a two-port send card; the first search finds
// normal cards behind a four-port send card. The display mode switches with a warning, and the send
// card list is still compared and, when the user agrees, replaced, so that the connection page offers
// the found card's four ports.
TEST_F(PresenterTest, FirstSearchThatSwitchesTheDisplayModeStillReplacesTheCardList) {
    constexpr uint16_t kTwoPortSendCard = 2560;  // QY-TR, the fresh configuration's send card
    Make(Devices({kSendCard}));
    // One card is configured and one is found, so the counts agree. Here it is the type, 2560
    // against kSendCard, that must lead to the replace question.
    SetCards(tx(), 1, kTwoPortSendCard);
    tx().Rxc_HighRefresh = 1;
    presenter_->InitFrameInfo();

    // Answers are used in the order of the questions: the display mode is settled first, the card
    // list second. Both are OK here, so the order shows in the asked texts below and not in the
    // answers.
    rig_->prompter->Queue(PromptResult::Ok);  // the display-mode warning
    rig_->prompter->Queue(PromptResult::Ok);  // replace the send card list
    ASSERT_NO_FATAL_FAILURE(Search(&TTxcSelectPresenter::Button_Txc_Sync_SetupClick));
    EXPECT_EQ(tx().Rxc_HighRefresh, 0);
    const std::vector<std::string> asked = rig_->AskedTexts();
    // Exactly two questions: an early return after the display-mode switch would leave one, and
    // the card list would keep its two-port card.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].find("normal display mode"), std::string::npos) << asked[0];
    EXPECT_EQ(asked[1], kReplaceSendCards);
    ASSERT_EQ(tx().TxcCount(), 1);
    EXPECT_EQ(tx().GetTxc(0).Control_Type, kSendCard);
}

TEST_F(PresenterTest, AnUnknownControllerTypeIsListedAndFlagged) {
    // The link refuses a send device of an unknown type before reading on, so the report is posted here.
    Make(Devices({kSendCard}));
    presenter_->InitFrameInfo();
    // No search has run, so the request kind is set by hand. The presenter goes by it to tell its
    // own reports from those of another page.
    link().SendType = cfg::SendType_TxcRxc_Version;
    cfg::tag_ReadVersion version;
    version.Controller_Type = 0x7777;
    version.Address = 0x0001;
    // The report posted here is a version report, which the host does not count in
    // finishedReports, so WaitForRequestEnd would run into its time limit. The flag is set after
    // the presenter has handled the report.
    bool handled = false;
    rig_->host.onReport = [&](win::LParam id) {
        presenter_->OnSendStatus(id);
        handled = true;
    };
    rig_->state.guard->PostStatus(rig_->host.ReportWindow(), cfg::tag_SendStatus{},
                                  link::TReportRecord{link::kReportVersion, version});
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return handled; }));
    // The handler refers to the local flag, so it must not outlive this test body.
    rig_->host.onReport = nullptr;
    EXPECT_TRUE(presenter_->UnknownControllerFound());
    EXPECT_TRUE(HasLine(view().results, "Controller type: Unknown"));
    // An unknown type is counted neither as a send card nor as a video processor, so both counters
    // stay at 0 although a device was reported.
    EXPECT_EQ(presenter_->SearchedSendCards() + presenter_->SearchedVideoProcessors(), 0);
}

TEST_F(PresenterTest, OneSendCardAndOneVideoProcessorIsAComplexSystem) {
    Make(Devices({kSendCard, kVideoProcessor}));
    // Three configured cards against two found devices would normally raise the replace question.
    // The mixed system has to end the evaluation earlier, so the three cards are still there at
    // the end.
    SetCards(tx(), 3, kSendCard);
    presenter_->InitFrameInfo();
    ASSERT_NO_FATAL_FAILURE(Search(&TTxcSelectPresenter::Button_Txc_Sync_SetupClick));
    const std::string text =
        "Detection of complex communication mode, please cascade the same type of send device!";
    // Equality with a one-line list shows that the lines of the single devices no longer stand in
    // the results; the message takes their place and is also shown in a box.
    EXPECT_EQ(view().results, std::vector<std::string>{text});
    EXPECT_EQ(rig_->AskedTexts(), std::vector<std::string>{text});
    EXPECT_EQ(tx().TxcCount(), 3);
    EXPECT_EQ(tx().Tx_Mode, cfg::Sync_Mode);
}

TEST_F(PresenterTest, VideoProcessorFoundInSendCardModeSwitchesOnlyWithConsent) {
    for (const PromptResult answer : {PromptResult::Cancel, PromptResult::Ok}) {
        SCOPED_TRACE(answer == PromptResult::Ok ? "OK" : "Cancel");
        // Each answer needs its own rig, because the first pass changes the card list and leaves a
        // question in the prompter's record. In the first pass there is nothing to tear down yet.
        TearDown();
        Make(Devices({kVideoProcessor}));
        SetCards(tx(), 2, kSendCard);
        presenter_->InitFrameInfo();
        rig_->prompter->Queue(answer);
        ASSERT_NO_FATAL_FAILURE(Search(&TTxcSelectPresenter::Button_Txc_Sync_SetupClick));
        // One question covers the whole change. With OK, the two send cards are replaced by the
        // found processor without a second question about the list.
        ASSERT_EQ(rig_->AskedTexts().size(), 1u);
        EXPECT_EQ(rig_->AskedTexts()[0].rfind(
                      "Detected as video processor mode, inconsistencies with send card mode", 0),
                  0u);
        if (answer == PromptResult::Cancel) {
            EXPECT_EQ(tx().Tx_Mode, cfg::Sync_Mode);
            EXPECT_EQ(link().Tx_Mode, cfg::Sync_Mode);
            EXPECT_EQ(view().results, std::vector<std::string>{"Did not search the send card!"});
            EXPECT_EQ(tx().TxcCount(), 1);  // all removed, one default shown again
            EXPECT_EQ(rig_->state.guard->ControllerSearchState, 0);
        } else {
            // The processor answered on the serial port, so consent also selects the serial
            // connection. Mode, connection and port each live in the link settings and in the
            // configuration, and the two sides must agree; the port is a name in the link and the
            // number 1 in the configuration.
            EXPECT_EQ(tx().Tx_Mode, cfg::QIV_Mode);
            EXPECT_EQ(link().Tx_Mode, cfg::QIV_Mode);
            EXPECT_EQ(link().QIV_Comm_Mode, cfg::Serial_connect);
            EXPECT_EQ(rig_->state.qiv->QIV_Comm_mode, cfg::Serial_connect);
            EXPECT_EQ(link().tagQIVPort.szComPort, rig_->port);
            EXPECT_EQ(rig_->state.qiv->SerialPort, 1u);
            EXPECT_EQ(view().page, TTxcKindPage::VideoProcessor);
            EXPECT_TRUE(view().serialButtonsVisible);
            ASSERT_EQ(tx().TxcCount(), 1);
            EXPECT_EQ(tx().GetTxc(0).Control_Type, kVideoProcessor);
        }
    }
}

TEST_F(PresenterTest, GigabitWithoutAdapterWarnsAndKeepsTheConfiguration) {
    // No wired adapter is passed, so the gigabit list has nothing to offer.
    Make(Devices({kSendCard}));
    SetCards(tx(), 2, kSendCard);
    presenter_->InitFrameInfo();
    presenter_->radbtn_Txc_NICClick();
    EXPECT_EQ(rig_->AskedTexts(),
              std::vector<std::string>{
                  "Not found gigabit ethernet can be used, and can not switch to gigabit ethernet mode."});
    // The refusal has to come before any change: a switch that cleared the cards first would show
    // up as one default card instead of two.
    EXPECT_EQ(view().page, TTxcKindPage::SendCard);
    EXPECT_EQ(tx().Tx_Mode, cfg::Sync_Mode);
    EXPECT_EQ(link().Tx_Mode, cfg::Sync_Mode);
    EXPECT_EQ(tx().TxcCount(), 2);
}

TEST_F(PresenterTest, SwitchesKeepTheLinkAndTheConfigurationInStep) {
    Make(Devices({kSendCard}), {"eth0", "eth1"}, {"wlan0"});
    SetCards(tx(), 2, kSendCard);
    AddPlacedScreen(tx());
    // The stored adapter is the second in the list, so index 1 below shows that it was looked up
    // and not simply the first one taken. Nic_Ord starts at 0, unlike SerialPort, and is therefore
    // 1 as well.
    link().tagPcap.AdapterID = "eth1";
    presenter_->InitFrameInfo();
    EXPECT_EQ(view().nics.items, (std::vector<std::string>{"eth0", "eth1"}));
    EXPECT_EQ(view().nics.index, 1);
    EXPECT_EQ(view().wifiCards.items, std::vector<std::string>{"wlan0"});

    // Set by hand to a value other than 0, so the check further down proves that the switch resets
    // it: a finished search says nothing about the new link.
    rig_->state.guard->ControllerSearchState = 1;
    presenter_->radbtn_Txc_NICClick();
    EXPECT_EQ(rig_->AskedTexts(), std::vector<std::string>{kSwitchPrompt});
    EXPECT_EQ(tx().Tx_Mode, cfg::Nic_Mode);
    EXPECT_EQ(link().Tx_Mode, cfg::Nic_Mode);
    EXPECT_EQ(link().tagPcap.AdapterID, "eth1");
    EXPECT_EQ(tx().Nic_Ord, 1);
    ASSERT_EQ(tx().TxcCount(), 1);
    // SetCards gave the cards a rate of 30; the single card after the switch has 60, the value
    // behind "Adaptive".
    EXPECT_EQ(tx().GetTxc(0).DVI_Frame, 60);
    EXPECT_FALSE(AnyPlaced(tx()));
    EXPECT_EQ(rig_->state.guard->ControllerSearchState, 0);
    EXPECT_EQ(view().page, TTxcKindPage::Gigabit);
    EXPECT_TRUE(rig_->host.screenCountEnabled);
    EXPECT_GE(rig_->host.treeRefreshes, 1);

    // To the video processor: the link keeps its serial mode, so the processor is on the serial port.
    presenter_->radbtn_Txc_QIVClick();
    EXPECT_EQ(tx().Tx_Mode, cfg::QIV_Mode);
    EXPECT_EQ(link().Tx_Mode, cfg::QIV_Mode);
    EXPECT_EQ(link().QIV_Comm_Mode, cfg::Serial_connect);
    EXPECT_EQ(rig_->state.qiv->QIV_Comm_mode, cfg::Serial_connect);
    EXPECT_EQ(link().tagQIVPort.szComPort, rig_->port);
    EXPECT_TRUE(view().connectPanelVisible);
    EXPECT_EQ(view().qivTab, TQivTab::Serial);

    // Then the LAN: the wired adapter is taken, the cards go and the buttons of the network links show.
    SetCards(tx(), 2, kVideoProcessor);
    // Cards are put back just before the click, because the earlier switches already left a single
    // one and a further reset would not be visible.
    presenter_->radbtn_QIV_NetClick();
    EXPECT_EQ(link().QIV_Comm_Mode, cfg::Net_connect);
    EXPECT_EQ(rig_->state.qiv->QIV_Comm_mode, cfg::Net_connect);
    EXPECT_EQ(link().tagNetwork.AdapterID, "eth0");
    EXPECT_EQ(tx().TxcCount(), 1);
    EXPECT_EQ(view().qivTab, TQivTab::Lan);
    EXPECT_FALSE(view().serialButtonsVisible);

    // WiFi: always the access point, with its address shown.
    link().tagWireless.Wireless_Mode = cfg::Net_connect_STA;
    // The mode was set to Net_connect_STA just before, so finding Net_connect_AP afterwards shows
    // that the click sets it.
    presenter_->radbtn_QIV_WIFIClick();
    EXPECT_EQ(link().QIV_Comm_Mode, cfg::WIFI_connect);
    EXPECT_EQ(link().tagWireless.AdapterID, "wlan0");
    EXPECT_EQ(link().tagWireless.Wireless_Mode, cfg::Net_connect_AP);
    EXPECT_EQ(link().tagWireless.Wireless_Config_Mode, 2);
    EXPECT_EQ(view().wifi.fields, (TIpFields{"192", "168", "100", "1"}));

    presenter_->radbtn_Txc_SyncClick();
    EXPECT_EQ(tx().Tx_Mode, cfg::Sync_Mode);
    EXPECT_EQ(link().Tx_Mode, cfg::Sync_Mode);
    EXPECT_EQ(view().page, TTxcKindPage::SendCard);
    EXPECT_EQ(rig_->AskedTexts().size(), 5u);  // one information box per switch
}

TEST_F(PresenterTest, NoWirelessAdapterLeavesTheSerialLink) {
    Make(Devices({kVideoProcessor}));
    // The mode is set in the configuration and in the link, as the presenter expects the two to
    // match when it opens. The connection is left alone, so the page opens on the serial tab.
    tx().Tx_Mode = cfg::QIV_Mode;
    link().Tx_Mode = cfg::QIV_Mode;
    presenter_->InitFrameInfo();
    presenter_->radbtn_QIV_WIFIClick();
    EXPECT_EQ(rig_->AskedTexts(),
              std::vector<std::string>{
                  "Not found wireless network card can be used, and can not switch to wireless connection."});
    // The refused click must leave the link on serial and bring the shown tab back with it.
    EXPECT_EQ(link().QIV_Comm_Mode, cfg::Serial_connect);
    EXPECT_EQ(view().qivTab, TQivTab::Serial);
}

// The refusals of a switch without an adapter for it are in the window's language.
TEST_F(PresenterTest, RefusalsWithoutAnAdapterAreInTheWindowLanguage) {
    constexpr const char* kNoGigabit =
        "Not found gigabit ethernet can be used, and can not switch to gigabit ethernet mode.";
    constexpr const char* kNoWireless =
        "Not found wireless network card can be used, and can not switch to wireless connection.";
    // The library binds its catalog beside the program; the built catalogs are elsewhere.
    win::InitTranslations("tunora", KAV_LOCALE_DIR);
    for (std::string_view code : {"es", "tr", "kk"}) {
        SCOPED_TRACE(std::string(code));
        win::SetTranslationLanguage(code);
        // Without this check the test could pass for nothing: if the catalog were not found, both
        // sides of the later comparison would be the same English text.
        EXPECT_NE(win::_(kNoGigabit), kNoGigabit) << "the catalog translates it";
        EXPECT_NE(win::_(kNoWireless), kNoWireless) << "the catalog translates it";
        Make(Devices({kSendCard}));
        presenter_->InitFrameInfo();
        presenter_->radbtn_Txc_NICClick();
        EXPECT_EQ(rig_->AskedTexts(), std::vector<std::string>{win::_(kNoGigabit)});

        // The second refusal needs a rig of its own, so that the prompter's record holds that one
        // text and nothing from the gigabit click.
        TearDown();
        Make(Devices({kVideoProcessor}));
        tx().Tx_Mode = cfg::QIV_Mode;
        link().Tx_Mode = cfg::QIV_Mode;
        presenter_->InitFrameInfo();
        presenter_->radbtn_QIV_WIFIClick();
        EXPECT_EQ(rig_->AskedTexts(), std::vector<std::string>{win::_(kNoWireless)});
        TearDown();
    }
    cfg::testing::ExpectEveryLanguageTranslates({kNoGigabit, kNoWireless});
}

TEST_F(PresenterTest, ModeClicksWhileTheWorkerHoldsTheLinkChangeNothing) {
    // Eight receiving cards, and below a delay of 40 ms for each reply, stretch the search so that
    // the clicks fall inside it.
    Make(Devices({kSendCard}, 8), {"eth0"});
    presenter_->InitFrameInfo();
    rig_->controller.SetReplyDelay(std::chrono::milliseconds(40));
    const int before = rig_->host.finishedReports;
    ASSERT_TRUE(presenter_->Button_Txc_Sync_SetupClick());
    // The search button only queues the request. The clicks must wait until the worker really
    // holds it, or they might run against a link that is still free.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return rig_->state.worker->WorkerHoldRequest(); }));
    presenter_->radbtn_Txc_NICClick();
    presenter_->cbb_Txc_Sync_SerialPortChange(0);
    EXPECT_EQ(tx().Tx_Mode, cfg::Sync_Mode);
    EXPECT_EQ(link().Tx_Mode, cfg::Sync_Mode);
    EXPECT_EQ(view().page, TTxcKindPage::SendCard);
    // The clicks are dropped silently: neither the switch prompt nor a busy box appears.
    EXPECT_TRUE(rig_->AskedTexts().empty());
    // The delay is lifted so that the remaining replies come quickly, and the request is awaited
    // so that the rig is not taken down in the middle of it.
    rig_->controller.SetReplyDelay(std::chrono::milliseconds(0));
    ASSERT_TRUE(rig_->WaitForRequestEnd(before));
}

TEST_F(PresenterTest, PortListPrefersTheStoredPortThenAnyButTheBuiltInOnes) {
    Make(Devices({kSendCard}));
    *rig_->state.comPorts = {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyUSB0"};
    // The stored port is not in the list, so the choice passes over both /dev/ttyS ports and takes
    // /dev/ttyUSB0: index 2, number 3.
    presenter_->FillSendCardPortList("/dev/ttyUSB7");
    EXPECT_EQ(view().sendCardPorts.index, 2);
    EXPECT_EQ(link().tagSerialPort.szComPort, "/dev/ttyUSB0");
    EXPECT_EQ(tx().SerialPort, 3u);
    // A stored port that is in the list wins even though it is a built-in one: index 1, number 2.
    presenter_->FillQIVPortList("/dev/ttyS1");
    EXPECT_EQ(view().qivPorts.index, 1);
    EXPECT_EQ(rig_->state.qiv->SerialPort, 2u);
    rig_->state.comPorts->clear();
    presenter_->FillSendCardPortList("/dev/ttyUSB0");
    // An empty list clears the choice in all three places: index -1, an empty name in the link and
    // number 0 in the configuration. An old port name left in the link would still be used by the
    // next request.
    EXPECT_EQ(view().sendCardPorts.index, -1);
    EXPECT_EQ(link().tagSerialPort.szComPort, "");
    EXPECT_EQ(tx().SerialPort, 0u);
}

TEST_F(PresenterTest, ABusyLinkQueuesNoSearch) {
    Make(Devices({kSendCard}));
    presenter_->InitFrameInfo();
    // The test takes the link itself, which makes it busy without a running request and so without
    // any dependence on timing.
    ASSERT_EQ(rig_->state.guard->AcquireLink(link(), 0, cfg::ptNormal, true), link::AcquireResult::Free);
    const auto finished = rig_->state.worker->FinishedCount();
    EXPECT_FALSE(presenter_->Button_Txc_Sync_SetupClick());
    EXPECT_FALSE(presenter_->Button_Nic_CheckClick());
    EXPECT_FALSE(rig_->prompter->asked().empty());  // the guard's busy box
    rig_->state.guard->ReleaseLink(link());
    // Handles the messages still waiting before the count is compared. An unchanged count shows
    // that neither click led to a request that the worker completed.
    kav::testing::PumpPending();
    EXPECT_EQ(rig_->state.worker->FinishedCount(), finished);
}

TEST_F(PresenterTest, AdapterAndPortChoicesGoToTheConfigurationAndTheLink) {
    Make(Devices({kSendCard}), {"eth0", "eth1"});
    tx().Tx_Mode = cfg::Nic_Mode;
    link().Tx_Mode = cfg::Nic_Mode;
    presenter_->InitFrameInfo();
    ASSERT_EQ(view().nics.index, 0);
    // Marks the search state so that both outcomes can be seen: choosing the adapter already in
    // use must keep the 1, choosing another must reset it to 0.
    rig_->state.guard->ControllerSearchState = 1;
    presenter_->cbb_Txc_NIC_NICChange(0);  // the stored one: nothing
    EXPECT_EQ(rig_->state.guard->ControllerSearchState, 1);
    presenter_->cbb_Txc_NIC_NICChange(1);
    EXPECT_EQ(tx().Nic_Ord, 1);
    EXPECT_EQ(link().tagPcap.AdapterID, "eth1");
    EXPECT_EQ(view().nics.index, 1);
    EXPECT_EQ(rig_->state.guard->ControllerSearchState, 0);
    // The video processor's LAN list shows the same adapters but has its own targets: the choice
    // goes to qiv and tagNetwork, not to Nic_Ord of tx and tagPcap.
    presenter_->cbb_QIV_Net_CardChange(1);
    EXPECT_EQ(rig_->state.qiv->Nic_Ord, 1);
    EXPECT_EQ(link().tagNetwork.AdapterID, "eth1");
}

TEST_F(PresenterTest, ReceiverModeRequestAddsTheFirstScreenOfTheOwnBrand) {
    Make(Devices({kSendCard}));
    presenter_->InitFrameInfo();
    // Removes the screens made on opening, so the one counted below must come from handling the
    // report.
    tx().ScreenClear();
    tx().RxcModeIndex = 0;
    // Stands in for a completed request: the presenter reads the kind and the result from the
    // link, so both have to be set before the report is posted.
    link().SendType = cfg::SendType_Txc_RxcMode;
    link().SendResult = cfg::seOK;
    const int builds = rig_->host.treeBuilds;
    const int before = rig_->host.finishedReports;
    rig_->state.guard->PostStatus(rig_->host.ReportWindow(), cfg::tag_SendStatus{},
                                  link::TReportRecord{link::kReportReadingFinished, {}}, cfg::seOK);
    // No worker request is running. The wait still ends, because the host counts the posted
    // kReportReadingFinished itself.
    ASSERT_TRUE(rig_->WaitForRequestEnd(before));
    EXPECT_EQ(tx().ScreenCount(), 1);
    EXPECT_GT(rig_->host.treeBuilds, builds);
    EXPECT_TRUE(rig_->host.screenCountEnabled);

    // A report of another page's request is left for that page.
    link().SendType = cfg::SendType_Rxc_Firmware;
    win::LParam otherId = 0;
    rig_->host.onReport = [&](win::LParam id) {
        otherId = id;
        presenter_->OnSendStatus(id);
    };
    rig_->state.guard->PostStatus(rig_->host.ReportWindow(), cfg::tag_SendStatus{});
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return otherId != 0; }));
    // A report can still be taken from the guard here, which shows that the presenter looked at
    // the request kind and left the report where it was.
    EXPECT_TRUE(rig_->state.guard->TakeReport(otherId).has_value());
    rig_->host.onReport = nullptr;
}

TEST(FrameRateListTest, PositionsAndValues) {
    EXPECT_EQ(FrameRateNames().front(), "Adaptive");
    struct Case {
        int position;
        uint16_t value;
    };
    // Positions 6 and -1 lie just outside the six entries and fall back to the first value, 60.
    // The -1 matters because a combo box without a selection reports it.
    for (const Case c : {Case{0, 60}, Case{1, 30}, Case{2, 25}, Case{5, 10}, Case{6, 60}, Case{-1, 60}})
        EXPECT_EQ(FrameRateAt(c.position), c.value) << c.position;
    EXPECT_EQ(FrameRatePosition(60), 0);
    EXPECT_EQ(FrameRatePosition(15), 4);
    // A rate that is not in the list also gives position 0, so the result alone does not tell 50
    // from 60.
    EXPECT_EQ(FrameRatePosition(50), 0);
}

TEST_F(PresenterTest, FrameRateChangeAsksAndACancelShowsTheCardsRateAgain) {
    Make(Devices({kSendCard}), {"eth0"});
    tx().Tx_Mode = cfg::Nic_Mode;
    link().Tx_Mode = cfg::Nic_Mode;
    SetCards(tx(), 1, kSendCard);
    // SetCards gives a rate of 30; 60 makes position 0 the starting point, which the cancelled
    // change has to return to.
    tx().GetTxc(0).DVI_Frame = 60;
    presenter_->InitFrameInfo();
    rig_->prompter->Queue(PromptResult::Cancel);
    presenter_->cbb_FrameRateChange(2);
    EXPECT_EQ(tx().GetTxc(0).DVI_Frame, 60);
    // On cancel the presenter sets the position from the card's rate again: 60 is at position 0.
    // Without that the box would go on showing 25 while the card runs at 60.
    EXPECT_EQ(view().frameRate, 0);
    rig_->prompter->Queue(PromptResult::Ok);
    presenter_->cbb_FrameRateChange(2);
    EXPECT_EQ(tx().GetTxc(0).DVI_Frame, 25);
    EXPECT_EQ(view().frameRate, 2);
    EXPECT_EQ(rig_->prompter->asked().size(), 2u);
    presenter_->cbb_FrameRateChange(2);  // the card's rate already: no question
    EXPECT_EQ(rig_->prompter->asked().size(), 2u);
}

TEST_F(PresenterTest, PortOutputModeGoesToTheConfigurationAndTheLink) {
    Make(Devices({kSendCard}));
    tx().RxcModeIndex = 0;  // the own brand: the custom group shows only with custom ports
    presenter_->InitFrameInfo();
    EXPECT_FALSE(view().customPortGroupVisible);
    // The argument says whether the classic layout is chosen, so false means custom ports.
    // TxcArea_Custom in the configuration and DistrDebug in the link have to change together.
    presenter_->radbtn_ClassicClick(false);
    EXPECT_TRUE(tx().TxcArea_Custom);
    EXPECT_TRUE(link().DistrDebug);
    EXPECT_TRUE(view().customPorts);
    EXPECT_TRUE(view().customPortGroupVisible);
    presenter_->radbtn_ClassicClick(true);
    EXPECT_FALSE(tx().TxcArea_Custom);
    EXPECT_FALSE(link().DistrDebug);
    EXPECT_FALSE(view().customPortGroupVisible);
    tx().RxcModeIndex = 1;  // another brand: always shown
    // The brand index was changed directly in the configuration, so the view has to be built again
    // before the group's visibility can follow it.
    presenter_->ShowTxc_Info(false, false);
    EXPECT_TRUE(view().customPortGroupVisible);
}

// ---- the address fields --------------------------------------------------------------------------

TEST(IpFieldsTest, KeysMovesAndTheByteRule) {
    // Typing 1, 9, 2 in field 1 moves on to field 2, all selected.
    EXPECT_EQ(IpFieldChange(0, "19", 2).move.field, -1);
    // The move needs both three digits and the caret behind the third; "19" above has just two and
    // stays.
    const TIpChange third = IpFieldChange(0, "192", 3);
    EXPECT_EQ(third.move.field, 1);
    EXPECT_TRUE(third.move.selectAll);
    // "." after 10 in field 2 moves to field 3 and is dropped.
    const TIpKeyPress dot = IpFieldKeyPress(1, TIpKeyKind::Dot, "10", 2, false);
    EXPECT_FALSE(dot.accept);
    EXPECT_EQ(dot.move.field, 2);
    EXPECT_EQ(IpFieldKeyPress(0, TIpKeyKind::Dot, "", 0, false).move.field, -1);  // empty field: no move
    // Field 3 is the last one, so a dot has nowhere to go although the field has text.
    EXPECT_EQ(IpFieldKeyPress(3, TIpKeyKind::Dot, "10", 2, false).move.field, -1);
    EXPECT_FALSE(IpFieldKeyPress(0, TIpKeyKind::Other, "1", 1, false).accept);
    // Backspace at the start goes back, with the caret at the end of the previous field.
    const TIpKeyPress back = IpFieldKeyPress(2, TIpKeyKind::Backspace, "5", 0, false);
    EXPECT_EQ(back.move.field, 1);
    EXPECT_TRUE(back.move.caretAtEnd);
    // The first field has no field before it, so the key is passed to the field, where it does
    // nothing at caret 0.
    EXPECT_TRUE(IpFieldKeyPress(0, TIpKeyKind::Backspace, "5", 0, false).accept);
    // 300 becomes 255, caret at the end, no move.
    const TIpChange big = IpFieldChange(2, "300", 3);
    EXPECT_EQ(big.text, "255");
    EXPECT_TRUE(big.replaced);
    EXPECT_EQ(big.move.field, -1);
    // The rule covers text that is no number at all, not just numbers above 255.
    EXPECT_EQ(IpFieldChange(3, "x", 1).text, "255");
    EXPECT_EQ(IpFieldChange(3, "123", 3).move.field, -1);
    // Arrows and Enter.
    EXPECT_TRUE(IpFieldKeyDown(1, TIpNavKey::Enter, 0, 2).apply);
    EXPECT_EQ(IpFieldKeyDown(1, TIpNavKey::Right, 2, 2).move.field, 2);
    EXPECT_EQ(IpFieldKeyDown(1, TIpNavKey::Right, 1, 2).move.field, -1);
    EXPECT_EQ(IpFieldKeyDown(3, TIpNavKey::Right, 2, 2).move.field, -1);
    // At the end of the last field the selection is cleared even though the focus cannot move on.
    EXPECT_TRUE(IpFieldKeyDown(3, TIpNavKey::Right, 2, 2).clearSelection);
    EXPECT_EQ(IpFieldKeyDown(0, TIpNavKey::Left, 0, 2).move.field, -1);
    EXPECT_EQ(IpFieldKeyDown(3, TIpNavKey::Left, 0, 2).move.field, 2);
    EXPECT_EQ(JoinIpFields({"10", "0", "0", ""}), "");
    EXPECT_EQ(FirstEmptyIpField({"10", "", "", ""}), 1);
    // Join gives an empty text for these fields, and that is what tells an empty last field from
    // four filled ones, since 3 is returned for both.
    EXPECT_EQ(FirstEmptyIpField({"10", "1", "1", ""}), 3);
}

TEST_F(PresenterTest, AddressFieldsGoToTheLinkAndClearTheSearchState) {
    Make(Devices({kVideoProcessor}), {"eth0"}, {"wlan0"});
    rig_->UseVideoProcessorsOnLan();
    link().tagNetwork.Network_Mode = cfg::Net_connect_AP;
    // Not an address on purpose: the fixed mode chosen below must put its default in place of it.
    link().tagNetwork.Network_IP = "abc";
    presenter_->InitFrameInfo();
    EXPECT_EQ(view().lanType, 0);
    EXPECT_FALSE(view().lanInfosVisible);

    // "Fixed IP mode" with an address that is none: the default is shown and stored.
    rig_->state.guard->ControllerSearchState = 1;
    presenter_->cbb_QIV_Net_TypeChange(1);
    EXPECT_EQ(link().tagNetwork.Network_Mode, cfg::Net_connect_STA);
    EXPECT_TRUE(view().lanInfosVisible);
    EXPECT_EQ(view().lan.fields, (TIpFields{"192", "168", "192", "10"}));
    EXPECT_EQ(link().tagNetwork.Network_IP, "192.168.192.10");
    EXPECT_EQ(rig_->state.guard->ControllerSearchState, 0);

    // Moving inside the group checks nothing; leaving it with a field empty warns and names the field.
    presenter_->LanFieldChange(2, "", 0);
    // The flags follow the three cases tried here: true, true is a move between fields of the
    // group, true, false is leaving the group, and false, true is Enter. A focusField of -1 means
    // that no field has to get the focus back.
    EXPECT_EQ(presenter_->ApplyLanIPEdits(true, true).focusField, -1);
    EXPECT_TRUE(rig_->AskedTexts().empty());
    EXPECT_EQ(presenter_->ApplyLanIPEdits(true, false).focusField, 2);
    EXPECT_EQ(rig_->AskedTexts(), std::vector<std::string>{"Invalid IP address, please re-ente!"});
    // A rejected edit leaves the last good address in the link; the empty field exists in the view
    // alone.
    EXPECT_EQ(link().tagNetwork.Network_IP, "192.168.192.10");
    // Enter with a field empty does nothing.
    EXPECT_EQ(presenter_->ApplyLanIPEdits(false, true).focusField, -1);
    EXPECT_EQ(rig_->AskedTexts().size(), 1u);
    // Enter with all four stores the address without a box.
    presenter_->LanFieldChange(2, "7", 1);
    rig_->state.guard->ControllerSearchState = 1;
    EXPECT_TRUE(presenter_->ApplyLanIPEdits(false, true).stored);
    EXPECT_EQ(link().tagNetwork.Network_IP, "192.168.7.10");
    EXPECT_EQ(rig_->state.guard->ControllerSearchState, 0);

    // Ports: the LAN port, and the WiFi access point's port while the access point is shown.
    presenter_->RzSpinEditEx_Net_PortExit(6000);
    EXPECT_EQ(link().tagNetwork.Network_Port, 6000u);
    presenter_->radbtn_QIV_WIFIClick();
    presenter_->RzSpinEditEx_WIFI_PortExit(7001);
    EXPECT_EQ(link().tagWireless.Wireless_AP_Port, 7001);
    // The wireless link keeps separate ports for its two modes. The click before put it into
    // access point mode, so the port of the other mode must stay at 5008.
    EXPECT_EQ(link().tagWireless.Wireless_STA_Port, 5008);
    presenter_->WifiFieldChange(3, "9", 1);
    EXPECT_TRUE(presenter_->ApplyWifiIPEdits(true, false).stored);
    EXPECT_EQ(link().tagWireless.Wireless_AP_IP, "192.168.100.9");

    // "WiFi configuration" without changes keeps the fields and the search state.
    rig_->state.guard->ControllerSearchState = 1;
    // The click on the configuration button is tried with nothing changed. If it stored or
    // refilled anything regardless, the marked search state would drop to 0 or the edited last
    // field would be lost.
    presenter_->rzbtbtn_WIFI_ConfigClick(false);
    EXPECT_EQ(rig_->state.guard->ControllerSearchState, 1);
    EXPECT_EQ(view().wifi.fields, (TIpFields{"192", "168", "100", "9"}));
}

}  // namespace
}  // namespace kav::cfgwin
