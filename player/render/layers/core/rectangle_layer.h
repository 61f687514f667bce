#pragma once
// TVD3D_FrameRectangle: a filled rectangle of one colour; opacity in percent, 0 draws nothing.
#include <array>

#include "player/render/layers/core/layer_types.h"

namespace kav::layers {

class TVD3D_FrameRectangle {
  public:
    void Create(const sRectangleInfo& info);
    // With an opacity above 0 computes the 4 vertices and puts them into a new vertex buffer; with 0
    // releases the buffer.
    void Initialize();
    // Draws the rectangle when the vertex buffer exists; answers 1 whatever happens.
    kav::d3d::HResult Render();
    void ondevicelost();
    void ondevicereset();
    void Destory();

    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }
    int32_t cx() const { return m_cx; }
    int32_t cy() const { return m_cy; }
    int32_t clr() const { return m_clr; }
    int32_t Alpha() const { return m_bAlpha; }
    void set_X(int32_t v) { m_x = v; }
    void set_Y(int32_t v) { m_y = v; }
    void set_cx(int32_t v) { m_cx = v; }
    void set_cy(int32_t v) { m_cy = v; }
    void set_clr(int32_t v) { m_clr = v; }
    void set_Alpha(int32_t v) { m_bAlpha = v; }

    const std::array<TFrameVertex, 4>& vertices() const { return f_Rectangle_vertices; }
    const VertexBufferPtr& vertex_buffer() const { return m_Rectanglebuffer; }

  private:
    std::array<TFrameVertex, 4> f_Rectangle_vertices{};
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_cx = 0;
    int32_t m_cy = 0;
    int32_t m_clr = 0;
    int32_t m_bAlpha = 100;
    DevicePtr m_pd3dDevice;
    VertexBufferPtr m_Rectanglebuffer;
    bool m_hasVertices = false;  // the last Initialize computed vertices
};

}  // namespace kav::layers
