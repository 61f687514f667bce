// The user-mode and fixed-mode actions as the worker receives them.
#include "config/videoproc/ui/usermodepage/user_mode_presenter.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/qiv/qiv_records.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

// Runs a real worker thread whose operations merely record the request and report success. A test
// calls the presenter, waits with Last and examines the recorded request, with no device exchange
// involved. A send type not registered in the constructor would never reach seen, so a test of a
// new action has to add its type there.
class UserModePresenterTest : public ::testing::Test {
  protected:
    UserModePresenterTest() : worker(rig.guard, rig.link) {
        for (cfg::TSendType kind :
             {cfg::SendType_QIV_WriteComPara, cfg::SendType_QIV_ReadModeUser, cfg::SendType_VPM_SaveMode,
              cfg::SendType_VPM_Clearmode, cfg::SendType_VPM_Setupmode}) {
            worker.RegisterOperation(kind, [this](link::TWorkerJob& job) {
                // The operation runs on the worker's thread while Last reads seen on the test's
                // thread.
                std::lock_guard lock(mutex);
                seen.push_back(job.request);
                return true;
            });
        }
        // Starting values the tests look for again: address 2 must appear in the requests, and
        // Brightness 33 marks the record that a save sends. Usermode 3 has bit 15 clear, so a test
        // can see it being set.
        qiv.GetQIV_filepara(0).QIV_Type = 0x5C52;
        qiv.GetQIV_filepara(0).Address_No = 2;
        qiv.GetQIV_filepara(0).Usermode = 0x0003;
        qiv.GetQIV_para(0).Brightness = 33;
    }
    // Ends the thread before the members go, since its operations use mutex and seen and its
    // requests come from the dispatcher.
    ~UserModePresenterTest() override { worker.TerminateThread(); }

    // The profile goes into rig.state, which the fixture shares, so a second call replaces the
    // generation set there by the first. Fields other than the protocol keep their defaults.
    TQIVUserModePresenter Presenter(std::uint16_t protocol) {
        tag_QIVRange profile;
        profile.QIV_Protocol = protocol;
        rig.state.SetProfile(profile);
        return TQIVUserModePresenter({dispatcher, qiv, rig.state, {}});
    }
    // Waits for the request the last call queued.
    std::optional<link::TWorkerRequest> Last(std::size_t count) {
        // FinishedCount runs over the worker's whole life, so the caller passes the total number
        // of requests queued so far, not 1 each time. Waiting for it first ensures that back() has
        // an element; a timeout gives nullopt.
        if (!kav::testing::PumpUntil([&] { return worker.FinishedCount() >= count; })) return std::nullopt;
        std::lock_guard lock(mutex);
        return seen.back();
    }

    testing::QIVSerialSimRig rig{1, false};
    testing::QIVReportWindow window{rig.guard};
    cfg::Tqiv qiv;
    std::mutex mutex;
    std::vector<link::TWorkerRequest> seen;
    link::TCommunicateThread worker;
    TQIVDispatcher dispatcher{rig.guard, rig.link, &worker, window.handle()};
};

// Choice 2 stands for user mode 3. Protocol 0 addresses it counting from one, as 3, and protocol 2
// counting from zero, as 2, while the message says 3 in both cases.
TEST_F(UserModePresenterTest, ReadingUserModeThreeAddressesTheModeByGeneration) {
    const struct {
        std::uint16_t protocol;
        std::uint8_t mode;
    } cases[] = {{0, 3}, {2, 2}};
    // Counts across both cases because they share one worker: the first waits for 1 finished
    // request, the second for 2.
    std::size_t count = 0;
    for (const auto& c : cases) {
        auto presenter = Presenter(c.protocol);
        presenter.ChooseUserMode(2);
        ASSERT_TRUE(presenter.RunUserMode(TQIVUserModeAction::Read));
        const auto request = Last(++count);
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->SendType, cfg::SendType_QIV_ReadModeUser);
        EXPECT_EQ(request->MessageStr, "Query the parameters of the user mode 3 ");
        const auto* item = request->ArgsAs<link::TQIVItemRequest>();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->qiv_addr, c.mode) << c.protocol;
        EXPECT_EQ(item->qiv_AddressNo, 2);
    }
}

