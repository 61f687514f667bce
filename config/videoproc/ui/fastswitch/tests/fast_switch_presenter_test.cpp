// The fast-switch dialog's presenter: its view of a device record, and its requests run by the worker's
// tasks against the simulated video processor.
#include "config/videoproc/ui/fastswitch/fast_switch_presenter.h"

#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

constexpr std::uint16_t kSevenSources = 7;

// Connects the presenter to a real dispatcher and worker over a simulated serial device. There is
// no console here, so the tests do its part themselves: they update the read-back record and pass
// the reports on.
class FastSwitchTest : public ::testing::Test {
  protected:
    // Members are built in declaration order: the worker needs the rig's guard and link, the
    // dispatcher needs the worker and the window, and the presenter comes last. It holds
    // references, so later changes to qiv or profile are seen without building it again.
    explicit FastSwitchTest(std::uint16_t protocol = 1)
        : rig(1, false),
          window(rig.guard),
          worker(rig.guard, rig.link),
          dispatcher(rig.guard, rig.link, &worker, window.handle()),
          presenter({dispatcher, rig.link, qiv, rig.state, profile}) {
        RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));
        SetProtocol(protocol);
        for (const auto& name : {"DP1", "DP2", "HDMI1", "HDMI2", "DVI1", "DVI2", "VGA"})
            profile.Source_NameArray.emplace_back(name);
        profile.Range_QuickCut_Source = 0x7F;
        // The one device record the library starts with, read back and working copy.
        for (cfg::TQIV_para* rec : {&ReadBack(), &Working()}) {
            rec->QIV_Type = sim::kSimQIVType;
            rec->Address_No = 1;
            rec->FastCut_Source = 0;
        }
        presenter.m_Enabled = true;
    }
    // Stops the worker before the members it works with are destroyed.
    ~FastSwitchTest() override { worker.TerminateThread(); }

    // Changing the profile member is enough for the presenter, but the worker's tasks use the
    // shared state, so the profile is handed over there as well.
    void SetProtocol(std::uint16_t protocol) {
        profile.QIV_Protocol = protocol;
        rig.state.SetProfile(profile);
    }
    cfg::TQIV_para& ReadBack() { return qiv.GetQIV_para(0); }
    cfg::TQIV_para& Working() { return qiv.GetQIV_filepara(0); }
    // Reads a register of the first simulated device, which shows what really arrived and not
    // merely what was queued.
    std::uint16_t Device(std::uint8_t index) {
        return rig.system.WithDevices([&](auto& devices) { return devices[0].params[index]; });
    }
    // Waits for the request's end and passes its reports on, as the console does.
    void FinishRequest() {
        // A failed assertion here leaves this helper only; the calling test goes on with its own
        // checks.
        ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
        for (const auto& report : window.reports)
            presenter.WMSendStatus(report);
        // Without this, the next call would find the old finished report and return before the new
        // request had ended.
        window.reports.clear();
    }

    testing::QIVSerialSimRig rig;
    testing::QIVReportWindow window;
    link::TCommunicateThread worker;
    TQIVDispatcher dispatcher;
    cfg::Tqiv qiv;
    tag_QIVRange profile;
    const testing::SimTaskBlocksSettings settings;
    TFastSwitchPresenter presenter;
};

