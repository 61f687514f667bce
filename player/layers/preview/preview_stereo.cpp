#include "player/layers/preview/preview_stereo.h"

#include <cstdio>
#include <exception>

#include "platform/d3d/d3dx.h"
#include "player/layers/core/layer_log.h"
#include "player/layers/core/quad.h"

namespace kav::layers {

using namespace kav::d3d;

std::string StereoPreviewEffectName(int32_t mode) {
    char name[24];
    std::snprintf(name, sizeof name, "3D_Color_%02d", mode + 1);
    return name;
}

void TPreviewStereo::set3Dshadereffect(Device& device, int32_t mode, int32_t width, int32_t height) {
    if (mode == g_video3DEffect) return;
    g_video3DEffect = mode;
    init3Dshader(device, width, height);
}

void TPreviewStereo::init3Dshader(Device& device, int32_t width, int32_t height) {
    g_video3dinit = true;
    Release();
    const std::string name = StereoPreviewEffectName(g_video3DEffect);
    try {
        std::shared_ptr<Effect> effect;
        const HResult hr = g_video3DEffect >= 0 && g_video3DEffect < kStereoOutputModes
                               ? device.CreateEffect(name, effect)
                               : kInvalidCall;
        if (Failed(hr) || !effect) {
            // The layer keeps showing its last picture.
            LayerLogInfo(name + " StaticPreview effectx create error!_" + std::to_string(hr));
            return;
        }
        g_ffmpeg3DpEffect = effect;
        effect->SetTechnique(kTechniqueName);
        g_ffmpeg3DTextureA = effect->GetParameterByName("base_Texa");
        g_ffmpeg3DTextureB = effect->GetParameterByName("base_Texb");
        g_ffmpeg3DNumberOfW = effect->GetParameterByName("NumberOfW");
        g_ffmpeg3DNumberOfH = effect->GetParameterByName("NumberOfH");
        g_ffmpeg3DPageF = effect->GetParameterByName("Pagechange");
        if (g_video3DEffect == static_cast<int32_t>(StereoOutputMode::RowInterleave) ||
            g_video3DEffect == static_cast<int32_t>(StereoOutputMode::ColumnInterleave)) {
            if (g_ffmpeg3DNumberOfW) effect->SetFloat(g_ffmpeg3DNumberOfW, static_cast<float>(width));
            if (g_ffmpeg3DNumberOfH) effect->SetFloat(g_ffmpeg3DNumberOfH, static_cast<float>(height));
        }
        if (g_video3DEffect == static_cast<int32_t>(StereoOutputMode::PageFlipping)) {
            g_video3Dpagechanged = true;
            if (g_ffmpeg3DPageF) effect->SetFloat(g_ffmpeg3DPageF, 1.0f);
        }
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
    if (g_video3DEffect == static_cast<int32_t>(StereoOutputMode::PageFlipping) && g_ffmpeg3DPageF) {
        // The two eyes alternate frame by frame.
        g_video3Dpagechanged = !g_video3Dpagechanged;
        effect.SetFloat(g_ffmpeg3DPageF, g_video3Dpagechanged ? 1.0f : 0.0f);
    }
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
    g_ffmpeg3DTextureA = g_ffmpeg3DTextureB = g_ffmpeg3DNumberOfW = g_ffmpeg3DNumberOfH = g_ffmpeg3DPageF =
        std::nullopt;
}

}  // namespace kav::layers
