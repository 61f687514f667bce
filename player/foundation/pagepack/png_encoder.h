#pragma once
// The PNG writer of page packs: 8-bit RGBA, non-interlaced, every row up-filtered and the whole picture
// deflated as one stream (compact text pages at a moderate cost; packs are written on several threads).
#include <QImage>

#include <cstddef>
#include <vector>

namespace kav::foundation {

// Encodes the picture (converted to non-premultiplied ARGB first when it is in another format).
// Throws std::runtime_error when encoding fails.
std::vector<std::byte> WritePngRgba(const QImage& image);

}  // namespace kav::foundation
