// The search exports with scripted controllers: which links are tried, what is adopted into the
// screen configuration, and what the user is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "config/api/tests/library_rig.h"
#include "platform/win/prompt.h"

namespace kav::api {
namespace {

using testing::HostRecord;
using testing::LibraryRig;
using win::PromptResult;

// The configuration numbers serial ports from 1, so SerialPort 3 belongs to kPorts[2].
const std::vector<std::string> kPorts = {"/dev/fake1", "/dev/fake2", "/dev/fake3", "/dev/fake4"};

// Where scripted controllers answer, and every detection tried.
struct FakeControllers {
    // Each name says where one kind of device answers. An empty name means there is no such
    // device, so a default FakeControllers leaves every link silent.
    std::string sendCardPort{};
    std::string videoProcessorPort{};
    std::string gigabitAdapter{};
    std::string lanVideoProcessor{};
    std::string wifiVideoProcessor{};
    std::int32_t vsm = 1;
    // One entry for each detection call, in call order, whether or not it succeeded. Tests compare
    // it to prove both the order of the search and that nothing was sent.
    std::vector<std::string> tried{};

    // The operations hold a pointer to this object, not a copy. It must stay at its address and
    // outlive the library using them, while changes to its fields take effect at once.
    ExportOperations Operations() {
        ExportOperations operations;
        operations.DetectFirstController = [this](link::TLinkGuard&, link::TCommunication& link, bool& vp,
                                                  std::int32_t& vsmOut) {
            // The port comes from the settings of the mode the link is in, so a test sees which of
            // the two the search filled in.
            const std::string& port =
                link.Tx_Mode == cfg::QIV_Mode ? link.tagQIVPort.szComPort : link.tagSerialPort.szComPort;
            tried.push_back("serial " + port);
            // The check for an empty name keeps a link without a port from matching a device that
            // is not there.
            vp = !videoProcessorPort.empty() && port == videoProcessorPort;
            vsmOut = vsm;
            return vp || (!sendCardPort.empty() && port == sendCardPort);
        };
        operations.DetectReceiverCards = [this](link::TLinkGuard&, link::TCommunication& link) {
            // Noted before the mode is checked, so a try in the wrong mode is visible as well.
            tried.push_back("cards " + link.tagPcap.AdapterID);
            return link.Tx_Mode == cfg::Nic_Mode && !gigabitAdapter.empty() &&
                   link.tagPcap.AdapterID == gigabitAdapter;
        };
        operations.DetectQIVController = [this](link::TLinkGuard&, link::TCommunication& link, bool& vp,
                                                std::int32_t& vsmOut) {
            // Any connection other than WiFi counts as wired here and is looked up under the
            // network adapter.
            const bool wifi = link.QIV_Comm_Mode == cfg::WIFI_connect;
            const std::string& adapter = wifi ? link.tagWireless.AdapterID : link.tagNetwork.AdapterID;
            tried.push_back((wifi ? "wifi " : "lan ") + adapter);
            // Set even when nothing answers. Only the return value tells whether a video processor
            // was found.
            vp = true;
            vsmOut = vsm;
            const std::string& answering = wifi ? wifiVideoProcessor : lanVideoProcessor;
            return !answering.empty() && adapter == answering;
        };
        return operations;
    }
};

// A library whose configuration is a send card on the third fake port, with two wired adapters and
// one wireless adapter, and three sending cards at 30 frames.
class SearchTest : public ::testing::Test {
  protected:
    void Start() {
        // The old rig has to be gone before the next is built: a plain assignment would construct
        // the new one while the old was still alive.
        rig_.reset();  // one library per process at a time
        rig_ = std::make_unique<LibraryRig>(controllers_.Operations());
        rig_->Start();
        // Replaces what start-up found with fixed lists, so the order of the search depends on
        // nothing outside the test.
        rig_->With([](LibraryState& s) {
            *s.comPorts = kPorts;
            s.wiredAdapters = {{"eth0", "Wired 0"}, {"eth1", "Wired 1"}};
            s.wirelessAdapters = {{"wlan0", "Wireless 0"}};
            s.tx->Tx_Mode = cfg::Sync_Mode;
            s.tx->SerialPort = 3;
            // Drops the cards start-up left, so that the count is exactly three. They begin at 30
            // frames to make the change to 60 on adoption visible.
            s.tx->TxcClear();
            for (int i = 0; i < 3; ++i) {
                auto card = std::make_unique<cfg::TTxc>();
                card->DVI_Frame = 30;
                s.tx->AddTxc(std::move(card));
            }
            // The link keeps its own copy of mode and port, so it has to be set to agree with the
            // configuration. The search begins with these values.
            s.link->Tx_Mode = cfg::Sync_Mode;
            s.link->tagSerialPort.szComPort = kPorts[2];
        });
    }
    // Runs the full search and hands back its result and the mode. The reserved byte starts at 9
    // to prove that the library sets it to 0.
    std::int32_t Search(std::int32_t& mode) {
        std::int32_t vsm = -1;
        char reserved = 9;
        const std::int32_t result = rig_->library.SendSearchController(&reserved, &mode, &vsm);
        EXPECT_EQ(reserved, 0);
        return result;
    }
    // Each rig has a new program folder, so the file is there only if this rig's library saved it.
    bool Saved() const { return std::filesystem::exists(rig_->ScreenListPath()); }
    template <class F>
    void With(F&& f) {
        // An assertion failing inside ends only the function it is in, and the test goes on after
        // the call.
        rig_->With(std::forward<F>(f));
    }