TEST_F(UserModePresenterTest, SavingModeEightOnProtocolThreeWritesTheModeRegister) {
    auto presenter = Presenter(3);
    presenter.ChooseUserMode(7);
    ASSERT_TRUE(presenter.RunUserMode(TQIVUserModeAction::Save));
    // Checked before waiting for the worker: the save marks the mode as stored in the local record
    // as soon as it is queued.
    EXPECT_EQ(qiv.GetQIV_filepara(0).Usermode & 0x8000, 0x8000);
    const auto request = Last(1);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->SendType, cfg::SendType_QIV_WriteComPara);
    const auto* item = request->ArgsAs<link::TQIVItemRequest>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->qiv_addr, 54);
    // The register takes the mode counted from zero, so user mode 8 is written as 7, though the
    // message names it 8.
    EXPECT_EQ(item->qiv_data, 7);
    EXPECT_EQ(item->qiv_SpecialSign, 1);
    EXPECT_EQ(request->MessageStr, "Save the parameters of video processor to the user mode 8");
}

TEST_F(UserModePresenterTest, SavingOnProtocolZeroSendsTheReadBackRecord) {
    auto presenter = Presenter(0);
    presenter.ChooseUserMode(1);
    ASSERT_TRUE(presenter.RunUserMode(TQIVUserModeAction::Save));
    const auto request = Last(1);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->SendType, cfg::SendType_VPM_SaveMode);
    const auto* paras = request->ArgsAs<link::TQIVParasRequest>();
    ASSERT_NE(paras, nullptr);
    // Choice 1 is user mode 2, sent here counting from one, unlike the register write of protocol
    // 3.
    EXPECT_EQ(paras->qiv_SpecialSign, 2);
    // The cast needs exactly this shared_ptr type and throws otherwise, which fails the test.
    const auto record = std::any_cast<std::shared_ptr<cfg::TQIV_para>>(paras->VPH_Paras.value);
    EXPECT_EQ(record->Brightness, 33);
}

// Fixed mode n is written as 8 + n, so mode 2 becomes 10 in register 18.
TEST_F(UserModePresenterTest, FixedModeTwoWritesTenAndProtocolZeroSendsNothing) {
    auto presenter = Presenter(1);
    ASSERT_TRUE(presenter.ChooseFixedMode(2, "Fixed mode 2"));
    const auto request = Last(1);
    ASSERT_TRUE(request.has_value());
    const auto* item = request->ArgsAs<link::TQIVItemRequest>();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->qiv_addr, 18);
    EXPECT_EQ(item->qiv_data, 10);
    // The pressed index counts from zero, and the call sets it itself, with no load in between.
    EXPECT_EQ(presenter.view().fixedPressed, 1);
    EXPECT_EQ(request->MessageStr, "Set the mode of the video processor to Fixed mode 2");

    auto gen0 = Presenter(0);
    EXPECT_FALSE(gen0.ChooseFixedMode(2, "Fixed mode 2"));
    // A refused choice leaves no button pressed.
    EXPECT_EQ(gen0.view().fixedPressed, -1);
}

