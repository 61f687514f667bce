#pragma once
// Built-in pictures of the desktop: the seven wallpaper colours of the play windows and the frames of
// the busy indicator.
#include <QByteArray>
#include <QImage>
#include <array>
#include <vector>

namespace kav::foundation {

struct DesktopColorBitmaps {
    std::array<QImage, 7> colors;  // resources "desktopcolor0" .. "desktopcolor6"
    QImage work;                   // 24-bit work bitmap
};

// Loads the seven wallpaper bitmaps; throws std::runtime_error when one is missing or damaged.
void LoadDesktopColorBitmaps(DesktopColorBitmaps& bitmaps);
void FreeDesktopColorBitmaps(DesktopColorBitmaps& bitmaps);

inline constexpr int kCircleFrameSize = 36;

// Cuts a strip into width / height frames (integer division); frame i is the 36 x 36 square at
// (36 i, 0) drawn into a 36 x 36 image with alpha, whatever the strip height. Each frame is a PNG.
std::vector<QByteArray> CutCircleProgressFrames(const QImage& strip);
// The frames of the built-in "circleprogress" strip; throws std::runtime_error when it is missing.
void LoadCircleProgressFrames(std::vector<QByteArray>& frames);
void FreeCircleProgressFrames(std::vector<QByteArray>& frames);

}  // namespace kav::foundation
