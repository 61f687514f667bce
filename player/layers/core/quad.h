#pragma once
// The textured quad every picture layer draws: its vertices, its vertex buffer and the two ways of
// drawing it (plain, or through an effect).
#include <span>

#include "player/layers/core/layer_types.h"

namespace kav::layers {

// The four vertices over (x, y) - (cx, cy): whole-pixel positions, z 0.5, rhw 1, texture
// coordinates shifted by half a texel.
TQuadVertices MakeQuadVertices(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t color);

// A default-pool, write-only vertex buffer of the vertices' size, filled with them; null when the
// device refuses it.
VertexBufferPtr CreateFilledVertexBuffer(kav::d3d::Device& device, std::span<const std::byte> vertices,
                                         uint32_t fvf, uint32_t usage);
VertexBufferPtr CreateQuadBuffer(kav::d3d::Device& device, const TQuadVertices& vertices);

// Draws the quad with one texture on stage 0 and clears the stage again. Each call only when the
// one before succeeded; the result of the first failing call, or kOk.
kav::d3d::HResult DrawTexturedQuad(kav::d3d::Device& device, const VertexBufferPtr& buffer,
                                   const TexturePtr& texture);

// Draws the quad once per pass of an effect whose parameters are set.
kav::d3d::HResult DrawQuadThroughEffect(kav::d3d::Device& device, kav::d3d::Effect& effect,
                                        const VertexBufferPtr& buffer);

}  // namespace kav::layers
