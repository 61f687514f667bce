#pragma once
// The effect of a picture layer and its parameter handles, with the two ways of loading it: a
// transition between two pictures, or a movement of pictures.
#include <mutex>
#include <optional>
#include <string>

#include "player/layers/core/layer_types.h"

namespace kav::layers {

// How a transition effect is loaded.
struct TTransitionOptions {
    float alpha = 1.0f;                   // "Alpha"
    std::optional<bool> useAlphaA;        // "fUseAlphaTexa"; left as the effect has it when empty
    bool useAlphaB = false;               // "fUseAlphaTexb"
    std::optional<int> playLength = 192;  // "PlayLength"; not looked up when empty
    // A failed load writes its log lines, and an exception counts as a failed load (`m_error`);
    // otherwise nothing is logged and exceptions pass to the caller.
    bool logAndCatch = true;
};

// The mask picture of a mask transition, the built-in picture `resource` ("bmsk1" ..) at its own size
// (the effect stretches it over the quad); null when there is no such picture.
TexturePtr LoadMaskPicture(kav::d3d::Device& device, const std::string& resource);

// What a kind of layer logs after the effect's name when its effect cannot be made or set up.
struct EffectLogTexts {
    std::string transitionFailed;  // a transition effect not made; followed by "_" and the result code
    bool compileErrors = true;     // ... and before it the name with " pcomplineErrors error!", after it
                                   //     the reason
    std::string transitionThrew;   // a transition's set-up that threw
    bool threwCode = true;         // ... followed by "_" and the result code
    std::string movementFailed;    // a movement effect not made; followed by "_" and the result code
    std::string movementThrew = " effectx except error!";

    // The lines of the page-sequence family, naming the layer kind `name` ("BmpMutil", ...).
    static EffectLogTexts Named(const std::string& name);
};

class TLayerEffect {
  public:
    // `logName` names the layer kind in the log lines (see EffectLogTexts::Named).
    explicit TLayerEffect(const std::string& logName = "BmpMutil") : m_log(EffectLogTexts::Named(logName)) {}

    // Loads the transition effect `m_fxname` under `lock`: technique "Screen_AlignedQuad", the
    // parameter handles, "NumberOfBlinds" 5, "Alpha" := alpha, "fUseAlphaTexb" := showAlpha_b,
    // "PlayLength" 192 and, when it takes one, the mask picture `m_ResMaskfile`. On failure
    // `g_shader_error` is set and no effect is kept. True when loaded.
    bool load_transitions(kav::d3d::Device& device, std::mutex& lock, float alpha, bool showAlpha_b);
    // Loads the transition effect `m_fxname` as `options` say, without taking a lock: technique
    // "Screen_AlignedQuad", the parameter handles, "NumberOfBlinds" 5 and the values of `options`
    // on the parameters the effect declares, and the mask picture as above.
    bool load_transitions(kav::d3d::Device& device, const TTransitionOptions& options);

    // Loads the movement effect `m_fxname` under `lock`: "PlayLength" := playLength, "Alpha" := 1.
    bool load_transitions_scroll(kav::d3d::Device& device, std::mutex& lock, int playLength);

    // Sets "Progress" and the incoming picture, and in the second form the outgoing picture too (also
    // when null), on the parameters the loaded effect declares.
    void SetFrameParameters(float progress, const TexturePtr& incoming);
    void SetFrameParameters(float progress, const TexturePtr& incoming, const TexturePtr& outgoing);
    // Sets the mask picture `m_pTexture_mask` (also when null) when the effect declares "mask_Input".
    void SetMaskParameter();

    void Release();
    void OnLostDevice();
    void OnResetDevice();

    std::string m_fxname;
    std::string m_ResMaskfile;
    EffectLogTexts m_log;

    std::shared_ptr<kav::d3d::Effect> g_pEffect;
    bool g_hTechniqueRenderScene = false;
    kav::d3d::ParamHandle BaseTexturehandel1;  // incoming picture ("base_Tex" or "base_Texa")
    kav::d3d::ParamHandle BaseTexturehandel2;  // outgoing picture ("base_Texb")
    kav::d3d::ParamHandle BaseTexturemask;     // "mask_Input"
    kav::d3d::ParamHandle ProgressHandle;
    kav::d3d::ParamHandle ProgressBHandle;
    kav::d3d::ParamHandle NumberOfBlinds;
    kav::d3d::ParamHandle AlphaHandle;
    kav::d3d::ParamHandle PlayLength;
    kav::d3d::ParamHandle UseAlpha_a;
    kav::d3d::ParamHandle UseAlpha_b;
    TexturePtr m_pTexture_mask;

    bool m_error = false;
    bool g_shader_error = false;

  private:
    void ClearHandles();
};

}  // namespace kav::layers
