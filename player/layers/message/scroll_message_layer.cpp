/*
 * Cuts a wide picture of text into page textures and shows them through an effect, either sliding
 * from page to page or holding one at a time. loadscrollstream pads the strip, loads the effect,
 * makes the pages and only then opens drawing with m_loadeffectfile_finish. The two shazzam_effect
 * methods advance by one draw a call inside RunFrame, under FObjectLock, while m_bitmap_curindex
 * walks up from 0. PassCheck decides whether a finished pass starts over; before loading and after
 * the last pass, m_original_Texture is drawn.
 */
#include "player/layers/message/scroll_message_layer.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include <QPainter>

#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_texture.h"

namespace kav::layers {

using namespace kav::d3d;

namespace {

// Share of m_speed that a draw adds to the progress: a speed of 8 moves the text 2 pixels.
constexpr float kLoadedFrameRate = 0.25f;

}  // namespace

void TVD3D_FrameBmpScrollMessage::Create(const sscrollBmpStreamInfo& sbmpinfo) {
    CopyPlacement(sbmpinfo);
    m_transprent_clr = sbmpinfo.transprent_clr;
    m_looptimes = 0;
    m_loop_len = 0;
    m_interval = 0;
    m_interval_len = 0;
    m_startinterval = false;
    m_startplay = false;
    m_pause = false;
    m_bitmap_curindex = 0;
    m_bitmap_pagecount = 0;
    m_bitmap = QImage();
}

void TVD3D_FrameBmpScrollMessage::Destory() {
    std::lock_guard guard(FObjectLock);
    m_startplay = false;
    m_loadeffectfile_finish = false;
    m_effect.Release();
    m_bmpbuffer.reset();
    m_BMP_Texture_array.clear();
    m_bitmap_pagecount = 0;
    m_original_Texture.reset();
    m_bitmap = QImage();
    m_pd3dDevice.reset();
}

void TVD3D_FrameBmpScrollMessage::Initialize() {
    std::lock_guard guard(FObjectLock);
    m_startinterval = false;
    m_interval_len = 0;
    BuildQuad();
}

void TVD3D_FrameBmpScrollMessage::set_original_Texture(TexturePtr texture) {
    std::lock_guard guard(FObjectLock);
    m_original_Texture = std::move(texture);
}

TexturePtr TVD3D_FrameBmpScrollMessage::original_Texture() const {
    std::lock_guard guard(FObjectLock);
    return m_original_Texture;
}

TexturePtr TVD3D_FrameBmpScrollMessage::page(int32_t i) const {
    std::lock_guard guard(FObjectLock);
    if (i < 0 || i >= static_cast<int32_t>(m_BMP_Texture_array.size())) return nullptr;
    return m_BMP_Texture_array[static_cast<size_t>(i)];
}

// Bytes that cannot be decoded give a null image, and the load then returns false with the old
// pages still in place.
bool TVD3D_FrameBmpScrollMessage::loadscrollstream(const QByteArray& showstream) {
    return loadscrollstream(QImage::fromData(showstream));
}

bool TVD3D_FrameBmpScrollMessage::loadscrollstream(const QImage& strip) {
    const int32_t W = m_cx - m_x;
    const int32_t H = m_cy - m_y;
    if (strip.isNull() || W <= 0 || H <= 0) return false;
    m_loadeffectfile_finish = false;
    const int32_t SW = strip.width();
    int32_t P = 0;
    int32_t left = 0;
    if (m_stunt == kStuntStaticPages) {
        // A strip narrower than one page still makes one page, so that its text is shown.
        P = std::max(1, SW / W);
    } else {
        // Scrolling rounds up: 250 columns with W = 100 give 3 pages. When scrolling right the 50
        // spare columns go to the left of the text. They are filled black, which splitpagetextures
        // turns transparent.
        P = SW / W + (SW % W != 0 ? 1 : 0);
        if (m_stunt == kStuntScrollRight) left = P * W - SW;
    }
    QImage padded(P * W, H, QImage::Format_RGB32);
    padded.fill(Qt::black);
    {
        QPainter painter(&padded);
        painter.drawImage(QPoint(left, 0), strip);
    }
    {
        std::lock_guard guard(FObjectLock);
        m_showlength = m_showlen_start = W;
        m_realwh = SW;
        m_bitmap = std::move(padded);
        m_bitmap_pagecount = P;
        m_bitmap_curindex = 0;
        m_frame_rate = kLoadedFrameRate;
        m_progress = 0;
        m_realprogress = 0;
        m_loop_len = 0;
    }
    load_transitions();
    splitpagetextures();
    Initialize();
    // Set after the effect and pages are ready, since RunFrame draws only the original picture
    // while it is false.
    m_loadeffectfile_finish = true;
    m_startplay = true;
    return true;
}

void TVD3D_FrameBmpScrollMessage::load_transitions() {
    if (!m_pd3dDevice) return;
    m_effect.m_fxname = m_fxname;
    m_effect.load_transitions_scroll(*m_pd3dDevice, FObjectLock, m_showlength);
}

void TVD3D_FrameBmpScrollMessage::splitpagetextures() {
    const int32_t W = m_cx - m_x;
    const int32_t H = m_cy - m_y;
    // Filled without the lock and moved in at the end, so that a draw need not wait while the
    // pages are made. A page that gets no texture stays null.
    std::vector<TexturePtr> pages(static_cast<size_t>(m_bitmap_pagecount));
    m_TranstionsComplete = false;
    const int alphaPercent = RoundHalfEven(static_cast<double>(m_bAlpha) * 100.0);
    for (int32_t i = 0; i < m_bitmap_pagecount; ++i) {
        // Pages are stored in the order they appear: with 3 pages of 100 scrolling right, page 0
        // is cut at column 200 and page 2 at column 0.
        const int32_t column = m_stunt == kStuntScrollRight ? W * (m_bitmap_pagecount - 1 - i) : W * i;
        const QImage m_bmp = m_bitmap.copy(column, 0, W, H);
        // Black becomes transparent, the text's opacity scales the rest.
        const QImage page = ComposeGDIPicture(m_bmp, 0, alphaPercent, W, H, PictureBackground::KeyBlack);
        if (m_pd3dDevice && !page.isNull())
            pages[static_cast<size_t>(i)] = TextureFromImage(*m_pd3dDevice, page, W, H);
    }
    std::lock_guard guard(FObjectLock);
    m_BMP_Texture_array = std::move(pages);
}

TexturePtr TVD3D_FrameBmpScrollMessage::PageOrBlank(int32_t i) const {
    if (i < 0 || i >= static_cast<int32_t>(m_BMP_Texture_array.size())) return m_original_Texture;
    return m_BMP_Texture_array[static_cast<size_t>(i)];
}

// Called with the lock held, once the index has gone past the last step. With m_looptimes = 2 the
// first call starts another pass; the second stops the play and returns false, and the caller then
// draws nothing. A value of 0 repeats without end.
bool TVD3D_FrameBmpScrollMessage::PassCheck(bool clearHold) {
    if (m_looptimes != 0) {
        ++m_loop_len;
        if (m_loop_len >= m_looptimes) {
            m_startplay = false;
            m_TranstionsComplete = true;
            if (clearHold) m_interval_len = 0;
            return false;
        }
    }
    m_bitmap_curindex = 0;
    // The last scroll step may shorten m_showlength, so a new pass has to put the page width back.
    m_showlength = m_showlen_start;
    return true;
}

HResult TVD3D_FrameBmpScrollMessage::DrawPicture(const TexturePtr& texture) {
    if (!CanDraw()) return kFail;
    return DrawPlainOnClearedStage(texture);
}

void TVD3D_FrameBmpScrollMessage::resetrender() {
    std::lock_guard guard(FObjectLock);
    DrawPicture(m_original_Texture);
}

// The lock is held for the whole step, so PageOrBlank, PassCheck and DrawPicture take none
// themselves.
template <class Step>
void TVD3D_FrameBmpScrollMessage::RunFrame(Step step) {
    std::lock_guard guard(FObjectLock);
    if (!CanDraw()) return;
    try {
        if (!m_effect.g_pEffect || !m_loadeffectfile_finish || m_TranstionsComplete) {
            DrawPicture(m_original_Texture);
            return;
        }
        step();
    } catch (const std::exception&) {
        // The frame is skipped.
    }
}

void TVD3D_FrameBmpScrollMessage::shazzam_effect_normal() {
    RunFrame([this] {
        const int32_t P = m_bitmap_pagecount;
        if (m_bitmap_curindex > P && !PassCheck(false)) return;
        const double step = static_cast<double>(m_speed) * m_frame_rate;
        if (!m_pause) m_progress += step;
        // With a width of 100 and a step of 1 the drawn values run from 1 to 100; 101 becomes 1 of
        // the next step. For 250 columns on 3 pages, the last step is 100 + 250 - 300 = 50 long.
        if (m_progress >= m_showlength + step) {
            m_progress = step;
            ++m_bitmap_curindex;
            if (m_bitmap_curindex > P) {
                if (!PassCheck(false)) return;
            } else if (m_bitmap_curindex == P) {
                // The last step runs only as far as the text reaches into the last page, then out.
                m_showlength = m_showlength + m_realwh - P * m_showlength;
            }
        }
        // The fraction stays in m_progress while the effect gets whole pixels: steps of 0.75 draw
        // at 0, 1, 2, 3.
        m_realprogress = std::trunc(m_progress);
        const int32_t i = m_bitmap_curindex;
        // Step i joins page i with page i - 1; the original picture stands in before the first
        // page and after the last.
        const TexturePtr texa = i == P ? m_original_Texture : PageOrBlank(i);
        const TexturePtr texb = i == 0 ? m_original_Texture : PageOrBlank(i - 1);
        DrawThroughEffect(m_effect, static_cast<float>(m_realprogress), texa, texb);
    });
}

void TVD3D_FrameBmpScrollMessage::shazzam_effect_static() {
    RunFrame([this] {
        const int32_t P = m_bitmap_pagecount;
        const auto check = [&] {
            if (m_looptimes == 0) {
                if (m_bitmap_curindex >= P) {
                    m_bitmap_curindex = 0;
                    m_showlength = m_showlen_start;
                    m_interval_len = 0;
                }
                return true;
            }
            // With a pass count the index also takes the value P: the last page is held once more.
            return m_bitmap_curindex <= P || PassCheck(true);
        };
        if (!check()) return;
        // m_startinterval is set once a page has been drawn, so the draw that brings the page is
        // not counted. With a limit of 50, a page gets 1 draw through the effect and 49 plain
        // ones.
        if (m_startinterval && !m_pause) ++m_interval_len;
        if (m_interval_len >= m_interval * kHoldFramesPerUnit) {
            ++m_bitmap_curindex;
            m_startinterval = false;
            m_interval_len = 0;
            if (!check()) return;
        }
        if (!m_startinterval) {
            const int32_t i = m_bitmap_curindex;
            DrawThroughEffect(m_effect, 100.0f, i == P ? m_original_Texture : PageOrBlank(i), nullptr);
            m_startinterval = true;
            // The shown page replaces the original picture, because the plain draws below and the
            // extra hold at index P repeat whatever is stored there.
            m_original_Texture = i == P ? PageOrBlank(i - 1) : PageOrBlank(i);
        } else {
            DrawPicture(m_original_Texture);
        }
    });
}

void TVD3D_FrameBmpScrollMessage::ondevicelost() {
    std::lock_guard guard(FObjectLock);
    LoseDevice(m_effect);
}

void TVD3D_FrameBmpScrollMessage::ondevicereset() {
    std::lock_guard guard(FObjectLock);
    RebuildQuadBuffer();
    m_effect.OnResetDevice();
}

}  // namespace kav::layers
