#include "player/layers/core/static_picture_layer.h"

#include <span>

#include <QBuffer>

namespace kav::layers {

using namespace kav::d3d;

void TVD3D_FrameStaticbmp::Create(const sBmpstaticStreamInfo& info) {
    CopyPlacement(info);
    m_transprent_clr = info.transprent_clr;
    m_bimagestream.clear();
}

void TVD3D_FrameStaticbmp::Initialize() {
    if (!m_pd3dDevice) return;
    const int32_t w0 = m_cx - m_x;
    const int32_t h0 = m_cy - m_y;
    const uint32_t a = static_cast<uint32_t>(RoundHalfEven(m_bAlpha * 255.0f));
    const uint32_t diffuse = Argb(a, 255, 0, 0);
    int32_t left = m_x, top = m_y, w = w0, h = h0;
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
    const uint32_t colorKey = ColorKeyOf(m_transprent_clr);
    m_bimagestream.clear();
    {
        QBuffer buffer(&m_bimagestream);
        buffer.open(QIODevice::WriteOnly);
        if (!png.isNull()) png.save(&buffer, "PNG");
    }
    png = QImage();  // the layer owns the picture from the call on
    HResult result = 1;
    const auto bytes = std::span(reinterpret_cast<const uint8_t*>(m_bimagestream.constData()),
                                 static_cast<size_t>(m_bimagestream.size()));
    ImageInfo info;
    if (Succeeded(GetImageInfoFromFileInMemory(bytes, info))) {
        m_BMP_info = info;
        m_BMP_Texture.reset();
        if (Succeeded(CreateTextureFromFileInMemoryEx(
                *m_pd3dDevice, bytes, info.Width, info.Height, kUsageNone, Format::Unknown, Pool::Managed,
                TextureFilter::None, colorKey, nullptr, m_BMP_Texture))) {
            result = 0;
        }
        m_back_Texture = m_BMP_Texture;
    }
    if (m_BMP_Texture) {
        m_bmp_width = m_BMP_info.Width;
        m_bmp_height = m_BMP_info.Height;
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
    m_bimagestream.clear();
}

}  // namespace kav::layers
