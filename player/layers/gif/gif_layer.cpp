#include "player/layers/gif/gif_layer.h"

#include <cmath>
#include <exception>

#include <QPainter>

#include "player/layers/core/background_pictures.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/gif/gif_frames.h"
#include "player/layers/sequence/error_picture.h"

namespace kav::layers {

using namespace kav::d3d;

void TVD3D_FrameBmpgif::Create(const sgifBmpStreamInfo& info) {
    CopyRecord(info);
    m_effect.m_fxname = "static_art";
    m_effect.m_ResMaskfile.clear();
    m_filename.clear();
    m_bitmap_curindex = 0;
    m_bitmap_pagecount = 0;
    m_interval_len = 0;
    m_startplay = false;
    m_startinterval = false;
    m_stop = false;
    m_pause = false;
    m_loop = false;
    m_realprogress = 100.0;
}

void TVD3D_FrameBmpgif::Initialize() {
    m_BMP_Texture.reset();
    BuildQuad();
}

int TVD3D_FrameBmpgif::startaddgifbmpstream() {
    m_loadeffectfile_finish = false;
    m_TranstionsComplete = false;
    m_startinterval = false;
    m_bitmap_pagecount = 0;
    m_interval_len = 0;
    return 0;
}

TexturePtr TVD3D_FrameBmpgif::frame(int32_t i) const {
    if (i < 0 || i >= static_cast<int32_t>(m_BMP_Texture_array.size())) return nullptr;
    return m_BMP_Texture_array[static_cast<size_t>(i)];
}

void TVD3D_FrameBmpgif::SetBMP_GDIPicture(const QImage& Filebmp, int b_Alpha, int B_Width, int B_height,
                                          int32_t colorkey, int imode) {
    // Placed over transparency, then laid on opaque black: the frame picture is always opaque and a
    // lower opacity darkens it.
    TBmpBackgroundPictures pictures;
    pictures.m_rotate = m_rotate;
    pictures.SetBMP_GDIPicture(Filebmp, b_Alpha, B_Width, B_height, colorkey, imode);
    QImage placed;
    placed.loadFromData(pictures.m_bimagestream, "PNG");
    QImage target(std::max(B_Width, 1), std::max(B_height, 1), QImage::Format_RGB32);
    target.fill(0xFF000000u);
    {
        QPainter painter(&target);
        painter.drawImage(0, 0, placed);
    }
    m_bimagestream = EncodePng(target);
}

void TVD3D_FrameBmpgif::errorbitmap() {
    SetBMP_GDIPicture(ErrorPicture(m_realwidth, m_realheight, QStringLiteral("Error gif file")), 100,
                      m_realwidth, m_realheight, 0, 0);
    m_BMP_Texture_array.assign(1, nullptr);
    if (m_pd3dDevice) m_BMP_Texture_array[0] = TextureFromPicture(*m_pd3dDevice, m_bimagestream);
}

void TVD3D_FrameBmpgif::Convertgiffile() {
    m_BMP_Texture_array.clear();
    DecodedFrames decoded;
    if (IsGifFile(m_filename)) decoded = DecodeFrames(m_filename);
    if (decoded.frames.empty()) {
        // Missing, unreadable or no GIF: one frame with the error picture, held like a one-frame GIF.
        m_bitmap_pagecount = 1;
        m_FrameTimeArr = FrameHoldValues({}, 1, m_interval, m_speed);
        errorbitmap();
        return;
    }
    m_bitmap_pagecount = static_cast<int32_t>(decoded.frames.size());
    m_FrameTimeArr = FrameHoldValues(decoded.delays, decoded.frames.size(), m_interval, m_speed);
    m_BMP_Texture_array.assign(decoded.frames.size(), nullptr);
    const int alpha = static_cast<int>(std::lround(m_bAlpha * 100.0f));
    for (size_t i = 0; i < decoded.frames.size(); ++i) {
        SetBMP_GDIPicture(decoded.frames[i], alpha, m_realwidth, m_realheight, 0, m_element_effect);
        if (m_pd3dDevice)
            m_BMP_Texture_array[i] =
                TextureFromPicture(*m_pd3dDevice, m_bimagestream, m_realwidth, m_realheight);
    }
}

int TVD3D_FrameBmpgif::finishaddgifbmpstream() {
    m_bitmap_curindex = 0;
    load_transitions();
    Initialize();
    m_loadeffectfile_finish = true;
    m_startplay = true;
    return 0;
}

bool TVD3D_FrameBmpgif::load_transitions() {
    if (!m_pd3dDevice) return false;
    return m_effect.load_transitions_scroll(*m_pd3dDevice, FObjectLock, m_showlength);
}

TexturePtr TVD3D_FrameBmpgif::GetCurtexture() {
    std::lock_guard guard(FObjectLock);
    if (m_bitmap_pagecount <= 0 || m_BMP_Texture_array.empty()) return nullptr;
    m_BMP_Texture = m_BMP_Texture_array.back();
    return m_BMP_Texture;
}

int TVD3D_FrameBmpgif::resetrender() {
    if (!CanDraw()) return 0;
    DrawPlainOnClearedStage(m_original_Texture);
    return 0;
}

int TVD3D_FrameBmpgif::shazzam_effect() {
    if (m_stop || !CanDraw()) return 1;
    if (!m_effect.g_pEffect || !m_loadeffectfile_finish) {
        resetrender();
        return 1;
    }
    try {
        std::lock_guard guard(FObjectLock);
        if (m_startinterval && !m_pause) ++m_interval_len;
        const uint32_t hold = m_bitmap_curindex < static_cast<int32_t>(m_FrameTimeArr.size())
                                  ? m_FrameTimeArr[m_bitmap_curindex]
                                  : 0;
        if (m_interval_len >= HoldDraws(hold, m_frameperiod)) {
            ++m_bitmap_curindex;
            m_startinterval = false;
            m_interval_len = 0;
            if (m_bitmap_curindex >= m_bitmap_pagecount) {
                m_bitmap_curindex = 0;
                if (!m_loop) {
                    m_startplay = false;
                    m_TranstionsComplete = true;
                    DrawPlain(m_original_Texture);
                    return 1;
                }
            }
        }
        if (m_TranstionsComplete) {
            return Succeeded(DrawPlain(m_original_Texture)) ? 0 : 1;
        }
        if (!m_startinterval) {
            const TexturePtr current = frame(m_bitmap_curindex);
            DrawThroughEffect(m_effect, static_cast<float>(m_realprogress), current);
            m_startinterval = true;
            m_original_Texture = current;
            return 0;
        }
        return Succeeded(DrawPlain(m_original_Texture)) ? 0 : 1;
    } catch (const std::exception&) {
        m_error = true;
        return 0;
    }
}

void TVD3D_FrameBmpgif::Destory() {
    m_bmpbuffer.reset();
    m_effect.Release();
    m_BMP_Texture_array.clear();
    m_FrameTimeArr.clear();
    m_BMP_Texture.reset();
    m_original_Texture.reset();
    m_bimagestream.clear();
    m_pd3dDevice.reset();
}

}  // namespace kav::layers
