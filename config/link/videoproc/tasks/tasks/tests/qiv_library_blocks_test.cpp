/*
 * Checks the library's building blocks at three levels: the facts read from a catalog entry, the
 * moment at which the profile is read, and both reading tasks run on the blocks against a
 * simulated device. The last test fills the device with known values, runs the connection and the
 * parameter reading directly on the test's thread, and compares the reports they leave in the
 * window.
 */
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/tasks/connect/qiv_connect_task.h"
#include "config/link/videoproc/tasks/readparas/qiv_read_paras_task.h"
#include "config/link/videoproc/tasks/tasks/qiv_library_blocks.h"

namespace kav::vp {
namespace {

// Two entries mark the extremes: type 300 sets the attributes to values other than their defaults,
// while the second has none and must give the defaults.
TEST(QIVLibraryBlocksTest, ModelFactsTakeTheirDefaultsWhereTheEntryIsSilent) {
    pugi::xml_document doc;
    ASSERT_TRUE(
        doc.load_string("<Class_List><QIV_Class_List QIV_Class=\"8\"><QIV_List>"
                        "<QIV QIV_Type=\"300\" QIV_Protocol=\"3\" Cascade_Enable=\"1\" Cascade_MaxNum=\"4\" "
                        "Enable_Schedule=\"1\"/><QIV/></QIV_List></QIV_Class_List></Class_List>"));
    const pugi::xml_node list = doc.child("Class_List");
    const TQIVModelFacts full = ReadQIVModelFacts(list, 300);
    EXPECT_TRUE(full.found);
    EXPECT_EQ(full.protocol, 3);
    EXPECT_TRUE(full.cascadeEnable);
    EXPECT_EQ(full.cascadeMaxNum, 4u);
    EXPECT_TRUE(full.enableSchedule);
    // An entry without attributes is model 20562 to the look-up and reports type 21586.
    const TQIVModelFacts bare = ReadQIVModelFacts(list, 20562);
    EXPECT_TRUE(bare.found);
    EXPECT_EQ(bare.type, 21586);
    EXPECT_EQ(bare.protocol, 1);
    EXPECT_FALSE(bare.cascadeEnable);
    EXPECT_EQ(bare.cascadeMaxNum, 1u);
    EXPECT_FALSE(bare.enableSchedule);
    // Type 7 matches neither entry.
    EXPECT_FALSE(ReadQIVModelFacts(list, 7).found);
}

// Walks the catalog through its three levels of group, list and model and looks each model up
// again by its type, so a type the look-up cannot find fails here as well as one with cascading
// enabled.
TEST(QIVLibraryBlocksTest, NoModelOfTheBuiltInCatalogIsSearchedForACascade) {
    const cfg::TCatalog& catalog = QIVListCatalog();
    int models = 0;
    for (pugi::xml_node group : catalog.list.children()) {
        for (pugi::xml_node list : group.children()) {
            for (pugi::xml_node model : list.children()) {
                const TQIVModelFacts facts = ReadQIVModelFacts(
                    catalog.list, static_cast<std::uint16_t>(model.attribute("QIV_Type").as_uint()));
                EXPECT_TRUE(facts.found);
                EXPECT_FALSE(facts.cascadeEnable) << facts.type;
                ++models;
            }
        }
    }
    // An empty catalog would skip the loops and pass without checking anything.
    EXPECT_GT(models, 0);
}

TEST(QIVLibraryBlocksTest, TheCurrentProfileIsReadWhenATaskAsks) {
    TQIVSharedState state;
    // Built before the profile is set on purpose: a block that copied the profile at this point
    // would fail the expectations below.
    const TQIVTaskBlocks blocks = QIVLibraryBlocks(state);
    tag_QIVRange profile;
    profile.QIV_Protocol = 3;
    profile.Enable_Schedule = true;
    state.SetProfile(profile);
    EXPECT_EQ(blocks.currentProfile().protocol, 3);
    EXPECT_TRUE(blocks.currentProfile().enableSchedule);
}

// The library's blocks identify the simulated device (a model of the built-in catalog) and decode what
// it holds, for both reading tasks.
TEST(QIVLibraryBlocksTest, TheTasksReadTheDeviceThroughTheLibraryBlocks) {
    testing::QIVSerialSimRig rig;
    ASSERT_TRUE(rig.opened);
    // The look-up block searches this list, so it has to be set before the connection task runs.
    rig.state.QIVCatalogClassList = QIVListCatalog().list;
    tag_QIVRange profile;
    profile.QIV_Protocol = 1;
    profile.Enable_Schedule = true;
    rig.state.SetProfile(profile);
    // The values to be found again in the reports: parameter 3, crop slot 6 and a schedule entry
    // numbered 4 with fourteen bytes of 2.
    rig.system.WithDevices([](auto& devices) {
        devices[0].params[3] = 55;
        devices[0].crops[6] = {1, 2, 3, 4};
        devices[0].schedule = {{4, std::vector<std::uint8_t>(14, 2)}};
    });
    const TQIVTaskBlocks blocks = QIVLibraryBlocks(rig.state);

    testing::QIVReportWindow window(rig.guard);
    auto call = rig.Call(window.handle());
    link::TWorkerRequest connect;
    connect.MessageStr = "Connect";
    ASSERT_TRUE(RunQIVConnectTask(call, blocks, connect)) << rig.status.szMessagestr;
    link::TWorkerRequest read;
    read.MessageStr = "Read";
    read.Args = link::TQIVItemRequest{0, 0, sim::kSimQIVType, 1, false, 0};
    ASSERT_TRUE(RunQIVReadParasTask(call, blocks, read)) << rig.status.szMessagestr;
    // The tasks ran on this thread, so the reports they left are collected before being examined.
    window.Drain();

    const auto params = window.OfKind(QIVReport_Parameters);
    // One report from the connection and one from the reading; both must carry the value set
    // above.
    ASSERT_EQ(params.size(), 2u);
    for (const auto& report : params) {
        const auto p = std::any_cast<cfg::tag_QIVParameters>(report.Record->Data);
        EXPECT_EQ(p.Paranum, 172);
        EXPECT_EQ(p.Para[3], (cfg::tag_QIVonePara{3, 55}));
    }
    const auto crop = window.OfKind(QIVReport_Crop);
    // The connection task does not query crop or EDID data, so these reports come from the reading
    // task alone.
    ASSERT_EQ(crop.size(), 1u);
    // The decoded entry starts with the slot number and carries the device's last two values ahead
    // of its first two: {1, 2, 3, 4} in slot 6 becomes {6, 3, 4, 1, 2}.
    EXPECT_EQ(std::any_cast<cfg::tag_QIVCropParas>(crop[0].Record->Data).Crop[6],
              (cfg::tag_QIVCropPara{6, 3, 4, 1, 2}));
    const auto edid = window.OfKind(QIVReport_Edid);
    ASSERT_EQ(edid.size(), 1u);
    EXPECT_EQ(std::any_cast<cfg::tag_QIVEDIDParas>(edid[0].Record->Data).Para[1],
              (cfg::tag_QIVonePara{2, 1080}));
    const auto schedules = window.OfKind(QIVReport_Schedule);
    ASSERT_EQ(schedules.size(), 2u);  // the model of the built-in catalog keeps a schedule
    // Index 1 is the reading task's report, since the connection ran first.
    const auto schedule = std::any_cast<cfg::tag_QIVSchedule>(schedules[1].Record->Data);
    ASSERT_EQ(schedule.Task_Data.size(), 1u);
    EXPECT_EQ(schedule.Task_Data[0].Number, 4);
    EXPECT_EQ(schedule.Task_Data[0].Data, std::vector<std::uint8_t>(14, 2));
}

}  // namespace
}  // namespace kav::vp
