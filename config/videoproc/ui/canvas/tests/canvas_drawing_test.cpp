/*
 * Draws the canvas's pictures into images and checks them by pixel: the background with its
 * outputs, the area bitmaps with their captions, the grab points and the drag frame. Text is
 * checked through the bounding box of its colour, found by PixelsOf, so the tests depend on where
 * a label lies and not on its exact glyphs. FitCaption is also tested directly, since its line and
 * size choices cannot be read back from a picture.
 */
#include "config/videoproc/ui/canvas/canvas_drawing.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRect>
#include <string>

#include "config/videoproc/ui/canvas/caption_fit.h"

namespace kav::vp {
namespace {

// Bounding box of the pixels of one colour.
QRect PixelsOf(const QImage& image, const QColor& color) {
    // The box starts out null and grows by one-pixel rectangles, so it stays empty when the colour
    // is absent. The match is exact, so blended pixels at glyph edges do not count, and right()
    // and bottom() are the last matching column and row, not one past them.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color) box |= QRect(x, y, 1, 1);
    return box;
}

// The three colours must differ, as a pixel's colour is what tells background, outline and label
// apart.
const TColor kBack = Rgb(10, 20, 30);
const TColor kFrame = Rgb(200, 0, 0);
const TColor kFont = Rgb(0, 255, 0);

// The arguments are the output's number, the mode and the number of outputs. Mode 0 has no number
// in its label. In mode 4 the outputs show the same picture, so the last one carries a joint label
// and the earlier ones an empty one.
TEST(CanvasDrawingTest, OutputLabelsByMode) {
    EXPECT_EQ(OutputLabel(1, 0, 4), "OUT");
    EXPECT_EQ(OutputLabel(3, 2, 4), "OUT3");
    EXPECT_EQ(OutputLabel(1, 4, 3), "");
    EXPECT_EQ(OutputLabel(3, 4, 3), "OUT1-3");
    EXPECT_EQ(OutputLabel(1, 4, 1), "OUT1");
}

TEST(CanvasDrawingTest, BackgroundFillsTheScreenAndOutlinesTheOutputs) {
    showspltrectinfo outputs;
    outputs.caprect = {TCanvasXYWH{0, 0, 200, 100}, {200, 0, 200, 100}, {400, 0, 0, 100}, {}};
    const QImage image = DrawBackground(400, 100, outputs, {kBack, kFrame, kFont, 3, 2});
    EXPECT_EQ(image.pixelColor(100, 5), CanvasColor(kBack));
    // OUT1 is outlined as (0, 0, 199, 99): its last column is 199, OUT2's first 200.
    EXPECT_EQ(image.pixelColor(0, 50), CanvasColor(kFrame));
    EXPECT_EQ(image.pixelColor(199, 50), CanvasColor(kFrame));
    // Neighbouring outlines touch without overlapping, which makes the seam two pixels wide:
    // column 199 belongs to one output and 200 to the next.
    EXPECT_EQ(image.pixelColor(200, 50), CanvasColor(kFrame));
    EXPECT_EQ(image.pixelColor(100, 99), CanvasColor(kFrame));
    EXPECT_EQ(image.pixelColor(198, 50), CanvasColor(kBack));
    // Each label lies inside its own output, centred.
    const QRect labels = PixelsOf(image, CanvasColor(kFont));
    ASSERT_FALSE(labels.isEmpty());
    // Cutting out the left half keeps OUT2's label out of the box; over the whole image the two
    // labels would merge into one box centred near the seam.
    QImage left = image.copy(0, 0, 200, 100);
    const QRect first = PixelsOf(left, CanvasColor(kFont));
    EXPECT_NEAR(first.center().x(), 100, 4);
    EXPECT_NEAR(first.center().y(), 50, 4);
    EXPECT_GT(labels.right(), 200);
}

TEST(CanvasDrawingTest, CopyOutputIsLabelledOnceOverTheWholeScreen) {
    showspltrectinfo outputs;
    // In copy mode the three rectangles coincide, so a label drawn for each of them would land on
    // the same spot.
    for (int k = 0; k < 3; ++k)
        outputs.caprect[k] = {0, 0, 300, 200};
    const QImage image = DrawBackground(300, 200, outputs, {kBack, kFrame, kFont, 4, 3});
    const QRect label = PixelsOf(image, CanvasColor(kFont));
    ASSERT_FALSE(label.isEmpty());
    EXPECT_NEAR(label.center().x(), 150, 4);
    EXPECT_NEAR(label.center().y(), 100, 4);
    // "OUT1-3" is wider than "OUT1".
    showspltrectinfo firstOnly;
    // With three outputs the joint label belongs to the third, whose rectangle is empty here, so
    // no text appears even though OUT1 has a rectangle.
    firstOnly.caprect[0] = {0, 0, 300, 200};
    const QImage unlabelled = DrawBackground(300, 200, firstOnly, {kBack, kFrame, kFont, 4, 3});
    showspltrectinfo one;
    one.caprect[0] = {0, 0, 300, 200};
    const QRect shortLabel =
        PixelsOf(DrawBackground(300, 200, one, {kBack, kFrame, kFont, 4, 1}), CanvasColor(kFont));
    EXPECT_GT(label.width(), shortLabel.width());
    EXPECT_TRUE(
        PixelsOf(unlabelled, CanvasColor(kFont)).isEmpty());  // OUT1 of 3 outputs is not the labelled one
}

TEST(CanvasDrawingTest, AreaIsTranslucentAndItsCaptionFollowsTheMirror) {
    areainputrect area;
    area.showrect = {0, 0, 200, 120};
    area.backcolor = Rgb(0x2D, 0x7B, 0xB8);
    area.msg = "DP1\n1920x1080";
    const QImage normal = DrawAreaBitmap(area, kFont);
    EXPECT_EQ(normal.size(), QSize(200, 120));
    // The corner pixel lies far from the caption, which starts at the top left, so it shows the
    // plain fill.
    EXPECT_EQ(normal.pixelColor(199, 119).alpha(), kAreaAlpha);
    EXPECT_NEAR(normal.pixelColor(199, 119).red(), 0x2D, 1);
    const QRect caption = PixelsOf(normal, CanvasColor(kFont));
    ASSERT_FALSE(caption.isEmpty());
    EXPECT_LT(caption.left(), 10);
    EXPECT_LT(caption.top(), 10);
    area.mirrormode = 3;
    const QRect turned = PixelsOf(DrawAreaBitmap(area, kFont), CanvasColor(kFont));
    // Mirror mode 3 turns the caption both ways. A column x lands at 199 - x, so a caption
    // beginning left of column 10 must now end right of 189; with 120 rows the same rule gives 119
    // - 10 = 109.
    EXPECT_GT(turned.right(), 189);
    EXPECT_GT(turned.bottom(), 109);
    // Blended over the background the fill keeps 156/255 of its own colour.
    QImage back(200, 120, QImage::Format_ARGB32_Premultiplied);
    back.fill(CanvasColor(Rgb(255, 255, 255)));
    DrawOnto(back, normal, 0, 0);
    // On white the red channel comes to (45 * 156 + 255 * 99) / 255 = 126; the tolerance of two
    // leaves room for rounding in the blend.
    EXPECT_NEAR(back.pixelColor(199, 119).red(), (0x2D * 156 + 255 * 99) / 255, 2);
}

TEST(CanvasDrawingTest, ACaptionStaysInsideItsArea) {
    const std::string caption =
        "Image: 3\r\nSignal source: HDMI2\r\nInput resolution: No signal\r\nHotspare: DVI1\r\nCrop: Open";
    // The lines to compare with are split at plain line feeds, so the carriage returns have to go
    // first or they would stay at the line ends.
    const QString text = QString::fromStdString(caption).replace("\r\n", "\n");
    const QStringList given = text.split('\n');
    // A roomy area keeps the canvas's caption size and every line whole.
    const TCaptionFit roomy = FitCaption(text, 600, 300);
    EXPECT_EQ(roomy.pixelSize, 19);
    EXPECT_EQ(roomy.lines, given);
    struct Case {
        int width, height;
    };
    // Narrower and lower areas, down to one that holds two lines of the smallest size.
    for (const Case c : {Case{220, 200}, Case{150, 120}, Case{90, 80}, Case{60, 24}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const TCaptionFit fit = FitCaption(text, c.width, c.height);
        EXPECT_LT(fit.pixelSize, 19);
        EXPECT_GE(fit.pixelSize, 9);
        // The metrics use the font of the size that was chosen, so the limits below measure the
        // lines as they would be drawn.
        const QFontMetrics metrics(CaptionFont(fit.pixelSize));
        ASSERT_FALSE(fit.lines.isEmpty());
        EXPECT_LE(fit.lines.size() * metrics.lineSpacing(), c.height);
        // Line i is compared with given line i, so a caption that is too tall may lose lines from
        // its end but not from its middle.
        for (int i = 0; i < fit.lines.size(); ++i) {
            EXPECT_LE(metrics.horizontalAdvance(fit.lines[i]), c.width) << fit.lines[i].toStdString();
            // A line is the given one, or its beginning with an ellipsis.
            const QString& line = fit.lines[i];
            if (line != given[i]) {
                EXPECT_TRUE(line.endsWith(QChar(0x2026))) << line.toStdString();
                EXPECT_TRUE(given[i].startsWith(line.chopped(1))) << line.toStdString();
            }
        }
    }
    // Drawn: no caption pixel in the last columns or rows of a narrow area.
    areainputrect area;
    area.showrect = {0, 0, 110, 60};
    area.backcolor = Rgb(0x1A, 0xA9, 0x1C);
    area.msg = caption;
    const QImage narrow = DrawAreaBitmap(area, kFont);
    const QRect drawn = PixelsOf(narrow, CanvasColor(kFont));
    ASSERT_FALSE(drawn.isEmpty());
    // The area's last column is 109 and its last row 59, so a caption cut off by the bitmap's edge
    // would show up here.
    EXPECT_LT(drawn.right(), 109);
    EXPECT_LT(drawn.bottom(), 59);
}

TEST(CanvasDrawingTest, GrabPointsAndDragFrame) {
    const QImage points = DrawGrabPoints(100, 60, kFrame);
    // The middle squares start 3 pixels before the centre, at 50 - 3 = 47 and 30 - 3 = 27. The
    // bottom-right square covers 93 to 98 across and 53 to 58 down.
    for (const QPoint& p : {QPoint(0, 0), QPoint(5, 5), QPoint(98, 58), QPoint(47, 0), QPoint(0, 27)})
        EXPECT_EQ(points.pixelColor(p), CanvasColor(kFrame)) << p.x() << "," << p.y();
    EXPECT_EQ(points.pixelColor(50, 30).alpha(), 0);
    EXPECT_EQ(points.pixelColor(6, 6).alpha(), 0);
    EXPECT_EQ(points.pixelColor(99, 59).alpha(), 0);  // the corner squares start 7 pixels in

    // The picture's size comes from the first two arguments. The rectangle is 600 x 250 and does
    // not change it: the outline still runs along column 299 and row 99.
    const QImage frame = DrawDragFrame(300, 100, {100, 50, 700, 300}, kFrame, kFont);
    EXPECT_EQ(frame.pixelColor(0, 50), CanvasColor(kFrame));
    EXPECT_EQ(frame.pixelColor(299, 50), CanvasColor(kFrame));
    EXPECT_EQ(frame.pixelColor(150, 99), CanvasColor(kFrame));
    const QRect text = PixelsOf(frame, CanvasColor(kFont));
    ASSERT_FALSE(text.isEmpty());
    EXPECT_NEAR(text.center().x(), 150, 4);
}

}  // namespace
}  // namespace kav::vp
