#pragma once
// The stereoscopic members of the video texture: two eye textures refreshed from every decoded
// picture, the queue that decides which eye is bound to which effect input, and the stereo pass that
// renders the pair through the effect of the output method into the output texture.
#include <deque>

#include "player/layers/core/layer_types.h"
#include "player/video/stereo/stereo_geometry.h"

namespace kav::playcontrol {

using kav::layers::TexturePtr;
using kav::layers::VertexBufferPtr;

class TStereoOutput {
  public:
    // Settings from the creation record.
    bool m_stereo3d = false;
    bool m_stereo3dswap = false;
    int32_t m_stereo3dinput = kStereoSideBySide;
    int32_t m_stereo3doutput = 0;

    // Creates the two output textures of the show size and keeps their surfaces.
    void create3Dtexture(kav::d3d::Device& device, int32_t showWidth, int32_t showHeight);
    // Creates the effect of the output method; logs and keeps no effect on failure.
    kav::d3d::HResult load3Deffect(kav::d3d::Device& device);
    void free3Deffect();

    // Eye size and rectangles of a decoded picture of w x h, and eye textures of that size.
    void SetupEyes(kav::d3d::Device& device, int32_t w, int32_t h);
    // Cuts the two eye images out of the converted frame `frame` through `scratch` (scaled onto
    // `scratchRect`), then queues the pair in binding order.
    void CopyEyes(kav::d3d::Device& device, kav::d3d::Surface& frame, kav::d3d::Surface& scratch,
                  const kav::d3d::Rect& scratchRect);

    // One stereo pass into the current render target.
    kav::d3d::HResult draw3DScene(kav::d3d::Device& device, const VertexBufferPtr& quad);
    // Runs the pass into the output target and puts its result into the output texture: fitted onto
    // `fitRect` over black with `aspect`, else onto `areaRect`. The output texture.
    TexturePtr RenderOutput(kav::d3d::Device& device, const VertexBufferPtr& quad, bool aspect,
                            const kav::d3d::Rect& areaRect, const kav::d3d::Rect& fitRect);

    void ondevicelost();
    void ondevicereset(kav::d3d::Device& device);

    bool HasEffect() const { return g_ffmpeg3DpEffect != nullptr; }
    bool EyesKnown() const { return m_eyes.m_3Dvideowidth > 0 && m_eyes.m_3Dvideoheight > 0; }
    const TStereoEyes& eyes() const { return m_eyes; }
    const std::deque<TexturePtr>& queue() const { return m_ffplayframe_Queue; }
    const TexturePtr& Texture3DL() const { return m_Texture3DL; }
    const TexturePtr& Texture3DR() const { return m_Texture3DR; }
    const TexturePtr& video_3DTexture() const { return m_video_3DTexture; }
    const TexturePtr& video_3DTexturedst() const { return m_video_3DTexturedst; }
    const std::shared_ptr<kav::d3d::Effect>& effect() const { return g_ffmpeg3DpEffect; }
    bool pagechanged() const { return g_video3Dpagechanged; }

    // The queue keeps at most this many entries (three pairs); older pairs are dropped first.
    static constexpr size_t kQueueLimit = 6;

  private:
    void CreateEyeTextures(kav::d3d::Device& device);

    int32_t m_showwidth = 0;
    int32_t m_showheight = 0;
    TStereoEyes m_eyes;
    TexturePtr m_video_3DTexture;
    TexturePtr m_video_3DTexturedst;
    std::shared_ptr<kav::d3d::Surface> m_video_3Dsurface;
    std::shared_ptr<kav::d3d::Surface> m_video_3Dsurfacedst;
    TexturePtr m_Texture3DL;
    TexturePtr m_Texture3DR;
    std::deque<TexturePtr> m_ffplayframe_Queue;

    std::shared_ptr<kav::d3d::Effect> g_ffmpeg3DpEffect;
    kav::d3d::ParamHandle g_ffmpeg3DTextureA;
    kav::d3d::ParamHandle g_ffmpeg3DTextureB;
    kav::d3d::ParamHandle g_ffmpeg3DNumberOfW;
    kav::d3d::ParamHandle g_ffmpeg3DNumberOfH;
    kav::d3d::ParamHandle g_ffmpeg3DPageF;
    bool g_video3Dpagechanged = false;
};

}  // namespace kav::playcontrol
