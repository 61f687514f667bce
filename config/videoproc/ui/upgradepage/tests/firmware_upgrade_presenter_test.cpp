// The firmware page's package handling: the header and model check before "Update" is allowed, the
// boxes of a missing, damaged or foreign file, one update per open, and, end to end through the
// worker's firmware task against the simulated device, the progress, the parts in flash and a part
// the device refuses reported as a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/protocol/firmware/firmware_package.h"
#include "config/link/videoproc/protocol/firmware/tests/package_bytes.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/tasks/qiv_tasks.h"
#include "config/link/worker/communicate_thread.h"
#include "config/videoproc/ui/upgradepage/firmware_upgrade_presenter.h"
#include "testing/pump_until.h"
#include "testing/temp_program_folder.h"

namespace kav::vp {
namespace {

constexpr uint32_t kFpga1Addr = 0x200000, kVgaAddr = 0x300004;

constexpr const char* kCatalog = R"(<Class_List><QIV_Class_List QIV_Class="1"><QIV_List>
    <QIV QIV_Type="21586" QIV_Name="QV-Sim" QIV_Protocol="2" Enable_FPGA1="1" Firmware_MCU_FPGA1Addr="2097152"
         Firmware_MCU_VGASignal="3145728" Firmware_MCU_VGAAddr="3145732"/>
    <QIV QIV_Type="4660" QIV_Name="QV-Other" QIV_Protocol="2"/>
</QIV_List></QIV_Class_List></Class_List>)";

std::vector<uint8_t> Pattern(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 5);
    return bytes;
}

// A fixed-slot package for model `type` with an FPGA 1 and a VGA image.
std::vector<uint8_t> Package(uint16_t type, const std::vector<uint8_t>& fpga,
                             const std::vector<uint8_t>& vga) {
    auto b = testing::PackageHeader(kPackageFixedSlots, kPackageLayout12, 184, false);
    testing::PutLe16(b, 0x12, type);
    const std::pair<QIVPackageSlot, const std::vector<uint8_t>*> parts[] = {{kSlotFpga1, &fpga},
                                                                            {kSlotVga, &vga}};
    for (const auto& [slot, image] : parts) {
        testing::PutSlotEntry(b, 0x31 + 15 * slot, static_cast<uint32_t>(image->size()),
                              static_cast<uint32_t>(b.size()), {21, 5, 9, 1, 2, 3});
        b.insert(b.end(), image->begin(), image->end());
    }
    return b;
}

class QIVFirmwarePageTest : public ::testing::Test {
  protected:
    QIVFirmwarePageTest()
        : worker(rig.guard, rig.link),
          dispatcher(rig.guard, rig.link, &worker, window.handle()),
          firmware({dispatcher, qiv, rig.state, {}, &prompter}, catalog.first_child()) {
        EXPECT_TRUE(loaded);
        rig.state.QIVCatalogClassList = catalog.first_child();
        rig.state.QIVMcuRestartWait = 200;
        tag_QIVRange profile;
        profile.QIV_Type = sim::kSimQIVType;
        profile.QIV_Protocol = 2;
        rig.state.SetProfile(profile);
        cfg::TQIV_para& working = qiv.GetQIV_filepara(0);
        working.QIV_Type = sim::kSimQIVType;
        working.Address_No = 1;
        RegisterQIVTasks(worker, rig.state, testing::SimTaskBlocks(settings));
    }
    ~QIVFirmwarePageTest() override { worker.TerminateThread(); }

    std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const auto file = dir.path() / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    std::vector<std::string> Boxes() const {
        std::vector<std::string> texts;
        for (const auto& r : prompter.asked())
            texts.push_back(r.text);
        return texts;
    }
    // Waits for the end of the queued request; its finishing report.
    link::TStatusReport Finished() {
        EXPECT_TRUE(kav::testing::PumpUntil([&] { return !window.OfKind(QIVReport_Finished).empty(); }));
        window.Drain();
        const auto finished = window.OfKind(QIVReport_Finished);
        return finished.empty() ? link::TStatusReport{} : finished.back();
    }

    // The worker opens the port itself.
    testing::QIVSerialSimRig rig{1, false};
    testing::QIVReportWindow window{rig.guard};
    const testing::SimTaskBlocksSettings settings;
    pugi::xml_document catalog;
    const bool loaded = static_cast<bool>(catalog.load_string(kCatalog));
    win::ScriptedPrompter prompter;
    kav::testing::TempDir dir;
    link::TCommunicateThread worker;
    cfg::Tqiv qiv;
    TQIVDispatcher dispatcher;
    TQIVFirmwarePresenter firmware;
};

