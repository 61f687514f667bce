#pragma once
// The PNG writer of page packs: 8-bit RGBA, non-interlaced, tuned for speed (fast zlib level, one
// cheap row filter) since packs are written while the operator waits.
#include <QImage>

#include <cstddef>
#include <vector>

namespace kav::foundation {

// Encodes the picture (converted to non-premultiplied ARGB first when it is in another format).
// Throws std::runtime_error when encoding fails.
std::vector<std::byte> WritePngRgba(const QImage& image);

}  // namespace kav::foundation
