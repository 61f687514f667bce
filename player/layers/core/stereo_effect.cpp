/*
 * Builds the effect for an output mode: the mode gives the name, the device creates the effect by
 * it, and the start values go in through the handles just looked up.
 */
#include "player/layers/core/stereo_effect.h"

#include <cstdio>

namespace kav::layers {

using namespace kav::d3d;

std::string StereoEffectName(int32_t mode) {
    char name[24];
    // The names count from 1: mode 16 gives 3D_Color_17.
    std::snprintf(name, sizeof name, "3D_Color_%02d", mode + 1);
    return name;
}

HResult LoadStereoEffect(Device& device, int32_t mode, int32_t width, int32_t height,
                         TStereoEffectHandles& out) {
    std::shared_ptr<Effect> effect;
    const HResult hr = device.CreateEffect(StereoEffectName(mode), effect);
    // A creation that reports success but gives no effect must still fail, as the lines below use
    // the effect unchecked.
    if (Failed(hr) || !effect) return Failed(hr) ? hr : kFail;
    effect->SetTechnique(kTechniqueName);
    TStereoEffectHandles loaded{.effect = effect,
                                .textureA = effect->GetParameterByName("base_Texa"),
                                .textureB = effect->GetParameterByName("base_Texb"),
                                .numberOfW = effect->GetParameterByName("NumberOfW"),
                                .numberOfH = effect->GetParameterByName("NumberOfH"),
                                .pageF = effect->GetParameterByName("Pagechange")};
    if (mode == kStereoRowInterleave || mode == kStereoColumnInterleave) {
        if (loaded.numberOfW) effect->SetFloat(loaded.numberOfW, static_cast<float>(width));
        if (loaded.numberOfH) effect->SetFloat(loaded.numberOfH, static_cast<float>(height));
    }
    if (mode == kStereoPageFlipping && loaded.pageF) effect->SetFloat(loaded.pageF, 1.0f);
    // Filled in only here, so a failed load leaves the caller's handles as they were.
    out = std::move(loaded);
    return hr;
}

}  // namespace kav::layers
