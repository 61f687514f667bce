/*
 * Checks identification at three levels: decoding and setup permission on hand-made data, the
 * identify calls against a simulated serial device, and the connection task built on top of them.
 * In the simulator tests a rig supplies the link, the shared state and the devices, while a report
 * window collects what the user would see. The tests that call identify directly address the frame
 * first, then compare the record, the link's result, the requests sent or the texts shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/link/guard/link_messages.h"
#include "config/link/videoproc/protocol/exchange/qiv_reports.h"
#include "config/link/videoproc/protocol/exchange/testing/qiv_sim_rig.h"
#include "config/link/videoproc/protocol/profile/qiv_catalog.h"
#include "config/link/videoproc/protocol/profile/qiv_unconnected.h"
#include "config/link/videoproc/tasks/connect/qiv_connect_task.h"
#include "config/link/videoproc/tasks/connect/testing/sim_task_blocks.h"
#include "config/link/videoproc/tasks/identify/qiv_identify.h"
#include "config/link/videoproc/tasks/tasks/qiv_library_blocks.h"

namespace kav::vp {
namespace {

using testing::QIVReportWindow;
using testing::QIVSerialSimRig;

// Reply data of command 0x82: status, firmware byte, class, type (2), hardware, function, day, month,
// year, software, reserved (2).
std::vector<std::uint8_t> Reply(std::uint8_t firmware, std::uint8_t typeLow, std::uint8_t typeHigh,
                                std::uint8_t hardware, std::uint8_t function, std::uint8_t software) {
    // The date is 15 March 21 in BCD, and the two reserved bytes differ so that swapping them
    // would be noticed. The total is exactly the thirteen bytes the decoder demands.
    return {0, firmware, 8, typeLow, typeHigh, hardware, function, 0x15, 0x03, 0x21, software, 0xAA, 0xBB};
}

TEST(QIVIdentifyTest, DecodesTheIdentity) {
    cfg::tag_QIVVersion v;
    // These two fields get values beforehand to prove that the decoder leaves them alone.
    v.Cascade_Enable = true;
    v.QIV_Version = "kept";
    ASSERT_TRUE(
        DecodeQIVIdentifyReply(Reply(0x83, 0x52, 0x54, 1, 0x81, 5), QIVVersionStyle::DateAndFunction, 20, v));
    EXPECT_EQ(v.Firmware_Status, 1);
    EXPECT_EQ(v.Firmware_Location, 3);
    EXPECT_EQ(v.QIV_Class, 8);
    EXPECT_EQ(v.QIV_Type, 21586);
    EXPECT_EQ(v.Hardware_Version, 1);
    EXPECT_EQ(v.Firmware_Function, 0x81);
    EXPECT_EQ(v.Software_Version, 5);
    EXPECT_EQ(v.Reserved0, 0xAA);
    EXPECT_EQ(v.Reserved1, 0xBB);
    EXPECT_EQ(v.Firmware_Date, "21-03-15");
    EXPECT_EQ(v.Firmware_Version, "V21031581");
    EXPECT_TRUE(v.Cascade_Enable);  // not part of the reply
    EXPECT_EQ(v.QIV_Version, "kept");
}

TEST(QIVIdentifyTest, VersionTexts) {
    struct Case {
        std::uint8_t hardware, function, software;
        QIVVersionStyle style;
        int century;
        const char* text;
    };
    // Software 12 and 100 show that this number is decimal and may outgrow two digits, while
    // function 0x0A stays hex. Century 21 with year byte 0x21 gives 2121. The last style takes no
    // century at all.
    const Case cases[] = {
        {1, 0x81, 5, QIVVersionStyle::Numbered, 20, "V01.05.81 2021-03-15"},
        {1, 0x81, 12, QIVVersionStyle::Numbered, 20, "V01.12.81 2021-03-15"},
        {10, 0x0A, 100, QIVVersionStyle::Numbered, 21, "V10.100.0A 2121-03-15"},
        {3, 0x7F, 1, QIVVersionStyle::DateAndFunction, 20, "V2103157F"},
    };
    for (const Case& c : cases) {
        cfg::tag_QIVVersion v;
        ASSERT_TRUE(DecodeQIVIdentifyReply(Reply(0, 0, 0, c.hardware, c.function, c.software), c.style,
                                           c.century, v));
        EXPECT_EQ(v.Firmware_Version, c.text);
    }
}

TEST(QIVIdentifyTest, ShortReplyIsNoIdentity) {
    cfg::tag_QIVVersion v;
    v.QIV_Type = 7;
    std::vector<std::uint8_t> data = Reply(0x83, 0x52, 0x54, 1, 0x81, 5);
    // Twelve bytes are one short of the minimum, the closest length that must fail.
    data.pop_back();
    EXPECT_FALSE(DecodeQIVIdentifyReply(data, QIVVersionStyle::Numbered, 20, v));
    EXPECT_EQ(v.QIV_Type, 7);
}

TEST(QIVIdentifyTest, SetupPermissionByTheModelsFunctionCode) {
    const pugi::xml_node list = QIVListCatalog().list;
    tag_QIVRange current = UnconnectedQIVProfile();
    current.FunCode_Setup = 132;  // used only for models outside the catalog
    struct Case {
        std::uint16_t type;
        std::uint8_t function;
        bool allowed;
    };
    // The nonzero codes here read as 128 plus the number of the required function bit: 132 asks
    // for bit 4, so 0x0F is refused and 0x10 allowed. Code 0 lets even function 0x00 through.
    const Case cases[] = {
        {21586, 0x80, false},                       // QIV-T5: code 128, function bit 0
        {21586, 0x81, true},  {21842, 0x00, true},  // QIV-T8E: code 0
        {21074, 0x0F, false},                       // QIV-P4: code 132, function bit 4
        {21074, 0x10, true},  {999, 0x00, false},   // not in the catalog: the current profile's code
        {999, 0x10, true},
    };
    for (const Case& c : cases) {
        // The function byte is cast to int because a uint8_t would be streamed as a character.
        EXPECT_EQ(QIVSetupAllowed(list, current, c.type, c.function), c.allowed)
            << c.type << " " << int(c.function);
    }
}

class QIVIdentifySimTest : public ::testing::Test {
  protected:
    // The window is built from the rig's guard, so rig_ must stay declared before window_. The
    // catalog is set here because the identify calls judge setup with the one in the shared state.
    QIVIdentifySimTest() : window_(rig_.guard) { rig_.state.QIVCatalogClassList = QIVListCatalog().list; }

    std::vector<std::string> Texts() {
        // Drain comes first so that the reports of the call just made are in the list.
        window_.Drain();
        std::vector<std::string> texts;
        for (const auto& r : window_.reports)
            texts.push_back(r.Status.szMessagestr);
        return texts;
    }

    QIVSerialSimRig rig_;
    QIVReportWindow window_;
};

TEST_F(QIVIdentifySimTest, IdentifiesTheDeviceAndJudgesSetup) {
    // Stops the test here if the link did not open, since no later check would mean anything.
    ASSERT_TRUE(rig_.opened);
    rig_.system.WithDevices([](auto& devices) {
        devices[0].identity.type = 21586;  // QIV-T5, setting parameters needs function bit 0
        devices[0].identity.function = 0x80;
        devices[0].identity.hardwareVersion = 2;
        devices[0].identity.softwareVersion = 7;
    });
    auto call = rig_.Call(window_.handle());
    // Sets the frame's destination, which comes back as version.Address below; the address passed
    // to identify is only the expected source of the reply.
    call.AddressDevice(1);
    cfg::tag_QIVVersion version;
    ASSERT_TRUE(IdentifyQIVDeviceDated(call, QIVDeviceAddress(1), "Read version", version, true, 1));
    EXPECT_EQ(version.QIV_Type, 21586);
    EXPECT_EQ(version.Address, 0xF101);
    EXPECT_FALSE(version.Setup_Enable);
    // The century and year follow the clock and the simulated device, so the comparison stops
    // after the first digit of the year.
    EXPECT_EQ(version.Firmware_Version.substr(0, 11), "V02.07.80 2");
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"Read version, please wait ...", "Read version successfully!"}));

    const auto requests = rig_.system.Requests();
    // One retry was allowed, but a good first answer must not use it.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, kQIVIdentifyCommand);
    EXPECT_TRUE(requests[0].data.empty());
}

TEST_F(QIVIdentifySimTest, AbsentDeviceLeavesTheRecord) {
    ASSERT_TRUE(rig_.opened);
    auto call = rig_.Call(window_.handle());
    call.AddressDevice(2);  // only device 1 is there
    cfg::tag_QIVVersion version;
    // A recognisable value that has to survive the failed identify.
    version.QIV_Type = 1234;
    EXPECT_FALSE(IdentifyQIVDevice(call, QIVDeviceAddress(2), "Connect", version, true, 1));
    EXPECT_EQ(version.QIV_Type, 1234);
    EXPECT_EQ(rig_.link.SendResult, cfg::SeNoAnswer);
    EXPECT_EQ(rig_.system.RequestCount(), 2u);  // the retry
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Connect, please wait ...", "Connect failed!"}));
}

TEST_F(QIVIdentifySimTest, QuietIdentifyShowsOnlyTheWait) {
    ASSERT_TRUE(rig_.opened);
    // The single fault is used up by the first identify, so the second one on the same call gets a
    // normal answer.
    rig_.system.QueueFault(sim::SimQIVFault::Refuse, 1);
    auto call = rig_.Call(window_.handle());
    call.AddressDevice(1);
    cfg::tag_QIVVersion version;
    EXPECT_FALSE(IdentifyQIVDevice(call, QIVDeviceAddress(1), "Connect", version, false, 0));
    // Checked before the second identify, which would add a wait text of its own. With report off,
    // the failure shows only in the return value and the link's result.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Connect, please wait ..."});
    // The default model allows setting on this firmware.
    ASSERT_TRUE(IdentifyQIVDevice(call, QIVDeviceAddress(1), "Connect", version, false, 0));
    EXPECT_TRUE(version.Setup_Enable);
    EXPECT_EQ(version.Firmware_Version, "V21031581");
}

TEST_F(QIVIdentifySimTest, ModelOutsideTheCatalogIsJudgedByTheCurrentProfile) {
    ASSERT_TRUE(rig_.opened);
    rig_.system.WithDevices([](auto& devices) {
        devices[0].identity.type = 999;
        // Bits 0 to 3 are set but bit 4 is not, so only the profile's code 132 decides the
        // refusal.
        devices[0].identity.function = 0x0F;
    });
    tag_QIVRange current = UnconnectedQIVProfile();
    current.FunCode_Setup = 132;  // function bit 4
    // The profile must be in the state before the identify, which reads it when judging setup.
    rig_.state.SetProfile(current);
    auto call = rig_.Call(window_.handle());
    call.AddressDevice(1);
    cfg::tag_QIVVersion version;
    ASSERT_TRUE(IdentifyQIVDevice(call, QIVDeviceAddress(1), "Connect", version, false, 0));
    EXPECT_EQ(version.QIV_Type, 999);
    EXPECT_FALSE(version.Setup_Enable);
}

TEST_F(QIVIdentifySimTest, ConnectionTaskRunsOnThisIdentifyAndTheLibrarysCatalog) {
    ASSERT_TRUE(rig_.opened);
    rig_.system.WithDevices([](auto& devices) { devices[0].identity.function = 0x80; });
    const testing::SimTaskBlocksSettings settings;
    TQIVTaskBlocks blocks = testing::SimTaskBlocks(settings);
    // The real identify and the library's model lookup replace two of the simulated blocks; the
    // others stay simulated.
    blocks.identify = IdentifyQIVDevice;
    blocks.lookUpModel = QIVLibraryBlocks(rig_.state).lookUpModel;
    auto call = rig_.Call(window_.handle());
    link::TWorkerRequest request;
    request.SendType = cfg::SendType_QIV_Connecting;
    request.MessageStr = "Connect";
    // QIV-T5 forbids setting without function bit 0: the connection ends with that result.
    EXPECT_FALSE(RunQIVConnectTask(call, blocks, request));
    EXPECT_EQ(rig_.link.SendResult, cfg::seUnableSetup);
    window_.Drain();
    // The device is still reported, exactly once, although the connection was refused; the
    // identity is complete and only setting is forbidden.
    const auto devices = window_.OfKind(QIVReport_Device);
    ASSERT_EQ(devices.size(), 1u);
    // The size check above makes front() valid, and any_cast throws if the record holds another
    // type.
    const auto version = std::any_cast<cfg::tag_QIVVersion>(devices.front().Record->Data);
    EXPECT_EQ(version.QIV_Type, 21586);
    EXPECT_EQ(version.Firmware_Version, "V21031580");
    EXPECT_FALSE(version.Setup_Enable);
}

}  // namespace
}  // namespace kav::vp
