// The write tasks over the LAN: simulated devices on UDP in their own network namespace.
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/exchange/testing/qiv_netns_rig.h"
#include "config/link/videoproc/tasks/screenwrite/screen_write_tasks.h"
#include "config/link/videoproc/tasks/screenwrite/testing/qiv_task_rig.h"
#include "sim/videoproc/sim_qiv_system.h"

namespace kav::vp {
namespace {

class ScreenWriteNetTest : public testing::QIVNetnsTest {
  protected:
    void Start(std::size_t devices) {
        StartDevices(devices);
        if (HasFatalFailure()) return;
        state.QIVIdlePollCount = 3;
        ASSERT_TRUE(Open());
    }
};

// A cascaded device is written at its own address; the device before it keeps its values.
TEST_F(ScreenWriteNetTest, WindowOfTheSecondDeviceOverTheLan) {
    Start(2);
    TQIVCall call{*guard, link, packet, status, state, 0};
    tag_QIVRange profile;
    profile.QIV_Protocol = 3;
    QIVTaskEnv env{call, profile, testing::SimIdentify, {}};
    cfg::TQIV_para para;
    para.QIV_Type = sim::kSimQIVType;
    para.Address_No = 2;
    para.Win1_W = 1280;
    ASSERT_TRUE(RunQIVWindowParasTask(env, "Window 1", 1, false, para));
    EXPECT_EQ(link.SendResult, cfg::seOK);
    system->WithDevices([](auto& d) {
        EXPECT_EQ(d[1].params[22], 1280);
        EXPECT_EQ(d[0].params[22], 0);
    });
    for (const auto& r : system->Requests())
        EXPECT_EQ(r.dst, 0xF102);
}

}  // namespace
}  // namespace kav::vp
