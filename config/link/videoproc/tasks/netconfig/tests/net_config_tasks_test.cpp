// The network requests against the simulated processor on the LAN: the IP settings and the MAC
// address written, the refusals before any write, the search, and the operations as the worker runs
// them with the special sign of the request.
#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/tasks/netconfig/net_config_tasks.h"
#include "config/link/videoproc/tasks/netconfig/testing/qiv_lan_rig.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/qiv/qiv_records.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

using testing::kFunctionModel;
using testing::kIPConfigModel;
using testing::kNoIPConfigModel;
using testing::kUnknownModel;

// Each test starts with one simulated device of kIPConfigModel and function byte 0x81, as the
// rig's SetUp leaves it.
class NetConfigTaskTest : public testing::QIVLanTest {};

// Follows one write to all the places where it shows: the settings in the device, the report in
// the window and the status text. The gateway is deliberately unreadable, to see the default take
// its place.
TEST_F(NetConfigTaskTest, WritesTheIPSettingsAndReportsThem) {
    ASSERT_TRUE(Open());
    link.tagNetwork.Network_IP = "10.77.0.50";
    link.tagNetwork.Network_Subnet = "255.255.0.0";
    link.tagNetwork.Network_Gateway = "not an address";
    link.tagNetwork.Network_Port = 6001;
    auto call = Call();
    ASSERT_TRUE(RunQIVIPConfigTask(call, "Set IP configuration information of video processor", 1));
    EXPECT_EQ(link.SendResult, cfg::seOK);
    const sim::SimQIVNetwork n = DeviceNetwork();
    EXPECT_EQ(n.ip, (std::array<std::uint8_t, 4>{10, 77, 0, 50}));
    EXPECT_EQ(n.subnet, (std::array<std::uint8_t, 4>{255, 255, 0, 0}));
    EXPECT_EQ(n.gateway, (std::array<std::uint8_t, 4>{192, 168, 192, 1}));  // the default replaced the text
    EXPECT_EQ(n.port, 6001);
    // The window is drained before its reports are looked at, so that one still waiting is counted
    // too.
    window->Drain();
    const auto reports = window->OfKind(QIVReport_IPConfig);
    ASSERT_EQ(reports.size(), 1u);
    // Casting to a reference throws when the record holds another type, so this line also checks
    // the type of the report.
    const auto& written = std::any_cast<const cfg::tag_Network_IPConfig&>(reports[0].Record->Data);
    EXPECT_EQ(written.Network_cmd, 1);
    EXPECT_EQ(written.Network_IP, "10.77.0.50");
    // The report must show the address the device really received, not the text that was typed in.
    EXPECT_EQ(written.Network_Gateway, "192.168.192.1");
    EXPECT_EQ(written.Network_Port, 6001);
    EXPECT_EQ(status.szMessagestr, "Set IP configuration information of video processor successfully!");
    // Every frame went to the device on the link.
    for (const auto& request : system->Requests())
        EXPECT_EQ(request.dst, 0xF100);
}

// Sign 0 selects the MAC address. The first text mixes upper and lower case digits, and both must
// be read.
TEST_F(NetConfigTaskTest, WritesTheMacAddress) {
    ASSERT_TRUE(Open());
    link.tagNetwork.Network_MACAddr = "00-1a-2B-3c-4D-5e";
    auto call = Call();
    ASSERT_TRUE(RunQIVIPConfigTask(call, "Set MAC address information of video processor", 0));
    EXPECT_EQ(DeviceNetwork().mac, (std::array<std::uint8_t, 6>{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}));

    // A MAC text with a missing part becomes an automatic address, stored in the link and reported.
    link.tagNetwork.Network_MACAddr = "00-1A--3C-4D-5E";
    ASSERT_TRUE(RunQIVIPConfigTask(call, "Set MAC address information of video processor", 0));
    // Only the beginning of the automatic address is checked, as the rest is not fixed.
    EXPECT_EQ(link.tagNetwork.Network_MACAddr.rfind("00-FF-FE-", 0), 0u);
    // Six groups of two digits and five dashes make 17 characters.
    EXPECT_EQ(link.tagNetwork.Network_MACAddr.size(), 17u);
    EXPECT_EQ(DeviceNetwork().mac[1], 0xFF);
    window->Drain();
    const auto reports = window->OfKind(QIVReport_IPConfig);
    // The first write of this test has reported as well, so the automatic address is in the second
    // report.
    ASSERT_EQ(reports.size(), 2u);
    const auto& written = std::any_cast<const cfg::tag_Network_IPConfig&>(reports[1].Record->Data);
    EXPECT_EQ(written.Network_cmd, 0);
    EXPECT_EQ(written.Network_MACAddr, link.tagNetwork.Network_MACAddr);
}

