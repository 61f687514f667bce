/*
 * Feeds GIFs built in memory to ScanGif, whole, altered or cut short, and checks the size and
 * delays it reports. The limits are tested apart from the scan, on layouts filled in by hand, so
 * that huge animations need no file.
 */
#include <QBuffer>
#include <QByteArray>

#include <gtest/gtest.h>

#include "player/foundation/imagelimits/gif_layout.h"
#include "player/layers/gif/tests/gif_fixture.h"

namespace kav::foundation {
namespace {

using kav::layers::testing::MakeGif;
using kav::layers::testing::MakeSparseGif;

// The buffer works on this function's own copy of the bytes, which outlives the scan; the layout
// returned holds no reference to them.
std::optional<GifLayout> Scan(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return ScanGif(buffer);
}

TEST(GifLayoutScan, GivesTheScreenAndEveryDelay) {
    const auto layout = Scan(MakeGif(6, 4, {{0, 20}, {1, 5}, {2, 0}}));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 6);
    EXPECT_EQ(layout->height, 4);
    EXPECT_EQ(layout->delays, (std::vector<uint32_t>{20, 5, 0}));
}

TEST(GifLayoutScan, CountsSmallImagesOnALargeScreen) {
    const auto layout = Scan(MakeSparseGif(1024, 768, 300, 3));
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 1024);
    EXPECT_EQ(layout->height, 768);
    EXPECT_EQ(layout->FrameCount(), 300u);
    EXPECT_EQ(layout->delays.back(), 3u);
}

TEST(GifLayoutScan, AScreenOfNoSizeTakesTheFirstImagesReach) {
    QByteArray bytes = MakeGif(5, 3, {{0, 10}});
    // Only the screen size is cleared, so the 5 x 3 expected below can come from nowhere but the
    // image descriptor.
    bytes[6] = bytes[7] = bytes[8] = bytes[9] = 0;  // logical screen 0 x 0
    const auto layout = Scan(bytes);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->width, 5);
    EXPECT_EQ(layout->height, 3);
}

TEST(GifLayoutScan, ACutFileKeepsTheImagesBeforeTheCut) {
    // `one` is never scanned: its length only shows about where the first image of `whole` ends.
    const QByteArray whole = MakeGif(6, 4, {{0, 20}, {1, 5}, {2, 7}});
    const QByteArray one = MakeGif(6, 4, {{0, 20}});
    // Cut inside the second image's data: the first is whole, the second begun.
    const auto layout = Scan(whole.left(one.size() + 22));
    ASSERT_TRUE(layout);
    // The second image counts although its data is cut, since its delay and descriptor were read
    // before the break. The third, with delay 7, is never reached.
    EXPECT_EQ(layout->delays, (std::vector<uint32_t>{20, 5}));
    // Cut before any image.
    const auto head = Scan(whole.left(20));
    ASSERT_TRUE(head);
    // Twenty bytes cover the 13-byte header, so the result is a layout without images and not
    // nullopt.
    EXPECT_EQ(head->FrameCount(), 0u);
}

TEST(GifLayoutScan, OnlyAGifHeaderCounts) {
    // Sixteen bytes are enough for the header read, so it is the letters that are refused here and
    // not the length.
    EXPECT_FALSE(Scan(QByteArray("\x89PNG\r\n\x1a\nabcdefgh", 16)));
    EXPECT_FALSE(Scan(QByteArray("GIF89a")));  // no screen descriptor
    QByteArray lower = MakeGif(2, 2, {{0, 1}});
    lower[0] = 'g';
    lower[1] = 'i';
    lower[2] = 'f';
    EXPECT_TRUE(Scan(lower));
}

struct LimitCase {
    size_t frames;
    int32_t width, height;
    const char* found;  // a word of the refusal; nullptr: played
};

class GifLimits : public ::testing::TestWithParam<LimitCase> {};

TEST_P(GifLimits, RefuseOnlyPastTheStatedLimits) {
    const LimitCase& c = GetParam();
    GifLayout layout;
    layout.width = c.width;
    layout.height = c.height;
    // Only the number of delays matters to the limits; the value 2 is arbitrary.
    layout.delays.assign(c.frames, 2);
    const auto problem = GifSizeProblem(layout);
    if (c.found == nullptr) {
        // The streamed text is evaluated only when the expectation fails, which is when there is a
        // problem to dereference.
        EXPECT_FALSE(problem) << *problem;
    } else {
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.found), std::string::npos) << *problem;
    }
}

// Several cases sit in pairs around a limit: 953 frames of 1024 x 1024 stay below 1,000,000,000
// pixels and 954 pass it. 16 x 65535 is only 1,048,560 pixels, so its side alone refuses it, while
// 3840 x 2160 has permitted sides but 8,294,400 pixels.
INSTANTIATE_TEST_SUITE_P(
    Sizes, GifLimits,
    ::testing::Values(LimitCase{1000, 512, 512, nullptr},   // 262,144,000 pixels
                      LimitCase{953, 1024, 1024, nullptr},  // 999,292,928
                      LimitCase{954, 1024, 1024, "1,000,341,504 pixels"},
                      LimitCase{10000, 1024, 1024, "10,485,760,000 pixels"}, LimitCase{10000, 1, 1, nullptr},
                      LimitCase{10001, 1, 1, "10,001 frames"}, LimitCase{1, 2048, 2048, nullptr},
                      LimitCase{1, 4096, 1024, nullptr}, LimitCase{1, 2049, 2048, "2049 x 2048 pixels"},
                      LimitCase{1, 4097, 16, "4097 x 16 pixels"}, LimitCase{1, 16, 65535, "16 x 65535"},
                      LimitCase{1, 3840, 2160, "4,194,304 pixels"},
                      LimitCase{482, 1920, 1080, nullptr},  // 999,475,200
                      LimitCase{483, 1920, 1080, "too large"}));

}  // namespace
}  // namespace kav::foundation
