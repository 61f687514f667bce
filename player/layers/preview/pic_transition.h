#pragma once
// The entry effect of a picture previewed on the edit canvas: the picture comes in over a transparent
// picture of the area's size through the transition effect of its entry effect number (with its mask
// picture where the transition takes one), is then held for the element's interval, and comes in
// again through a newly picked transition. One per area preview layer; the layer calls it under its
// object lock.
#include <cstdint>
#include <functional>
#include <string>

#include "player/layers/core/layer_effect.h"
#include "player/layers/core/layer_types.h"

namespace kav::layers {

// Picks the effect and mask resource names of entry effect `stunt` in `direction`; false when there
// is none.
using TransitionPicker =
    std::function<bool(int32_t stunt, int32_t direction, std::string& effect, std::string& mask)>;

// The program-wide transition list's pick (a random transition for stunt 0).
bool PickListedTransition(int32_t stunt, int32_t direction, std::string& effect, std::string& mask);

class TPreviewPicTransition {
  public:
    explicit TPreviewPicTransition(TransitionPicker picker = PickListedTransition);

    // setpic_shadereffect: takes the direction, the speed (progress per frame x 4) and the hold
    // interval in milliseconds; loads the transition when `change` is set or the stunt is new.
    // `width` x `height` is the area (the transparent picture's size).
    void setpic_shadereffect(kav::d3d::Device& device, int32_t width, int32_t height, int32_t stunt,
                             int32_t direction, int32_t speed, int32_t interval, bool change);
    // Render_pic: one frame of the cycle with `picture` through `quad` into the current target.
    // 0 after a complete frame, 1 when a draw failed. Without a ready effect the picture is drawn
    // plainly.
    int32_t Render_pic(kav::d3d::Device& device, const VertexBufferPtr& quad, const TexturePtr& picture);

    void OnLostDevice();
    void OnResetDevice();
    void Release();

    // Read-only views.
    bool ready() const { return g_pic_loadeffectfile; }
    bool holding() const { return g_pic_startinterval; }
    double progress() const { return g_pic_progress; }
    int32_t stunt() const { return g_pic_stunt; }
    const std::string& effectName() const { return m_effect.m_fxname; }
    const std::string& maskName() const { return m_effect.m_ResMaskfile; }
    bool hasMask() const { return m_effect.m_pTexture_mask != nullptr; }

  private:
    void picblacktexture(kav::d3d::Device& device, int32_t width, int32_t height);
    void initpicshader(kav::d3d::Device& device);

    // --- Owned by the layer that holds it, used under that layer's object lock.
    TransitionPicker m_picker;
    TLayerEffect m_effect{"StaticPreview"};
    TexturePtr m_picblack_Texture;
    bool g_pic_loadeffectfile = false;
    bool g_pic_startinterval = false;
    int32_t g_pic_stunt = -1;
    int32_t g_pic_Direction = 0;
    int32_t g_pic_runspeed = 0;
    int32_t g_pic_interval = 0;      // milliseconds
    int32_t g_pic_interval_len = 0;  // frames
    double g_pic_progress = 0;       // 0..100
};

}  // namespace kav::layers
