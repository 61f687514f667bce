/*
 * Paints the backdrop of an edit canvas on the CPU and publishes it as a texture for the draw
 * calls. ScreenBackgroundPicture builds the screen-level picture, and updatedesktop turns it into
 * m_desktop_Texture; program-level work is passed on to m_program. Create or updateD3D must supply
 * the rectangle, and initbkfileinfro the settings, before Convertbackgroundfile rebuilds the level
 * chosen by bkstyle. The conversions and shazzam_screen share m_desktop_Texture under FObjectLock,
 * while m_stop and m_startplay tell the draw calls when to skip a frame.
 */
#include "player/layers/preview/background_preview.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "platform/win/resources.h"
#include "player/foundation/shared/font_smoothing.h"
#include "player/layers/core/background_pictures.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/layer_texture.h"

namespace kav::layers {

// A number out of range, a missing resource and bytes that do not decode as BMP all give a null
// image, so callers need only test isNull.
QImage ScreenTile(int32_t id) {
    if (id < 0 || id >= kScreenTileCount) return {};
    const auto bytes = kav::win::LoadResource("desktopcolor" + std::to_string(id), "BITMAP");
    QImage tile;
    if (!bytes || !tile.loadFromData(bytes->data(), static_cast<int>(bytes->size()), "BMP")) return {};
    return tile;
}

// For a 1920 x 1080 rectangle and a 100 x 20 title the right column starts at x 1820, the bottom
// row at y 1060, and the centre is (910, 530). A title larger than the rectangle gives negative
// offsets, which DrawTile's clip cuts off.
std::array<QPoint, 5> TitlePositions(QSize size, QSize text) {
    const int W = size.width();
    const int H = size.height();
    const int tw = text.width();
    const int th = text.height();
    return {QPoint(0, 0), QPoint(W - tw, 0), QPoint(0, H - th), QPoint(W - tw, H - th),
            QPoint((W - tw) / 2, (H - th) / 2)};
}

void DrawTile(QImage& canvas, QRect rect, const QImage& tile, const QString& title) {
    QPainter painter(&canvas);
    // The last row and column of tiles may reach past the rectangle; the clip keeps them, and an
    // overlong title, inside it.
    painter.setClipRect(rect);
    // A null tile has zero width and height, so the loops below would never advance.
    if (!tile.isNull()) {
        const int tw = tile.width();
        const int th = tile.height();
        // QRect's bottom and right are the last pixels inside, hence the inclusive tests. A height
        // of 100 with a 40 pixel tile gives rows at 0, 40 and 80.
        for (int y = rect.top(); y <= rect.bottom(); y += th)
            for (int x = rect.left(); x <= rect.right(); x += tw)
                painter.drawImage(QPoint(x, y), tile);
    }
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(12);
    kav::foundation::SetFontSmoothing(font, false);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.setBackground(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    // Measuring against the canvas uses its resolution, so the extent matches what the painter
    // draws.
    const QFontMetrics metrics(font, &canvas);
    const QSize extent(metrics.horizontalAdvance(title), metrics.height());
    for (const QPoint& at : TitlePositions(rect.size(), extent)) {
        // TitlePositions counts from (0, 0), so each position is shifted by the rectangle's own
        // origin.
        const QRect box(rect.topLeft() + at, extent);
        painter.fillRect(box, Qt::black);
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, title);
    }
}

QImage ScreenBackgroundPicture(bool showdesktop, int32_t id, const QString& file, int32_t filestyle, int W,
                               int H, const QString& title, const ScreenTiles* tiles) {
    // An image of zero width or height would be null and could not be painted, so each side is at
    // least one pixel.
    QImage picture(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    picture.fill(Qt::black);
    if (!showdesktop) return picture;
    if (id == -1) {
        std::error_code ec;
        // The error_code form reports a failed lookup as "does not exist" instead of throwing, so
        // such a path ends in black too.
        if (file.isEmpty() || !std::filesystem::exists(file.toStdString(), ec)) return picture;
        TBmpBackgroundPictures pictures;
        try {
            pictures.SetBMP_GDIPicture_file(file, 100, W, H, 0, filestyle);
        } catch (const std::exception&) {
            return picture;  // a file that is no picture shows black like a missing one
        }
        QImage page;
        if (page.loadFromData(pictures.m_bimagestream, "PNG"))
            return page.convertToFormat(QImage::Format_RGB32);
        return picture;
    }
    // The range is tested before the array is indexed. A null entry, a null array or an id out of
    // range falls through to ScreenTile, which repeats the range test.
    const bool loaded =
        tiles && id >= 0 && id < kScreenTileCount && !(*tiles)[static_cast<size_t>(id)].isNull();
    const QImage tile = loaded ? (*tiles)[static_cast<size_t>(id)] : ScreenTile(id);
    if (tile.isNull()) return picture;  // no such tile: black
    DrawTile(picture, picture.rect(), tile, title);
    return picture;
}

// Clearing m_stop lets the draw calls work again after stop(). m_startplay stays false, so
// shazzam_screen draws nothing until Convertbackgroundfile has run.
void TVD3D_FrameBackground_preview::Create(const sbkBmpStreamInfo_preview& info) {
    updateD3D(info);
    m_stop = false;
    m_startplay = false;
    m_program.Create({info.d3dd, info.x, info.y, info.cx, info.cy, info.rotate, info.calpha});
}

// Takes over the values without building a quad or a texture: the quad follows in Initialize and
// the screen picture at the next conversion. cx and cy are edges, so x 10 and cx 110 give a width
// of 100.
void TVD3D_FrameBackground_preview::updateD3D(const sbkBmpStreamInfo_preview& info) {
    CopyPlacement(info);
    m_txt = info.txt;
    m_tiles = info.tiles;
    m_rotate = info.rotate;
    m_realwidth = m_cx - m_x;
    m_realheight = m_cy - m_y;
    m_program.initbkinfro({info.d3dd, info.x, info.y, info.cx, info.cy, info.rotate, info.calpha});
}

void TVD3D_FrameBackground_preview::Initialize() {
    m_realwidth = m_cx - m_x;
    m_realheight = m_cy - m_y;
    BuildQuad();
    m_program.Initialize();
}

// Keeps the whole record here and copies the page fields to m_program. The show flag, the level
// and the screen id stay behind because only this class reads them. set_bkscreenfilename later
// changes m_settings alone, so the page layer keeps the name given here.
void TVD3D_FrameBackground_preview::initbkfileinfro(const sbkbmpfileinfo_preview& info) {
    m_settings = info;
    sbkbmpfileinfo page;
    page.bkmode = info.bkmode;
    page.bkcolor = info.bkcolor;
    page.bkgradient_index = info.bkgradient_index;
    page.bkgradient_colora = info.bkgradient_colora;
    page.bkgradient_colorb = info.bkgradient_colorb;
    page.bkgradient_colorc = info.bkgradient_colorc;
    page.bkgradient_colord = info.bkgradient_colord;
    page.bkgradient_colore = info.bkgradient_colore;
    page.bkgradient_colorf = info.bkgradient_colorf;
    page.bkgradient_colorg = info.bkgradient_colorg;
    page.bkfile_name = info.bkfile_name;
    page.bkmode_custom_index_a = info.bkmode_custom_index_a;
    page.bkmode_custom_index_b = info.bkmode_custom_index_b;
    page.bkfile_style = info.bkfile_style;
    m_program.initbkfileinfro(page);
}

void TVD3D_FrameBackground_preview::set_textureresDll(TVD3D_FrameBmpBackground::TextureSource source) {
    m_program.set_TextureSource(std::move(source));
}

TexturePtr TVD3D_FrameBackground_preview::desktop_Texture() const {
    // updatedesktop may replace the pointer on another thread, so it is copied under the lock.
    std::lock_guard guard(FObjectLock);
    return m_desktop_Texture;
}

void TVD3D_FrameBackground_preview::Convert_screencustomfile() {
    updatedesktop(m_settings.bkshowdestop);
}

void TVD3D_FrameBackground_preview::Convertbackgroundfile() {
    // Holds shazzam_screen back while the texture and the quad are being replaced; the flag
    // returns only after Initialize. A bkstyle other than 0 or 1 converts nothing and just
    // rebuilds the quads.
    m_startplay = false;
    if (m_settings.bkstyle == 0) {
        Convert_screencustomfile();
    } else if (m_settings.bkstyle == 1) {
        try {
            m_program.Convertbackgroundfile();
        } catch (const std::exception&) {
            // A built-in texture that does not exist: the page layer keeps its black picture.
        }
    }
    Initialize();
    m_startplay = true;
}

// Remembers the flag, so a later Convertbackgroundfile shows the same state. The picture takes its
// size from m_realwidth and m_realheight, which must be up to date by now. Without a device the
// published texture is null and shazzam_screen draws nothing.
void TVD3D_FrameBackground_preview::updatedesktop(bool showdesktop) {
    m_settings.bkshowdestop = showdesktop;
    const QImage picture =
        ScreenBackgroundPicture(showdesktop, m_settings.bkscreenid, m_settings.bkfile_name,
                                m_settings.bkfile_style, m_realwidth, m_realheight, m_txt, &m_tiles);
    TexturePtr texture;
    if (m_pd3dDevice)
        texture = TextureFromPicture(*m_pd3dDevice, EncodePng(picture), m_realwidth, m_realheight);
    // Painting, encoding and the upload are done by now, so a draw waits only for the pointer
    // swap.
    std::lock_guard guard(FObjectLock);
    m_desktop_Texture = texture;
}

void TVD3D_FrameBackground_preview::shazzam_effect() {
    if (m_stop) return;
    m_program.shazzam_effect();
}

void TVD3D_FrameBackground_preview::shazzam_screen() {
    if (m_stop || !CanDraw() || !m_startplay) return;
    std::lock_guard guard(FObjectLock);
    if (m_desktop_Texture) DrawPlain(m_desktop_Texture);
}

// The stop lasts until the next Create; neither updateD3D nor a conversion lifts it.
void TVD3D_FrameBackground_preview::stop() {
    m_stop = true;
    m_program.stop();
}

// Drops the quad buffer but leaves m_desktop_Texture in place, so ondevicereset rebuilds the
// buffer and no picture.
void TVD3D_FrameBackground_preview::ondevicelost() {
    m_bmpbuffer.reset();
    m_program.ondevicelost();
}

void TVD3D_FrameBackground_preview::ondevicereset() {
    RebuildQuadBuffer();
    m_program.ondevicereset();
}

void TVD3D_FrameBackground_preview::Destory() {
    m_program.Destory();
    {
        // A draw may be using the texture on the other thread, so it is released under the lock.
        std::lock_guard guard(FObjectLock);
        m_desktop_Texture.reset();
    }
    m_bmpbuffer.reset();
    m_pd3dDevice.reset();
}

}  // namespace kav::layers