TEST_F(QIVFirmwarePageTest, PackageOfTheConnectedModelAllowsOneUpdateWithProgress) {
    const auto fpga = Pattern(3000, 1), vga = Pattern(200, 2);
    firmware.OpenFile(Write("sim.qiv", Package(sim::kSimQIVType, fpga, vga)));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(firmware.view().model, "QV-Sim");
    EXPECT_FALSE(firmware.view().version.empty());
    EXPECT_FALSE(firmware.view().createTime.empty());
    ASSERT_TRUE(firmware.view().updateEnabled);

    ASSERT_TRUE(firmware.Update());
    EXPECT_FALSE(firmware.view().updateEnabled);
    EXPECT_FALSE(firmware.Update());  // a second press finds the button off
    const link::TStatusReport done = Finished();
    EXPECT_EQ(done.Status.szMessagestr, "Update Video processor firmware successfully!");
    // Progress came in percent on the way: the 3000 bytes of the FPGA image go in frames of 512
    // bytes, so its writing reports the share written after each of the six frames, rising to 100.
    std::vector<int> percents;
    for (const auto& r : window.reports)
        if (r.Status.bShowProgress) percents.push_back(static_cast<int>(r.Status.nPercentValue));
    const std::vector<int> fpgaWrite = {512 * 100 / 3000,  1024 * 100 / 3000, 1536 * 100 / 3000,
                                        2048 * 100 / 3000, 2560 * 100 / 3000, 100};
    EXPECT_NE(std::search(percents.begin(), percents.end(), fpgaWrite.begin(), fpgaWrite.end()),
              percents.end())
        << ::testing::PrintToString(percents);
    EXPECT_EQ(percents.back(), 100);
    rig.system.WithDevices([&](std::vector<sim::SimQIVDevice>& devices) {
        EXPECT_EQ(devices.at(0).ReadFlash(kFpga1Addr, fpga.size()), fpga);
        EXPECT_EQ(devices.at(0).ReadFlash(kVgaAddr, vga.size()), vga);
    });
}

TEST_F(QIVFirmwarePageTest, DamagedForeignOrMissingFilesAreRefusedBeforeAnythingIsSent) {
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;  // empty: the file is not written
        std::string box;
        std::string model;
    };
    auto damaged = Package(sim::kSimQIVType, Pattern(100, 1), Pattern(10, 2));
    damaged.resize(20);  // shorter than the header
    std::vector<uint8_t> garbage(400, 0x5A);
    const Case cases[] = {
        {"short.qiv", damaged, "Unable to parse firmware update file!", "Unknown"},
        {"garbage.qiv", garbage, "Unable to parse firmware update file!", "Unknown"},
        {"other.qiv", Package(4660, {1}, {2}), "Video processor type is different!", "QV-Other"},
        {"gone.qiv", {}, "Unable to open an invalid file, please try again!", ""},
    };
    for (const Case& c : cases) {
        // Each starts from a package that allowed the update.
        firmware.OpenFile(Write("good.qiv", Package(sim::kSimQIVType, {1}, {2})));
        ASSERT_TRUE(firmware.view().updateEnabled);
        const std::size_t boxes = prompter.asked().size();
        firmware.OpenFile(c.bytes.empty() ? dir.path() / c.name : Write(c.name, c.bytes));
        ASSERT_EQ(prompter.asked().size(), boxes + 1) << c.name;
        EXPECT_EQ(prompter.asked().back().text, c.box);
        EXPECT_EQ(prompter.asked().back().caption, "Prompt");
        EXPECT_EQ(firmware.view().model, c.model) << c.name;
        if (c.bytes.empty()) continue;  // a missing file leaves the button as it was
        EXPECT_FALSE(firmware.view().updateEnabled) << c.name;
        EXPECT_FALSE(firmware.Update());
    }
    EXPECT_EQ(rig.system.RequestCount(), 0u);
}

TEST_F(QIVFirmwarePageTest, CancelKeepsEverythingAndAnotherExtensionIsNeitherParsedNorSent) {
    firmware.OpenFile(Write("good.qiv", Package(sim::kSimQIVType, {1}, {2})));
    const TQIVFirmwareFileView opened = firmware.view();
    firmware.OpenFile(std::nullopt);
    EXPECT_EQ(firmware.view(), opened);
    // Typed into the dialog: shown, not parsed, the button keeps its state, and the update refuses it.
    firmware.OpenFile(Write("notes.txt", Package(sim::kSimQIVType, {1}, {2})));
    EXPECT_EQ(firmware.view().fileName, (dir.path() / "notes.txt").string());
    EXPECT_EQ(firmware.view().model, "QV-Sim");
    EXPECT_TRUE(firmware.view().updateEnabled);
    EXPECT_FALSE(firmware.Update());
    EXPECT_FALSE(firmware.view().updateEnabled);
    firmware.Clear();
    EXPECT_EQ(firmware.view(), TQIVFirmwareFileView{});
    EXPECT_TRUE(prompter.asked().empty());
}

// A device that refuses a part's flash write, or one that goes silent: the update ends with a failure
// text, never with success.
TEST_F(QIVFirmwarePageTest, RefusedOrUnansweredPartsEndAsFailure) {
    for (const bool silent : {false, true}) {
        window.reports.clear();
        rig.system.AddHandler(
            0x71, sim::kSimAnySubCommand,
            [silent](sim::SimQIVDevice&, const sim::SimQIVRequest&) -> std::optional<std::vector<uint8_t>> {
                if (silent) return std::nullopt;
                return std::vector<uint8_t>{1};
            });
        firmware.OpenFile(Write("sim.qiv", Package(sim::kSimQIVType, Pattern(600, 3), Pattern(50, 4))));
        ASSERT_TRUE(firmware.Update());
        const link::TStatusReport done = Finished();
        EXPECT_NE(done.Status.szMessagestr.find("failed"), std::string::npos) << done.Status.szMessagestr;
        EXPECT_EQ(done.Status.szMessagestr.find("successfully"), std::string::npos);
        EXPECT_NE(std::any_cast<cfg::TSendResult>(done.Record->Data), cfg::seOK);
    }
}

}  // namespace
}  // namespace kav::vp
