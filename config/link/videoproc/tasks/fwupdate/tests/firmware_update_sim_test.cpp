// The firmware update through the worker's request against the simulated device on a serial line:
// the parts land in the device's flash with their marks, and the device is restarted once.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/protocol/firmware/firmware_package.h"
#include "config/link/videoproc/protocol/firmware/tests/package_bytes.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/fwupdate/firmware_update_request.h"

namespace kav::vp {
namespace {

// Apart enough that no part's erase reaches another (the processor erases 64 sectors).
constexpr uint32_t kMcuSignal = 0x100000, kMcuAddr = 0x100009, kFpga1Addr = 0x200000, kVgaSignal = 0x300000,
                   kVgaAddr = 0x300004;

// The addresses are the constants above in decimal: 1048585 is 0x100009 and 3145732 is 0x300004.
// Change both together, or the flash checks read a place the update did not write.
constexpr const char* kCatalog = R"(<Class_List><QIV_Class_List QIV_Class="1"><QIV_List>
    <QIV QIV_Type="21586" QIV_Protocol="2" Enable_FPGA1="1" Firmware_MCU_MCUSignal="1048576"
         Firmware_MCU_MCUAddr="1048585" Firmware_MCU_FPGA1Addr="2097152" Firmware_MCU_VGASignal="3145728"
         Firmware_MCU_VGAAddr="3145732"/>
</QIV_List></QIV_Class_List></Class_List>)";

// Byte i is seed + 7 * i, cut to eight bits: seed 1 gives 1, 8, 15, and at i = 37 the sum 260
// wraps to 4. Because 7 is odd, all 256 values appear before the sequence repeats, so an image
// written a few bytes off does not compare equal.
std::vector<uint8_t> Pattern(std::size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7);
    return bytes;
}

// A fixed-slot package (layout 0x12) for the simulator's model with FPGA 1, VGA and processor images.
std::vector<uint8_t> Package(const std::vector<uint8_t>& fpga, const std::vector<uint8_t>& vga,
                             const std::vector<uint8_t>& mcu) {
    // 184 is 0x31 plus nine slot entries of 15 bytes, so the first image starts right behind the
    // slot table.
    auto b = testing::PackageHeader(kPackageFixedSlots, kPackageLayout12, 184, false);
    // The header helper writes a type of its own; without this the package would be refused as one
    // for another model.
    testing::PutLe16(b, 0x12, sim::kSimQIVType);
    const std::pair<QIVPackageSlot, const std::vector<uint8_t>*> parts[] = {
        {kSlotFpga1, &fpga}, {kSlotVga, &vga}, {kSlotMcu, &mcu}};
    for (const auto& entry : parts) {
        const auto slot = entry.first;
        const auto* image = entry.second;
        // b.size() is the image's offset only until the image is appended, so the entry has to be
        // filled in first. With images of 5000, 100 and 3000 bytes the offsets come out as 184,
        // 5184 and 5284.
        testing::PutSlotEntry(b, 0x31 + 15 * slot, static_cast<uint32_t>(image->size()),
                              static_cast<uint32_t>(b.size()), {21, 5, 9, 1, 2, 3});
        b.insert(b.end(), image->begin(), image->end());
    }
    return b;
}

