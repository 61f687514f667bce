// The page encoding pool keeps page order whatever order the jobs finish in, passes errors on, and
// the PNG writer keeps every pixel, alpha included.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "player/foundation/pagepack/page_encode_pool.h"
#include "player/foundation/pagepack/page_pack_images.h"
#include "player/foundation/pagepack/page_pack_reader.h"
#include "player/foundation/pagepack/png_encoder.h"
#include "player/foundation/pagepack/tests/page_pack_test_util.h"
#include "testing/temp_program_folder.h"

namespace kav::foundation {
namespace {

TEST(PageEncodePool, PagesLandInSubmitOrderWhenLaterJobsFinishFirst) {
    kav::testing::TempDir dir;
    const auto path = dir.path() / "order.wpic";
    constexpr int kPages = 12;
    {
        PagePackWriter writer(path);
        PageEncodePool pool(writer, 4);
        for (int page = 0; page < kPages; ++page) {
            pool.Submit([page] {
                // Early pages take longest, so the workers finish them last.
                std::this_thread::sleep_for(std::chrono::milliseconds((kPages - page) * 2));
                return test::Bytes("page " + std::to_string(page));
            });
        }
        pool.Drain();
        writer.Finish(TinerFile_head{0, 1, 1, 0, 0, 0, 0});
    }
    const auto reader = PagePackReader::Open(path);
    ASSERT_TRUE(reader.has_value());
    ASSERT_EQ(reader->pageCount(), kPages);
    for (int page = 0; page < kPages; ++page)
        EXPECT_EQ(reader->ReadPage(page + 1), test::Bytes("page " + std::to_string(page)));
}

TEST(PageEncodePool, AJobsErrorReachesTheCaller) {
    kav::testing::TempDir dir;
    PagePackWriter writer(dir.path() / "error.wpic");
    PageEncodePool pool(writer, 2);
    pool.Submit([] { return test::Bytes("fine"); });
    pool.Submit([]() -> std::vector<std::byte> { throw std::runtime_error("PNG encoding failed"); });
    EXPECT_THROW(pool.Drain(), std::runtime_error);
    EXPECT_EQ(writer.pageCount(), 1u);
}

TEST(PngEncoder, DecodesToTheSamePixelsAndAlpha) {
    QImage picture(37, 5, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 7, y * 50, (x * y) & 0xFF, (x * 13 + y) & 0xFF));
    const std::vector<std::byte> png = WritePngRgba(picture);
    QImage decoded;
    ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()),
                                     "PNG"));
    decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(decoded.size(), picture.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
    // Pictures of other formats are converted first.
    QImage opaque(4, 4, QImage::Format_RGB888);
    opaque.fill(QColor(10, 20, 30));
    const std::vector<std::byte> opaquePng = WritePngRgba(opaque);
    ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(opaquePng.data()),
                                     static_cast<int>(opaquePng.size()), "PNG"));
    EXPECT_EQ(decoded.pixel(3, 3), qRgba(10, 20, 30, 255));
}

}  // namespace
}  // namespace kav::foundation
