#pragma once
// TVD3D_FrameBorder: a rectangular ring of one colour, drawn as one strip of 8 triangles.
#include <array>

#include "player/render/layers/core/layer_types.h"

namespace kav::layers {

class TVD3D_FrameBorder {
  public:
    void Create(const sFrameInfo& info);
    // Computes the 10 ring vertices and puts them into a new vertex buffer.
    void Initialize();
    // Draws the ring when the vertex buffer exists; answers 1 whatever happens.
    kav::d3d::HResult Render();
    void ondevicelost();
    void ondevicereset();
    void Destory();

    int32_t X() const { return m_x; }
    int32_t Y() const { return m_y; }
    int32_t cx() const { return m_cx; }
    int32_t cy() const { return m_cy; }
    int32_t border() const { return m_border; }
    int32_t border_clr() const { return m_border_clr; }
    int32_t Alpha() const { return m_bAlpha; }
    void set_X(int32_t v) { m_x = v; }
    void set_Y(int32_t v) { m_y = v; }
    void set_cx(int32_t v) { m_cx = v; }
    void set_cy(int32_t v) { m_cy = v; }
    void set_border(int32_t v) { m_border = v; }
    void set_border_clr(int32_t v) { m_border_clr = v; }
    void set_Alpha(int32_t v) { m_bAlpha = v; }

    const std::array<TFrameVertex, 10>& vertices() const { return f_frame_vertices; }
    const VertexBufferPtr& vertex_buffer() const { return m_framebuffer; }

  private:
    std::array<TFrameVertex, 10> f_frame_vertices{};
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_cx = 0;
    int32_t m_cy = 0;
    int32_t m_border = 0;
    int32_t m_border_clr = 0;
    int32_t m_bAlpha = 255;
    DevicePtr m_pd3dDevice;
    VertexBufferPtr m_framebuffer;
};

}  // namespace kav::layers
