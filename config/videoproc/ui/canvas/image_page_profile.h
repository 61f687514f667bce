#pragma once
// The image pages' view of the connected model: its profile's protocol, source masks, crop limits and
// source list, with the record helpers that read them.
#include "config/link/videoproc/protocol/profile/qiv_range.h"
#include "config/videoproc/ui/canvas/image_windows.h"

namespace kav::vp {

using TImageCaptionBuilder =
    std::function<std::string(int32_t image, uint16_t source, const cfg::TQIV_para& rec, uint16_t hotSpare)>;

// A copy of what the image pages need of `profile`; `buildImageCaption` is the console's caption
// builder.
TImagePageContext ImagePageContextOf(const tag_QIVRange& profile, TImageCaptionBuilder buildImageCaption);

}  // namespace kav::vp