// Walks through the refusals of the device check in turn: type not in the catalog, IP
// configuration switched off, firmware function missing. The two passing rows show the limits of
// the firmware rule.
TEST_F(NetConfigTaskTest, RefusedBeforeAnyWrite) {
    ASSERT_TRUE(Open());
    struct Case {
        std::uint16_t type;
        std::uint8_t function;
        std::uint16_t sign;
        bool passes;
        std::string text;
    };
    const std::string firmware = "The current version of video processor cannot set ";
    // The function model requires bit 1. The byte 0x81 has only bits 7 and 0 set and is refused,
    // while 0x02 has exactly the required bit. The two refused signs differ only in the setting
    // named by the message.
    const Case cases[] = {
        {kUnknownModel, 0, 1, false,
         "Unable to identify the video processor model, please update the software!"},
        {kNoIPConfigModel, 0, 1, false, "This model of video processor does not support current settings!"},
        {kFunctionModel, 0x81, 1, false,
         firmware + "IP configuration, please upgrade to the latest version!"},
        {kFunctionModel, 0x81, 0, false, firmware + "MAC address, please upgrade to the latest version!"},
        {kFunctionModel, 0x02, 1, true, ""},  // 129 needs function bit 1
        {kIPConfigModel, 0x00, 1, true, ""},  // 0 needs no function bit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetModel(c.type, c.function);
        // Earlier cases have sent frames too, and a write left over from one of them would make
        // `wrote` true here.
        system->ClearRequests();
        auto call = Call();
        EXPECT_EQ(RunQIVIPConfigTask(call, "Set", c.sign), c.passes);
        const auto requests = system->Requests();
        const bool wrote =
            std::any_of(requests.begin(), requests.end(), [](const auto& r) { return r.command == 0xA4; });
        // It is not enough that a refusal is reported: the write command must not have reached the
        // device at all.
        EXPECT_EQ(wrote, c.passes);
        if (!c.passes) {
            EXPECT_EQ(link.SendResult, cfg::seQIVTypeErr);
            EXPECT_EQ(status.szMessagestr, c.text);
        }
    }
    // No answer to the identify.
    SetModel(kIPConfigModel, 0);
    // Four drops cover the identify and its one retry, so the check never gets an answer.
    system->QueueFault(sim::SimQIVFault::Drop, 4);
    auto call = Call();
    EXPECT_FALSE(RunQIVIPConfigTask(call, "Set", 1));
    EXPECT_EQ(link.SendResult, cfg::seQIVTypeErr);
    // The text comes from the identify itself; the task must not cover it with its own "Set
    // failed!".
    EXPECT_EQ(status.szMessagestr, "Search video processor failed!");
}

// The device passes the check and then turns down the write, which gives a different code from a
// refusal by the check.
TEST_F(NetConfigTaskTest, WriteRefusedByTheDevice) {
    ASSERT_TRUE(Open());
    // Queued faults are used up in order, so one entry of None lets the identify through before
    // the refusals begin.
    system->QueueFault(sim::SimQIVFault::None, 1);  // the identify
    system->QueueFault(sim::SimQIVFault::Refuse, 4);
    auto call = Call();
    EXPECT_FALSE(RunQIVIPConfigTask(call, "Set IP", 1));
    EXPECT_EQ(link.SendResult, cfg::seqivSetupErr);
    EXPECT_EQ(status.szMessagestr, "Set IP failed!");
    window->Drain();
    // A refused write must not announce settings that the device did not take.
    EXPECT_TRUE(window->OfKind(QIVReport_IPConfig).empty());
}

