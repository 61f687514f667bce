#pragma once
// Where the two eye images lie in a stereoscopic picture.
#include <cstdint>

#include "platform/d3d/types.h"
#include "player/layers/core/stereo_effect.h"

namespace kav::playcontrol {

// Input layouts of a stereoscopic picture.
inline constexpr int32_t kStereoSideBySide = 0;
inline constexpr int32_t kStereoTopBottom = 1;

// Output methods that take extra effect parameters, and each method's effect name.
using kav::layers::kStereoColumnInterleave;
using kav::layers::kStereoPageFlipping;
using kav::layers::kStereoRowInterleave;
using kav::layers::StereoEffectName;

struct TStereoEyes {
    int32_t m_3Dvideowidth = 0;
    int32_t m_3Dvideoheight = 0;
    kav::d3d::Rect m_areaArect;   // first eye (left or top)
    kav::d3d::Rect m_areaBrect;   // second eye (right or bottom)
    kav::d3d::Rect m_area3Drect;  // the whole of an eye texture
    friend bool operator==(const TStereoEyes&, const TStereoEyes&) = default;
};

// The eyes of a decoded picture of w x h: halves of whole pixels; an odd last column or row is left out.
TStereoEyes StereoEyes(int32_t input, int32_t w, int32_t h);

}  // namespace kav::playcontrol