TEST_F(UserModePresenterTest, TheDevicesModeChoosesTabSubTabAndPressedButton) {
    // Index of the fifth, unseen button, expected where a model with fixed modes is in a user
    // mode.
    const int hidden = kHiddenFixedModeButton;
    // The first four fields are the device's state, the rest the view expected from it.
    struct Case {
        std::uint16_t protocol;
        bool fixmode;
        std::uint16_t deviceMode, usermode;
        std::string current;
        bool currentVisible, tabs;
        TQIVModeTab tab;
        TFixedModeGroup group;
        int fixedPressed, userPressed;
    };
    // The low byte of usermode names the mode: 0x0103 gives 3, "User mode 4", and 10 gives "Fixed
    // mode 2". 0x0110 gives 16, which is neither, so the plain label remains. The device mode
    // picks the sub-tab, with 1 and 4 both leading to Field. The last row names a user mode yet
    // expects no pressed button, as protocol 0 shows no current mode.
    const Case cases[] = {
        {1, true, 1, 10, "Fixed mode 2", true, true, TQIVModeTab::Fixed, TFixedModeGroup::Field, 1, -1},
        {2, true, 3, 10, "Fixed mode 2", true, true, TQIVModeTab::Fixed, TFixedModeGroup::Horizontal, 1, -1},
        {1, true, 4, 12, "Fixed mode 4", true, true, TQIVModeTab::Fixed, TFixedModeGroup::Field, 3, -1},
        {1, true, 2, 0x0103, "User mode 4", true, true, TQIVModeTab::User, TFixedModeGroup::Vertical, hidden,
         3},
        {3, false, 0, 0x0110, "Current mode", true, false, TQIVModeTab::User, TFixedModeGroup::Field, -1, -1},
        {3, false, 1, 11, "Fixed mode 3", true, false, TQIVModeTab::User, TFixedModeGroup::Field, 2, -1},
        {0, false, 0, 2, "User mode 3", false, false, TQIVModeTab::User, TFixedModeGroup::Field, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current + " on protocol " + std::to_string(c.protocol));
        tag_QIVRange profile;
        profile.QIV_Protocol = c.protocol;
        profile.Enable_Fixmode = c.fixmode;
        rig.state.SetProfile(profile);
        qiv.GetQIV_filepara(0).DeviceMode = c.deviceMode;
        qiv.GetQIV_filepara(0).Usermode = c.usermode;
        // A new presenter for each row, so that no tab or pressed button carries over from the row
        // before.
        TQIVUserModePresenter presenter({dispatcher, qiv, rig.state, {}});
        presenter.LoadFromDevice();
        const TQIVUserModeView& v = presenter.view();
        EXPECT_EQ(v.currentMode, c.current);
        EXPECT_EQ(v.currentVisible, c.currentVisible);
        EXPECT_EQ(v.tabsVisible, c.tabs);
        EXPECT_EQ(v.fixedModes, c.fixmode);
        EXPECT_EQ(v.tab, c.tab);
        EXPECT_EQ(v.fixedGroup, c.group);
        EXPECT_EQ(v.fixedPressed, c.fixedPressed);
        EXPECT_EQ(v.userPressed, c.userPressed);
    }
    // The user's own choice of tab stays while the device's mode does not change.
    tag_QIVRange profile;
    profile.QIV_Protocol = 1;
    profile.Enable_Fixmode = true;
    rig.state.SetProfile(profile);
    qiv.GetQIV_filepara(0).DeviceMode = 1;
    qiv.GetQIV_filepara(0).Usermode = 10;
    TQIVUserModePresenter presenter({dispatcher, qiv, rig.state, {}});
    presenter.LoadFromDevice();
    EXPECT_EQ(presenter.view().tab, TQIVModeTab::Fixed);
    presenter.ChooseFixedMode(3, "Fixed mode 3");
    presenter.LoadFromDevice();
    // The test does not touch the record after choosing, so the choice itself must have stored the
    // new mode where the load reads it.
    EXPECT_EQ(presenter.view().currentMode, "Fixed mode 3");
    EXPECT_EQ(presenter.view().fixedPressed, 2);
}

TEST_F(UserModePresenterTest, LoadingKeepsTheListAndAReadReportFillsIt) {
    auto presenter = Presenter(1);
    link::TStatusReport report;
    report.Status.bReadData = true;
    cfg::tag_UserParameters empty;
    // Mode_Num counts from zero, so 4 is titled "User mode 5"; a record without parameters adds
    // the one line saying so.
    empty.Mode_Num = 4;
    report.Record = link::TReportRecord{QIVReport_UserMode, std::any(empty)};
    // Handed over directly, so the list can be checked without the worker.
    presenter.HandleReport(report);
    EXPECT_EQ(presenter.view().modeList, (std::vector<std::string>{"User mode 5", "No parameters!"}));

    presenter.ChooseUserMode(4);
    ASSERT_TRUE(presenter.RunUserMode(TQIVUserModeAction::Setup));
    // Setting a mode up keeps the two lines read before, whereas clearing it below empties the
    // list.
    EXPECT_EQ(presenter.view().modeList.size(), 2u);
    // Just the low byte holds the mode; it moves from the fixture's 3 to 4 when the setup is
    // queued.
    EXPECT_EQ(qiv.GetQIV_filepara(0).Usermode & 0xFF, 4);
    // Lets the setup request finish before the next action is queued.
    ASSERT_TRUE(Last(1).has_value());
    ASSERT_TRUE(presenter.RunUserMode(TQIVUserModeAction::Clear));
    // The list is emptied by the call itself, without waiting for the worker's answer.
    EXPECT_TRUE(presenter.view().modeList.empty());
}

}  // namespace
}  // namespace kav::vp