// Runs a whole update with two kinds of evidence: what the simulated flash holds afterwards, and
// which restart and control requests went over the line, in their order.
TEST(FirmwareUpdateSimTest, PartsLandInFlashAndTheDeviceRestartsOnce) {
    testing::QIVSerialSimRig rig;
    const testing::SimTaskBlocksSettings blocks;  // identify: the model type, setting allowed
    ASSERT_TRUE(rig.opened);
    pugi::xml_document catalog;
    ASSERT_TRUE(catalog.load_string(kCatalog));
    // The state gets a node handle, while the nodes belong to the document; catalog must therefore
    // stay alive until the update has run.
    rig.state.QIVCatalogClassList = catalog.first_child();
    rig.state.QIVMcuRestartWait = 2000;
    testing::QIVReportWindow window(rig.guard);
    auto call = rig.Call(window.handle());

    const auto fpga = Pattern(5000, 1), vga = Pattern(100, 2), mcu = Pattern(3000, 3);
    link::TQIVDataRequest args;
    args.SendChar = std::make_shared<const std::vector<uint8_t>>(Package(fpga, vga, mcu));
    // The length travels beside the shared buffer, so it is taken from that buffer to keep the two
    // in agreement.
    args.nSendLength = static_cast<uint32_t>(args.SendChar->size());
    args.qiv_type = sim::kSimQIVType;
    args.qiv_AddressNo = 1;
    link::TWorkerRequest request;
    request.SendType = cfg::SendType_QIV_UpdateFirmware;
    request.MessageStr = "Update firmware";
    request.Args = args;

    ASSERT_TRUE(RunQIVUpdateFirmwareTask(call, testing::SimTaskBlocks(blocks), request));
    // Draining collects what the update posted to the window, so it has to come before the last
    // report is looked at.
    window.Drain();
    ASSERT_FALSE(window.reports.empty());
    EXPECT_EQ(window.reports.back().Status.szMessagestr, "Update firmware successfully!");

    rig.system.WithDevices([&](std::vector<sim::SimQIVDevice>& devices) {
        const auto& d = devices.at(0);
        EXPECT_EQ(d.ReadFlash(kFpga1Addr, fpga.size()), fpga);
        EXPECT_EQ(d.ReadFlash(kVgaAddr, vga.size()), vga);
        // The VGA mark is the single byte AA at the signal address; the image itself begins four
        // bytes further on.
        EXPECT_EQ(d.ReadFlash(kVgaSignal, 1), std::vector<uint8_t>{0xAA});
        // The processor's mark takes nine bytes, 1 + 4 + 4, which is why its image starts at
        // 0x100009. The length 3000 is 0x0BB8 and is stored low byte first, as B8 0B 00 00.
        EXPECT_EQ(d.ReadFlash(kMcuAddr, mcu.size()), mcu);
        // The processor's mark: AA, four FF and the image length.
        EXPECT_EQ(d.ReadFlash(kMcuSignal, 9),
                  (std::vector<uint8_t>{0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 0xB8, 0x0B, 0, 0}));
    });
    std::vector<std::vector<uint8_t>> restarts, controls;
    // The request log holds the whole exchange, so the two commands of interest are picked out;
    // their relative order within each list is kept.
    for (const auto& r : rig.system.Requests()) {
        if (r.command == 0x84) restarts.push_back(r.data);
        if (r.command == 0xA0) controls.push_back(r.data);
    }
    // One restart with data 01 serves all three parts, since the package carries a processor
    // image.
    EXPECT_EQ(restarts, (std::vector<std::vector<uint8_t>>{{0x01}}));
    // FPGA 1 start and end, processor start and end; no take-over frame while the processor is written.
    EXPECT_EQ(controls, (std::vector<std::vector<uint8_t>>{{0x0A, 0x01, 0x00, 0x01},
                                                           {0x0A, 0x01, 0x00, 0x00},
                                                           {0x09, 0x20, 0x00, 0x20},
                                                           {0x09, 0x20, 0x00, 0x00}}));
}

