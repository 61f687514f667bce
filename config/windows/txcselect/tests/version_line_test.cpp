// The result-list line of a controller's version report.
#include <gtest/gtest.h>

#include "config/model/catalogs/library_catalogs.h"
#include "config/windows/txcselect/version_line.h"

namespace kav::cfgwin {
namespace {

// The catalogs are opened anew for each test and closed after it. The frame time test further down
// needs no catalogs, so it uses a plain TEST.
class VersionLineTest : public ::testing::Test {
  protected:
    void SetUp() override { cfg::OpenLibraryCatalogs(); }
    void TearDown() override { cfg::CloseLibraryCatalogs(); }
};

TEST_F(VersionLineTest, SendCardWithInputInformation) {
    cfg::tag_ReadVersion v;
    v.Controller_Type = 2565;  // a send card with the on-board controller
    v.Firmware_Version = "V1.2";
    v.VSM_Support = 1;
    // The expected line shows the firmware version filled up with blanks to ten characters, so
    // "V1.2" is followed by six.
    v.MCU_Version = "M7";
    v.cur_DateTime = 45000.5;  // 15 March 2023, noon
    // Only the low part of this address reaches the text: 0xF001 is reported as number 1.
    v.Address = 0xF001;
    v.DVI_W_Input = 1920;
    v.DVI_H_Input = 1080;
    v.DVI_FrameTime_Input = 833333;
    v.Firmware_Location = 0;
    const TReportedController controller = LookUpReportedController(v.Controller_Type);
    ASSERT_TRUE(controller.known);
    EXPECT_EQ(
        VersionReportLine(v, controller),
        "Controller type: QY-TRP Rev A,   Version: V1.2      ,   MCU: M7,   RTC time: 2023-03-15 12:00:00,   "
        "Number: 1,   Status: Normal,   DVI input W: 1920,   DVI input H: 1080,   DVI frame: 60.000Hz ( "
        "833333 "
        "),   Receiver card brand: QY");
}

TEST_F(VersionLineTest, ReceiverCardAndUnknownTypes) {
    cfg::tag_ReadVersion v;
    v.Controller_Type = 2720;
    v.Firmware_Version = "R3";
    v.Protocol_Series = 1;
    v.Mcu_Ver = 7;
    // The function code is printed in hexadecimal without a prefix, so 0x1A reads 1A.
    v.Function_Code = 0x1A;
    v.Address = 3;
    v.Firmware_Status = 1;
    EXPECT_EQ(
        VersionReportLine(v, LookUpReportedController(v.Controller_Type)),
        "Controller type: QY-R20S/QY-R Rev A,   Version: R3        ,   Subversion: 7,   Function code: 1A,   "
        "Number: 3,   Status: Inactive");
    // Mcu_Ver is still 7 here, so finding S2 proves that series 2 takes its subversion from
    // MCU_Version.
    v.Function_Code = 0x1234;
    v.Protocol_Series = 2;
    v.MCU_Version = "S2";
    EXPECT_NE(
        VersionReportLine(v, LookUpReportedController(2720)).find("Subversion: S2,   Function code: 1234"),
        std::string::npos);

    const TReportedController unknown = LookUpReportedController(0x7777);
    EXPECT_FALSE(unknown.known);
    EXPECT_EQ(unknown.controllerClass, 254);
    // rfind with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(VersionReportLine(v, unknown).rfind("Controller type: Unknown ,", 0), 0u);
}

TEST(DviFrameRateTest, FrameTimes) {
    EXPECT_EQ(DviFrameRateText(0), "0.000");
    // Both nonzero cases fit 50,000,000 divided by the frame time: 833333 gives 60.00002 and
    // 1666667 gives 29.99999, each rounded to three decimals.
    EXPECT_EQ(DviFrameRateText(833333), "60.000");
    EXPECT_EQ(DviFrameRateText(1666667), "30.000");
}

}  // namespace
}  // namespace kav::cfgwin
