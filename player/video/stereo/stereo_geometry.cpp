/*
 * Splits a picture into two equally large eye rectangles, stacked for kStereoTopBottom and side by
 * side for any other input value.
 */
#include "player/video/stereo/stereo_geometry.h"

namespace kav::playcontrol {

TStereoEyes StereoEyes(int32_t input, int32_t w, int32_t h) {
    TStereoEyes eyes;
    if (input == kStereoTopBottom) {
        const int32_t half = h / 2;
        eyes.m_3Dvideowidth = w;
        eyes.m_3Dvideoheight = half;
        eyes.m_areaArect = {0, 0, w, half};
        // Ending at 2 * half instead of h keeps both eyes equal: h = 49 gives half = 24 and rows
        // 24 to 48.
        eyes.m_areaBrect = {0, half, w, 2 * half};
    } else {
        const int32_t half = w / 2;
        eyes.m_3Dvideowidth = half;
        eyes.m_3Dvideoheight = h;
        eyes.m_areaArect = {0, 0, half, h};
        eyes.m_areaBrect = {half, 0, 2 * half, h};
    }
    eyes.m_area3Drect = {0, 0, eyes.m_3Dvideowidth, eyes.m_3Dvideoheight};
    return eyes;
}

}  // namespace kav::playcontrol
