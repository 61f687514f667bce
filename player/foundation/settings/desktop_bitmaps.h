#pragma once
// Built-in pictures of the desktop: the seven wallpaper colours of the play windows and the frames of
// the busy indicator.
#include <QByteArray>
#include <QImage>
#include <array>
#include <vector>

#include "common/busyframes/circle_frames.h"

namespace kav::foundation {

struct DesktopColorBitmaps {
    std::array<QImage, 7> colors;  // resources "desktopcolor0" .. "desktopcolor6"
    QImage work;                   // 24-bit work bitmap
};

// Loads the seven wallpaper bitmaps; throws std::runtime_error when one is missing or damaged.
void LoadDesktopColorBitmaps(DesktopColorBitmaps& bitmaps);
void FreeDesktopColorBitmaps(DesktopColorBitmaps& bitmaps);

// The busy indicator's frames live in common/, where the smaller deliverables link them too.
using kav::common::CutCircleProgressFrames;
using kav::common::FreeCircleProgressFrames;
using kav::common::kCircleFrameSize;
using kav::common::LoadCircleProgressFrames;

}  // namespace kav::foundation
