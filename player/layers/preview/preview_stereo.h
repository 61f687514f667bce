#pragma once
// The stereo output of a live video preview on the edit canvas: the two eye pictures of a stereoscopic
// video drawn through the effect of the chosen 3D output mode ("3D_Color_01" .. "3D_Color_19"). One
// per area preview layer; the layer calls it under its object lock.
#include <cstdint>
#include <memory>
#include <string>

#include "player/layers/core/layer_types.h"
#include "player/layers/core/stereo_effect.h"

namespace kav::layers {

class TPreviewStereo {
  public:
    // set3Dshadereffect: loads the effect of `mode` when it differs from the current one; `width` x
    // `height` is the live picture's size (the interleave modes count their rows and columns in it).
    void set3Dshadereffect(kav::d3d::Device& device, int32_t mode, int32_t width, int32_t height);
    // One stereo frame of `left` and `right` through `quad` into the current target; 1 when the effect
    // is not ready or a draw failed.
    int32_t Draw(kav::d3d::Device& device, const VertexBufferPtr& quad, const TexturePtr& left,
                 const TexturePtr& right);

    void OnLostDevice();
    void OnResetDevice();
    void Release();

    // Read-only views.
    int32_t mode() const { return g_video3DEffect; }
    // Set while no effect is ready (loading, or the load failed): the layer shows its last picture.
    bool initialising() const { return g_video3dinit; }
    bool pagechanged() const { return g_video3Dpagechanged; }

  private:
    void init3Dshader(kav::d3d::Device& device, int32_t width, int32_t height);

    // --- Owned by the layer that holds it, used under that layer's object lock.
    std::shared_ptr<kav::d3d::Effect> g_ffmpeg3DpEffect;
    kav::d3d::ParamHandle g_ffmpeg3DTextureA, g_ffmpeg3DTextureB, g_ffmpeg3DNumberOfW, g_ffmpeg3DNumberOfH,
        g_ffmpeg3DPageF;
    int32_t g_video3DEffect = -1;
    bool g_video3dinit = false;
    bool g_video3Dpagechanged = false;
};

}  // namespace kav::layers
