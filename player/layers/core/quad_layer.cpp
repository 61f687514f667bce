/*
 * Keeps a layer's quad as vertices in memory and as a device buffer, and draws it plainly or
 * through an effect. The vertices outlive a lost device, so ResetDevice can recreate the buffer
 * that LoseDevice dropped without computing the rectangle again. Drawing needs a device.
 */
#include "player/layers/core/quad_layer.h"

#include "player/layers/core/quad.h"

namespace kav::layers {

using namespace kav::d3d;

namespace {
constexpr uint32_t kQuadColor = 0xFFFF0000u;
}

void TQuadLayer::BuildQuad(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour) {
    f_bmp_vertices = MakeQuadVertices(left, top, right, bottom, colour);
    // Dropped first so that, without a device, no buffer with the former rectangle remains.
    m_bmpbuffer.reset();
    RebuildQuadBuffer();
}

void TQuadLayer::BuildQuad() {
    BuildQuad(m_x, m_y, m_cx, m_cy, kQuadColor);
}

void TQuadLayer::RebuildQuadBuffer() {
    if (m_pd3dDevice) m_bmpbuffer = CreateQuadBuffer(*m_pd3dDevice, f_bmp_vertices);
}

void TQuadLayer::LoseDevice(TLayerEffect& effect) {
    // Default-pool buffers must be released before a Direct3D 9 device can be reset.
    m_bmpbuffer.reset();
    effect.OnLostDevice();
}

void TQuadLayer::ResetDevice(TLayerEffect& effect) {
    if (!m_pd3dDevice) return;
    RebuildQuadBuffer();
    effect.OnResetDevice();
}

HResult TQuadLayer::DrawPlain(const TexturePtr& texture) {
    return DrawTexturedQuad(*m_pd3dDevice, m_bmpbuffer, texture);
}

HResult TQuadLayer::DrawPlainOnClearedStage(const TexturePtr& texture) {
    m_pd3dDevice->SetTexture(nullptr);
    return DrawPlain(texture);
}

HResult TQuadLayer::DrawThroughEffect(TLayerEffect& effect, float progress, const TexturePtr& incoming) {
    effect.SetFrameParameters(progress, incoming);
    return DrawThroughEffect(effect);
}

HResult TQuadLayer::DrawThroughEffect(TLayerEffect& effect, float progress, const TexturePtr& incoming,
                                      const TexturePtr& outgoing) {
    effect.SetFrameParameters(progress, incoming, outgoing);
    return DrawThroughEffect(effect);
}

HResult TQuadLayer::DrawThroughEffect(TLayerEffect& effect) {
    // The effect is dereferenced unchecked, so callers must have loaded it and set its parameters
    // first.
    return DrawQuadThroughEffect(*m_pd3dDevice, *effect.g_pEffect, m_bmpbuffer);
}

}  // namespace kav::layers
