/*
 * Plays one GIF in an area by counting draws. The loading thread calls startaddgifbmpstream,
 * Convertgiffile and finishaddgifbmpstream in this order; from then on shazzam_effect draws a
 * frame through the effect once, repeats it plainly for its hold and moves to the next. Frames
 * come from the window m_frames, while a file that is not played leaves one picture in
 * m_errorTexture, which takes precedence. m_loadeffectfile_finish keeps drawing apart from
 * loading, and FObjectLock guards the play position during a draw.
 */
#include "player/layers/gif/gif_layer.h"

#include <cmath>
#include <exception>

#include <QPainter>

#include "player/layers/core/background_pictures.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_log.h"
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
    // While this is false, a draw only repeats the picture shown last and PrepareFrames does
    // nothing.
    m_loadeffectfile_finish = false;
    m_TranstionsComplete = false;
    m_startinterval = false;
    m_bitmap_pagecount = 0;
    m_interval_len = 0;
    return 0;
}

TexturePtr TVD3D_FrameBmpgif::frame(int32_t i) {
    if (i < 0) return nullptr;
    if (m_errorTexture || m_frames.Count() == 0) return i == 0 ? m_errorTexture : nullptr;
    return m_frames.Frame(static_cast<size_t>(i));
}

QImage TVD3D_FrameBmpgif::FramePicture(const QImage& Filebmp, int b_Alpha, int B_Width, int B_height,
                                       int imode) const {
    // Placed over transparency, then laid on opaque black: the frame picture is always opaque and a
    // lower opacity darkens it.
    TBmpBackgroundPictures pictures;
    pictures.m_rotate = m_rotate;
    const QImage placed = pictures.ComposePicture(Filebmp, b_Alpha, B_Width, B_height, imode);
    // An area of size zero would give a null image that cannot be painted, hence at least 1 x 1.
    QImage target(std::max(B_Width, 1), std::max(B_height, 1), QImage::Format_RGB32);
    target.fill(0xFF000000u);
    {
        QPainter painter(&target);
        painter.drawImage(0, 0, placed);
    }
    return target;
}

void TVD3D_FrameBmpgif::SetBMP_GDIPicture(const QImage& Filebmp, int b_Alpha, int B_Width, int B_height,
                                          int32_t, int imode) {
    // In this class only the refusal picture takes this way through PNG bytes; the frames of a
    // playing GIF go from FramePicture straight to a texture.
    m_bimagestream = EncodePng(FramePicture(Filebmp, b_Alpha, B_Width, B_height, imode));
}

void TVD3D_FrameBmpgif::ShowRefusal(const QString& text) {
    m_frames.Clear();
    m_bitmap_pagecount = 1;
    // With one frame only the interval counts: 3000 gives a hold of 100, which is 62 draws at a
    // period of 16 ms.
    m_FrameTimeArr = FrameHoldValues({}, 1, m_interval, m_speed);
    SetBMP_GDIPicture(ErrorPicture(m_realwidth, m_realheight, text), 100, m_realwidth, m_realheight, 0, 0);
    m_errorTexture = m_pd3dDevice ? TextureFromPicture(*m_pd3dDevice, m_bimagestream) : nullptr;
}

void TVD3D_FrameBmpgif::errorbitmap() {
    ShowRefusal(QStringLiteral("Error gif file"));
}

