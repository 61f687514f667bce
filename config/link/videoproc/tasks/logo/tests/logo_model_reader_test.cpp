/*
 * Reads a small catalog entry that sets only some logo attributes, and checks that present ones
 * replace the defaults, missing ones keep them, and the document itself is not altered.
 */
#include "config/link/videoproc/tasks/logo/logo_model_reader.h"

#include <gtest/gtest.h>

namespace kav::vp {
namespace {

TEST(LogoModelReaderTest, AttributesByNameAndDefaults) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<QIV LOGO_GrayType="0" LOGO_Image_H="32" LOGO_Firmware_Signal="589824"
        Package_Data_Len="1024"/>)"));
    const auto m = ReadQIVLogoModel(doc.first_child());
    EXPECT_EQ(m.LOGO_GrayType, 0);
    EXPECT_EQ(m.LOGO_Image_W, 128);  // missing: default, and the catalog stays as it was
    EXPECT_EQ(m.LOGO_Image_H, 32);
    // 589824 is 9 x 65536, hence 0x90000.
    EXPECT_EQ(m.LOGO_Firmware_Signal, 0x90000u);
    EXPECT_EQ(m.LOGO_Firmware_Addr, 0xA7004u);
    EXPECT_EQ(m.LOGO_Firmware_Sector, 1u);
    EXPECT_EQ(m.Package_Data_Len, 1024u);
    EXPECT_FALSE(doc.first_child().attribute("LOGO_Image_W"));
}

}  // namespace
}  // namespace kav::vp