// A typed-entry package with only an FPGA image placed by its entry: written there and started by its
// take-over frame; no restart.
TEST(FirmwareUpdateSimTest, LoneFpgaEntryIsTakenOverWithoutRestart) {
    testing::QIVSerialSimRig rig;
    ASSERT_TRUE(rig.opened);
    const testing::SimTaskBlocksSettings blocks;
    pugi::xml_document catalog;
    ASSERT_TRUE(catalog.load_string(kCatalog));
    rig.state.QIVCatalogClassList = catalog.first_child();
    auto call = rig.Call();

    const auto fpga = Pattern(700, 9);
    constexpr uint32_t kEntryAddress = 0x400000;
    // Room for the 0x31 header bytes and exactly one typed entry of 21 bytes; the image follows
    // directly.
    auto package = testing::PackageHeader(kPackageTypedEntries, kPackageLayout10, 0x31 + 21, false);
    testing::PutLe16(package, 0x12, sim::kSimQIVType);
    // The number of typed entries is stored at 0x2F, and has to match the one entry written below.
    testing::PutLe16(package, 0x2F, 1);
    testing::PutTypedEntry(package, 0, kBinFpga1, static_cast<uint32_t>(fpga.size()),
                           static_cast<uint32_t>(package.size()), {21, 5, 9, 1, 2, 3}, kEntryAddress, 0);
    package.insert(package.end(), fpga.begin(), fpga.end());
    link::TQIVDataRequest args;
    args.SendChar = std::make_shared<const std::vector<uint8_t>>(package);
    args.nSendLength = static_cast<uint32_t>(package.size());
    args.qiv_type = sim::kSimQIVType;
    args.qiv_AddressNo = 1;
    link::TWorkerRequest request;
    request.MessageStr = "Update firmware";
    request.Args = args;

    ASSERT_TRUE(RunQIVUpdateFirmwareTask(call, testing::SimTaskBlocks(blocks), request));
    rig.system.WithDevices([&](std::vector<sim::SimQIVDevice>& devices) {
        EXPECT_EQ(devices.at(0).ReadFlash(kEntryAddress, fpga.size()), fpga);
        // Erased flash reads FF. The entry names its own address, which takes the place of the
        // 0x200000 given in the catalog.
        EXPECT_EQ(devices.at(0).ReadFlash(kFpga1Addr, 4),
                  std::vector<uint8_t>(4, 0xFF));  // catalog address untouched
    });
    std::vector<std::vector<uint8_t>> controls;
    std::size_t restarts = 0;
    for (const auto& r : rig.system.Requests()) {
        if (r.command == 0xA0) controls.push_back(r.data);
        // The comparison adds 1 for a restart request and 0 for another one.
        restarts += r.command == 0x84;
    }
    // The first two frames open and close the writing of FPGA 1. The third, 04 20 00 20, makes the
    // device take the new image, so no restart is needed.
    EXPECT_EQ(controls, (std::vector<std::vector<uint8_t>>{
                            {0x0A, 0x01, 0x00, 0x01}, {0x0A, 0x01, 0x00, 0x00}, {0x04, 0x20, 0x00, 0x20}}));
    EXPECT_EQ(restarts, 0u);
}

// The package is well formed and names the simulator's type, but the request expects 0x1234. That
// mismatch is found from the package and the request alone.
TEST(FirmwareUpdateSimTest, PackageOfAnotherModelWritesNothing) {
    testing::QIVSerialSimRig rig;
    const testing::SimTaskBlocksSettings blocks;  // identify: the model type, setting allowed
    ASSERT_TRUE(rig.opened);
    auto call = rig.Call();
    link::TQIVDataRequest args;
    args.SendChar = std::make_shared<const std::vector<uint8_t>>(Package({1}, {2}, {3}));
    args.nSendLength = static_cast<uint32_t>(args.SendChar->size());
    args.qiv_type = 0x1234;  // the console is connected to another model
    args.qiv_AddressNo = 1;
    link::TWorkerRequest request;
    request.MessageStr = "Update firmware";
    request.Args = args;
    EXPECT_FALSE(RunQIVUpdateFirmwareTask(call, testing::SimTaskBlocks(blocks), request));
    EXPECT_EQ(rig.link.SendResult, cfg::seUnCompatbile);
    // No request at all reached the line: the refusal comes even before the device is asked to
    // identify itself.
    EXPECT_EQ(rig.system.RequestCount(), 0u);
}

}  // namespace
}  // namespace kav::vp
