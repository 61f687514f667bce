/*
 * Cuts a rasterised text strip into page textures and plays them through an effect on one quad,
 * scrolling or holding each page still. Create sets the area and device; the load calls go through
 * Load, which rebuilds effect, pages and quad and raises the play flags last. The shazzam_effect
 * calls pass CommonStart before Scroll or Static moves the position and draws. FObjectLock is not
 * recursive, so a method that takes it must not be called with it held. Without a ready effect,
 * original_Texture is drawn instead.
 */
#include "player/layers/arttext/arttext_layer.h"

#include <cmath>

#include "platform/d3d/effect.h"
#include "player/layers/core/layer_log.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/core/quad.h"

namespace kav::layers {

using kav::d3d::HResult;

namespace {

constexpr uint32_t kQuadColour = 0xFFFF0000u;
// Draw calls counted for each unit of m_interval in the static hold.
constexpr int32_t kHoldFrames = 33;

// Static and unknown stunts count as horizontal, so their pages are measured by width.
bool Vertical(int32_t stunt) {
    return stunt == kStuntUp || stunt == kStuntDown;
}

// GlyphsOnly reads scan lines as QRgb, which needs this 32-bit layout with unmultiplied alpha.
QImage Straight(const QImage& strip) {
    return strip.convertToFormat(QImage::Format_ARGB32);
}

// The colourful effects colour the part of a page that its mask page covers. From the text strip
// (shadow and outline, glyphs cut out) and the mask strip (shadow, outline and white glyphs) the
// effects get the mask strip as the page and the glyphs alone as its mask, so the colour fills the
// glyphs while shadow and outline keep their own colours.
QImage GlyphsOnly(const QImage& text, const QImage& mask) {
    QImage glyphs(mask.size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the loop writes only the glyph pixels.
    glyphs.fill(Qt::transparent);
    // Strips of different size cannot be compared pixel by pixel, so the result is an empty mask
    // and nothing gets coloured.
    if (text.size() != mask.size()) return glyphs;
    for (int y = 0; y < mask.height(); ++y) {
        const auto* t = reinterpret_cast<const QRgb*>(text.constScanLine(y));
        const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
        auto* g = reinterpret_cast<QRgb*>(glyphs.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            // A glyph pixel is clear in the text strip but set in the mask strip. A shadow pixel
            // is set in both and stays transparent here.
            if (qAlpha(t[x]) == 0 && qAlpha(m[x]) != 0) g[x] = m[x];
        }
    }
    return glyphs;
}

}  // namespace

// Right and down take the cells in reverse, so the end of the strip enters first. With n = 3 and
// kStuntRight, pages 0, 1, 2 come from columns 2, 1, 0. Static pages use the default, left to
// right.
PageCell PageCellOf(int32_t stunt, int32_t i, int32_t n) {
    switch (stunt) {
        case kStuntRight:
            return {n - 1 - i, 0};
        case kStuntUp:
            return {0, i};
        case kStuntDown:
            return {0, n - 1 - i};
        default:
            return {i, 0};
    }
}

// Takes no lock, so it belongs before loading and drawing begin. It is also the one place that
// clears m_stop; Load leaves a stopped layer stopped.
void TVD3D_FrameBmpScrollArttext::Create(const sscrollBmpStreamInfo& info) {
    m_pd3dDevice = info.d3dd;
    m_x = info.x;
    m_y = info.y;
    m_cx = info.cx;
    m_cy = info.cy;
    m_transprent_clr = info.transprent_clr;
    m_rotate = info.rotate;
    m_bAlpha = info.calpha;
    m_startplay = false;
    m_stop = false;
    m_pause = false;
    m_playover = false;
    m_interval = 0;
    m_interval_len = 0;
    m_startinterval = false;
    m_firstrun = false;
    m_aspect_ratio = false;
    m_loadeffectfile_finish = false;
    m_bitmap_curindex = 0;
    m_loop = false;
    m_headtail = false;
    // Needs the device and rectangle set above, as the texture takes its size from them.
    nulltexture();
}

// The device reference is dropped after the resources made from it. With it gone, CommonStart
// returns 1 at once.
void TVD3D_FrameBmpScrollArttext::Destory() {
    std::lock_guard guard(FObjectLock);
    m_bmpbuffer.reset();
    g_pEffect.reset();
    m_BMP_Texture_array.clear();
    m_BMP_Texture_array_white.clear();
    m_original_Texture.reset();
    m_null_Texture.reset();
    m_BMP_ColorfulTexture.reset();
    m_pd3dDevice.reset();
}

void TVD3D_FrameBmpScrollArttext::nulltexture() {
    // cx and cy hold the right and bottom edges, so sizes are differences.
    const int32_t W = m_cx - m_x, H = m_cy - m_y;
    if (!m_pd3dDevice || W <= 0 || H <= 0) return;
    m_null_Texture = TransparentTexture(*m_pd3dDevice, W, H);
}

void TVD3D_FrameBmpScrollArttext::Initialize() {
    {
        // The inner scope frees the lock before Initializepostion takes it again.
        std::lock_guard guard(FObjectLock);
        m_startinterval = false;
        m_firstrun = false;
        m_interval_len = 0;
    }
    Initializepostion();
}

void TVD3D_FrameBmpScrollArttext::Initializepostion() {
    std::lock_guard guard(FObjectLock);
    int32_t left = m_x, top = m_y, right = m_cx, bottom = m_cy;
    const int32_t W = m_cx - m_x, H = m_cy - m_y;
    if (m_aspect_ratio && m_bmp_width > 0 && m_bmp_height > 0 && W > 0 && H > 0) {
        const double ratio = static_cast<double>(m_bmp_width) / m_bmp_height;
        // Fits by width first and falls back to height. In a 200 x 100 area a 400 x 100 bitmap
        // gives 200 x 50, moved down 25; a 100 x 100 bitmap would need height 200, so it becomes
        // 100 x 100, moved right 50.
        int32_t w = W, h = static_cast<int32_t>(std::lround(W / ratio));
        if (h > H) {
            h = H;
            w = static_cast<int32_t>(std::lround(ratio * H));
        }
        left = m_x + (W - w) / 2;
        top = m_y + (H - h) / 2;
        right = left + w;
        bottom = top + h;
    }
    // The vertices are kept as a member so that ondevicereset can rebuild the buffer without
    // computing the rectangle again.
    f_bmp_vertices = MakeQuadVertices(left, top, right, bottom, kQuadColour);
    m_bmpbuffer = m_pd3dDevice ? CreateQuadBuffer(*m_pd3dDevice, f_bmp_vertices) : nullptr;
}

TexturePtr TVD3D_FrameBmpScrollArttext::original_Texture() const {
    std::lock_guard guard(FObjectLock);
    return m_original_Texture;
}

void TVD3D_FrameBmpScrollArttext::Setoriginal_Texture(TexturePtr t) {
    std::lock_guard guard(FObjectLock);
    m_original_Texture = std::move(t);
}

void TVD3D_FrameBmpScrollArttext::SetBMP_ColorfulTexture(TexturePtr t) {
    std::lock_guard guard(FObjectLock);
    m_BMP_ColorfulTexture = std::move(t);
}

// An index outside the loaded pages gives null, as does a page whose texture could not be made.
TexturePtr TVD3D_FrameBmpScrollArttext::page(int32_t i) const {
    std::lock_guard guard(FObjectLock);
    return i >= 0 && i < static_cast<int32_t>(m_BMP_Texture_array.size())
               ? m_BMP_Texture_array[static_cast<size_t>(i)]
               : nullptr;
}

TexturePtr TVD3D_FrameBmpScrollArttext::maskpage(int32_t i) const {
    std::lock_guard guard(FObjectLock);
    return i >= 0 && i < static_cast<int32_t>(m_BMP_Texture_array_white.size())
               ? m_BMP_Texture_array_white[static_cast<size_t>(i)]
               : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Loading

int32_t TVD3D_FrameBmpScrollArttext::loadscrollartstream(int32_t wi, int32_t hi, const QImage& showstream,
                                                         const QImage& showstreammask) {
    return Load(wi, hi, showstream, &showstreammask);
}

int32_t TVD3D_FrameBmpScrollArttext::loadscrollartstream_normal(int32_t wi, int32_t hi,
                                                                const QImage& showstream) {
    return Load(wi, hi, showstream, nullptr);
}

// Returns n entries even when the strip is null or the device is gone; they are then all null, so
// page indexes stay valid. A negative n counts as 0.
std::vector<TexturePtr> TVD3D_FrameBmpScrollArttext::CutPages(const QImage& strip, int32_t n) const {
    const int32_t W = m_cx - m_x, H = m_cy - m_y;
    std::vector<TexturePtr> pages(static_cast<size_t>(std::max(0, n)));
    if (strip.isNull() || !m_pd3dDevice) return pages;
    // m_stunt is atomic and may change meanwhile; one reading keeps all pages of this cut in the
    // same order.
    const int32_t stunt = m_stunt;
    for (int32_t i = 0; i < n; ++i) {
        const PageCell cell = PageCellOf(stunt, i, n);
        // A page whose texture cannot be made stays empty.
        const QImage part = strip.copy(cell.column * W, cell.row * H, W, H);
        pages[static_cast<size_t>(i)] = TextureFromImage(*m_pd3dDevice, part, W, H);
    }
    return pages;
}

// Runs in a fixed order: block the effect, build effect and pages, swap them in under the lock,
// rebuild the quad, then allow play. showstreammask is null for the plain kinds.
int32_t TVD3D_FrameBmpScrollArttext::Load(int32_t wi, int32_t hi, const QImage& showstream,
                                          const QImage* showstreammask) {
    m_playover = false;
    // Makes CommonStart fall back to the plain texture while the effect and pages are being
    // replaced.
    m_loadeffectfile_finish = false;
    const int32_t W = m_cx - m_x, H = m_cy - m_y;
    const bool vertical = Vertical(m_stunt);
    const int32_t length = vertical ? H : W;
    const int32_t extent = vertical ? hi : wi;
    // Rounds up so that a partly filled last page counts. Extent 250 with length 100 gives (250 +
    // 99) / 100 = 3 pages. An area without length gives none.
    const int32_t n = length > 0 ? (extent + length - 1) / length : 0;
    // The result is not needed here: on failure g_pEffect stays null and the draw calls show the
    // plain texture. It takes the lock itself, so it must stay outside the block below.
    load_transitions();
    // Cut outside the lock; the draw draws nothing through the effect until the flags are set.
    std::vector<TexturePtr> pages;
    std::vector<TexturePtr> masks;
    if (showstreammask) {
        const QImage mask = Straight(*showstreammask);
        // The mask strip becomes the visible page, since it contains the glyphs; the text strip
        // serves only to find them.
        pages = CutPages(mask, n);
        masks = CutPages(GlyphsOnly(Straight(showstream), mask), n);
    } else {
        pages = CutPages(Straight(showstream), n);
    }
    {
        std::lock_guard guard(FObjectLock);
        m_TranstionsComplete = false;
        // Pages, count and position change together, so a draw never pairs the new count with the
        // old pages.
        m_BMP_Texture_array = std::move(pages);
        m_BMP_Texture_array_white = std::move(masks);
        m_bitmap_pagecount = n;
        m_realwh = extent;
        m_showlength = length;
        m_showlength_real = length;
        m_bitmap_curindex = 0;
        m_frame_rate = 0.25f;
        m_progress = 0;
        m_realprogress = 0;
    }
    // Takes the lock itself, hence after the block. It also clears a hold left over from the
    // previous text.
    Initialize();
    m_loadeffectfile_finish = true;
    m_startplay = true;
    return 0;
}

// Builds the effect in a local and publishes it at the end, so a failure on the way leaves
// g_pEffect null. The parameter handles belong to this effect and are fetched anew each time.
HResult TVD3D_FrameBmpScrollArttext::load_transitions() {
    std::lock_guard guard(FObjectLock);
    try {
        g_pEffect.reset();
        if (!m_pd3dDevice) return kav::d3d::kPointer;
        std::shared_ptr<kav::d3d::Effect> effect;
        const HResult hr = m_pd3dDevice->CreateEffect(m_fxname, effect);
        if (kav::d3d::Failed(hr) || !effect) {
            LayerLogInfo(m_fxname + " BmpScrollArttext effectx create error!" + "_" + std::to_string(hr));
            // A success code without an effect object is still reported as a failure.
            return kav::d3d::Failed(hr) ? hr : kav::d3d::kFail;
        }
        effect->SetTechnique(kav::d3d::kTechniqueName);
        BaseTexturehandel1 = effect->GetParameterByName("base_Texa");
        BaseTexturehandel2 = effect->GetParameterByName("base_Texb");
        BaseTexturehandel3 = effect->GetParameterByName("base_Texc");
        BaseTexturehandel4 = effect->GetParameterByName("base_Texd");
        BaseTexturehandel5 = effect->GetParameterByName("base_Texcolor");
        PlayLength = effect->GetParameterByName("PlayLength");
        ProgressHandle = effect->GetParameterByName("Progress");
        ProgressBHandle = effect->GetParameterByName("Progress_b");
        AlphaHandle = effect->GetParameterByName("Alpha");
        const bool vertical = Vertical(m_stunt);
        // The length is fixed here from the stunt and rectangle of the moment, so changing either
        // needs another load to reach the effect.
        if (PlayLength) effect->SetInt(PlayLength, vertical ? m_cy - m_y : m_cx - m_x);
        if (AlphaHandle) effect->SetFloat(AlphaHandle, 1.0f);
        g_pEffect = std::move(effect);
        return kav::d3d::kOk;
    } catch (const std::exception&) {
        m_error = true;
        return kav::d3d::kFail;
    }
}

// ---------------------------------------------------------------------------------------------------
// Drawing

int32_t TVD3D_FrameBmpScrollArttext::resetrender() {
    std::lock_guard guard(FObjectLock);
    DrawPlain();
    return 0;
}

// Expects FObjectLock to be held. Without device, buffer or texture it draws nothing.
void TVD3D_FrameBmpScrollArttext::DrawPlain() {
    if (m_pd3dDevice && m_bmpbuffer && m_original_Texture)
        DrawTexturedQuad(*m_pd3dDevice, m_bmpbuffer, m_original_Texture);
}

// Expects the lock to be held and both device and effect to exist, since it dereferences them.
void TVD3D_FrameBmpScrollArttext::DrawEffect() {
    DrawQuadThroughEffect(*m_pd3dDevice, *g_pEffect, m_bmpbuffer);
}

// Checks what Scroll and Static have in common. The lock is taken in short scopes and is free
// again on return, because the caller locks next. When proceed stays false, the caller returns
// this result unchanged.
int32_t TVD3D_FrameBmpScrollArttext::CommonStart(bool& proceed) {
    proceed = false;
    if (m_stop || !m_pd3dDevice) return 1;
    {
        std::lock_guard guard(FObjectLock);
        if (!m_bmpbuffer) return 1;
        if (!g_pEffect || !m_loadeffectfile_finish) {
            DrawPlain();
            return 1;
        }
    }
    // After the last page of a play without loop this flag is off, so later calls return 1 and
    // draw nothing.
    if (!m_startplay) return 1;
    {
        std::lock_guard guard(FObjectLock);
        // An index equal to the page count is still valid here, because the scroll uses it for its
        // tail phase.
        if (m_bitmap_curindex > m_bitmap_pagecount) {
            m_startplay = false;
            m_TranstionsComplete = true;
            return 1;
        }
    }
    proceed = true;
    return 0;
}

int32_t TVD3D_FrameBmpScrollArttext::shazzam_effect() {
    return Scroll(true);
}

int32_t TVD3D_FrameBmpScrollArttext::shazzam_effect_normal() {
    return Scroll(false);
}

int32_t TVD3D_FrameBmpScrollArttext::shazzam_effect_static() {
    return Static(false);
}

int32_t TVD3D_FrameBmpScrollArttext::shazzam_effect_static_colorful() {
    return Static(true);
}

// Each phase slides page i in while page i - 1 leaves. Three pages take phases 0 to 3, the last
// one having no new page.
int32_t TVD3D_FrameBmpScrollArttext::Scroll(bool colourful) {
    bool proceed = false;
    const int32_t early = CommonStart(proceed);
    if (!proceed) return early;
    std::lock_guard guard(FObjectLock);
    try {
        // Speed 4 at the frame rate 0.25 moves 1 pixel per call.
        const double step = static_cast<double>(m_speed.load()) * m_frame_rate;
        if (!m_pause) m_progress += step;
        const int32_t n = m_bitmap_pagecount;
        // The extra step lets the full length be drawn before the phase changes. With length 100
        // and step 1, 100 is still shown; 101 starts the next phase at 1, not 0, so no position is
        // shown twice.
        if (m_progress >= m_showlength + step) {
            m_progress = step;
            ++m_bitmap_curindex;
            if (m_bitmap_curindex > n) {
                // Set at the end of every round, looping or not, and cleared only by Load or
                // Create.
                m_playover = true;
                if (!m_loop) {
                    m_startplay = false;
                    m_TranstionsComplete = true;
                    return 1;
                }
                m_bitmap_curindex = 0;
                // The tail phase shortened the length, so a new round must restore it.
                m_showlength = m_showlength_real;
            } else if (m_bitmap_curindex == n) {
                // The tail runs only as far as the text on the last page reaches: extent 250 with
                // three pages of 100 gives 250 - 200 = 50.
                m_showlength = m_realwh - m_showlength_real * (n - 1);
            }
        }
        // The effect gets whole pixels while m_progress keeps the fraction, so at step 0.25 the
        // picture moves on every fourth call.
        m_realprogress = std::trunc(m_progress);
        if (m_TranstionsComplete) {
            DrawPlain();
            m_pd3dDevice->SetTexture(nullptr);
            return 0;
        }
        const int32_t i = m_bitmap_curindex;
        const auto at = [&](const std::vector<TexturePtr>& pages, int32_t k) -> TexturePtr {
            // Before the first page and after the last, original_Texture fills the free side. A
            // null result inside the range means a page without a texture.
            if (k < 0 || k >= n) return m_original_Texture;
            return k < static_cast<int32_t>(pages.size()) ? pages[static_cast<size_t>(k)] : nullptr;
        };
        g_pEffect->SetFloat(ProgressHandle, static_cast<float>(m_realprogress));
        g_pEffect->SetTexture(BaseTexturehandel1, at(m_BMP_Texture_array, i));
        g_pEffect->SetTexture(BaseTexturehandel2, at(m_BMP_Texture_array, i - 1));
        if (colourful) {
            g_pEffect->SetTexture(BaseTexturehandel3, at(m_BMP_Texture_array_white, i));
            g_pEffect->SetTexture(BaseTexturehandel4, at(m_BMP_Texture_array_white, i - 1));
            g_pEffect->SetTexture(BaseTexturehandel5, m_BMP_ColorfulTexture);
        }
        DrawEffect();
        return 0;
    } catch (const std::exception&) {
        m_error = true;
        return 0;
    }
}

// Shows one page for m_interval * 33 calls, then moves on within the same call, so no frame is
// lost between pages.
int32_t TVD3D_FrameBmpScrollArttext::Static(bool colourful) {
    bool proceed = false;
    const int32_t early = CommonStart(proceed);
    if (!proceed) return early;
    std::lock_guard guard(FObjectLock);
    try {
        // The plain hold stops while paused; the colourful one counts on.
        if (m_startinterval && (colourful || !m_pause)) ++m_interval_len;
        // With interval 2 the limit is 66: the first call draws the page and starts the hold, the
        // next 65 count up, and the 67th reaches 66 and draws the next page.
        if (m_interval_len >= m_interval * kHoldFrames) {
            ++m_bitmap_curindex;
            m_startinterval = false;
            m_firstrun = false;
            m_interval_len = 0;
            // Static play has no tail phase, so it ends at the page count itself, one index
            // earlier than Scroll.
            if (m_bitmap_curindex >= m_bitmap_pagecount) {
                m_playover = true;
                if (!m_loop) {
                    m_startplay = false;
                    m_TranstionsComplete = true;
                    return 1;
                }
                m_bitmap_curindex = 0;
            }
        }
        if (m_TranstionsComplete) {
            DrawPlain();
            return 0;
        }
        const auto i = static_cast<size_t>(m_bitmap_curindex);
        const TexturePtr current = i < m_BMP_Texture_array.size() ? m_BMP_Texture_array[i] : nullptr;
        if (colourful) {
            g_pEffect->SetFloat(ProgressHandle, 100.0f);
            g_pEffect->SetTexture(BaseTexturehandel1, current);
            g_pEffect->SetTexture(BaseTexturehandel3, i < m_BMP_Texture_array_white.size()
                                                          ? m_BMP_Texture_array_white[i]
                                                          : nullptr);
            g_pEffect->SetTexture(BaseTexturehandel5, m_BMP_ColorfulTexture);
            DrawEffect();
            // Remembers the page as the plain texture, so resetrender and a later scroll start
            // from what was last shown.
            m_original_Texture = current;
            // The colourful page goes through the effect on every call, so m_firstrun is what
            // starts its hold only once per page.
            if (!m_firstrun) {
                m_firstrun = true;
                m_startinterval = true;
            }
        } else if (!m_startinterval) {
            g_pEffect->SetFloat(ProgressHandle, 100.0f);
            g_pEffect->SetTexture(BaseTexturehandel1, current);
            DrawEffect();
            m_startinterval = true;
            m_original_Texture = current;
        } else {
            DrawPlain();
        }
        return 0;
    } catch (const std::exception&) {
        m_error = true;
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------------
// Device loss

void TVD3D_FrameBmpScrollArttext::ondevicelost() {
    // Without the quad buffer CommonStart returns 1, so drawing rests until the reset. Page
    // textures and play position are kept.
    std::lock_guard guard(FObjectLock);
    m_bmpbuffer.reset();
    m_BMP_ColorfulTexture.reset();
    if (g_pEffect) g_pEffect->OnLostDevice();
}

void TVD3D_FrameBmpScrollArttext::ondevicereset() {
    std::lock_guard guard(FObjectLock);
    // Rebuilds the quad from the stored vertices, so play resumes where it was. The colour texture
    // dropped on loss has to come again through SetBMP_ColorfulTexture.
    if (m_pd3dDevice) m_bmpbuffer = CreateQuadBuffer(*m_pd3dDevice, f_bmp_vertices);
    if (g_pEffect) g_pEffect->OnResetDevice();
}

}  // namespace kav::layers
