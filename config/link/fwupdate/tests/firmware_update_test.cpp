// The sending-device and multi-function-card firmware updates against the simulator, and the image
// check in front of every update.
#include <gtest/gtest.h>

#include "config/link/fwupdate/firmware_images.h"
#include "config/link/fwupdate/mfc_firmware_update.h"
#include "config/link/fwupdate/txc_firmware_update.h"
#include "config/link/search/tests/link_op_rig.h"
#include "config/model/catalogs/controller_catalog.h"
#include "config/model/firmware/tests/fcg_images.h"
#include "platform/win/prompt.h"

namespace kav::link {
namespace {

using Bytes = std::vector<uint8_t>;
using cfg::test::MakeFcg;
using cfg::test::Pattern;
using testing::Cascade;
using testing::LinkOpRig;

// Filters the simulator's request log by command and keeps its order, so a caller can check both
// that a command never went out and in which order its destinations were reached.
std::vector<sim::SimRequest> Sent(sim::SimController& controller, uint8_t command) {
    std::vector<sim::SimRequest> out;
    for (const auto& r : controller.Requests())
        if (r.command == command) out.push_back(r);
    return out;
}

// One damaged image is refused as Type_Fcg and accepted as Type_Other, so the check depends on the
// kind as well as on the bytes.
TEST(FirmwareImagesTest, ChecksByKind) {
    const Bytes good = MakeFcg({.controllerType = 2800, .location = 1}, Pattern(300));
    Bytes bad = good;
    bad.back() ^= 0xFF;  // the data sum no longer matches
    // Left undamaged, so its refusal under SingleVersion10 comes from the header and not from the
    // data sum.
    const Bytes typeTwo = MakeFcg({.fileType = 2, .controllerType = 2800}, Pattern(300));
    std::vector<cfg::tag_FcgInfo> list;
    cfg::TFcgHeader header;
    ASSERT_TRUE(BuildFirmwareImageList(cfg::Type_Fcg, good, TImageCheck::SingleVersion10, list, header));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Fcg_Location, 1);
    EXPECT_EQ(list[0].Fcg_Data, good);
    EXPECT_FALSE(BuildFirmwareImageList(cfg::Type_Fcg, bad, TImageCheck::Plain, list, header));
    EXPECT_FALSE(BuildFirmwareImageList(cfg::Type_Fcg, typeTwo, TImageCheck::SingleVersion10, list, header));
    // True together with an empty list: a caller must not read success as a promise of at least
    // one image.
    EXPECT_TRUE(BuildFirmwareImageList(cfg::Type_Other, bad, TImageCheck::Plain, list, header));
    EXPECT_TRUE(list.empty());
}

// The first argument is the controller's VSM value. It changes the wait of the first device only,
// from 10 s to 25 s; for the others the result is 0 with either value.
TEST(TxcFirmwareUpdateTest, RestartWaits) {
    EXPECT_EQ(TxcRestartWaitMs(0, true), 10000u);
    EXPECT_EQ(TxcRestartWaitMs(1, true), 25000u);
    EXPECT_EQ(TxcRestartWaitMs(0, false), 0u);
    EXPECT_EQ(TxcRestartWaitMs(1, false), 0u);
}

TEST(TxcFirmwareUpdateTest, DevicesAreProgrammedLastFirstAndOnlyTheFirstWaits) {
    LinkOpRig rig(Cascade(2, 1));
    ASSERT_TRUE(rig.opened);
    pugi::xml_document owner;
    const auto controller = rig.catalog.CopyEntry(sim::kSimSendCardType, owner);
    // The image is built with location 1, so it is looked for at the controller's APP1_Addr.
    const auto app1 = static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "APP1_Addr"));
    const Bytes image = MakeFcg(
        {.controllerType = sim::kSimSendCardType, .controllerClass = 0, .location = 1}, Pattern(3000));
    // Drops the traffic of opening the link; otherwise its route frames would be mixed into the
    // order and gaps worked out below.
    rig.controller().ClearRequests();
    auto call = rig.Call();
    ASSERT_TRUE(UpdateTxcFirmware(call, rig.catalog, "Update", cfg::Type_Fcg, image))
        << rig.status.szMessagestr;
    EXPECT_EQ(rig.status.szMessagestr, "Update successfully!");
    for (std::size_t i = 0; i < 2; ++i) {
        const Bytes stored = rig.controller().Locked(
            [&] { return rig.controller().SendDevice(i)->flash.Read(app1, image.size()); });
        EXPECT_EQ(stored, image) << i;
    }
    // Restarts in order with the route selected before each: device 2, then device 1.
    std::vector<std::size_t> order;
    std::vector<std::chrono::milliseconds> gaps;
    // Zero-based index of the device the latest route frame chose; a restart is credited to this
    // device because its own frame is not looked at for a route.
    std::size_t selected = 0;
    const auto requests = rig.controller().Requests();
    for (std::size_t k = 0; k < requests.size(); ++k) {
        const auto& r = requests[k];
        // A route frame has four data bytes, and bits 4 to 6 of the last one are the device index:
        // 0x10 gives (0x10 >> 4) & 7 = 1, the second device.
        if (r.command == 0xA0 && r.data.size() == 4 && r.data[0] == 1 && r.data[1] == 0xF0)
            selected = (r.data[3] >> 4) & 0x07;
        if (r.command == 0x84) {
            order.push_back(selected);
            // The gap runs from a restart to whatever request comes next, so a restart at the very
            // end of the log adds none. Two gaps therefore also show that the update went on
            // talking after device 1 restarted.
            if (k + 1 < requests.size())
                gaps.push_back(
                    std::chrono::duration_cast<std::chrono::milliseconds>(requests[k + 1].at - r.at));
        }
    }
    // Asserted rather than expected, because the gaps are read by position: gaps[0] belongs to
    // index 1 (device 2) and gaps[1] to index 0 (device 1).
    ASSERT_EQ(order, (std::vector<std::size_t>{1, 0}));
    ASSERT_EQ(gaps.size(), 2u);
    EXPECT_LT(gaps[0], std::chrono::milliseconds(5000)) << "device 2 does not wait";
    EXPECT_GE(gaps[1], std::chrono::milliseconds(10000)) << "device 1 waits 10 s";
}

