#pragma once
// The caption of an image area on the layout canvas: which image it is and whether it is the current
// one, its source, the input resolution the source delivers (or that it has none), and the hot-spare,
// crop and overlay settings that change what the image shows.
#include <cstdint>
#include <string>

#include "config/model/qiv/qiv_para.h"
#include "config/videoproc/protocol/profile/qiv_range.h"

namespace kav::vp {

// The source's name in the model's source list; its code in figures when the list lacks it.
std::string ImageSourceName(const tag_QIVRange& profile, uint16_t code);

// One line each: "Image n" (with "( Current image )" on the selected image of a model with several
// images), the source, "W x H @ F Hz" or "No signal", then "Hot spare: <source>" (protocols 1-3,
// `hotSpare` the record's code: 0 none, else the source code plus one), "Crop: W x H (X, Y)" when
// the crop of the image's source is on, and "Overlay: <source>" for a protocol-0 image 1 that carries
// image 2 as an overlay (`hotSpare` then the overlay's source).
std::string BuildImageCaption(const tag_QIVRange& profile, int32_t image, uint16_t source,
                              const cfg::TQIV_para& rec, uint16_t hotSpare);

}  // namespace kav::vp
