// The raw-command console: its presenter headless, and the window once on the offscreen platform,
// sending through the worker to the simulator and logging the traffic.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>

#include "config/link/operations/operation_table.h"
#include "config/model/catalogs/catalog_document.h"
#include "config/windows/debugconsole/debug_console_form.h"
#include "platform/win/prompt.h"
#include "sim/controller/testing/serial_sim_rig.h"
#include "testing/pump_until.h"

namespace kav::cfgwin {
namespace {

// Members are built in the order declared, and that order matters: the prompter comes before the
// rig that takes its address, and the catalogue and mutex before the lookup that refers to them.
// The worker comes last, so it is destroyed first, while the guard and link it uses still exist.
class DebugConsoleFormTest : public ::testing::Test {
  protected:
    DebugConsoleFormTest()
        : sim_(sim::testing::SerialSimRig::OneDeviceWithCards(2, 0), &prompter_),
          worker_(sim_.guard, sim_.link) {
        link::RegisterLinkOperations(worker_, catalog_);
    }
    win::ScriptedPrompter prompter_;
    cfg::TCatalog catalogs_ = cfg::LoadControllerList();
    std::mutex mutex_;
    link::TControllerLookup catalog_{catalogs_.list, mutex_};
    sim::testing::SerialSimRig sim_;
    link::TCommunicateThread worker_;
};

TEST_F(DebugConsoleFormTest, CommandListLabelsAndKeyFilter) {
    Tfm_TV_Debug form({sim_.guard, sim_.link, worker_});
    EXPECT_TRUE(DebugConsoleOpen(sim_.guard));
    EXPECT_EQ(form.windowTitle(), "FPGA Debug");
    ASSERT_EQ(form.cbb_Cmd->count(), 12);
    EXPECT_EQ(form.cbb_Cmd->itemText(0), "Get Version");
    // The label is created with the hexadecimal hint, so plain "Data" shows that the constructor
    // already applied command 0.
    EXPECT_EQ(form.lbl_Data->text(), "Data");
    form.cbb_Cmd->setCurrentIndex(10);
    EXPECT_EQ(form.cbb_Cmd->currentText(), "Read Flash List");
    EXPECT_TRUE(form.lbl_Data->text().contains("0000000,200;04000000,200"));
    form.cbb_Cmd->setCurrentIndex(0);
    EXPECT_EQ(form.lbl_Data->text(), "Data");
    form.show();
    // Of the seven keys, g and x are swallowed by the event filter; 0, A, the comma, f and the
    // semicolon reach the field.
    QTest::keyClicks(form.edt_Data, "g0A,f;x");
    EXPECT_EQ(form.edt_Data->text(), "0A,f;");
}

TEST_F(DebugConsoleFormTest, SendGoesThroughTheWorkerAndTheTrafficIsLogged) {
    Tfm_TV_Debug form({sim_.guard, sim_.link, worker_});
    form.show();
    form.cbb_ControlClass->setCurrentIndex(1);
    form.spedt_DstAddr->setValue(1);
    form.cbb_Cmd->setCurrentIndex(7);  // Read Register
    QTest::keyClicks(form.edt_Data, "01 A0 ff");
    // Taken before the click, so that a higher count can only come from a request finished
    // afterwards.
    const auto before = worker_.FinishedCount();
    QTest::mouseClick(form.btn_Send, Qt::LeftButton);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return worker_.FinishedCount() > before; }));
    ASSERT_TRUE(kav::testing::PumpUntil([&] {
        // Flushes by hand instead of relying on the form's timer; each pass adds whatever has been
        // logged so far.
        form.FlushLog();
        return form.redt_Log->toPlainText().contains("RX");
    }));
    bool sent = false;
    // The typed text "01 A0 ff" must arrive as the three bytes 01, A0 and FF, at destination 1.
    // Other requests may be among those recorded, so one match is enough.
    for (const auto& r : sim_.controller.Requests())
        if (r.command == 0xA1 && r.dst == 1 && r.data == std::vector<uint8_t>{0x01, 0xA0, 0xFF}) sent = true;
    EXPECT_TRUE(sent);
    EXPECT_TRUE(form.redt_Log->toPlainText().contains("TX_len"));
    EXPECT_TRUE(
        kav::testing::PumpUntil([&] { return form.stat_Status->currentMessage().contains("complete!"); }));
}

// After a request that completed, a send refused for its empty data shows the refusal as the status,
// not the completed request's text.
TEST_F(DebugConsoleFormTest, EmptyDataIsRefusedAndTheDataFieldTakesTheFocus) {
    Tfm_TV_Debug form({sim_.guard, sim_.link, worker_});
    form.show();
    form.cbb_Cmd->setCurrentIndex(0);  // Get Version, no data
    auto done = worker_.FinishedCount();
    QTest::mouseClick(form.btn_Send, Qt::LeftButton);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return worker_.FinishedCount() > done; }));
    // Waits for the first request's text to be on display; otherwise the later check could not
    // show that the refusal replaced it.
    ASSERT_TRUE(
        kav::testing::PumpUntil([&] { return form.stat_Status->currentMessage().contains("complete!"); }));
    form.cbb_Cmd->setCurrentIndex(2);  // Read RAM
    // Puts the focus somewhere else first, so that finding it on the data field later proves it
    // was moved.
    form.cbb_Cmd->setFocus();
    // Drops the first command's requests, leaving only what the second send causes for the check
    // at the end.
    sim_.controller.ClearRequests();
    const auto before = worker_.FinishedCount();
    QTest::mouseClick(form.btn_Send, Qt::LeftButton);
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return worker_.FinishedCount() > before; }));
    // The finished count can rise before the posted messages are handled, so the status and the
    // focus are each waited for.
    EXPECT_TRUE(kav::testing::PumpUntil([&] {
        return form.stat_Status->currentMessage() == "发送信息不能为空，请输入后再重新尝试！";
    })) << form.stat_Status->currentMessage().toStdString();
    EXPECT_TRUE(kav::testing::PumpUntil([&] { return form.focusWidget() == form.edt_Data; }))
        << "focus on " << (form.focusWidget() ? form.focusWidget()->metaObject()->className() : "nothing");
    // The refusal also goes through the prompter, exactly once, with the same text as the status.
    ASSERT_EQ(prompter_.asked().size(), 1u);
    EXPECT_EQ(prompter_.asked()[0].text, "发送信息不能为空，请输入后再重新尝试！");
    for (const auto& r : sim_.controller.Requests())
        EXPECT_NE(r.command, 0x61) << "nothing read";
}

TEST_F(DebugConsoleFormTest, TrafficLogEndsWithTheConsole) {
    {
        // The inner scope destroys the console before the last two checks. The form is not shown:
        // constructing it is enough to open the log.
        Tfm_TV_Debug form({sim_.guard, sim_.link, worker_});
        EXPECT_TRUE(sim_.guard.RawConsoleOpen());
    }
    EXPECT_FALSE(sim_.guard.RawConsoleOpen());
    EXPECT_FALSE(DebugConsoleOpen(sim_.guard));
}

}  // namespace
}  // namespace kav::cfgwin