TEST(FastSwitchRegisters, FollowTheProtocol) {
    using enum TFastSwitchControl;
    struct Case {
        TFastSwitchControl control;
        std::uint16_t protocol;
        std::optional<std::uint8_t> reg;
    };
    // Covers both bases and both ends of the protocol range: TAKE is 63 + 2 = 65 on protocol 1 and
    // 62 + 2 = 64 on protocol 3, while protocols 0 and 4 have no register.
    const Case cases[] = {
        {OpenClose, 1, 63}, {Source, 2, 64}, {Take, 1, 65},           {OpenClose, 3, 62},
        {Source, 3, 63},    {Take, 3, 64},   {Take, 0, std::nullopt}, {OpenClose, 4, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(FastSwitchRegister(c.control, c.protocol), c.reg) << c.protocol;
}

TEST_F(FastSwitchTest, OpenStateShowsTheSourcesAndTheirSignals) {
    struct Case {
        std::uint16_t protocol;
        std::uint16_t win1, win2;
        std::uint16_t w, h, freq;
        const char* current;
        const char* premonitor;
        const char* input;
    };
    // The same source number names different inputs by protocol. The rows also cover a zero rate,
    // which hides a valid size, a protocol without a table, and number 7, just past the end of the
    // table for protocol 2.
    const Case cases[] = {
        {1, 2, 4, 1920, 1080, 60, "HDMI1", "DVI1", "1920*1080@60Hz"},
        {1, 0, 6, 1920, 1080, 0, "DP1", "VGA", "No signal"},
        {3, 9, 7, 3840, 2160, 30, "USB", "CV", "3840*2160@30Hz"},
        {0, 3, 5, 800, 600, 75, "CV1", "EXT", "800*600@75Hz"},
        {4, 0, 1, 640, 480, 60, "Unknown", "Unknown", "640*480@60Hz"},
        {2, 7, 0, 640, 480, 60, "Unknown", "DP1", "640*480@60Hz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        profile.QIV_Protocol = c.protocol;
        cfg::TQIV_para rec;
        rec.FastCut_Switch = true;
        rec.Win1_Source = c.win1;
        rec.Win2_Source = c.win2;
        rec.Win1_Source_W = c.w;
        rec.Win1_Source_H = c.h;
        rec.Win1_Source_Freq = c.freq;
        presenter.ShowFastSwitchState(rec);
        const TFastSwitchView& v = presenter.view();
        EXPECT_EQ(v.status, "Open");
        EXPECT_EQ(v.openCaption, "OFF");
        EXPECT_EQ(v.current, c.current);
        EXPECT_EQ(v.premonitor, c.premonitor);
        EXPECT_EQ(v.currentInput, c.input);
        // The records leave the timing of window 2 at its defaults, so this holds for every row.
        EXPECT_EQ(v.premonitorInput, "No signal");
    }
    // A fresh record has the mode closed. Shown after the open rows, it proves that the earlier
    // texts are cleared.
    cfg::TQIV_para closed;
    presenter.ShowFastSwitchState(closed);
    EXPECT_EQ(presenter.view().status, "Close");
    EXPECT_EQ(presenter.view().openCaption, "ON");
    EXPECT_TRUE(presenter.view().current.empty());
    EXPECT_TRUE(presenter.view().currentInput.empty());
}

TEST_F(FastSwitchTest, SourceListKeepsTheAdmittedSources) {
    struct Case {
        std::uint16_t mask;
        std::uint16_t chosen;
        std::vector<std::string> sources;
        int index;
    };
    // 0x0054 is bits 2, 4 and 6, so the list closes up to three entries and the chosen number
    // counts positions in that shorter list. The empty mask checks that no entry is selected.
    const Case cases[] = {
        {0x0000, 0, {}, -1},
        {0x0054, 1, {"HDMI1", "DVI1", "VGA"}, 1},
        {0x0054, 3, {"HDMI1", "DVI1", "VGA"}, 0},  // beyond the list: the first entry
        {0x007F, 6, {"DP1", "DP2", "HDMI1", "HDMI2", "DVI1", "DVI2", "VGA"}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        profile.Range_QuickCut_Source = c.mask;
        ReadBack().FastCut_Source = c.chosen;
        presenter.FormShow();
        EXPECT_EQ(presenter.view().sources, c.sources);
        EXPECT_EQ(presenter.view().sourceIndex, c.index);
    }
    // Filtering works on the view's copy of the names and leaves the profile's own list whole.
    EXPECT_EQ(profile.Source_NameArray.size(), kSevenSources);
}

TEST_F(FastSwitchTest, ClosedModeDisablesTheSwitchControls) {
    presenter.FormShow();
    EXPECT_TRUE(presenter.view().openEnabled);
    EXPECT_FALSE(presenter.view().switchEnabled);
    // The changed record has no effect until Init_Enablechange runs again, hence the explicit
    // call.
    ReadBack().FastCut_Switch = true;
    presenter.Init_Enablechange(true);
    EXPECT_TRUE(presenter.view().switchEnabled);
    presenter.Init_Enablechange(false);
    EXPECT_FALSE(presenter.view().openEnabled);
    EXPECT_FALSE(presenter.view().switchEnabled);
}

// The device confirms the open: the end report shows the new state, read back by the console.
TEST_F(FastSwitchTest, OpeningWritesTheModeRegisterAndShowsTheStateAtTheEnd) {
    presenter.FormShow();
    // The read-back record must still say closed at this point. Were it set to open before the
    // press, the toggle would ask for closing.
    ASSERT_TRUE(presenter.rzbtbtn_Switch_Fast_OpenClick());
    EXPECT_TRUE(Working().FastCut_Switch);
    EXPECT_FALSE(presenter.view().openEnabled);  // disabled while the request runs
    EXPECT_EQ(rig.link.SendType, cfg::SendType_QIV_WriteComPara);
    // The console stores the read-back parameters before the end report reaches the dialog.
    ReadBack().FastCut_Switch = true;
    FinishRequest();
    // Register 63 is the open/close register of protocol 1, the fixture's default.
    EXPECT_EQ(Device(63), 1);
    EXPECT_EQ(presenter.view().status, "Open");
    EXPECT_EQ(presenter.view().openCaption, "OFF");
    EXPECT_TRUE(presenter.view().openEnabled);
    EXPECT_TRUE(presenter.view().switchEnabled);
}

// Without the device's confirmation the next press sends the same new state again.
TEST_F(FastSwitchTest, TheToggleStartsFromTheReadBackRecord) {
    presenter.FormShow();
    ASSERT_TRUE(presenter.rzbtbtn_Switch_Fast_OpenClick());
    FinishRequest();
    // Nobody updated the read-back record, so the end report shows the old state although the
    // device took the write.
    EXPECT_EQ(presenter.view().status, "Close");
    ASSERT_TRUE(presenter.rzbtbtn_Switch_Fast_OpenClick());
    // A toggle based on the working copy would have turned this back to false on the second press.
    EXPECT_TRUE(Working().FastCut_Switch);
    FinishRequest();
    EXPECT_EQ(Device(63), 1);
}

TEST_F(FastSwitchTest, ProtocolThreeSourceAndTakeUseItsRegisters) {
    SetProtocol(3);
    // Three sources are admitted, so position 2 is the last valid choice, and that position is the
    // value written.
    profile.Range_QuickCut_Source = 0x0054;
    ReadBack().FastCut_Switch = true;
    presenter.FormShow();
    ASSERT_TRUE(presenter.cbb_Switch_Fast_SourceChange(2));
    EXPECT_EQ(Working().FastCut_Source, 2);
    FinishRequest();
    // Register 63 means the source on protocol 3, whereas on protocols 1 and 2 it opens and closes
    // the mode.
    EXPECT_EQ(Device(63), 2);
    ASSERT_TRUE(presenter.rzbtbtn_Switch_Fast_TASKClick());
    FinishRequest();
    EXPECT_EQ(Device(64), 1);
}

// Protocol 0 has no fast switch: only "Check parameters" is sent.
TEST_F(FastSwitchTest, ProtocolZeroSendsOnlyTheParameterCheck) {
    SetProtocol(0);
    presenter.FormShow();
    EXPECT_FALSE(presenter.rzbtbtn_Switch_Fast_OpenClick());
    EXPECT_FALSE(presenter.cbb_Switch_Fast_SourceChange(1));
    EXPECT_FALSE(presenter.rzbtbtn_Switch_Fast_TASKClick());
    // The refused presses must leave the working copy as it was; this fails if a handler writes it
    // before checking the register.
    EXPECT_FALSE(Working().FastCut_Switch);
    EXPECT_EQ(Working().FastCut_Source, 0);
    EXPECT_EQ(worker.FinishedCount(), 0u);
    ASSERT_TRUE(presenter.rzbtbtn_Check_ParasClick());
    EXPECT_EQ(rig.link.SendType, cfg::SendType_QIV_ReadParas);
    FinishRequest();
    // The worker counts the request after its last report.
    EXPECT_TRUE(kav::testing::PumpUntil([&] { return worker.FinishedCount() == 1u; }));
    EXPECT_TRUE(presenter.view().openEnabled);
}

// A request for another model ends with the type error: the dialog stays disabled.
TEST_F(FastSwitchTest, TypeErrorLeavesTheDialogDisabled) {
    // Only the working copy is altered, because its type travels with the request's address and is
    // what gets compared with the device.
    Working().QIV_Type = static_cast<std::uint16_t>(sim::kSimQIVType + 1);
    presenter.FormShow();
    ASSERT_TRUE(presenter.rzbtbtn_Switch_Fast_TASKClick());
    FinishRequest();
    EXPECT_FALSE(presenter.view().openEnabled);
    // The TAKE register of protocol 1 keeps its 0: the request was turned down before the write.
    EXPECT_EQ(Device(65), 0);
}

}  // namespace
}  // namespace kav::vp