void TVD3D_FrameBmpgif::Convertgiffile() {
    m_frames.Clear();
    // Dropped before the new file is tried, or frame and GetCurtexture would go on giving the
    // refusal of the previous one.
    m_errorTexture.reset();
    auto reader = IsGifFile(m_filename) ? std::make_unique<GifFrameReader>(m_filename) : nullptr;
    if (reader && reader->Layout()) {
        if (const auto problem = kav::foundation::GifSizeProblem(*reader->Layout())) {
            LayerLogInfo(m_filename.string() + " is not played: " + *problem);
            ShowRefusal(QStringLiteral("GIF too large to play"));
            return;
        }
    }
    const int alpha = static_cast<int>(std::lround(m_bAlpha * 100.0f));
    // The window keeps this function and runs it on whichever thread needs a frame, so it must not
    // take FObjectLock: a draw holds that lock while it waits for a decode, and the two would
    // block each other. The opacity is fixed at load time, whereas size, placement and rotation
    // are read when a frame is made.
    const auto make = [this, alpha](const QImage& decoded) -> TexturePtr {
        if (!m_pd3dDevice) return nullptr;
        return TextureFromImage(*m_pd3dDevice,
                                FramePicture(decoded, alpha, m_realwidth, m_realheight, m_element_effect),
                                m_realwidth, m_realheight);
    };
    // Copied because the reader is moved into the window on the next line and the delays are still
    // needed afterwards. Once Reset succeeds the layout has a value, since without one the frame
    // count is 0 and Reset refuses.
    const std::optional<GifLayout> layout = reader ? reader->Layout() : std::nullopt;
    if (!reader || !m_frames.Reset(std::move(reader), make)) {
        // Missing, unreadable or no GIF: one frame with the error picture, held like a one-frame GIF.
        errorbitmap();
        return;
    }
    m_bitmap_pagecount = static_cast<int32_t>(m_frames.Count());
    m_FrameTimeArr = FrameHoldValues(layout->delays, m_frames.Count(), m_interval, m_speed);
}

void TVD3D_FrameBmpgif::PrepareFrames() {
    if (m_loadeffectfile_finish) m_frames.PrepareAhead();
}

int TVD3D_FrameBmpgif::finishaddgifbmpstream() {
    m_bitmap_curindex = 0;
    load_transitions();
    Initialize();
    // Raised after the effect and the quad are set up, because shazzam_effect uses them as soon as
    // it sees this flag.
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
    if (m_bitmap_pagecount <= 0) return nullptr;
    // Gives the picture the area ends on, not the frame being played at the moment.
    m_BMP_Texture = m_errorTexture ? m_errorTexture : m_frames.Last();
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
        // A hold of 10 at 16 ms asks for 6 draws: the first shows the frame, five repeats bring
        // the count to 5, and the next call reaches 6 and shows the following frame. A pause stops
        // the count, so the frame stays.
        if (m_startinterval && !m_pause) ++m_interval_len;
        const uint32_t hold = m_bitmap_curindex < static_cast<int32_t>(m_FrameTimeArr.size())
                                  ? m_FrameTimeArr[m_bitmap_curindex]
                                  : 0;
        if (m_interval_len >= HoldDraws(hold, m_frameperiod)) {
            ++m_bitmap_curindex;
            m_startinterval = false;
            m_interval_len = 0;
            // A looping animation goes on below and draws frame 0 in this same call. Otherwise the
            // last picture stays, and the result 1 tells the caller that the frames have ended.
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
        // The effect is applied on the first draw of a frame; repeats reuse the stored texture and
        // do not ask the window again.
        if (!m_startinterval) {
            const TexturePtr current = frame(m_bitmap_curindex);
            DrawThroughEffect(m_effect, static_cast<float>(m_realprogress), current);
            m_startinterval = true;
            // This reference keeps the texture alive for the repeats even when the window drops
            // the frame meanwhile.
            m_original_Texture = current;
            return 0;
        }
        return Succeeded(DrawPlain(m_original_Texture)) ? 0 : 1;
    } catch (const std::exception&) {
        // The failure is kept in m_error and the call still returns 0; the lock was released when
        // the exception left the block.
        m_error = true;
        return 0;
    }
}

void TVD3D_FrameBmpgif::Destory() {
    m_bmpbuffer.reset();
    m_effect.Release();
    m_frames.Clear();
    m_errorTexture.reset();
    m_FrameTimeArr.clear();
    m_BMP_Texture.reset();
    m_original_Texture.reset();
    m_bimagestream.clear();
    // Released last, after the effect and the textures made on the device. Clearing the window
    // above also drops its make function, which refers to this layer.
    m_pd3dDevice.reset();
}

}  // namespace kav::layers
