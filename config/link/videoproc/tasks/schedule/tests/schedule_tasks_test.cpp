/*
 * Runs the schedule tasks against a simulated video processor and checks the commands sent, the
 * schedule the device then holds, and the texts and reports posted. Each test builds its own
 * ScheduleRig, whose one-model catalog decides whether schedules are allowed, and the task lists
 * come from MakeList. Commands 0x88 and 0x89 act as the witness: on a path that must stop early,
 * neither may appear among the sent requests. The last test enters through worker requests instead
 * of calling the tasks directly.
 */
#include "config/link/videoproc/tasks/schedule/schedule_tasks.h"

#include <memory>

#include <gtest/gtest.h>

#include "config/link/videoproc/protocol/commands/schedule_data.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/screenwrite/testing/qiv_task_rig.h"

namespace kav::vp {
namespace {

using testing::QIVTaskRig;

constexpr const char* kMessage = "Set the schedule tasks for video processor";

// The type 21586 has to equal the simulator's model, or the lookup would find nothing and the
// tasks would stop at the unknown-model text. The attributes are pasted into the QIV element, so
// they must be valid XML.
std::string Catalog(const char* attributes) {
    return std::string(R"(<Class_List><QIV_Class_List QIV_Class="1"><QIV_List><QIV QIV_Type="21586" )") +
           attributes + "/></QIV_List></QIV_Class_List></Class_List>";
}

// A rig whose catalog holds the simulator's model with `attributes`.
struct ScheduleRig {
    // By default everything is allowed: 15 sets cycle bits 0 to 3 and 7 sets mode bits 0 to 2.
    explicit ScheduleRig(
        const char* attributes = R"(Enable_Schedule="1" Schedule_Cycle="15" Schedule_Mode="7")")
        : rig(1) {
        EXPECT_TRUE(doc.load_string(Catalog(attributes).c_str()));
        rig.sim.state.QIVCatalogClassList = doc.first_child();
        // Captures `this`, so a ScheduleRig must stay where it was built; a copy's function would
        // still read the first one's catalog.
        support = [this](std::uint16_t type) {
            return ReadQIVScheduleSupport(rig.sim.state.QIVCatalogClassList, type);
        };
    }
    // Returns a copy made inside the callback, so a test compares a snapshot and holds no
    // reference into the simulator.
    std::vector<sim::SimQIVTask> DeviceSchedule() {
        return rig.sim.system.WithDevices([](auto& devices) { return devices[0].schedule; });
    }

    // Declared before `rig` so that it is destroyed after it, because the rig's state keeps a node
    // handle into this document.
    pugi::xml_document doc;
    QIVTaskRig rig;
    QIVScheduleSupportFn support;
};

// Returned as a shared_ptr because that is the exact type a worker request's list value is matched
// against.
std::shared_ptr<cfg::TQIV_TaskList> MakeList(std::initializer_list<std::uint8_t> numbers) {
    auto owned = std::make_shared<cfg::TQIV_TaskList>();
    cfg::TQIV_TaskList& list = *owned;
    list.QIV_Type = sim::kSimQIVType;
    list.Address_No = 1;
    for (std::uint8_t n : numbers) {
        auto task = std::make_unique<cfg::TQIV_OneTask>(n, 1, 45000.5);  // 2023-03-15 12:00:00
        task->Task_Mode = 1;
        // Alternates with the task number, so the list {0, 3} gets the bytes 0 and 1 and a mix-up
        // of the two tasks shows in the encoded data.
        task->Task_ModeByte1 = n % 2;
        list.AddQIV_Task(std::move(task));
    }
    return owned;
}

TEST(ScheduleTasks, WriteSendsTheListAndReportsWithoutARecord) {
    ScheduleRig s;
    // The gap in the numbers matters: the second task must arrive as number 3, which proves that
    // the number travels and not the position in the list.
    const auto owned = MakeList({0, 3});
    const cfg::TQIV_TaskList& list = *owned;
    EXPECT_TRUE(RunQIVWriteScheduleTask(s.rig.env, s.support, kMessage, false, list));
    const auto sent = s.rig.Sent(0x88);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].data, BuildScheduleWrite(list));
    const auto stored = s.DeviceSchedule();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].number, 3);
    const auto bytes = EncodeTaskData(list.GetQIV_Task(1));
    EXPECT_EQ(stored[1].bytes, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    const auto reports = s.rig.Reports(QIVReport_Schedule);
    ASSERT_EQ(reports.size(), 1u);
    // The record itself is present but its data is empty, which is how a receiver tells a finished
    // write from a read under the same report code.
    EXPECT_FALSE(reports[0].Record->Data.has_value());
    EXPECT_EQ(reports[0].Status.szMessagestr, std::string(kMessage) + " successfully!");
    EXPECT_EQ(s.rig.call.link.SendResult, cfg::seOK);
}

