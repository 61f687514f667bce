#pragma once
// How an image's caption fits its area on the layout canvas: the lines at the canvas's caption size
// when they fit, else at a smaller size, and what still does not fit cut with an ellipsis (a line too
// wide) or left out (the lines below the area), so that no caption runs past its image.
#include <QFont>
#include <QStringList>

namespace kav::vp {

// The caption font: "tahoma" at 14 points of a 96 dpi screen, without antialiasing.
inline constexpr int kCaptionPixelSize = 19;
// The smallest size a caption is shrunk to before its lines are cut.
inline constexpr int kCaptionMinPixelSize = 9;

QFont CaptionFont(int pixelSize);

struct TCaptionFit {
    int pixelSize = kCaptionPixelSize;
    QStringList lines;  // each as wide as the area at most; together as high at most
};

// `caption`: lines parted by "\n" (or "\r\n"); `width` x `height`: the area in canvas pixels.
TCaptionFit FitCaption(const QString& caption, int width, int height);

}  // namespace kav::vp
