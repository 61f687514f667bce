#pragma once
// The three colour swatches of the art-text gradient choice: bitmap resources "colorfulname0" to
// "colorfulname2", held program-wide from start-up until the main window releases them.
#include <QImage>

#include <array>

namespace kav::foundation {

inline constexpr int kColorfulNameBitmapCount = 3;

// Loads the three swatches in order. Throws ResourceNotFound when one is missing and
// std::runtime_error when one is no readable bitmap; nothing is replaced then.
void LoadColorfulNameBitmaps();
// Releases them; ColorfulNameBitmaps() gives null pictures afterwards.
void FreeColorfulNameBitmaps();
// The loaded swatches, in order.
std::array<QImage, kColorfulNameBitmapCount> ColorfulNameBitmaps();

}  // namespace kav::foundation
