/*
 * Checks that a picture element given a video file draws a frame of it, first whole and then
 * cropped. The clip is generated so that each half has a known colour, and the element's PNG is
 * sampled in each half. One element is drawn twice with the crop fields set in between.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include "player/model/picture/picture_element.h"
#include "testing/temp_program_folder.h"

namespace kav::model {
namespace {

namespace fs = std::filesystem;

// A one-second clip, left half red and right half blue, made with the ffmpeg command line.
fs::path MakeClip(const fs::path& file) {
    QProcess ffmpeg;
    // The arguments go to ffmpeg without a shell, so the brackets of the filter need no quoting.
    // Two 32x16 sources side by side give a 64x16 frame, and 0.3 s at 10 frames a second is three
    // frames.
    ffmpeg.start("/usr/bin/ffmpeg", {"-y",
                                     "-loglevel",
                                     "error",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "color=c=red:size=32x16:rate=10",
                                     "-f",
                                     "lavfi",
                                     "-i",
                                     "color=c=blue:size=32x16:rate=10",
                                     "-filter_complex",
                                     "[0][1]hstack",
                                     "-t",
                                     "0.3",
                                     "-c:v",
                                     "mpeg4",
                                     "-q:v",
                                     "1",
                                     QString::fromStdString(file.string())});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    return file;
}

// The limits are loose because mpeg4 is lossy and shifts pure colours a little; alpha must still
// be exactly opaque.
bool Reddish(QRgb pixel) {
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60 && qAlpha(pixel) == 255;
}
bool Bluish(QRgb pixel) {
    return qBlue(pixel) > 200 && qGreen(pixel) < 60 && qRed(pixel) < 60 && qAlpha(pixel) == 255;
}

TEST(PictureVideo, FirstFrameIsMadeOnceAndCropped) {
    if (!fs::exists("/usr/bin/ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    kav::testing::TempProgramFolder home;
    kav::testing::TempDir media;
    TMPicText element;
    element.SetWidth(64);
    element.SetHeight(16);
    element.FFileStyle = 0;
    element.FRealFileName = MakeClip(media / "clip.mp4").string();
    element.getpngbitmap();
    ASSERT_TRUE(fs::exists(element.CacheFile()));
    QImage frame(QString::fromStdString(element.CacheFile().string()));
    EXPECT_EQ(frame.size(), QSize(64, 16));
    QImage preview;
    ASSERT_TRUE(preview.loadFromData(element.Pngstream(), "PNG"));
    preview = preview.convertToFormat(QImage::Format_ARGB32);
    // x = 8 and x = 56 both lie 24 pixels from the seam at 32, clear of any colour bleeding there.
    EXPECT_TRUE(Reddish(preview.pixel(8, 8)));
    EXPECT_TRUE(Bluish(preview.pixel(56, 8)));

    // Only the right half: blue over the whole element.
    element.FFileCrop = true;
    // The crop starts at the seam, so its 32 columns hold only blue; red at x = 8 would mean the
    // crop was ignored.
    element.FFileCrop_x = 32;
    element.FFileCrop_y = 0;
    element.FFileCrop_w = 32;
    element.FFileCrop_h = 16;
    element.getpngbitmap();
    ASSERT_TRUE(preview.loadFromData(element.Pngstream(), "PNG"));
    preview = preview.convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(Bluish(preview.pixel(8, 8)));
    EXPECT_TRUE(Bluish(preview.pixel(56, 8)));
}

}  // namespace
}  // namespace kav::model
