#pragma once
// The quad the benchmarks draw over a whole target: four pre-transformed vertices with a diffuse colour
// and one texture coordinate, laid half a texel in so that texels land on pixels one to one.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/d3d/device.h"

namespace kav::bench {

struct QuadVertex {
    float x, y, z, rhw;
    uint32_t diffuse;
    float u, v;
};

// Draw it as a fan of two triangles with the stride sizeof(QuadVertex) and kFvfTexturedQuad.
inline std::shared_ptr<d3d::VertexBuffer> FullScreenQuad(d3d::Device& device, int width, int height,
                                                         uint32_t diffuse = 0xFFFFFFFFu) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float du = 0.5f / w, dv = 0.5f / h;
    const std::array<QuadVertex, 4> corners = {
        QuadVertex{0, 0, 0.5f, 1, diffuse, du, dv}, QuadVertex{w, 0, 0.5f, 1, diffuse, 1 + du, dv},
        QuadVertex{w, h, 0.5f, 1, diffuse, 1 + du, 1 + dv}, QuadVertex{0, h, 0.5f, 1, diffuse, du, 1 + dv}};
    std::shared_ptr<d3d::VertexBuffer> quad;
    device.CreateVertexBuffer(sizeof corners, d3d::kUsageWriteOnly, d3d::kFvfTexturedQuad, d3d::Pool::Default,
                              quad);
    quad->Fill(std::as_bytes(std::span(corners)));
    return quad;
}

}  // namespace kav::bench
