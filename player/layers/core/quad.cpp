/*
 * Builds the four corners of a screen rectangle, puts them into a vertex buffer and draws them as
 * two triangles, either with one texture on stage 0 or once per effect pass. Both drawing ways
 * expect the vertex layout and format that MakeQuadVertices and CreateQuadBuffer produce.
 */
#include "player/layers/core/quad.h"

namespace kav::layers {

using namespace kav::d3d;

TQuadVertices MakeQuadVertices(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t color) {
    const float w = static_cast<float>(cx - x);
    const float h = static_cast<float>(cy - y);
    // Direct3D 9 puts pixel centres on whole coordinates but texel centres on halves, so the shift
    // makes a picture of the quad's size map texel to pixel. A width of 100 gives u from 0.005 to
    // 1.005. The rectangle must not be empty, as its width and height are divisors.
    const float du = 0.5f / w;
    const float dv = 0.5f / h;
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    const auto fcx = static_cast<float>(cx), fcy = static_cast<float>(cy);
    return {TBmpVertex{fx, fy, 0.5f, 1.0f, color, du, dv}, TBmpVertex{fcx, fy, 0.5f, 1.0f, color, 1 + du, dv},
            TBmpVertex{fcx, fcy, 0.5f, 1.0f, color, 1 + du, 1 + dv},
            TBmpVertex{fx, fcy, 0.5f, 1.0f, color, du, 1 + dv}};
}

VertexBufferPtr CreateFilledVertexBuffer(Device& device, std::span<const std::byte> vertices, uint32_t fvf,
                                         uint32_t usage) {
    VertexBufferPtr buffer;
    if (Failed(device.CreateVertexBuffer(vertices.size(), usage, fvf, Pool::Default, buffer)) || !buffer) {
        return nullptr;
    }
    buffer->Fill(vertices);
    return buffer;
}

VertexBufferPtr CreateQuadBuffer(Device& device, const TQuadVertices& vertices) {
    return CreateFilledVertexBuffer(device, std::as_bytes(std::span(vertices)), kFvfTexturedQuad,
                                    kUsageWriteOnly);
}

HResult DrawTexturedQuad(Device& device, const VertexBufferPtr& buffer, const TexturePtr& texture) {
    HResult hr = device.SetTexture(texture);
    if (Succeeded(hr)) hr = device.SetStreamSource(buffer, 0, sizeof(TBmpVertex));
    if (Succeeded(hr)) hr = device.SetFVF(kFvfTexturedQuad);
    // The fan shares the first corner, so the vertices must stay in order around the rectangle.
    if (Succeeded(hr)) hr = device.DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
    if (Succeeded(hr)) hr = device.SetTexture(nullptr);
    return hr;
}

HResult DrawQuadThroughEffect(Device& device, Effect& effect, const VertexBufferPtr& buffer) {
    uint32_t passes = 0;
    HResult hr = effect.Begin(&passes, 0);
    if (Failed(hr)) return hr;
    for (uint32_t i = 0; i < passes && Succeeded(hr); ++i) {
        hr = effect.BeginPass(i);
        if (Failed(hr)) break;
        hr = device.SetStreamSource(buffer, 0, sizeof(TBmpVertex));
        if (Succeeded(hr)) hr = device.SetFVF(kFvfTexturedQuad);
        if (Succeeded(hr)) hr = device.DrawPrimitive(PrimitiveType::TriangleFan, 0, 2);
        // Runs even after a failed draw, so that each successful BeginPass is closed; a failed
        // BeginPass skips it but still reaches End.
        effect.EndPass();
    }
    effect.End();
    return hr;
}

}  // namespace kav::layers
