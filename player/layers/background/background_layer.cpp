/*
 * Builds a background's page textures once from its settings, then draws one of them per frame.
 * Create or initbkinfro sets the rectangle, initbkfileinfro stores the settings, and
 * Convertbackgroundfile picks a conversion by bkmode, which composes a picture and stores it as
 * the only page or, for an animated texture, sets up a window of frames. shazzam_effect counts its
 * own draws to decide when a page has been held long enough. Pages, holds and count are replaced
 * under FObjectLock, and two flags keep draws on the last shown texture while a conversion runs or
 * after it has thrown.
 */
#include "player/layers/background/background_layer.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include <QImage>

#include "platform/win/resources.h"
#include "player/layers/background/system_colors.h"
#include "player/layers/core/background_pictures.h"
#include "player/layers/core/layer_texture.h"
#include "player/layers/gif/gif_frames.h"
#include "player/layers/sequence/error_picture.h"

namespace kav::layers {

using namespace kav::d3d;

// cx and cy are the right and bottom edges, not a size: 10, 10, 20, 20 makes a layer of 10 x 10.
// Create alone clears m_stop, so a stopped layer draws again only after it. Interval, speed and
// settings are kept.
void TVD3D_FrameBmpBackground::Create(const sbkBmpStreamInfo& sbmpinfo) {
    CopyPlacement(sbmpinfo);
    m_realwidth = m_cx - m_x;
    m_realheight = m_cy - m_y;
    m_rotate = sbmpinfo.rotate;
    m_effect.m_fxname = "static_art";
    m_realprogress = 100.0;
    m_startinterval = false;
    m_startplay = false;
    m_loadeffectfile_finish = false;
    m_stop = false;
    m_pause = false;
    m_bitmap_pagecount = 0;
    m_bitmap_curindex = 0;
    m_interval_len = 0;
}

// The pages go under the lock because a draw may be reading them; the device is let go last, after
// the resources made on it.
void TVD3D_FrameBmpBackground::Destory() {
    m_bmpbuffer.reset();
    m_effect.Release();
    {
        std::lock_guard guard(FObjectLock);
        m_frames.reset();
        m_BMP_Texture_array.clear();
        m_FrameTimeArr.clear();
    }
    m_original_Texture.reset();
    m_BMP_Texture.reset();
    m_pd3dDevice.reset();
}

void TVD3D_FrameBmpBackground::Initialize() {
    m_realwidth = m_cx - m_x;
    m_realheight = m_cy - m_y;
    BuildQuad();
}

void TVD3D_FrameBmpBackground::initbkfileinfro(const sbkbmpfileinfo& sbmpfileinfo) {
    m_settings = sbmpfileinfo;
}

void TVD3D_FrameBmpBackground::initbkinfro(const sbkBmpStreamInfo& sbmpinfo) {
    CopyPlacement(sbmpinfo);
    Initialize();
}

// Takes no lock, because shazzam_effect calls it while holding FObjectLock and a std::mutex must
// not be locked twice by one thread. An index outside the page list gives null.
TexturePtr TVD3D_FrameBmpBackground::page(int32_t i) const {
    if (i < 0) return nullptr;
    if (m_frames) return m_frames->Frame(static_cast<size_t>(i));
    if (i >= static_cast<int32_t>(m_BMP_Texture_array.size())) return nullptr;
    return m_BMP_Texture_array[static_cast<size_t>(i)];
}

int TVD3D_FrameBmpBackground::ComposeAlpha() const {
    return RoundHalfEven(m_bAlpha);
}

std::vector<uint8_t> TVD3D_FrameBmpBackground::LoadTexture(const std::string& name) const {
    auto bytes = m_textures ? m_textures(name) : kav::win::LoadResource(name, "file");
    if (!bytes) throw std::runtime_error("built-in texture " + name + " not found");
    return *bytes;
}

// With the flags down, draws fall back to resetrender while the pages are being rebuilt.
void TVD3D_FrameBmpBackground::startaddbkbmpstream() {
    m_loadeffectfile_finish = false;
    m_startplay = false;
    m_startinterval = false;
    m_interval_len = 0;
}

// The texture is made before the lock is taken, so decoding does not hold up a draw. With no
// device or no bytes the page is null but still counts as one.
void TVD3D_FrameBmpBackground::OnePage(const QByteArray& png) {
    TexturePtr texture;
    if (m_pd3dDevice && !png.isEmpty())
        texture = TextureFromPicture(*m_pd3dDevice, png, m_realwidth, m_realheight);
    std::lock_guard guard(FObjectLock);
    m_frames.reset();
    m_BMP_Texture_array.assign(1, texture);
    // An interval of 1000 gives a hold of 33. A negative one is raised to 0 first, since it would
    // turn into a huge unsigned hold.
    m_FrameTimeArr.assign(1, static_cast<uint32_t>(std::max(m_interval, 0) / 30));
    m_bitmap_pagecount = 1;
}

void TVD3D_FrameBmpBackground::Convert_customfile(int style) {
    TBmpBackgroundPictures pictures;
    pictures.m_rotate = m_rotate;
    if (style == 0) {
        const auto bytes = LoadTexture("jt" + std::to_string(m_settings.bkmode_custom_index_a));
        // The last argument is the style, numbered as in bkfile_style, so 3 tiles the texture.
        pictures.SetBMP_GDIPicture_stream(
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
            ComposeAlpha(), m_realwidth, m_realheight, 0, 3);
        OnePage(pictures.m_bimagestream);
        return;
    }
    const auto bytes = LoadTexture("dt" + std::to_string(m_settings.bkmode_custom_index_b));
    auto reader = std::make_unique<GifFrameReader>(
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
    if (auto problem = reader->Problem())
        throw std::runtime_error("built-in animated texture cannot be played: " + *problem);
    // Copied here because the reader is moved into the frame window below.
    const std::vector<uint32_t> delays = reader->Layout()->delays;
    const int alpha = ComposeAlpha();
    // Called later too, as frames come to be shown: alpha is the value at conversion time, while
    // rotation, size and device are read from the layer at each call.
    const auto make = [this, alpha](const QImage& frame) -> TexturePtr {
        if (!m_pd3dDevice) return nullptr;
        TBmpBackgroundPictures tiles;
        tiles.m_rotate = m_rotate;
        // Transparent pixels of the texture show black, as on every page of the built-in textures.
        return TextureFromImage(*m_pd3dDevice,
                                tiles.ComposePicture(OverBlack(frame), alpha, m_realwidth, m_realheight, 3),
                                m_realwidth, m_realheight);
    };
    // Made aside, then swapped in under the lock the draws take.
    auto frames = std::make_unique<GifFrameWindow>();
    if (!frames->Reset(std::move(reader), make))
        throw std::runtime_error("built-in animated texture cannot be read");
    auto holds = FrameHoldValues(delays, frames->Count(), m_interval, m_speed);
    // Frames, count and holds change in one locked step, so a draw cannot pair the new count with
    // old holds.
    std::lock_guard guard(FObjectLock);
    m_BMP_Texture_array.clear();
    m_bitmap_pagecount = static_cast<int32_t>(frames->Count());
    m_frames = std::move(frames);
    m_FrameTimeArr = std::move(holds);
}

void TVD3D_FrameBmpBackground::Convert_gradientcolor() {
    TBmpBackgroundPictures pictures;
    pictures.m_rotate = m_rotate;
    // An empty rectangle still gets a 1 x 1 picture, as a QImage with a zero side is null and
    // cannot be filled. The fill is needed because a new QImage starts with uninitialised pixels.
    QImage bitmap(std::max(m_realwidth, 1), std::max(m_realheight, 1), QImage::Format_RGB32);
    bitmap.fill(0xFF000000u);
    const auto& s = m_settings;
    pictures.GetGradientBitmap(
        s.bkgradient_index, ResolveSystemColor(s.bkgradient_colora), ResolveSystemColor(s.bkgradient_colorb),
        ResolveSystemColor(s.bkgradient_colorc), ResolveSystemColor(s.bkgradient_colord),
        ResolveSystemColor(s.bkgradient_colore), ResolveSystemColor(s.bkgradient_colorf),
        ResolveSystemColor(s.bkgradient_colorg), bitmap, m_realwidth, m_realheight);
    pictures.SetBMP_GDIPicture(bitmap, ComposeAlpha(), m_realwidth, m_realheight, 0, 0);
    OnePage(pictures.m_bimagestream);
}

void TVD3D_FrameBmpBackground::Convert_outfile() {
    std::error_code ec;
    // The error_code form returns false instead of throwing, so a path that cannot be checked also
    // ends on the error page.
    if (!std::filesystem::exists(m_settings.bkfile_name.toStdString(), ec)) {
        errorbitmap();
        return;
    }
    TBmpBackgroundPictures pictures;
    pictures.m_rotate = m_rotate;
    try {
        pictures.SetBMP_GDIPicture_file(m_settings.bkfile_name, ComposeAlpha(), m_realwidth, m_realheight, 0,
                                        m_settings.bkfile_style);
    } catch (const std::exception&) {
        // A file that is no picture is shown like a missing one.
        errorbitmap();
        return;
    }
    OnePage(pictures.m_bimagestream);
}

void TVD3D_FrameBmpBackground::Convert_singlecolor() {
    TBmpBackgroundPictures pictures;
    pictures.m_rotate = m_rotate;
    QImage bitmap(std::max(m_realwidth, 1), std::max(m_realheight, 1), QImage::Format_RGB32);
    const uint32_t c = ResolveSystemColor(m_settings.bkcolor);
    // Red sits in the low byte: 0x0000FF becomes qRgb(255, 0, 0).
    bitmap.fill(qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                     static_cast<int>((c >> 16) & 0xFF)));
    pictures.SetBMP_GDIPicture(bitmap, ComposeAlpha(), m_realwidth, m_realheight, 0, 0);
    OnePage(pictures.m_bimagestream);
}

// Composed at 100 rather than at the layer's alpha, so the message stays readable on a faint
// background. It fills in page, hold and count as OnePage does, so the conversion finishes
// normally.
void TVD3D_FrameBmpBackground::errorbitmap() {
    TBmpBackgroundPictures pictures;
    pictures.m_rotate = m_rotate;
    pictures.SetBMP_GDIPicture(
        ErrorPicture(m_realwidth, m_realheight, QStringLiteral("Error background file")), 100, m_realwidth,
        m_realheight, 0, 0);
    TexturePtr texture;
    if (m_pd3dDevice) texture = TextureFromPicture(*m_pd3dDevice, pictures.m_bimagestream);
    std::lock_guard guard(FObjectLock);
    m_frames.reset();
    m_BMP_Texture_array.assign(1, texture);
    m_FrameTimeArr.assign(1, static_cast<uint32_t>(std::max(m_interval, 0) / 30));
    m_bitmap_pagecount = 1;
}

// Makes the fallback for a layer that has shown nothing yet. It takes no lock, since both draw
// methods can reach it with FObjectLock held. Without a device m_original_Texture stays as it was.
void TVD3D_FrameBmpBackground::blacktexture() {
    TBmpBackgroundPictures pictures;
    QImage black(std::max(m_realwidth, 1), std::max(m_realheight, 1), QImage::Format_RGB32);
    black.fill(0xFF000000u);
    pictures.SetBMP_GDIPicture(black, 100, m_realwidth, m_realheight, 0, 0);
    if (m_pd3dDevice) m_original_Texture = TextureFromPicture(*m_pd3dDevice, pictures.m_bimagestream);
}

// The order is fixed: flags down, pages replaced, flags up. An exception from a conversion skips
// the last step, so draws stay on the plain texture until a later conversion succeeds.
void TVD3D_FrameBmpBackground::Convertbackgroundfile() {
    startaddbkbmpstream();
    switch (m_settings.bkmode) {
        case 0:
            Convert_customfile(0);
            break;
        case 1:
            Convert_customfile(1);
            break;
        case 2:
            Convert_gradientcolor();
            break;
        case 3:
            Convert_outfile();
            break;
        case 4:
            Convert_singlecolor();
            break;
        default: {
            // No page: the layer goes on showing its plain texture.
            std::lock_guard guard(FObjectLock);
            m_frames.reset();
            m_BMP_Texture_array.clear();
            m_FrameTimeArr.clear();
            m_bitmap_pagecount = 0;
            break;
        }
    }
    finishaddbkbmpstream();
}

// The flags go up last, once the index, effect and quad are ready, because draws test them first.
void TVD3D_FrameBmpBackground::finishaddbkbmpstream() {
    m_bitmap_curindex = 0;
    load_transitions();
    Initialize();
    m_loadeffectfile_finish = true;
    m_startplay = true;
}

bool TVD3D_FrameBmpBackground::load_transitions() {
    if (!m_pd3dDevice) return false;
    return m_effect.load_transitions_scroll(*m_pd3dDevice, FObjectLock, m_showlength);
}

TexturePtr TVD3D_FrameBmpBackground::GetCurtexture() {
    std::lock_guard guard(FObjectLock);
    if (m_frames) {
        m_BMP_Texture = m_frames->Last();
        return m_BMP_Texture;
    }
    if (m_BMP_Texture_array.empty()) return nullptr;
    m_BMP_Texture = m_BMP_Texture_array.back();
    return m_BMP_Texture;
}

void TVD3D_FrameBmpBackground::resetrender() {
    if (!m_original_Texture) blacktexture();
    if (!m_bmpbuffer) return;
    DrawPlainOnClearedStage(m_original_Texture);
}

// Counts draws since the page began. If HoldDraws gives 6, the first draw goes through the effect
// with the count at 0, the next five count 1 to 5 and draw plainly, and the seventh reaches 6,
// steps to the next page and draws that through the effect.
void TVD3D_FrameBmpBackground::shazzam_effect() {
    if (m_stop || !CanDraw()) return;
    if (!m_effect.g_pEffect || !m_loadeffectfile_finish || !m_startplay) {
        resetrender();
        return;
    }
    try {
        std::lock_guard guard(FObjectLock);
        if (m_bitmap_pagecount <= 0) {
            resetrender();
            return;
        }
        // A conversion may have replaced the pages while this frame waited for the lock.
        if (m_bitmap_curindex >= m_bitmap_pagecount ||
            m_bitmap_curindex >= static_cast<int32_t>(m_FrameTimeArr.size())) {
            m_bitmap_curindex = 0;
            m_startinterval = false;
            m_interval_len = 0;
        }
        // A paused draw adds nothing, so the hold resumes where it stopped.
        if (m_startinterval && !m_pause) ++m_interval_len;
        const uint32_t hold = m_FrameTimeArr[static_cast<size_t>(m_bitmap_curindex)];
        if (m_interval_len >= HoldDraws(hold, m_frameperiod)) {
            ++m_bitmap_curindex;
            m_startinterval = false;
            m_interval_len = 0;
            if (m_bitmap_curindex >= m_bitmap_pagecount) m_bitmap_curindex = 0;
        }
        if (!m_startinterval) {
            const TexturePtr current = page(m_bitmap_curindex);
            DrawThroughEffect(m_effect, static_cast<float>(m_realprogress), current);
            // Set only after the draw has returned: if it throws, the next frame tries the same
            // page through the effect again.
            m_startinterval = true;
            m_original_Texture = current;
            return;
        }
        DrawPlain(m_original_Texture);
    } catch (const std::exception&) {
        // The frame ends; the next one tries again.
    }
}

// Leaves the index, count and m_startinterval alone, so it can be mixed with shazzam_effect
// without using up a page's hold.
void TVD3D_FrameBmpBackground::shazzam_effect_static() {
    if (m_stop || !CanDraw()) return;
    if (!m_effect.g_pEffect || !m_loadeffectfile_finish || !m_startplay) {
        resetrender();
        return;
    }
    std::lock_guard guard(FObjectLock);
    // A copy drawn before the first animated draw shows the current page, not an untextured quad.
    if (!m_original_Texture) m_original_Texture = page(m_bitmap_curindex);
    if (!m_original_Texture) blacktexture();
    DrawPlain(m_original_Texture);
}

void TVD3D_FrameBmpBackground::ondevicelost() {
    LoseDevice(m_effect);
}

void TVD3D_FrameBmpBackground::ondevicereset() {
    ResetDevice(m_effect);
}

}  // namespace kav::layers
