// The picture the test window sends: at least 768 pixels a row, black beyond the window.
#include "testpattern/core/raw_output.h"

#include <gtest/gtest.h>

namespace kav::probix {
namespace {

// Checks the picture prepared for sending without opening a window or an adapter: the row width is
// raised to at least 768, the rendered image is copied into RGB bytes with black to its right, and
// the resulting width is cut into packets.
TEST(RawOutputTest, PlannedWidthIsAtLeast768) {
    EXPECT_EQ(PlannedRowWidth(1), 768);
    EXPECT_EQ(PlannedRowWidth(512), 768);
    EXPECT_EQ(PlannedRowWidth(768), 768);
    EXPECT_EQ(PlannedRowWidth(1024), 1024);
}

TEST(RawOutputTest, WindowPictureFillsTheLeftColumnsAsRgb) {
    QImage rendered(512, 3, QImage::Format_RGB32);
    // Red encodes the column, green the row and blue is constant, so a shifted pixel, a swapped
    // row or swapped channels would each give wrong values.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 512; ++x)
            rendered.setPixel(x, y, qRgb(x % 256, y + 1, 200));
    const std::vector<std::uint8_t> rgb = MakeRawPicture(rendered);
    // 768 columns x 3 rows x 3 bytes = 6912, with no padding between rows.
    ASSERT_EQ(rgb.size(), 768u * 3 * 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 768; ++x) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * 768 + x) * 3];
            if (x < 512) {
                ASSERT_EQ(p[0], x % 256) << x << "," << y;
                ASSERT_EQ(p[1], y + 1);
                ASSERT_EQ(p[2], 200);
            } else {
                ASSERT_EQ(p[0] | p[1] | p[2], 0) << x << "," << y;
            }
        }
    }
}

TEST(RawOutputTest, PlanOfA512WideWindowCutsRowsOf768Pixels) {
    const common::RowPacketPlan plan =
        common::PlanRowPackets(PlannedRowWidth(512), 4, kRawMaxPacketLength, kRawMinPacketLength);
    // 24 bytes and 492 pixels fill 1500; the other 276 pixels need 24 + 828 = 852.
    EXPECT_EQ(plan.gibit_Packetsplitterlen, (std::vector<std::int32_t>{1500, 852}));
    const common::RowPacketPlan wide =
        common::PlanRowPackets(PlannedRowWidth(1024), 4, kRawMaxPacketLength, kRawMinPacketLength);
    // Two full packets take 984 of 1024 columns, and the last 40 need 24 + 120 = 144.
    EXPECT_EQ(wide.gibit_Packetsplitterlen, (std::vector<std::int32_t>{1500, 1500, 144}));
}

}  // namespace
}  // namespace kav::probix
