#pragma once
// The mask pictures of the mask transitions, "bmsk1" to "bmsk96": greyscale pictures whose grey
// value orders the pixels in which the incoming picture appears. Generated deterministically and
// shipped as built-in resources; the generator keeps them reproducible.
#include <string>

#include <QImage>

namespace kav::layers {

inline constexpr int kMaskPictureCount = 96;
inline constexpr int kMaskPictureSize = 128;

// Mask picture `number` (1 to 96), 8-bit greyscale of kMaskPictureSize square; null outside the range.
QImage MakeMaskPicture(int number);

// The resource name of a mask picture: "bmsk" followed by the number.
std::string MaskPictureName(int number);

}  // namespace kav::layers
