/*
 * Draws the two untextured layers, a border ring and a filled rectangle, as coloured triangle
 * strips. Create copies the record and the device, Initialize turns them into vertices and a
 * buffer, and Render draws that buffer if there is one. The vertices stay in the object, so after
 * a device loss the buffer is rebuilt from them without computing them again; changed properties
 * therefore show only after another Initialize.
 */
#include <algorithm>
#include <span>

#include "player/layers/core/border_layer.h"
#include "player/layers/core/quad.h"
#include "player/layers/core/rectangle_layer.h"

namespace kav::layers {

using namespace kav::d3d;

namespace {

template <size_t N>
VertexBufferPtr FrameBuffer(Device& device, const std::array<TFrameVertex, N>& vertices) {
    return CreateFilledVertexBuffer(device, std::as_bytes(std::span(vertices)), kFvfColoured, kUsageNone);
}

// Draws an untextured triangle strip; failures are not reported.
void DrawStrip(Device& device, const VertexBufferPtr& buffer, uint32_t triangles) {
    // A texture left set by an earlier draw could otherwise affect these plain coloured triangles.
    // A strip of n triangles reads n + 2 vertices, so the counts passed in must match the buffers:
    // 8 for 10 vertices, 2 for 4.
    if (Failed(device.SetTexture(nullptr))) return;
    if (Failed(device.SetStreamSource(buffer, 0, sizeof(TFrameVertex)))) return;
    if (Failed(device.SetFVF(kFvfColoured))) return;
    device.DrawPrimitive(PrimitiveType::TriangleStrip, 0, triangles);
}

}  // namespace

void TVD3D_FrameBorder::Create(const sFrameInfo& info) {
    CopyPlacement(info);
    m_border_clr = info.clr;
    m_border = info.border;
}

void TVD3D_FrameBorder::Initialize() {
    const uint32_t colour = GdiColorToArgb(m_border_clr, static_cast<uint32_t>(std::clamp(m_bAlpha, 0, 255)));
    const auto x = static_cast<float>(m_x), y = static_cast<float>(m_y);
    const auto cx = static_cast<float>(m_cx), cy = static_cast<float>(m_cy);
    const auto b = static_cast<float>(m_border);
    // Here cx and cy are the right and bottom edges, not a width and height. Outer and inner
    // corners alternate around the ring, and the last pair repeats the first to close it. With x =
    // y = 0, cx = 100, cy = 50 and b = 10, the left side is (0, 0), (10, 10), (0, 50), (10, 40).
    const std::pair<float, float> points[10] = {{x, y},   {x + b, y + b},   {x, cy}, {x + b, cy - b},
                                                {cx, cy}, {cx - b, cy - b}, {cx, y}, {cx - b, y + b},
                                                {x, y},   {x + b, y + b}};
    for (size_t i = 0; i < 10; ++i) {
        f_frame_vertices[i] = TFrameVertex{points[i].first, points[i].second, 0.5f, 1.0f, colour};
    }
    m_framebuffer.reset();
    if (m_pd3dDevice) m_framebuffer = FrameBuffer(*m_pd3dDevice, f_frame_vertices);
}

HResult TVD3D_FrameBorder::Render() {
    if (m_pd3dDevice && m_framebuffer) DrawStrip(*m_pd3dDevice, m_framebuffer, 8);
    return 1;
}

void TVD3D_FrameBorder::ondevicelost() {
    m_framebuffer.reset();
}

void TVD3D_FrameBorder::ondevicereset() {
    if (m_pd3dDevice) m_framebuffer = FrameBuffer(*m_pd3dDevice, f_frame_vertices);
}

void TVD3D_FrameBorder::Destory() {
    m_framebuffer.reset();
    m_pd3dDevice.reset();
}

void TVD3D_FrameRectangle::Create(const sRectangleInfo& info) {
    CopyPlacement(info);
    m_clr = info.clr;
}

void TVD3D_FrameRectangle::Initialize() {
    m_Rectanglebuffer.reset();
    // Opacity 0 leaves no buffer, so Render skips the rectangle, and the flag stops ondevicereset
    // from building one out of old vertices.
    m_hasVertices = m_bAlpha != 0;
    if (!m_hasVertices) return;
    // Opacities above 100 percent are drawn opaque.
    const auto a = static_cast<float>(RoundTwoDecimals(m_bAlpha / 100.0));
    // This opacity is in percent, unlike the border's 0..255: 50 gives 0.5 * 255 = 127.5, rounded
    // to the even 128. Negative values end at 0.
    const uint32_t alpha = static_cast<uint32_t>(std::clamp(RoundHalfEven(a * 255.0f), 0, 255));
    const uint32_t colour = GdiColorToArgb(m_clr, alpha);
    const auto x = static_cast<float>(m_x), y = static_cast<float>(m_y);
    const auto cx = static_cast<float>(m_cx), cy = static_cast<float>(m_cy);
    f_Rectangle_vertices = {TFrameVertex{x, y, 0.5f, 2.0f, colour}, TFrameVertex{cx, y, 0.5f, 2.0f, colour},
                            TFrameVertex{x, cy, 0.5f, 2.0f, colour},
                            TFrameVertex{cx, cy, 0.5f, 2.0f, colour}};
    if (m_pd3dDevice) m_Rectanglebuffer = FrameBuffer(*m_pd3dDevice, f_Rectangle_vertices);
}

HResult TVD3D_FrameRectangle::Render() {
    if (m_pd3dDevice && m_Rectanglebuffer) DrawStrip(*m_pd3dDevice, m_Rectanglebuffer, 2);
    return 1;
}

void TVD3D_FrameRectangle::ondevicelost() {
    m_Rectanglebuffer.reset();
}

void TVD3D_FrameRectangle::ondevicereset() {
    if (m_pd3dDevice && m_hasVertices) m_Rectanglebuffer = FrameBuffer(*m_pd3dDevice, f_Rectangle_vertices);
}

void TVD3D_FrameRectangle::Destory() {
    m_Rectanglebuffer.reset();
    // With the device dropped, a later ondevicereset builds nothing until Create supplies a device
    // again.
    m_pd3dDevice.reset();
}

}  // namespace kav::layers