TEST(ScheduleTasks, EmptyListIsStillSent) {
    ScheduleRig s;
    // One task is put in first, so the empty schedule at the end proves that the write cleared it.
    s.rig.sim.system.WithDevices([](auto& devices) {
        devices[0].schedule = {{0, std::vector<std::uint8_t>(14, 1)}};
    });
    // The temporary shared_ptr lives until the end of the full expression, so the list stays valid
    // for the whole call.
    EXPECT_TRUE(RunQIVWriteScheduleTask(s.rig.env, s.support, kMessage, false, *MakeList({})));
    const auto sent = s.rig.Sent(0x88);
    ASSERT_EQ(sent.size(), 1u);
    // An empty list goes out as the single byte 0.
    EXPECT_EQ(sent[0].data, std::vector<std::uint8_t>{0});
    EXPECT_TRUE(s.DeviceSchedule().empty());
}

TEST(ScheduleTasks, ReadHandsTheDevicesTasksWithTheExpectedModelAndDevice) {
    ScheduleRig s;
    const auto owned = MakeList({0, 1, 4});
    const cfg::TQIV_TaskList& list = *owned;
    // The tasks are placed directly in the simulator, so this test does not depend on the write
    // task.
    s.rig.sim.system.WithDevices([&](auto& devices) {
        for (int i = 0; i < list.GetQIV_TaskCount(); ++i) {
            const auto b = EncodeTaskData(list.GetQIV_Task(i));
            devices[0].schedule.push_back({list.GetQIV_Task(i).Task_Number, {b.begin(), b.end()}});
        }
    });
    EXPECT_TRUE(RunQIVReadScheduleTask(s.rig.env, s.support, "Read", false, 1, sim::kSimQIVType));
    const auto reports = s.rig.Reports(QIVReport_Schedule);
    ASSERT_EQ(reports.size(), 1u);
    const auto& schedule = std::any_cast<const cfg::tag_QIVSchedule&>(reports[0].Record->Data);
    EXPECT_EQ(schedule.Task_Count, 3);
    EXPECT_EQ(schedule.QIV_Type, sim::kSimQIVType);
    EXPECT_EQ(schedule.Address_No, 1);
    ASSERT_EQ(schedule.Task_Data.size(), 3u);
    // Position 2 holds task number 4, so the number comes from the device and is not counted up by
    // the reader.
    EXPECT_EQ(schedule.Task_Data[2].Number, 4);
    const auto b = EncodeTaskData(list.GetQIV_Task(2));
    EXPECT_EQ(schedule.Task_Data[2].Data, std::vector<std::uint8_t>(b.begin(), b.end()));
}

// Catalog entries that refuse both tasks before any schedule exchange.
TEST(ScheduleTasks, ModelsWithoutSchedulesAreRefused) {
    struct Case {
        const char* attributes;
        std::uint16_t catalogType;
        cfg::TSendResult result;
        std::string text;
    };
    const std::string ns = std::string(kMessage) + " failed!Current model video processor is not supported!";
    const std::string ui = "Unable to identify the video processor model, please update the software!";
    // The first three cases each spoil one condition of Supported(): modes 0, cycles 0, and no
    // Enable_Schedule, which reads as false. The last has good attributes, but its model is
    // renamed below, so it fails earlier with the other text and code.
    const Case cases[] = {
        {R"(Enable_Schedule="1" Schedule_Cycle="15" Schedule_Mode="0")", sim::kSimQIVType, cfg::seqivSetupErr,
         ns},
        {R"(Enable_Schedule="1" Schedule_Cycle="0" Schedule_Mode="7")", sim::kSimQIVType, cfg::seqivSetupErr,
         ns},
        {R"(Schedule_Cycle="15" Schedule_Mode="7")", sim::kSimQIVType, cfg::seqivSetupErr, ns},
        {R"(Enable_Schedule="1" Schedule_Cycle="15" Schedule_Mode="7")", 0, cfg::seQIVTypeErr, ui},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        ScheduleRig s(c.attributes);
        // A zero type stands for a catalog whose one model is another.
        if (c.catalogType == 0) {
            // The four first_child calls walk from the document through Class_List, QIV_Class_List
            // and QIV_List to the QIV element. With type 1234 there, the simulator's model is no
            // longer found.
            s.doc.first_child()
                .first_child()
                .first_child()
                .first_child()
                .attribute("QIV_Type")
                .set_value("1234");
        }
        // The list names the simulator's real model, so the device check passes and the refusal
        // must come from the catalog.
        EXPECT_FALSE(RunQIVWriteScheduleTask(s.rig.env, s.support, kMessage, false, *MakeList({0})));
        EXPECT_EQ(s.rig.LastText(), c.text);
        EXPECT_EQ(s.rig.call.link.SendResult, c.result);
        EXPECT_FALSE(RunQIVReadScheduleTask(s.rig.env, s.support, kMessage, false, 1, sim::kSimQIVType));
        EXPECT_EQ(s.rig.LastText(), c.text);
        EXPECT_TRUE(s.rig.Sent(0x88).empty());
        EXPECT_TRUE(s.rig.Sent(0x89).empty());
    }
}

