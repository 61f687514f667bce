/*
 * Loads a layer's effect file, finds its parameters by name and feeds them the progress and
 * textures of each frame. A load first releases the old effect and its handles, then stores the
 * new effect and looks up what it offers; parameters that are not found are skipped when values
 * are set. Transitions and scrolling movements have separate loaders because they use different
 * parameter names. Both report failure by returning false, though the transition loader can be
 * told to pass exceptions on.
 */
#include "player/layers/core/layer_effect.h"

#include <exception>

#include "platform/d3d/d3dx.h"
#include "platform/win/resources.h"
#include "player/layers/core/layer_log.h"

namespace kav::layers {

using namespace kav::d3d;

// The result stays null when the resource is not found. The managed pool lets Direct3D restore the
// mask after a device reset, so the device loss handlers need not touch it.
TexturePtr LoadMaskPicture(Device& device, const std::string& resource) {
    TexturePtr mask;
    if (auto picture = kav::win::LoadResource(resource, "RCDATA")) {
        CreateTextureFromFileInMemoryEx(device, *picture, kSizeFromFile, kSizeFromFile, kUsageNone,
                                        Format::Unknown, Pool::Managed, TextureFilter::None, 0, nullptr,
                                        mask);
    }
    return mask;
}

EffectLogTexts EffectLogTexts::Named(const std::string& name) {
    EffectLogTexts texts;
    texts.transitionFailed = " " + name + " effectx create error!";
    texts.transitionThrew = " " + name + " effectx except error!";
    texts.movementFailed = texts.transitionFailed;
    return texts;
}

// Handles belong to the effect they were looked up in, so they must be emptied whenever that
// effect is released or replaced.
void TLayerEffect::ClearHandles() {
    g_hTechniqueRenderScene = false;
    BaseTexturehandel1 = BaseTexturehandel2 = BaseTexturemask = ProgressHandle = ProgressBHandle =
        std::nullopt;
    NumberOfBlinds = AlphaHandle = PlayLength = UseAlpha_a = UseAlpha_b = std::nullopt;
}

void TLayerEffect::Release() {
    g_pEffect.reset();
    ClearHandles();
}

void TLayerEffect::SetFrameParameters(float progress, const TexturePtr& incoming) {
    // The handle test also guards the effect pointer: the loaders store g_pEffect before looking
    // up handles, and Release empties both.
    if (ProgressHandle) g_pEffect->SetFloat(ProgressHandle, progress);
    if (BaseTexturehandel1) g_pEffect->SetTexture(BaseTexturehandel1, incoming);
}

void TLayerEffect::SetFrameParameters(float progress, const TexturePtr& incoming,
                                      const TexturePtr& outgoing) {
    SetFrameParameters(progress, incoming);
    if (BaseTexturehandel2) g_pEffect->SetTexture(BaseTexturehandel2, outgoing);
}

void TLayerEffect::SetMaskParameter() {
    if (BaseTexturemask) g_pEffect->SetTexture(BaseTexturemask, m_pTexture_mask);
}

void TLayerEffect::OnLostDevice() {
    if (g_pEffect) g_pEffect->OnLostDevice();
}

void TLayerEffect::OnResetDevice() {
    if (g_pEffect) g_pEffect->OnResetDevice();
}

bool TLayerEffect::load_transitions(Device& device, std::mutex& lock, float alpha, bool showAlpha_b) {
    g_shader_error = false;
    // The caller must not already hold this mutex, as std::mutex cannot be locked twice by one
    // thread. The overload called below takes no lock itself.
    std::lock_guard guard(lock);
    TTransitionOptions options;
    options.alpha = alpha;
    options.useAlphaB = showAlpha_b;
    return load_transitions(device, options);
}

bool TLayerEffect::load_transitions(Device& device, const TTransitionOptions& options) {
    g_shader_error = false;
    // Declared outside the try block so that the handler can log it; it still reads kOk if
    // CreateEffect itself throws.
    HResult hr = kOk;
    try {
        // The old effect goes before the new one is created, so a failed load leaves the layer
        // with no effect rather than the previous one.
        Release();
        std::shared_ptr<Effect> effect;
        hr = device.CreateEffect(m_fxname, effect);
        if (Failed(hr) || !effect) {
            if (options.logAndCatch) {
                if (m_log.compileErrors) {
                    LayerLogInfo(m_fxname + " pcomplineErrors error!");
                    LayerLogInfo(m_fxname + m_log.transitionFailed + "_" + std::to_string(hr) + "effect " +
                                 m_fxname + " not found");
                } else {
                    LayerLogInfo(m_fxname + m_log.transitionFailed + "_" + std::to_string(hr));
                }
            }
            g_shader_error = true;
            return false;
        }
        g_pEffect = effect;
        g_hTechniqueRenderScene = effect->SetTechnique(kTechniqueName);
        BaseTexturehandel1 = effect->GetParameterByName("base_Tex");
        BaseTexturehandel2 = effect->GetParameterByName("base_Texb");
        BaseTexturemask = effect->GetParameterByName("mask_Input");
        ProgressHandle = effect->GetParameterByName("Progress");
        NumberOfBlinds = effect->GetParameterByName("NumberOfBlinds");
        AlphaHandle = effect->GetParameterByName("Alpha");
        // Looked up only when a length was given. Otherwise the handle stays empty from Release,
        // which keeps the dereference of options.playLength further down valid.
        if (options.playLength) PlayLength = effect->GetParameterByName("PlayLength");
        UseAlpha_a = effect->GetParameterByName("fUseAlphaTexa");
        UseAlpha_b = effect->GetParameterByName("fUseAlphaTexb");
        if (NumberOfBlinds) effect->SetInt(NumberOfBlinds, 5);
        if (AlphaHandle) effect->SetFloat(AlphaHandle, options.alpha);
        if (UseAlpha_a && options.useAlphaA) effect->SetBool(UseAlpha_a, *options.useAlphaA);
        if (UseAlpha_b) effect->SetBool(UseAlpha_b, options.useAlphaB);
        if (PlayLength) effect->SetInt(PlayLength, *options.playLength);
        // The mask is loaded only for effects that have a mask input. Release does not drop
        // m_pTexture_mask, so a mask from an earlier load stays until replaced.
        if (BaseTexturemask && !m_ResMaskfile.empty())
            m_pTexture_mask = LoadMaskPicture(device, m_ResMaskfile);
        return true;
    } catch (const std::exception&) {
        if (!options.logAndCatch) throw;
        // An exception sets m_error as well, while a failed CreateEffect sets only g_shader_error.
        m_error = true;
        g_shader_error = true;
        LayerLogInfo(m_fxname + m_log.transitionThrew + (m_log.threwCode ? "_" + std::to_string(hr) : ""));
        return false;
    }
}

bool TLayerEffect::load_transitions_scroll(Device& device, std::mutex& lock, int playLength) {
    std::lock_guard guard(lock);
    try {
        Release();
        std::shared_ptr<Effect> effect;
        const HResult hr = device.CreateEffect(m_fxname, effect);
        if (Failed(hr) || !effect) {
            LayerLogInfo(m_fxname + m_log.movementFailed + "_" + std::to_string(hr));
            return false;
        }
        g_pEffect = effect;
        g_hTechniqueRenderScene = effect->SetTechnique(kTechniqueName);
        // The first picture is called base_Texa here but base_Tex in transitions. Mask, blinds and
        // alpha-use handles are not looked up and stay empty after Release, so SetMaskParameter
        // does nothing for a movement.
        BaseTexturehandel1 = effect->GetParameterByName("base_Texa");
        BaseTexturehandel2 = effect->GetParameterByName("base_Texb");
        PlayLength = effect->GetParameterByName("PlayLength");
        ProgressHandle = effect->GetParameterByName("Progress");
        ProgressBHandle = effect->GetParameterByName("Progress_b");
        AlphaHandle = effect->GetParameterByName("Alpha");
        if (PlayLength) effect->SetInt(PlayLength, playLength);
        if (AlphaHandle) effect->SetFloat(AlphaHandle, 1.0f);
        return true;
    } catch (const std::exception&) {
        // This loader leaves g_shader_error alone, so callers have to use the return value to
        // notice a failed load.
        m_error = true;
        LayerLogInfo(m_fxname + m_log.movementThrew);
        return false;
    }
}

}  // namespace kav::layers
