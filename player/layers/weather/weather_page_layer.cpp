/*
 * Cuts one strip picture into equal pages of the layer's size and stores them as PNG bytes in the
 * page store of the base class. The page count comes from an integer division, so an incomplete
 * last page is never stored.
 */
#include "player/layers/weather/weather_page_layer.h"

#include <QImage>

#include "player/foundation/shared/png_blend.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_texture.h"

namespace kav::layers {

TVD3D_FrameBmpWeather::TVD3D_FrameBmpWeather() : TPageSequenceVariant(Kind::Pages) {
    m_effect.m_log = EffectLogTexts::Named("BmpWeather");
    m_filestyle = 0;  // generated pictures keyed transparent
}

void TVD3D_FrameBmpWeather::Convertweatherfilepng(const QByteArray& strip) {
    m_FrameTimeArr = static_cast<uint32_t>(std::max(m_interval, 0) / 2);
    const QImage image = QImage::fromData(strip).convertToFormat(QImage::Format_ARGB32);
    const int w = m_realwidth, h = m_realheight;
    int32_t count = 0;
    // An unreadable strip or a layer without a size leaves the count at 0, which also avoids
    // dividing by zero.
    if (!image.isNull() && w > 0 && h > 0) count = m_showmutil ? image.height() / h : image.width() / w;
    m_bitmap_pagecount = count;
    // The store gets its size before the loop fills it by index.
    ResetPages(count);
    for (int32_t i = 0; i < count; ++i) {
        // A blank page with the page's part of the strip, alpha and all, mixed in.
        QImage page(w, h, QImage::Format_ARGB32);
        page.fill(Qt::transparent);
        const QRect part = m_showmutil ? QRect(0, i * h, w, h) : QRect(i * w, 0, w, h);
        kav::foundation::BlendPngIntoPng(page, image, QRect(0, 0, w, h), part);
        if (m_pd3dDevice) SetEncodedPage(i, EncodePng(page));
    }
    if (IsMovement()) makescroll_lasttexture();
}

}  // namespace kav::layers