TEST(TxcFirmwareUpdateTest, DeviceSilentAfterTheEraseStopsTheUpdateBeforeTheOthers) {
    LinkOpRig rig(Cascade(2, 1));
    ASSERT_TRUE(rig.opened);
    // Index 1 is the last device and so the first to be programmed. Only 0x71 is muted, which lets
    // the search and the version read succeed and makes the update fail during programming.
    rig.controller().Locked([&] { rig.controller().SendDevice(1)->muted.insert(0x71); });
    const Bytes image = MakeFcg(
        {.controllerType = sim::kSimSendCardType, .controllerClass = 0, .location = 1}, Pattern(3000));
    auto call = rig.Call();
    EXPECT_FALSE(UpdateTxcFirmware(call, rig.catalog, "Update", cfg::Type_Fcg, image));
    // Messages number the devices from one, so index 1 appears as send card 2.
    EXPECT_NE(rig.status.szMessagestr.find("send card 2"), std::string::npos) << rig.status.szMessagestr;
    EXPECT_TRUE(rig.controller().Locked([&] { return rig.controller().SendDevice(0)->erases.empty(); }))
        << "device 1 is not erased";
    EXPECT_TRUE(Sent(rig.controller(), 0x84).empty());
}

TEST(TxcFirmwareUpdateTest, AnotherControllerTypeStopsBeforeAnyProgramming) {
    win::ScriptedPrompter prompter;
    LinkOpRig rig(Cascade(2, 1), &prompter);
    ASSERT_TRUE(rig.opened);
    // A well-formed image for a different controller type: it passes the image check and is
    // refused only once the version of a device has been read.
    const Bytes image = MakeFcg(
        {.controllerType = sim::kSimSendCardMcuType, .controllerClass = 0, .location = 1}, Pattern(100));
    rig.controller().ClearRequests();
    auto call = rig.Call();
    EXPECT_FALSE(UpdateTxcFirmware(call, rig.catalog, "Update", cfg::Type_Fcg, image));
    // The search and the version read do send requests, so the test looks for the absence of 0x70
    // instead of an empty log.
    EXPECT_TRUE(Sent(rig.controller(), 0x70).empty());
    // The first mismatch ends the update. The loop starts at device 2, so device 1 is never
    // compared and there is a single prompt.
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_NE(prompter.asked()[0].text.find("send card 2 type"), std::string::npos)
        << prompter.asked()[0].text;
}

