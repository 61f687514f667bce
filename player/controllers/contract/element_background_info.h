#pragma once
// The own background of an element (clock, timer, text and cell elements) as the background layer
// takes it.
#include "player/layers/background/background_layer.h"

namespace kav::model {
struct ElementBackground;
}

namespace kav::controllers {

// The mode, colour, gradient, picture file and built-in texture numbers of the element's background.
kav::layers::sbkbmpfileinfo BackgroundFileInfo(const kav::model::ElementBackground& b);

}  // namespace kav::controllers
