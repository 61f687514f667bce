/*
 * Checks that ReadQIVFirmwareModel fills a model from an XML node's attributes, matching names
 * exactly, accepting flags written as 1 or true, and keeping defaults for attributes that are
 * absent.
 */
#include "config/link/videoproc/tasks/fwupdate/firmware_model_reader.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

TEST(FirmwareModelReaderTest, AttributesByNameAndDefaults) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<QIV QIV_Type="21586" Package_Data_Len="1536" Enable_FPGA1="1"
        Enable_TXC2="true" Cascade_Enable="0" Firmware_MCU_MCUSignal="380928" Firmware_MCU_MCUAddr="380937"
        Firmware_MCU_hdmiaddr="7"/>)"));
    const auto m = ReadQIVFirmwareModel(doc.first_child());
    EXPECT_EQ(m.Package_Data_Len, 1536u);
    EXPECT_TRUE(m.Enable_FPGA1);
    EXPECT_TRUE(m.Enable_TXC2);
    EXPECT_FALSE(m.Cascade_Enable);
    EXPECT_FALSE(m.Enable_LCD);  // missing: false
    EXPECT_EQ(m.Firmware_MCU_MCUSignal, 380928u);
    EXPECT_EQ(m.Firmware_MCU_MCUAddr, 380937u);
    EXPECT_EQ(m.Firmware_MCU_HDMIAddr, 0u);  // names are matched with their case

    // A null node has no attributes to read, so every lookup falls back; the data length then is
    // 512, not zero.
    const auto empty = ReadQIVFirmwareModel(pugi::xml_node());
    EXPECT_EQ(empty.Package_Data_Len, 512u);
}

}  // namespace
}  // namespace kav::vp
