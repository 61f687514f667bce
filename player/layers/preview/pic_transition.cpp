/*
 * Brings a picture in through a transition effect, holds it and then asks for a new transition.
 * setpic_shadereffect loads the effect and resets the cycle; each Render_pic call then advances it
 * by one frame, first by progress and then by counting hold frames. When the hold ends, Render_pic
 * sets the stunt to -1, which makes the next setpic_shadereffect load again, so the layer has to
 * keep calling both. If no effect could be loaded, the picture is drawn without one.
 */
#include "player/layers/preview/pic_transition.h"

#include <cmath>
#include <exception>

#include <QImage>

#include "platform/d3d/d3dx.h"
#include "player/foundation/shared/transition_list.h"
#include "player/layers/core/layer_log.h"
#include "player/layers/core/quad.h"

namespace kav::layers {

using namespace kav::d3d;

namespace {

// The hold is counted in frames of this many milliseconds.
constexpr int32_t kHoldFrameMs = 30;

}  // namespace

// effect and mask are written only after a successful pick; on false they keep their old contents.
bool PickListedTransition(int32_t stunt, int32_t direction, std::string& effect, std::string& mask) {
    kav::foundation::PickedTransition picked;
    if (!kav::foundation::PickTransition(stunt, direction, picked)) return false;
    effect = picked.FxName;
    mask = picked.MaskName;
    return true;
}

TPreviewPicTransition::TPreviewPicTransition(TransitionPicker picker) : m_picker(std::move(picker)) {}

void TPreviewPicTransition::setpic_shadereffect(Device& device, int32_t width, int32_t height, int32_t stunt,
                                                int32_t direction, int32_t speed, int32_t interval,
                                                bool change) {
    g_pic_Direction = direction;
    g_pic_runspeed = speed;
    g_pic_interval = interval;
    // Speed and interval apply at once, even in the middle of a cycle. A new direction alone loads
    // nothing and is used at the next pick.
    if (!change && stunt == g_pic_stunt) return;
    g_pic_stunt = stunt;
    picblacktexture(device, width, height);
    initpicshader(device);
}

void TPreviewPicTransition::picblacktexture(Device& device, int32_t width, int32_t height) {
    // The old texture goes first, so an empty area or a failed creation leaves none instead of one
    // of the wrong size.
    m_picblack_Texture.reset();
    if (width <= 0 || height <= 0) return;
    // Black keyed out: fully transparent, the picture comes in over the area's fill.
    QImage black(width, height, QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::transparent);
    if (Failed(CreateTextureFromImage(device, black, Pool::Managed, m_picblack_Texture)))
        m_picblack_Texture.reset();
}

void TPreviewPicTransition::initpicshader(Device& device) {
    g_pic_progress = 0;
    // Stays false through every early return below and is set only after a complete load; until
    // then Render_pic draws the picture plainly.
    g_pic_loadeffectfile = false;
    g_pic_startinterval = false;
    g_pic_interval_len = 0;
    m_effect.Release();
    m_effect.m_pTexture_mask.reset();
    try {
        std::string effect;
        std::string mask;
        if (!m_picker || !m_picker(g_pic_stunt, g_pic_Direction, effect, mask)) {
            LayerLogInfo("entry effect " + std::to_string(g_pic_stunt) +
                         " StaticPreview effectx create error!_" + std::to_string(kInvalidCall));
            return;
        }
        m_effect.m_fxname = effect;
        m_effect.m_ResMaskfile = mask;
        TTransitionOptions options;
        options.useAlphaB = false;
        options.playLength = 192;
        if (!m_effect.load_transitions(device, options)) return;
        g_pic_loadeffectfile = true;
    } catch (const std::exception&) {
        g_pic_loadeffectfile = false;
    }
}

int32_t TPreviewPicTransition::Render_pic(Device& device, const VertexBufferPtr& quad,
                                          const TexturePtr& picture) {
    if (!quad) return 1;
    if (!g_pic_loadeffectfile || !m_effect.g_pEffect) {
        // The transition could not be loaded: the picture shows without it.
        if (!picture) return 1;
        device.SetTexture(nullptr);
        return Failed(DrawTexturedQuad(device, quad, picture)) ? 1 : 0;
    }
    try {
        ++g_pic_interval_len;
        if (!g_pic_startinterval) {
            // The last step may overshoot: at speed 12 the progress goes 99, 102, and the second
            // is drawn as 100.
            if (std::trunc(g_pic_progress) > 100) g_pic_progress = 100;
            m_effect.SetFrameParameters(static_cast<float>(g_pic_progress), picture, m_picblack_Texture);
            m_effect.SetMaskParameter();
            if (Failed(DrawQuadThroughEffect(device, *m_effect.g_pEffect, quad))) return 1;
            // A failed draw returns before this step, so the next call repeats the same progress.
            g_pic_progress += g_pic_runspeed * 0.25;
            // The limit lies one step beyond 100 so that the finished picture is drawn before the
            // hold. At speed 10 the step is 2.5: the frame at 100 is drawn, progress becomes 102.5
            // and the hold starts. The speed must be above 0 for the cycle to get here.
            if (g_pic_progress >= 100 + g_pic_runspeed * 0.25) {
                g_pic_startinterval = true;
                g_pic_interval_len = 0;
            }
            return 0;
        }
        // An interval of 3000 ms lasts 100 frames, and one below 30 ms ends on the first hold
        // frame. The frame that ends the hold still draws the picture below.
        if (g_pic_interval_len >= g_pic_interval / kHoldFrameMs) {
            // The hold is over: the next set-up loads a transition again.
            g_pic_startinterval = false;
            g_pic_interval_len = 0;
            g_pic_progress = 0;
            g_pic_stunt = -1;
        }
        if (!picture) return 1;
        return Failed(DrawTexturedQuad(device, quad, picture)) ? 1 : 0;
    } catch (const std::exception&) {
        return 1;
    }
}

void TPreviewPicTransition::OnLostDevice() {
    m_effect.OnLostDevice();
}

void TPreviewPicTransition::OnResetDevice() {
    m_effect.OnResetDevice();
}

void TPreviewPicTransition::Release() {
    m_effect.Release();
    m_effect.m_pTexture_mask.reset();
    m_picblack_Texture.reset();
    g_pic_loadeffectfile = false;
    // Forgetting the stunt makes the next setpic_shadereffect load the transition again, even for
    // the same number.
    g_pic_stunt = -1;
}

}  // namespace kav::layers
