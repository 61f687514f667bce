// The logo upload through the worker's request against the simulated device on a serial line.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/logo/logo_upload_request.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/model/qiv/qiv_para.h"
#include "testing/pump_until.h"

namespace kav::vp {
namespace {

// A colour logo of 64 x 32: 4096 bytes of image after the 60-byte header.
constexpr const char* kCatalog = R"(<Class_List><QIV_Class_List QIV_Class="1"><QIV_List>
    <QIV QIV_Type="21586" QIV_Protocol="2" LOGO_GrayType="0" LOGO_Image_W="64" LOGO_Image_H="32"/>
</QIV_List></QIV_Class_List></Class_List>)";

// Follows a full upload from the worker request to the simulated flash. The red 8 x 8 picture is
// stretched to the model's 64 x 32 and converted, and the flash is then read back at the signal
// address, in the header and at both ends of the image.
TEST(LogoUploadSimTest, ImageThenSignalBytesInTheLogoArea) {
    testing::QIVSerialSimRig rig;
    const testing::SimTaskBlocksSettings blocks;  // identify: the model type, setting allowed
    ASSERT_TRUE(rig.opened);
    pugi::xml_document catalog;
    ASSERT_TRUE(catalog.load_string(kCatalog));
    // The state gets only a node handle into the document, so catalog must stay alive until the
    // task has run.
    rig.state.QIVCatalogClassList = catalog.first_child();
    testing::QIVReportWindow window(rig.guard);
    auto call = rig.Call(window.handle());

    QTemporaryDir dir;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    const QString file = dir.filePath("logo.png");
    ASSERT_TRUE(red.save(file, "PNG"));

    auto para = std::make_shared<cfg::TQIV_para>();
    para->Address_No = 1;
    para->QIV_Type = sim::kSimQIVType;
    para->LOGO_Type = 1;
    para->LOGO_File = file.toStdString();
    link::TQIVParasRequest args;
    args.VPH_Paras.value = para;
    link::TWorkerRequest request;
    request.SendType = cfg::SendType_QIV_LOGO;
    request.MessageStr = "Set LOGO";
    request.Args = args;

    ASSERT_TRUE(RunQIVLogoTask(call, testing::SimTaskBlocks(blocks), request));
    // The reports come in through the window, so they are drained before the last one is read.
    window.Drain();
    EXPECT_EQ(window.reports.back().Status.szMessagestr, "Set LOGO successfully!");

    std::size_t writes = 0;
    // The comparison counts as 1 for a flash-write request and as 0 for any other command.
    for (const auto& r : rig.system.Requests())
        writes += r.command == 0x71;
    // 4156 is 60 + 64 x 32 x 2. Eight frames carry 4096 bytes and a ninth the remaining 60. The
    // frame size of 512 is the default of Package_Data_Len, which this catalog entry leaves out.
    EXPECT_EQ(writes, 9u + 1u);  // 4156 bytes in frames of 512, then the signal bytes
    rig.system.WithDevices([](std::vector<sim::SimQIVDevice>& devices) {
        const auto& d = devices.at(0);
        EXPECT_EQ(d.ReadFlash(0xA7000, 4), (std::vector<uint8_t>{0xAA, 0xAA, 0xAA, 0xAA}));
        const auto header = d.ReadFlash(0xA7004, 60);
        EXPECT_EQ(header[8], 64);
        EXPECT_EQ(header[12], 32);
        // 4096 is 0x1000, so byte 52 is 0 and byte 53 is 0x10; the shift binds tighter than the
        // or.
        EXPECT_EQ(header[52] | header[53] << 8, 4096);
        EXPECT_EQ(d.ReadFlash(0xA7004 + 60, 2), (std::vector<uint8_t>{0xF8, 0x00}));  // red in 5-6-5
        // Offset 4094 holds the last of the 2048 pixels, which shows that the final, shorter frame
        // arrived too.
        EXPECT_EQ(d.ReadFlash(0xA7004 + 60 + 4094, 2), (std::vector<uint8_t>{0xF8, 0x00}));
    });
}

// Lets the erase and the header write succeed but refuses the signal write. The area starts with
// 0xAA signal bytes, so finding 0xFF there afterwards shows that the erase covered them and that
// the failed upload left no valid mark.
TEST(LogoUploadSimTest, RefusedSignalWriteLeavesTheAreaErased) {
    testing::QIVSerialSimRig rig;
    const testing::SimTaskBlocksSettings blocks;  // identify: the model type, setting allowed
    ASSERT_TRUE(rig.opened);
    pugi::xml_document catalog;
    ASSERT_TRUE(catalog.load_string(kCatalog));
    rig.state.QIVCatalogClassList = catalog.first_child();
    rig.system.WithDevices([](std::vector<sim::SimQIVDevice>& devices) {
        devices.at(0).WriteFlash(0xA7000, {0xAA, 0xAA, 0xAA, 0xAA});  // an older logo
    });
    // Flash writes at the signal address are refused (every attempt); the header is written.
    rig.system.AddHandler(
        0x71, -1,
        [](sim::SimQIVDevice& device, const sim::SimQIVRequest& r) -> std::optional<std::vector<uint8_t>> {
            // The request data starts with the little-endian flash address, and the bytes to store
            // begin at offset 8. The handler answers each flash write itself, so it must also
            // store the accepted bytes; it answers 1 to refuse and 0 to accept.
            const uint32_t address = sim::GetLe32At(r.data, 0);
            if (address == 0xA7000) return std::vector<uint8_t>{1};
            device.WriteFlash(address, std::vector<uint8_t>(r.data.begin() + 8, r.data.end()));
            return std::vector<uint8_t>{0};
        });
    auto call = rig.Call();
    auto para = std::make_shared<cfg::TQIV_para>();
    para->Address_No = 1;
    para->QIV_Type = sim::kSimQIVType;
    // Marking valid needs no image file: the data is the 60-byte header alone, which fits in one
    // frame.
    para->LOGO_Type = 2;
    link::TQIVParasRequest args;
    args.VPH_Paras.value = para;
    // No SendType is set, because the task is called directly here and not chosen by the worker.
    link::TWorkerRequest request;
    request.MessageStr = "Set LOGO";
    request.Args = args;
    EXPECT_FALSE(RunQIVLogoTask(call, testing::SimTaskBlocks(blocks), request));
    EXPECT_EQ(rig.link.SendResult, cfg::seqivSetupErr);
    rig.system.WithDevices([](std::vector<sim::SimQIVDevice>& devices) {
        EXPECT_EQ(devices.at(0).ReadFlash(0xA7000, 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
        // Header byte 8 is the low byte of the image width, 64 in this catalog.
        EXPECT_EQ(devices.at(0).ReadFlash(0xA7004 + 8, 1), std::vector<uint8_t>{64});  // the header is there
    });
}

// The logo request kind reaches the task through the worker's table.
TEST(LogoUploadSimTest, TheWorkerRunsTheLogoTaskOfTheTable) {
    testing::QIVSerialSimRig rig(1, false);
    pugi::xml_document catalog;
    ASSERT_TRUE(catalog.load_string(kCatalog));
    rig.state.QIVCatalogClassList = catalog.first_child();
    testing::QIVReportWindow window(rig.guard);
    link::TCommunicateThread worker(rig.guard, rig.link);
    const testing::SimTaskBlocksSettings blocks;
    // The tasks must be registered before the command is sent, since the worker picks the logo
    // task by the SendType set on the link below.
    RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(blocks));

    auto para = std::make_shared<cfg::TQIV_para>();
    para->Address_No = 1;
    para->QIV_Type = sim::kSimQIVType;
    para->LOGO_Type = 0;  // logo off
    link::TQIVParasRequest args;
    args.VPH_Paras.value = para;
    rig.link.SendType = cfg::SendType_QIV_LOGO;
    worker.SendCommand(rig.link, "Set LOGO", window.handle(), args);
    // The task runs on the worker's thread, so the test pumps until the finished report is in
    // before it looks at the result and the flash.
    ASSERT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
    // Data is a std::any here, and the cast throws unless it holds exactly a TSendResult.
    EXPECT_EQ(std::any_cast<cfg::TSendResult>(window.OfKind(QIVReport_Finished)[0].Record->Data), cfg::seOK);
    rig.system.WithDevices([](std::vector<sim::SimQIVDevice>& devices) {
        EXPECT_EQ(devices.at(0).ReadFlash(0xA7000, 4), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
        // The zeros differ from the 0xFF of erased flash, so they show that the header was written
        // and not just erased.
        EXPECT_EQ(devices.at(0).ReadFlash(0xA7004, 60), std::vector<uint8_t>(60, 0));
    });
    // Stops the thread while the state, the catalog and the window it works with still exist.
    worker.TerminateThread();
}

}  // namespace
}  // namespace kav::vp
