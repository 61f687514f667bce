#pragma once
// TQuadLayer: what every textured layer keeps and does alike: its device, its rectangle with the
// published rectangle and opacity properties, the textured quad with the vertex buffer that is
// rebuilt from the kept vertices after a device reset, and the drawing of that quad with one
// texture or through the layer's effect. The layers stay plain classes: nothing here is virtual.
#include "player/layers/core/layer_effect.h"
#include "player/layers/core/layer_types.h"

namespace kav::layers {

class TQuadLayer {
  public:
    // Published properties; the setters store only, a change takes effect at the next Initialize.
    int32_t x() const { return m_x; }
    int32_t y() const { return m_y; }
    int32_t cx() const { return m_cx; }
    int32_t cy() const { return m_cy; }
    void set_x(int32_t v) { m_x = v; }
    void set_y(int32_t v) { m_y = v; }
    void set_cx(int32_t v) { m_cx = v; }
    void set_cy(int32_t v) { m_cy = v; }
    float Alpha() const { return m_bAlpha; }
    void set_Alpha(float v) { m_bAlpha = v; }

  protected:
    explicit TQuadLayer(float alpha = 1.0f) : m_bAlpha(alpha) {}
    ~TQuadLayer() = default;
    TQuadLayer(const TQuadLayer&) = delete;
    TQuadLayer& operator=(const TQuadLayer&) = delete;

    // The device, rectangle and opacity of a creation record.
    template <class Info>
    void CopyPlacement(const Info& info) {
        m_pd3dDevice = info.d3dd;
        m_x = info.x;
        m_y = info.y;
        m_cx = info.cx;
        m_cy = info.cy;
        m_bAlpha = info.calpha;
    }

    // Keeps the quad over (left, top) - (right, bottom) and puts it into a new vertex buffer; without
    // a device the old buffer is only released.
    void BuildQuad(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t colour);
    // The quad over the rectangle, in the opaque vertex colour of the layers whose opacity is in
    // their pictures.
    void BuildQuad();
    // A new vertex buffer filled with the kept vertices (not recomputed); nothing without a device.
    void RebuildQuadBuffer();
    // Device loss and reset of a layer with an effect: the vertex buffer goes and comes back from the
    // kept vertices, and the effect follows.
    void LoseDevice(TLayerEffect& effect);
    void ResetDevice(TLayerEffect& effect);

    bool CanDraw() const { return m_pd3dDevice && m_bmpbuffer; }
    // The quad with one texture, without effect (needs CanDraw).
    kav::d3d::HResult DrawPlain(const TexturePtr& texture);
    // The same with stage 0 first set to null, as a layer redraws its last picture.
    kav::d3d::HResult DrawPlainOnClearedStage(const TexturePtr& texture);
    // The quad through the loaded effect, with "Progress" and the incoming picture set (and the
    // outgoing one, also when null, in the second form) where the effect declares them.
    kav::d3d::HResult DrawThroughEffect(TLayerEffect& effect, float progress, const TexturePtr& incoming);
    kav::d3d::HResult DrawThroughEffect(TLayerEffect& effect, float progress, const TexturePtr& incoming,
                                        const TexturePtr& outgoing);
    // The quad through the loaded effect whose parameters are set.
    kav::d3d::HResult DrawThroughEffect(TLayerEffect& effect);

    const TQuadVertices& vertices() const { return f_bmp_vertices; }
    const VertexBufferPtr& vertex_buffer() const { return m_bmpbuffer; }

    TQuadVertices f_bmp_vertices{};
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_cx = 0;
    int32_t m_cy = 0;
    float m_bAlpha;
    DevicePtr m_pd3dDevice;
    VertexBufferPtr m_bmpbuffer;
};

}  // namespace kav::layers