    // Declared before rig_ so that it is destroyed after it: the library's operations point into
    // this object until the rig is gone.
    FakeControllers controllers_;
    std::unique_ptr<LibraryRig> rig_;
};

// The configured link is tried first, and its answer ends the search after one detection, with
// nothing saved.
TEST_F(SearchTest, TheConfiguredSendCardAnsweringChangesNothing) {
    controllers_.sendCardPort = kPorts[2];
    Start();
    std::int32_t mode = -1;
    EXPECT_EQ(Search(mode), TUNORA_DONE);
    EXPECT_EQ(mode, TUNORA_MODE_SEND_CARD);
    EXPECT_EQ(controllers_.tried, (std::vector<std::string>{"serial /dev/fake3"}));
    EXPECT_FALSE(Saved());
}

TEST_F(SearchTest, ASendCardOnAnotherPortIsAdoptedWithoutAsking) {
    controllers_.sendCardPort = kPorts[3];
    Start();
    std::int32_t mode = -1;
    EXPECT_EQ(Search(mode), TUNORA_DONE);
    EXPECT_EQ(mode, TUNORA_MODE_SEND_CARD);
    // The configured port comes first, then the rest in list order without it: 3, 1, 2, 4.
    EXPECT_EQ(controllers_.tried, (std::vector<std::string>{"serial /dev/fake3", "serial /dev/fake1",
                                                            "serial /dev/fake2", "serial /dev/fake4"}))
        << "the configured port is not tried twice";
    // The kind of device stays the same, so the new port is taken and saved without a question.
    EXPECT_TRUE(rig_->prompter->asked().empty());
    EXPECT_TRUE(Saved());
    With([](LibraryState& s) {
        // kPorts[3] is stored as 4, counting from 1. All three cards are kept and go from 30 to 60
        // frames.
        EXPECT_EQ(s.tx->SerialPort, 4u);
        for (int i = 0; i < s.tx->TxcCount(); ++i)
            EXPECT_EQ(s.tx->GetTxc(i).DVI_Frame, 60);
        EXPECT_EQ(s.link->tagSerialPort.szComPort, kPorts[3]);
        EXPECT_EQ(s.link->Tx_Mode, cfg::Sync_Mode);
        // Both busy marks must be down again, or later exports would find the link still in use.
        EXPECT_FALSE(s.link->bBusy);
        EXPECT_FALSE(s.exportBusy);
    });
}

// One change of device kind: where the device answers, the mode configured before, and the code,
// mode and question expected when the user cancels.
struct SwitchCase {
    const char* name;
    FakeControllers where;
    cfg::Tx_Mode configured;
    std::int32_t declineCode;
    std::int32_t mode;
    const char* textStart;
};

TEST_F(SearchTest, SwitchingTheKindOfDeviceAsksAndCancelLeavesEverything) {
    // The texts are compared character by character, so the doubled spaces in the third case and
    // the trailing space in the first are part of what is expected.
    const SwitchCase cases[] = {
        {"gigabit from send card",
         {.gigabitAdapter = "eth1"},
         cfg::Sync_Mode,
         TUNORA_DECLINED_GIGABIT,
         TUNORA_MODE_NETWORK_ADAPTER,
         "Detected as gigabit ethernet mode, inconsistencies with the send card mode "},
        {"send card from video processor",
         {.sendCardPort = "/dev/fake2"},
         cfg::QIV_Mode,
         TUNORA_DECLINED_SEND_CARD,
         TUNORA_MODE_SEND_CARD,
         "Detected as send card mode, inconsistencies with video processor mode"},
        {"video processor on serial from gigabit",
         {.videoProcessorPort = "/dev/fake1"},
         cfg::Nic_Mode,
         TUNORA_DECLINED_VIDEO_PROCESSOR,
         TUNORA_MODE_VIDEO_PROCESSOR,
         "Detected as video processor mode,  inconsistencies with  gigabit ethernet mode"},
        {"video processor on WiFi from send card",
         {.wifiVideoProcessor = "wlan0"},
         cfg::Sync_Mode,
         TUNORA_DECLINED_VIDEO_PROCESSOR,
         TUNORA_MODE_VIDEO_PROCESSOR,
         "Detected as video processor mode, inconsistencies with send card mode"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Besides moving the devices, this empties the list of tries, as each case brings an empty
        // one.
        controllers_ = c.where;
        Start();
        // Only the mode is changed. The port stays the third one, which is what the checks after
        // the search expect to find again.
        With([&](LibraryState& s) {
            s.tx->Tx_Mode = c.configured;
            s.link->Tx_Mode = c.configured;
        });
        // The answer must be queued before the search, which asks its question while the call is
        // running.
        rig_->prompter->Queue(PromptResult::Cancel);
        std::int32_t mode = -1;
        EXPECT_EQ(Search(mode), c.declineCode);
        // The mode names the device that was found even though the user declined it. Only the
        // result code tells that it was not adopted.
        EXPECT_EQ(mode, c.mode);
        const auto asked = rig_->prompter->asked();
        // Stops the test here, because the next lines read asked[0].
        ASSERT_EQ(asked.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The rest of the text is left open.
        EXPECT_EQ(asked[0].text.rfind(c.textStart, 0), 0u) << asked[0].text;
        EXPECT_EQ(asked[0].caption, "Prompt");
        EXPECT_EQ(asked[0].buttons, win::PromptButtons::OkCancel);
        EXPECT_EQ(asked[0].icon, win::PromptIcon::Question);
        EXPECT_FALSE(Saved());
        With([&](LibraryState& s) {
            EXPECT_EQ(s.tx->Tx_Mode, c.configured);
            EXPECT_EQ(s.tx->SerialPort, 3u);
            EXPECT_EQ(s.tx->TxcCount(), 3);
            EXPECT_EQ(s.link->Tx_Mode, c.configured) << "trial settings undone";
            EXPECT_EQ(s.link->tagSerialPort.szComPort, kPorts[2]);
            // In the gigabit case the device answered only because the search had put "eth1" here,
            // so an empty name proves that the trial value was taken back.
            EXPECT_TRUE(s.link->tagPcap.AdapterID.empty());
        });
    }
}

TEST_F(SearchTest, AcceptingTheGigabitCardResetsTheSendingCards) {
    controllers_.gigabitAdapter = "eth1";
    Start();
    rig_->prompter->Queue(PromptResult::Ok);
    std::int32_t mode = -1;
    EXPECT_EQ(Search(mode), TUNORA_DONE);
    EXPECT_EQ(mode, TUNORA_MODE_NETWORK_ADAPTER);
    // The host hears of the new frame rate exactly once. The record is shared by the process and
    // cleared when a rig is built.
    EXPECT_EQ(HostRecord::Get().FrameRates(), (std::vector<std::int32_t>{60}));
    EXPECT_TRUE(Saved());
    With([](LibraryState& s) {
        EXPECT_EQ(s.tx->Tx_Mode, cfg::Nic_Mode);
        // Adapters count from 0, unlike serial ports: "eth1" is position 1.
        EXPECT_EQ(s.tx->Nic_Ord, 1);
        // The three sending cards are replaced by a single one at 60 frames.
        ASSERT_EQ(s.tx->TxcCount(), 1);
        EXPECT_EQ(s.tx->GetTxc(0).DVI_Frame, 60);
        EXPECT_EQ(s.link->Tx_Mode, cfg::Nic_Mode);
        EXPECT_EQ(s.link->tagPcap.AdapterID, "eth1");
    });
    // The file holds the adopted link.
    const auto file = nlohmann::ordered_json::parse(kav::testing::ReadFileText(rig_->ScreenListPath()));
    // The fallback of -1 turns a missing entry into a failed comparison instead of an exception.
    // The network adapter mode is stored as 1.
    EXPECT_EQ(file.value("Tx_Mode", -1), 1);
    EXPECT_EQ(file.value("Nic_Ord", -1), 1);
    EXPECT_EQ(file["Txcs"].size(), 1u);
}

TEST_F(SearchTest, AVideoProcessorOnTheLanIsAdoptedOnOk) {
    controllers_.lanVideoProcessor = "eth0";
    Start();
    rig_->prompter->Queue(PromptResult::Ok);
    std::int32_t mode = -1;
    EXPECT_EQ(Search(mode), TUNORA_DONE);
    EXPECT_EQ(mode, TUNORA_MODE_VIDEO_PROCESSOR);
    With([](LibraryState& s) {
        EXPECT_EQ(s.tx->Tx_Mode, cfg::QIV_Mode);
        EXPECT_EQ(s.qiv->QIV_Comm_mode, cfg::Net_connect);
        EXPECT_EQ(s.qiv->Nic_Ord, 0);
        EXPECT_EQ(s.link->Tx_Mode, cfg::QIV_Mode);
        EXPECT_EQ(s.link->tagNetwork.AdapterID, "eth0");
        // Unlike the gigabit adoption, this one keeps the sending cards: the third still exists
        // and now runs at 60 frames.
        EXPECT_EQ(s.tx->GetTxc(2).DVI_Frame, 60);
    });
}

TEST_F(SearchTest, NothingAnsweringLeavesTheLinkAsItWas) {
    Start();
    std::int32_t mode = -1;
    EXPECT_EQ(Search(mode), TUNORA_NOT_FOUND);
    // With nothing found, the mode reported is still the configured one.
    EXPECT_EQ(mode, TUNORA_MODE_SEND_CARD);
    // That makes 9 tries. Each wired adapter is tried twice, once for receiver cards and once for
    // a video processor on the LAN.
    EXPECT_EQ(controllers_.tried.size(), 1u + 3u + 2u * 2u + 1u)
        << "configured, ports, wired twice, wireless";
    EXPECT_FALSE(Saved());
    With([](LibraryState& s) {
        EXPECT_EQ(s.link->Tx_Mode, cfg::Sync_Mode);
        EXPECT_EQ(s.link->tagSerialPort.szComPort, kPorts[2]);
        EXPECT_TRUE(s.link->tagNetwork.AdapterID.empty());
        EXPECT_TRUE(s.link->tagWireless.AdapterID.empty());
    });
}

TEST_F(SearchTest, QuickChecksAnswerFromTheLastSearchUnlessForced) {
    controllers_.sendCardPort = kPorts[2];
    Start();
    std::int32_t vsm = -1;
    // The first argument forces a check when it is 1. With 0 the remembered state answers, but
    // here there is none yet, so the link is tried once.
    EXPECT_EQ(rig_->library.SendTxcSearchController(0, &vsm), TUNORA_DONE) << "never searched: checks";
    EXPECT_EQ(controllers_.tried.size(), 1u);
    EXPECT_EQ(vsm, 1);
    // State 1 stands for found. Both quick checks then succeed without using the link, even the
    // gigabit one on a send-card link.
    With([](LibraryState& s) { s.guard->ControllerSearchState = 1; });
    EXPECT_EQ(rig_->library.SendTxcSearchController(0, &vsm), TUNORA_DONE);
    EXPECT_EQ(rig_->library.SendNicSearchController(0), TUNORA_DONE);
    EXPECT_EQ(controllers_.tried.size(), 1u) << "answered without traffic";
    // State 2 stands for not found. The unforced check repeats that although the card would
    // answer, and the forced one goes to the link and finds it.
    With([](LibraryState& s) { s.guard->ControllerSearchState = 2; });
    EXPECT_EQ(rig_->library.SendTxcSearchController(0, &vsm), TUNORA_NOT_FOUND);
    EXPECT_EQ(rig_->library.SendTxcSearchController(1, &vsm), TUNORA_DONE);
    EXPECT_EQ(controllers_.tried.size(), 2u);

    // A forced check still looks at the link's mode first and gives up without a detection when it
    // is of the other kind, so the count of tries stays at 2.
    EXPECT_EQ(rig_->library.SendNicSearchController(1), TUNORA_NOT_FOUND) << "not in the gigabit mode";
    With([](LibraryState& s) { s.link->Tx_Mode = cfg::Nic_Mode; });
    EXPECT_EQ(rig_->library.SendTxcSearchController(1, &vsm), TUNORA_NOT_FOUND);
    EXPECT_EQ(controllers_.tried.size(), 2u) << "neither check talks to a link of the other kind";
}

TEST_F(SearchTest, TheSendCardCheckOffersTheVideoProcessorMode) {
    controllers_.videoProcessorPort = kPorts[2];
    Start();
    std::int32_t vsm = -1;
    rig_->prompter->Queue(PromptResult::Cancel);
    // Declining here gives the general refusal, not the TUNORA_DECLINED_VIDEO_PROCESSOR of the
    // full search, and the question carries a warning icon.
    EXPECT_EQ(rig_->library.SendTxcSearchController(1, &vsm), TUNORA_REFUSED);
    ASSERT_EQ(rig_->prompter->asked().size(), 1u);
    EXPECT_EQ(rig_->prompter->asked()[0].icon, win::PromptIcon::Warning);
    EXPECT_FALSE(Saved());

    rig_->prompter->Queue(PromptResult::Ok);
    EXPECT_EQ(rig_->library.SendTxcSearchController(1, &vsm), TUNORA_DONE);
    EXPECT_TRUE(Saved());
    With([](LibraryState& s) {
        EXPECT_EQ(s.tx->Tx_Mode, cfg::QIV_Mode);
        EXPECT_EQ(s.link->Tx_Mode, cfg::QIV_Mode);
        // The port that answered moves from the send card's settings to the video processor's,
        // both in the link and, as number 3, in the configuration.
        EXPECT_EQ(s.link->QIV_Comm_Mode, cfg::Serial_connect);
        EXPECT_EQ(s.link->tagQIVPort.szComPort, kPorts[2]);
        EXPECT_EQ(s.qiv->SerialPort, 3u);
    });
}

TEST_F(SearchTest, EverySearchAnswersBusyWhileTheLinkIsHeld) {
    controllers_.sendCardPort = kPorts[2];
    Start();
    // The link is taken in one call and given back in another. The library's own lock is free in
    // between, so the exports get in and meet the held link, not a blocked lock.
    With([](LibraryState& s) { s.guard->AcquireLink(*s.link, 0, cfg::ptNormal, true); });
    std::int32_t mode = -1, vsm = -1;
    // The reserved pointer may be null: the call gets as far as finding the link busy.
    EXPECT_EQ(rig_->library.SendSearchController(nullptr, &mode, &vsm), TUNORA_BUSY);
    EXPECT_EQ(rig_->library.SendTxcSearchController(1, &vsm), TUNORA_BUSY);
    EXPECT_EQ(rig_->library.SendNicSearchController(1), TUNORA_BUSY);
    EXPECT_TRUE(controllers_.tried.empty());
    // A null mode is refused even while the link is held, so the arguments are checked before the
    // link.
    EXPECT_EQ(rig_->library.SendSearchController(nullptr, nullptr, &vsm), TUNORA_REFUSED);
    With([](LibraryState& s) { s.guard->ReleaseLink(*s.link); });
}

}  // namespace
}  // namespace kav::api
