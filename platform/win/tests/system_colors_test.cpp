#include "platform/win/system_colors.h"

#include <gtest/gtest.h>

namespace kav::win {
namespace {

TEST(SystemColors, DefaultSchemeByIndexAsBlueGreenRed) {
    EXPECT_EQ(SystemColorBgr(5), 0xFFFFFFu);   // window
    EXPECT_EQ(SystemColorBgr(2), 0xD1B499u);   // active caption, red 0x99 in the low byte
    EXPECT_EQ(SystemColorBgr(19), 0x544E43u);  // inactive caption text
    EXPECT_EQ(SystemColorBgr(30), 0xF0F0F0u);  // the last one
    EXPECT_EQ(SystemColorBgr(31), 0u);
    EXPECT_EQ(SystemColorBgr(0xFFu), 0u);
}

}  // namespace
}  // namespace kav::win
