// The default module-parameter block: pure.
#include "config/link/defaults/default_block.h"

#include <gtest/gtest.h>

#include "config/link/frame/encoding_helpers.h"

namespace kav::link {
namespace {

TEST(DefaultBlockTest, LayoutOfTheFiftyOneBytes) {
    cfg::ScanJson scan = BuildDefaultScanJson(false, true, 16, 1, 0);
    cfg::ScanJson& m = scan["MPARA"][0];
    m["Chip_ID"] = 0x15;
    m["Reserved0"] = 3;
    m["Chip_ID_Ord"] = 2;
    // 320 is 0x0140, so bytes 8 and 9 must hold 0x40 and 0x01, low byte first; a value below 256
    // would not show the order.
    m["M_Width"] = 320;
    m["ETABLE_LEN"] = 0x0102;
    // The three values differ, so a swap of colours changes the packed byte 16.
    m["Red_MUX"] = 2;
    m["Green_MUX"] = 0;
    m["Blue_MUX"] = 1;
    m["Special_Tag"] = 0x40;
    m["ModuleType"] = 2;
    const auto b = DefaultModuleBlock(scan, 1, 3, true, 1);
    ASSERT_EQ(b.size(), 51u);
    EXPECT_EQ(b[0], 0x95) << "Write_Once sets bit 7";
    EXPECT_EQ(b[1], 3);
    EXPECT_EQ(b[2], 16);
    EXPECT_EQ(b[6], 3) << "the route sequence given";
    EXPECT_EQ(b[8], 0x40);
    EXPECT_EQ(b[9], 0x01);
    EXPECT_EQ(b[10], 16) << "M_Height";
    EXPECT_EQ(b[12], 0x02);
    EXPECT_EQ(b[13], 0x01);
    EXPECT_EQ(b[14], 0);
    EXPECT_EQ(b[15], 2);
    EXPECT_EQ(b[16], PackRgbMux(2, 0, 1));
    // The identity table is split: entries 0 to 23 fill bytes 17 to 40, and 24 to 31 follow from
    // byte 43, after bytes 41 and 42.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(b[17 + i], i);
    EXPECT_EQ(b[41], 0) << "no Conf_Num in the defaults";
    EXPECT_EQ(b[42], 0x40 + 0x02 + 0x08 + 0x10);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(b[43 + i], 24 + i);

    // With the other arguments, bit 7 leaves byte 0, and 0x02 and 0x10 leave byte 42.
    const auto plain = DefaultModuleBlock(scan, 0, 1, false, 0);
    EXPECT_EQ(plain[0], 0x15);
    EXPECT_EQ(plain[42], 0x40 + 0x08);
}

}  // namespace
}  // namespace kav::link