TEST(TxcFirmwareUpdateTest, BadImageIsRefusedAndGigabitSendsNothing) {
    win::ScriptedPrompter prompter;
    LinkOpRig rig(Cascade(1, 1), &prompter);
    ASSERT_TRUE(rig.opened);
    Bytes image = MakeFcg({.controllerType = sim::kSimSendCardType, .controllerClass = 0}, Pattern(100));
    // Flipping one bit of the last byte breaks the data sum; the same flip further down restores
    // the image.
    image.back() ^= 1;
    rig.controller().ClearRequests();
    auto call = rig.Call();
    EXPECT_FALSE(UpdateTxcFirmware(call, rig.catalog, "Update", cfg::Type_Fcg, image));
    // Zero requests shows that the image is checked before the devices are searched.
    EXPECT_EQ(rig.controller().RequestCount(), 0u);
    EXPECT_EQ(rig.status.szMessagestr, kUnrecognizedFirmwareText);
    // The image has to be good again here, because the image check comes before the mode check and
    // would otherwise give the first message once more.
    image.back() ^= 1;
    rig.sim.link.Tx_Mode = cfg::Nic_Mode;
    auto again = rig.Call();
    EXPECT_FALSE(UpdateTxcFirmware(again, rig.catalog, "Update", cfg::Type_Fcg, image));
    EXPECT_EQ(rig.controller().RequestCount(), 0u);
    EXPECT_EQ(rig.status.szMessagestr, "Gigabit ethernet mode, do not need to send card firmware upgrade!");
}

TEST(MfcFirmwareUpdateTest, CardsOfAPortAreProgrammedFromTheLast) {
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(1, 3));
    ASSERT_TRUE(rig.opened);
    pugi::xml_document owner;
    const auto controller = rig.catalog.CopyEntry(sim::kSimMultiFunctionType, owner);
    // The image is built without a location and is expected at APP0_Addr.
    const auto app0 = static_cast<uint32_t>(cfg::ReadControllerAttr(controller, "APP0_Addr"));
    const Bytes image =
        MakeFcg({.controllerType = sim::kSimMultiFunctionType, .controllerClass = 3}, Pattern(700));
    rig.controller().ClearRequests();
    auto call = rig.Call();
    ASSERT_TRUE(UpdateMfcFirmware(call, rig.catalog, "MFC", cfg::Type_Fcg, image)) << rig.status.szMessagestr;
    std::vector<uint16_t> restarted;
    for (const auto& r : Sent(rig.controller(), 0x84))
        restarted.push_back(r.dst);
    // The cards of the port are addressed from 0x4000 upwards, so the third card is 0x4002 and has
    // to restart first.
    EXPECT_EQ(restarted, (std::vector<uint16_t>{0x4002, 0x4001, 0x4000}));
    for (std::size_t c = 0; c < 3; ++c) {
        const Bytes stored = rig.controller().Locked(
            [&] { return rig.controller().MultiFunctionCard(0, 0, c)->flash.Read(app0, image.size()); });
        EXPECT_EQ(stored, image) << c;
    }
}

TEST(MfcFirmwareUpdateTest, SingleImageOfFileTypeTwoIsRefused) {
    win::ScriptedPrompter prompter;
    LinkOpRig rig(sim::testing::SerialSimRig::OneDeviceWithCards(1, 1), &prompter);
    ASSERT_TRUE(rig.opened);
    // Even a package holding a single image is refused when it is sent as Type_Fcg; the file type
    // decides, not the number of images.
    const Bytes image =
        cfg::test::MakeAcg({.controllerType = sim::kSimMultiFunctionType}, {{1, Pattern(10)}});
    rig.controller().ClearRequests();
    auto call = rig.Call();
    EXPECT_FALSE(UpdateMfcFirmware(call, rig.catalog, "MFC", cfg::Type_Fcg, image));
    // The refusal comes before any traffic, and the user is told by exactly one prompt.
    EXPECT_EQ(rig.controller().RequestCount(), 0u);
    EXPECT_EQ(prompter.asked().size(), 1u);
}

}  // namespace
}  // namespace kav::link
