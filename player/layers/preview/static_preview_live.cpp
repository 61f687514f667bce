// The live and animated draws of the area preview layer: the live picture of a preview channel by the
// area's rotation, a stereo pair through the 3D output effect, and the picture's entry effect.
#include <algorithm>
#include <cmath>

#include "player/layers/core/quad.h"
#include "player/layers/preview/static_preview.h"

namespace kav::layers {

using namespace kav::d3d;

namespace {

// Opacity goes into the top byte and the lower 24 bits stay 0xFF0000. The percentage is clamped
// first, so a value outside 0..100 cannot spill into the colour bits. For example 50 gives 127.5,
// rounded to 128, hence 0x80FF0000.
uint32_t LiveDiffuse(int32_t percent) {
    const int a = static_cast<int>(std::lround(std::clamp(percent, 0, 100) / 100.0 * 255.0));
    return (static_cast<uint32_t>(a) << 24) | 0x00FF0000u;
}

}  // namespace

TQuadVertices MakeLiveQuadVertices(const TQuadVertices& previous, int32_t x, int32_t y, int32_t cx,
                                   int32_t cy, int32_t border, int32_t rotate, uint32_t color) {
    const auto L = static_cast<float>(x + border);
    const auto T = static_cast<float>(y + border);
    const auto R = static_cast<float>(cx - border);
    const auto B = static_cast<float>(cy - border);
    struct Corner {
        float x, y;
    };
    // Corners are listed in picture order (top-left, top-right, bottom-right, bottom-left) to pair
    // with the fixed uv table below; only the screen positions change with the rotation. With code
    // 2 the picture's top-left goes to (R, T) and its top-right to (R, B), so the top edge runs
    // down the right side.
    std::array<Corner, 4> corners{};
    switch (rotate) {
        case 0:
            corners = {{{L, T}, {R, T}, {R, B}, {L, B}}};
            break;
        case 1:
            corners = {{{L, B}, {R, B}, {R, T}, {L, T}}};
            break;
        case 2:
            corners = {{{R, T}, {R, B}, {L, B}, {L, T}}};
            break;
        case 3:
            corners = {{{L, B}, {L, T}, {R, T}, {R, B}}};
            break;
        default:
            // The old quad comes back whole, so a new rectangle, border or colour is ignored too.
            return previous;
    }
    // Shifts the texture coordinates by half a pixel of the quad: 100 wide gives 0.005. The test
    // avoids dividing by zero when the border uses up the area.
    const float du = R > L ? 0.5f / (R - L) : 0.0f;
    const float dv = B > T ? 0.5f / (B - T) : 0.0f;
    constexpr std::array<std::array<float, 2>, 4> uv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    TQuadVertices v{};
    for (size_t i = 0; i < 4; ++i)
        v[i] = TBmpVertex{corners[i].x, corners[i].y, 0.5f, 1.0f, color, uv[i][0] + du, uv[i][1] + dv};
    return v;
}

void TVD3D_FrameStaticPreview::Initializevideo() {
    // Rectangle, border, rotation and opacity are baked into the vertices, so a change to one of
    // them shows only after this has run again.
    f_video_vertices = MakeLiveQuadVertices(f_video_vertices, m_x, m_y, m_cx, m_cy, m_border, m_rotate,
                                            LiveDiffuse(m_bAlpha));
    // Built before the lock is taken, so a draw waits only for the pointer swap. Without a device
    // the buffer becomes null and the live draws return 1.
    VertexBufferPtr buffer = m_pd3dDevice ? CreateQuadBuffer(*m_pd3dDevice, f_video_vertices) : nullptr;
    std::lock_guard guard(FObjectLock);
    m_videobuffer = std::move(buffer);
}

void TVD3D_FrameStaticPreview::set_video_Texture(TexturePtr texture) {
    std::lock_guard guard(FObjectLock);
    m_video_Texture = std::move(texture);
}

void TVD3D_FrameStaticPreview::set_stereo_pair(TexturePtr left, TexturePtr right) {
    std::lock_guard guard(FObjectLock);
    m_video_Texture3DL = std::move(left);
    m_video_Texture3DR = std::move(right);
}

void TVD3D_FrameStaticPreview::set_picker(TransitionPicker picker) {
    std::lock_guard guard(FObjectLock);
    // Replaces the whole transition object, so an effect set up by setpic_shadereffect has to be
    // configured again afterwards.
    m_pictransition = TPreviewPicTransition(std::move(picker));
}

int32_t TVD3D_FrameStaticPreview::videoRender() {
    if (!m_pd3dDevice) return 1;
    Device& d = *m_pd3dDevice;
    std::lock_guard guard(FObjectLock);
    if (!m_videobuffer || !m_bmpborderbuffer || !m_border_Texture || !m_bmpbuffer) return 1;
    // While the content is replaced the last live picture stays.
    const TexturePtr picture = m_changfile ? m_tmp_Texture : m_video_Texture;
    if (picture) {
        d.SetTexture(nullptr);
        if (Failed(DrawTexturedQuad(d, m_videobuffer, picture))) return 1;
    }
    // Keeps a reference to the picture just drawn; once m_changfile is set, this is what the draw
    // above repeats.
    if (!m_changfile) {
        m_tmp_Texture = m_video_Texture;
        m_static_Texture = m_video_Texture;
    }
    return Failed(DrawTexturedQuad(d, m_bmpborderbuffer, m_border_Texture)) ? 1 : 0;
}

void TVD3D_FrameStaticPreview::set3Dshadereffect(int32_t mode) {
    if (!m_pd3dDevice) return;
    std::lock_guard guard(FObjectLock);
    // The border is taken off both sides, matching the live quad: width 100 with border 3 gives
    // 94, while width 4 would give -2 and becomes 0.
    m_stereo.set3Dshadereffect(*m_pd3dDevice, mode, std::max(0, m_cx - m_x - 2 * m_border),
                               std::max(0, m_cy - m_y - 2 * m_border));
}

int32_t TVD3D_FrameStaticPreview::videoRender_3D() {
    if (!m_pd3dDevice) return 1;
    Device& d = *m_pd3dDevice;
    std::lock_guard guard(FObjectLock);
    if (!m_videobuffer || !m_bmpborderbuffer || !m_border_Texture || !m_bmpbuffer) return 1;
    if (m_changfile || m_stereo.initialising()) {
        // No effect yet (or none could be made): the last picture stays.
        if (m_tmp_Texture && Failed(DrawTexturedQuad(d, m_videobuffer, m_tmp_Texture))) return 1;
    } else {
        d.SetTexture(nullptr);
        // When the effect fails, the last kept picture is drawn flat instead, and the result of
        // that fallback is not reported.
        if (m_stereo.Draw(d, m_videobuffer, m_video_Texture3DL, m_video_Texture3DR) != 0 && m_tmp_Texture)
            DrawTexturedQuad(d, m_videobuffer, m_tmp_Texture);
        // The right picture serves as the later fallback; a missing one leaves the earlier
        // fallback in place.
        if (m_video_Texture3DR) m_tmp_Texture = m_video_Texture3DR;
    }
    return Failed(DrawTexturedQuad(d, m_bmpborderbuffer, m_border_Texture)) ? 1 : 0;
}

void TVD3D_FrameStaticPreview::setpic_shadereffect(int32_t stunt, int32_t direction, int32_t speed,
                                                   int32_t interval, bool change) {
    if (!m_pd3dDevice) return;
    std::lock_guard guard(FObjectLock);
    m_pictransition.setpic_shadereffect(*m_pd3dDevice, Width(), Height(), stunt, direction, speed, interval,
                                        change);
}

int32_t TVD3D_FrameStaticPreview::finalrender_picdyn() {
    if (!m_pd3dDevice) return 1;
    Device& d = *m_pd3dDevice;
    std::lock_guard guard(FObjectLock);
    if (!m_staticback_Texture || !g_final_image) return 1;
    const auto remembered = d.GetRenderTarget();
    if (Failed(d.SetRenderTarget(m_staticback_Texture->GetSurfaceLevel()))) return 1;
    d.Clear({}, 0x00FFFFFFu);
    // Stays 1 without a content quad, yet the cleared back texture and the border are still drawn.
    int32_t result = 1;
    if (m_bmpbuffer) result = m_pictransition.Render_pic(d, m_bmpbuffer, m_static_bmp_Texture);
    // The target must be put back before the next draw, which samples m_staticback_Texture: a
    // texture cannot be read while it is being rendered to.
    d.SetRenderTarget(remembered);
    if (Failed(DrawTexturedQuad(d, g_final_image, m_staticback_Texture))) return 1;
    if (m_bmpborderbuffer && m_border_Texture) DrawTexturedQuad(d, m_bmpborderbuffer, m_border_Texture);
    return result;
}

}  // namespace kav::layers
