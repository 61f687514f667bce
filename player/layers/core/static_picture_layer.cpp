/*
 * Shows one still picture on a quad. loadpng turns the image into a texture, notes its size and
 * then calls Initialize, which needs that size to fit the quad into the rectangle;
 * Transition_Render draws the texture with the vertex buffer in place. A device loss takes only
 * the vertex buffer, which comes back from the kept vertices.
 */
#include "player/layers/core/static_picture_layer.h"

#include "player/layers/core/layer_texture.h"

namespace kav::layers {

using namespace kav::d3d;

namespace {

// The picture with the pixels of the straight colour `key` made transparent black (0: no key). A
// picture without an alpha channel stays opaque: its keyed pixels turn black.
QImage KeyedOut(QImage picture, uint32_t key) {
    if (key == 0 || picture.isNull()) return picture;
    const bool opaque = !picture.hasAlphaChannel();
    QImage keyed = picture.convertToFormat(QImage::Format_ARGB32);
    // Drops this reference to the original: a picture already in ARGB32 shares its pixels with
    // keyed, and scanLine would otherwise have to copy them.
    picture = QImage();
    for (int y = 0; y < keyed.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < keyed.width(); ++x) {
            // The comparison takes in alpha: pixels of an opaque picture have alpha 255 here, so a
            // key matches them only if its own alpha is 255.
            if (row[x] == key) row[x] = 0;
        }
    }
    return opaque ? keyed.convertToFormat(QImage::Format_RGB32) : keyed;
}

}  // namespace

void TVD3D_FrameStaticbmp::Create(const sBmpstaticStreamInfo& info) {
    CopyPlacement(info);
    m_transprent_clr = info.transprent_clr;
}

void TVD3D_FrameStaticbmp::Initialize() {
    if (!m_pd3dDevice) return;
    const int32_t w0 = m_cx - m_x;
    const int32_t h0 = m_cy - m_y;
    const uint32_t a = static_cast<uint32_t>(RoundHalfEven(m_bAlpha * 255.0f));
    const uint32_t diffuse = Argb(a, 255, 0, 0);
    int32_t left = m_x, top = m_y, w = w0, h = h0;
    // Fits by width first, then by height if that is too tall: in a 300 x 300 rectangle a 100 x 50
    // picture becomes 300 x 150, moved down by 75; a 50 x 100 one would need a height of 600, so
    // it becomes 150 x 300, moved right by 75.
    if (m_aspect_ratio && m_bmp_width > 0 && m_bmp_height > 0) {
        const float r = static_cast<float>(m_bmp_width) / static_cast<float>(m_bmp_height);
        w = w0;
        h = RoundHalfEven(static_cast<float>(w) / r);
        if (h0 < h) {
            h = h0;
            w = RoundHalfEven(static_cast<float>(h) * r);
        }
        if (w0 > w) {
            left = m_x + (w0 - w) / 2;
        } else {
            w = w0;
            left = m_x;
        }
        if (h0 > h) {
            top = m_y + (h0 - h) / 2;
        } else {
            h = h0;
            top = m_y;
        }
    }
    BuildQuad(left, top, left + w, top + h, diffuse);
}

HResult TVD3D_FrameStaticbmp::loadpng(QImage png) {
    m_back_Texture.reset();
    render_finish = false;
    TranstionsComplete = false;
    if (!m_pd3dDevice) {
        render_finish = true;
        return 1;
    }
    const QImage picture = KeyedOut(std::move(png), ColorKeyOf(m_transprent_clr));
    HResult result = 1;
    // A null picture leaves the former texture and size in place; the result is then 1, and the
    // quad is built again if there is such a texture.
    if (!picture.isNull()) {
        m_bmp_width = picture.width();
        m_bmp_height = picture.height();
        m_BMP_Texture = TextureFromImage(*m_pd3dDevice, picture);
        if (m_BMP_Texture) result = 0;
        m_back_Texture = m_BMP_Texture;
    }
    if (m_BMP_Texture) {
        Initialize();
        TranstionsComplete = true;
    }
    render_finish = true;
    return result;
}

HResult TVD3D_FrameStaticbmp::Transition_Render() {
    // Without a picture nothing is drawn (an untextured quad would show the vertex colour).
    if (!CanDraw() || !m_BMP_Texture) return 1;
    return Succeeded(DrawPlain(m_BMP_Texture)) ? 0 : 1;
}

void TVD3D_FrameStaticbmp::ondevicelost() {
    m_bmpbuffer.reset();
}

void TVD3D_FrameStaticbmp::ondevicereset() {
    RebuildQuadBuffer();
}

void TVD3D_FrameStaticbmp::Destory() {
    m_bmpbuffer.reset();
    m_BMP_Texture.reset();
    m_back_Texture.reset();
    original_Texture.reset();
    m_pd3dDevice.reset();
}

}  // namespace kav::layers
