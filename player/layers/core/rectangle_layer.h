#pragma once
// TVD3D_FrameRectangle: a filled rectangle of one colour; `Alpha` is in percent, 0 draws nothing.
#include <array>

#include "player/layers/core/coloured_layer.h"

namespace kav::layers {

class TVD3D_FrameRectangle : public TColouredLayer {
  public:
    TVD3D_FrameRectangle() : TColouredLayer(100) {}

    void Create(const sRectangleInfo& info);
    // With an opacity above 0 computes the 4 vertices and puts them into a new vertex buffer; with 0
    // releases the buffer.
    void Initialize();
    // Draws the rectangle when the vertex buffer exists; answers 1 whatever happens.
    kav::d3d::HResult Render();
    void ondevicelost();
    void ondevicereset();
    void Destory();

    int32_t clr() const { return m_clr; }
    void set_clr(int32_t v) { m_clr = v; }

    const std::array<TFrameVertex, 4>& vertices() const { return f_Rectangle_vertices; }
    const VertexBufferPtr& vertex_buffer() const { return m_Rectanglebuffer; }

  private:
    std::array<TFrameVertex, 4> f_Rectangle_vertices{};
    int32_t m_clr = 0;
    VertexBufferPtr m_Rectanglebuffer;
    bool m_hasVertices = false;  // the last Initialize computed vertices
};

}  // namespace kav::layers
