#pragma once
// The caption of an image area on the layout canvas: which image it is and whether it is the current
// one, its source, the input resolution the source delivers (or that it has none), and the hot-spare,
// crop and graphic-overlay settings that change what the image shows.
#include <cstdint>
#include <string>

#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/model/qiv/qiv_para.h"

namespace kav::vp {

// The source's name in the model's source list; its code in figures when the list lacks it.
std::string ImageSourceName(const tag_QIVRange& profile, uint16_t code);

// The caption of image `image` (0-3) showing source `source`, lines joined by CR LF: "Image: n" (with
// " ( Current image ) " on the selected image of a model with several images), "Signal source: ",
// "Input resolution: " (W*H@FHz or "No signal"; left out for the USB source), "Hotspare: " when
// `second` is not 0 (the record's hot-spare code: the source code plus one) and "Crop: Open" when the
// crop of the source is on. A protocol-0 image 1 that carries image 2 as a graphic overlay (`second`
// then image 2's source) adds "Graphic overlay: Open" and image 2's three lines. Other protocols: empty.
std::string BuildImageCaption(const tag_QIVRange& profile, int32_t image, uint16_t source,
                              const cfg::TQIV_para& rec, uint16_t second);

}  // namespace kav::vp
