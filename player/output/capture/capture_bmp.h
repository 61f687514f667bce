#pragma once
// The BMP snapshot of a screen: "CapgibitCopyScreen<index>.bmp" in the program folder.
#include <filesystem>

#include <QImage>

#include "platform/d3d/surface.h"

namespace kav::output {

std::filesystem::path CaptureBmpPath(int screenIndex);
// The frame's pixels as an opaque image; the caller holds the surface's lock.
QImage CaptureImage(const kav::d3d::Surface& frame);
// Saves the image as a BMP there, replacing an older file. False when it cannot be written.
bool SaveCaptureBmp(const QImage& image, int screenIndex);

}  // namespace kav::output
