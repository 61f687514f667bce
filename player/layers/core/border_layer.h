#pragma once
// TVD3D_FrameBorder: a rectangular ring of one colour, drawn as one strip of 8 triangles; `Alpha`
// is 0..255.
#include <array>

#include "player/layers/core/coloured_layer.h"

namespace kav::layers {

class TVD3D_FrameBorder : public TColouredLayer {
  public:
    TVD3D_FrameBorder() : TColouredLayer(255) {}

    void Create(const sFrameInfo& info);
    // Computes the 10 ring vertices and puts them into a new vertex buffer.
    void Initialize();
    // Draws the ring when the vertex buffer exists; answers 1 whatever happens.
    kav::d3d::HResult Render();
    void ondevicelost();
    void ondevicereset();
    void Destory();

    int32_t border() const { return m_border; }
    int32_t border_clr() const { return m_border_clr; }
    void set_border(int32_t v) { m_border = v; }
    void set_border_clr(int32_t v) { m_border_clr = v; }

    const std::array<TFrameVertex, 10>& vertices() const { return f_frame_vertices; }
    const VertexBufferPtr& vertex_buffer() const { return m_framebuffer; }

  private:
    std::array<TFrameVertex, 10> f_frame_vertices{};
    int32_t m_border = 0;
    int32_t m_border_clr = 0;
    VertexBufferPtr m_framebuffer;
};

}  // namespace kav::layers