TEST(ScheduleTasks, AnotherModelOrApplyAllSendsNoSchedule) {
    ScheduleRig s;
    const auto other = MakeList({0});
    // Model 1 does not match the simulated device, so the device check fails before the catalog is
    // asked.
    other->QIV_Type = 1;
    EXPECT_FALSE(RunQIVWriteScheduleTask(s.rig.env, s.support, kMessage, false, *other));
    EXPECT_EQ(s.rig.call.link.SendResult, cfg::seQIVTypeErr);
    // Apply-all succeeds after the device check alone: no schedule is sent and no report is
    // posted.
    EXPECT_TRUE(RunQIVWriteScheduleTask(s.rig.env, s.support, kMessage, true, *MakeList({0})));
    EXPECT_TRUE(RunQIVReadScheduleTask(s.rig.env, s.support, kMessage, true, 1, sim::kSimQIVType));
    EXPECT_TRUE(s.rig.Sent(0x88).empty());
    EXPECT_TRUE(s.rig.Sent(0x89).empty());
    EXPECT_TRUE(s.rig.Reports(QIVReport_Schedule).empty());
}

TEST(ScheduleTasks, RefusedWriteFails) {
    ScheduleRig s;
    // The device does answer, but with the single byte 1, which the write takes as a refusal. The
    // task must then fail without posting the schedule report.
    s.rig.sim.system.AddHandler(
        0x88, -1,
        [](sim::SimQIVDevice&, const sim::SimQIVRequest&) -> std::optional<std::vector<std::uint8_t>> {
            return std::vector<std::uint8_t>{1};
        });
    EXPECT_FALSE(RunQIVWriteScheduleTask(s.rig.env, s.support, kMessage, false, *MakeList({0})));
    EXPECT_EQ(s.rig.LastText(), std::string(kMessage) + " failed!");
    EXPECT_EQ(s.rig.call.link.SendResult, cfg::seqivSetupErr);
    EXPECT_TRUE(s.rig.Reports(QIVReport_Schedule).empty());
}

// The worker's lines: the request's own copy of the list, and the read's item; support from the state's
// catalog.
TEST(ScheduleTasks, WorkerLinesTakeTheRequestsData) {
    ScheduleRig s;
    const testing::SimTaskBlocksSettings settings;
    link::TQIVTaskListRequest args;
    args.QIV_TaskList.value = MakeList({0, 1});
    link::TWorkerRequest write;
    write.SendType = cfg::SendType_QIV_WriteSchedule;
    write.MessageStr = kMessage;
    write.Args = args;
    EXPECT_TRUE(RunQIVWriteScheduleLine(s.rig.call, testing::SimTaskBlocks(settings), write));
    EXPECT_EQ(s.DeviceSchedule().size(), 2u);

    link::TQIVItemRequest item;
    item.qiv_AddressNo = 1;
    item.qiv_type = sim::kSimQIVType;
    link::TWorkerRequest read;
    read.SendType = cfg::SendType_QIV_ReadSchedule;
    read.MessageStr = "Read";
    read.Args = item;
    EXPECT_TRUE(RunQIVReadScheduleLine(s.rig.call, testing::SimTaskBlocks(settings), read));
    const auto reports = s.rig.Reports(QIVReport_Schedule);
    // The write and the read share the report code, so both are counted. Entry 0 belongs to the
    // write and has no data; casting it like entry 1 would throw.
    ASSERT_EQ(reports.size(), 2u);
    // The read returns the two tasks stored by the write above, so the halves of this test depend
    // on their order.
    EXPECT_EQ(std::any_cast<const cfg::tag_QIVSchedule&>(reports[1].Record->Data).Task_Count, 2);

    // Without arguments no list can be found, and the request is refused before a task starts.
    link::TWorkerRequest bare;
    bare.MessageStr = kMessage;
    EXPECT_FALSE(RunQIVWriteScheduleLine(s.rig.call, testing::SimTaskBlocks(settings), bare));
}

}  // namespace
}  // namespace kav::vp
