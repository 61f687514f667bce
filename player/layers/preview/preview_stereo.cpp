/*
 * Draws a pair of eye pictures through the effect of the chosen 3D output mode. set3Dshadereffect
 * loads the effect and its parameter handles when the mode changes, and Draw binds the pictures
 * and draws the quad. g_video3dinit links the two: it is raised before a load and lowered only
 * after a successful one, and Draw reports 1 while it is set.
 */
#include "player/layers/preview/preview_stereo.h"

#include <exception>

#include "platform/d3d/d3dx.h"
#include "player/layers/core/layer_log.h"
#include "player/layers/core/quad.h"

namespace kav::layers {

using namespace kav::d3d;

void TPreviewStereo::set3Dshadereffect(Device& device, int32_t mode, int32_t width, int32_t height) {
    // A mode that failed to load is remembered as well, so repeated calls with it do not load and
    // log every time. The size counts only when a load takes place.
    if (mode == g_video3DEffect) return;
    g_video3DEffect = mode;
    init3Dshader(device, width, height);
}

void TPreviewStereo::init3Dshader(Device& device, int32_t width, int32_t height) {
    g_video3dinit = true;
    Release();
    try {
        // Loading into a local set keeps the members empty when the load fails. A mode out of
        // range takes the same failure path.
        TStereoEffectHandles loaded;
        const HResult hr = g_video3DEffect >= 0 && g_video3DEffect < kStereoOutputModes
                               ? LoadStereoEffect(device, g_video3DEffect, width, height, loaded)
                               : kInvalidCall;
        if (Failed(hr)) {
            // The layer keeps showing its last picture.
            LayerLogInfo(StereoEffectName(g_video3DEffect) + " StaticPreview effectx create error!_" +
                         std::to_string(hr));
            return;
        }
        g_ffmpeg3DpEffect = loaded.effect;
        g_ffmpeg3DTextureA = loaded.textureA;
        g_ffmpeg3DTextureB = loaded.textureB;
        g_ffmpeg3DNumberOfW = loaded.numberOfW;
        g_ffmpeg3DNumberOfH = loaded.numberOfH;
        g_ffmpeg3DPageF = loaded.pageF;
        if (g_video3DEffect == kStereoPageFlipping) g_video3Dpagechanged = true;
    } catch (const std::exception&) {
        g_ffmpeg3DpEffect.reset();
        return;
    }
    g_video3dinit = false;
}

int32_t TPreviewStereo::Draw(Device& device, const VertexBufferPtr& quad, const TexturePtr& left,
                             const TexturePtr& right) {
    if (g_video3dinit || !g_ffmpeg3DpEffect || !quad || !left || !right) return 1;
    Effect& effect = *g_ffmpeg3DpEffect;
    if (g_video3DEffect == kStereoPageFlipping && g_ffmpeg3DPageF) {
        // The two eyes alternate frame by frame.
        g_video3Dpagechanged = !g_video3Dpagechanged;
        effect.SetFloat(g_ffmpeg3DPageF, g_video3Dpagechanged ? 1.0f : 0.0f);
    }
    // A handle may be empty, in which case that picture is not bound.
    if (g_ffmpeg3DTextureA) effect.SetTexture(g_ffmpeg3DTextureA, left);
    if (g_ffmpeg3DTextureB) effect.SetTexture(g_ffmpeg3DTextureB, right);
    return Failed(DrawQuadThroughEffect(device, effect, quad)) ? 1 : 0;
}

void TPreviewStereo::OnLostDevice() {
    if (g_ffmpeg3DpEffect) g_ffmpeg3DpEffect->OnLostDevice();
}

void TPreviewStereo::OnResetDevice() {
    if (g_ffmpeg3DpEffect) g_ffmpeg3DpEffect->OnResetDevice();
}

void TPreviewStereo::Release() {
    g_ffmpeg3DpEffect.reset();
    // The handles belong to the effect just released and must not be used with the next one.
    g_ffmpeg3DTextureA = g_ffmpeg3DTextureB = g_ffmpeg3DNumberOfW = g_ffmpeg3DNumberOfH = g_ffmpeg3DPageF =
        std::nullopt;
}

}  // namespace kav::layers
