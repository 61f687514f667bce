#pragma once
// The own background of an element (clock, timer, text and cell elements) and the background of a
// program page as the background layer takes them.
#include "player/layers/background/background_layer.h"

namespace kav::model {
struct ElementBackground;
class TPlayD3DBillList;
}  // namespace kav::model

namespace kav::controllers {

// The mode, colour, gradient, picture file and built-in texture numbers of the element's background.
kav::layers::sbkbmpfileinfo BackgroundFileInfo(const kav::model::ElementBackground& b);
// The same of the program page's background.
kav::layers::sbkbmpfileinfo BackgroundFileInfo(const kav::model::TPlayD3DBillList& program);

}  // namespace kav::controllers
