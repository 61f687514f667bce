#pragma once
// The effect that draws a stereoscopic pair in one of the 3D output modes ("3D_Color_01" ..
// "3D_Color_19"), shared by the video texture's stereo output and the edit canvas's live preview.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/d3d/device.h"

namespace kav::layers {

// Output modes that take extra parameters, and how many modes there are.
inline constexpr int32_t kStereoRowInterleave = 16;
inline constexpr int32_t kStereoColumnInterleave = 17;
inline constexpr int32_t kStereoPageFlipping = 18;
inline constexpr int32_t kStereoOutputModes = 19;

// "3D_Color_" followed by mode + 1 in two digits.
std::string StereoEffectName(int32_t mode);

// A loaded stereo effect and its parameter handles: the two eye pictures ("base_Texa", "base_Texb"),
// the output's columns and rows ("NumberOfW", "NumberOfH") and the page of page flipping
// ("Pagechange").
struct TStereoEffectHandles {
    std::shared_ptr<kav::d3d::Effect> effect;
    kav::d3d::ParamHandle textureA, textureB, numberOfW, numberOfH, pageF;
};

// Creates the effect of `mode`, selects its technique, looks its parameters up and gives them the
// values the mode starts with: `width` x `height` for the interleave modes, the first page for page
// flipping. Returns the creation's result (kFail when it gave no effect); `out` is set on success.
kav::d3d::HResult LoadStereoEffect(kav::d3d::Device& device, int32_t mode, int32_t width, int32_t height,
                                   TStereoEffectHandles& out);

}  // namespace kav::layers
