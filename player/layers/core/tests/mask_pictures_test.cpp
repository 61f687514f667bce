/*
 * Checks the shipped mask pictures against MakeMaskPicture, number by number, and the limits of
 * the numbering. A change to the generator therefore needs the shipped files written again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/win/resources.h"
#include "player/layers/core/mask_pictures.h"

namespace kav::layers {
namespace {

// The shipped pictures are exactly what the generator makes, and every one spans dark to light.
TEST(MaskPictures, ShippedPicturesMatchTheGenerator) {
    std::set<QByteArray> distinct;
    for (int n = 1; n <= kMaskPictureCount; ++n) {
        const auto bytes = kav::win::LoadResource(MaskPictureName(n), "RCDATA");
        ASSERT_TRUE(bytes) << MaskPictureName(n);
        QImage shipped;
        ASSERT_TRUE(shipped.loadFromData(bytes->data(), static_cast<int>(bytes->size())));
        const QImage made = MakeMaskPicture(n);
        // The decoded PNG may come back in another pixel format, so it is brought to the
        // generator's 8-bit grey before comparing.
        ASSERT_EQ(shipped.convertToFormat(QImage::Format_Grayscale8), made) << n;
        int low = 255, high = 0;
        for (int y = 0; y < made.height(); ++y) {
            for (int x = 0; x < made.width(); ++x) {
                // Reads one byte per pixel, which holds only for the 8-bit grey format.
                low = std::min<int>(low, made.constScanLine(y)[x]);
                high = std::max<int>(high, made.constScanLine(y)[x]);
            }
        }
        EXPECT_LT(low, 64) << n;
        EXPECT_GT(high, 160) << n;
        distinct.insert(QByteArray(reinterpret_cast<const char*>(made.constBits()), made.sizeInBytes()));
    }
    // The set drops equal entries, so two numbers giving the same picture would make it smaller
    // than the count.
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kMaskPictureCount));
}

TEST(MaskPictures, OutsideTheRangeThereIsNone) {
    // Numbering starts at 1, so 0 and 97 lie just outside the range and give a null picture.
    EXPECT_TRUE(MakeMaskPicture(0).isNull());
    EXPECT_TRUE(MakeMaskPicture(97).isNull());
    EXPECT_EQ(MaskPictureName(96), "bmsk96");
}

}  // namespace
}  // namespace kav::layers