// The values are put straight into the simulated device and never into the link, so the report can
// have them only from the search reply.
TEST_F(NetConfigTaskTest, SearchReportsTheDevice) {
    ASSERT_TRUE(Open());
    system->WithDevices([](auto& devices) {
        devices[0].network.ip = {10, 77, 0, 2};
        devices[0].network.port = 5010;
        devices[0].network.mac = {0x00, 0xFF, 0xFE, 0x0A, 0x0B, 0x0C};
    });
    auto call = Call();
    ASSERT_TRUE(RunQIVNetSearchTask(call, "Read-back network information of video processor", 3));
    window->Drain();
    const auto reports = window->OfKind(QIVReport_NetSearch);
    ASSERT_EQ(reports.size(), 1u);
    const auto& found = std::any_cast<const link::tag_Net_SearchInfo&>(reports[0].Record->Data);
    EXPECT_EQ(found.szRead_Network_IP, "10.77.0.2");
    EXPECT_EQ(found.nRead_Network_Port, 5010);
    EXPECT_EQ(found.szRead_Network_Mac, "00-FF-FE-0A-0B-0C");

    system->QueueFault(sim::SimQIVFault::None, 1);
    // After the identify has passed, the dropped answers hit the search alone, so the expected
    // code is that of a failed read and not of a failed check.
    system->QueueFault(sim::SimQIVFault::Drop, 6);
    EXPECT_FALSE(RunQIVNetSearchTask(call, "Read-back", 3));
    EXPECT_EQ(link.SendResult, cfg::seQIVReadErr);
    EXPECT_EQ(status.szMessagestr, "Read-back failed!");
}

// Runs the write through the worker, where the sign arrives in the request's arguments instead of
// as a parameter.
TEST_F(NetConfigTaskTest, WorkerRunsTheOperationsWithTheirSign) {
    link::TCommunicateThread worker(*guard, link);
    // Without any block of the table's set only the tasks that need none are registered: these.
    EXPECT_EQ(RegisterQIVTasks(worker, state, TQIVTaskBlocks{}), 3);
    link.tagNetwork.Network_MACAddr = "00-01-02-03-04-05";
    link.SendType = cfg::SendType_QIV_IPConfig;
    link::TQIVItemRequest args;
    args.qiv_SpecialSign = 0;
    worker.SendCommand(link, "Set MAC", window->handle(), args);
    // The worker finishes in its own time, so the test pumps until the end report is there. ASSERT
    // is needed because the lines below index the first report.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window->OfKind(QIVReport_Finished).empty(); }));
    EXPECT_EQ(DeviceNetwork().mac, (std::array<std::uint8_t, 6>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(std::any_cast<cfg::TSendResult>(window->OfKind(QIVReport_Finished)[0].Record->Data), cfg::seOK);

    // The WiFi-module update kind sends nothing and sends no end report.
    system->ClearRequests();
    // Taken before the command is sent, so a quick finish cannot be missed. The counter is used
    // because this kind sends no end report to wait for.
    const auto before = worker.FinishedCount();
    link.SendType = cfg::SendType_WiFi_Update;
    worker.SendCommand(link, "Update", window->handle());
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return worker.FinishedCount() > before; }));
    window->Drain();
    EXPECT_EQ(system->RequestCount(), 0u);
    // The single end report is the one from the MAC request above.
    EXPECT_EQ(window->OfKind(QIVReport_Finished).size(), 1u);
}

TEST_F(NetConfigTaskTest, WifiModuleUpdateSendsNothingAndReportsNothing) {
    // The task alone: no frame, no report of its own, and the request ends as done.
    system->ClearRequests();
    // The text and the result get marker values first, so that a change can be told from no
    // change: the task must replace seBusy but leave the text alone.
    status.szMessagestr = "before";
    link.SendResult = cfg::seBusy;
    auto call = Call();
    link::TWorkerRequest request;
    request.SendType = cfg::SendType_WiFi_Update;
    request.MessageStr = "Update the WiFi module";
    EXPECT_TRUE(RunQIVWifiUpdateTask(call, TQIVTaskBlocks{}, request));
    EXPECT_EQ(link.SendResult, cfg::seOK);
    EXPECT_EQ(status.szMessagestr, "before");
    window->Drain();
    EXPECT_TRUE(window->reports.empty());
    EXPECT_EQ(system->RequestCount(), 0u);

    // Through the worker, which runs nothing for this kind: no frame, and the request ends with the
    // worker's one closing status report, which carries no data and no end-of-request record.
    link::TCommunicateThread worker(*guard, link);
    // The first half called the task directly; from here the same kind goes through the worker's
    // table.
    RegisterQIVTasks(worker, state, TQIVTaskBlocks{});
    const auto before = worker.FinishedCount();
    link.SendType = cfg::SendType_WiFi_Update;
    worker.SendCommand(link, "Update the WiFi module", window->handle());
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return worker.FinishedCount() > before; }));
    window->Drain();
    ASSERT_EQ(window->reports.size(), 1u);
    EXPECT_FALSE(window->reports[0].Record.has_value());
    EXPECT_TRUE(window->reports[0].Result.has_value());
    EXPECT_EQ(system->RequestCount(), 0u);
}

}  // namespace
}  // namespace kav::vp
