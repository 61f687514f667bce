/*
 * Composes the preview of one area on the edit canvas from a background, a content picture and a
 * border. Create or modifyproper takes over the record and builds the border texture and the
 * off-screen target; the Initialize methods build the quads, and loadstream and loadbackground
 * supply the pictures. finalrender_static draws the background, renders the content into the
 * target, draws the target on the canvas and puts the border on top. Drawing, texture swaps and
 * device loss share FObjectLock. The vertex arrays outlive their buffers, so a device reset can
 * rebuild the quads from them.
 */
#include "player/layers/preview/static_preview.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPen>

#include "platform/d3d/d3dx.h"
#include "platform/win/resources.h"
#include "player/layers/core/background_pictures.h"
#include "player/layers/core/gdi_picture.h"
#include "player/layers/core/quad.h"
#include "player/layers/gif/gif_frames.h"
#include "player/layers/preview/background_painters.h"

namespace kav::layers {

using namespace kav::d3d;

namespace {

constexpr uint32_t kQuadRed = 0x00FF0000u;

// Puts an opacity in percent into the top byte of the vertex colour: 50 gives 127.5, rounded to
// 128, and so 0x80FF0000. Values outside 0 to 100 are clamped first.
uint32_t Diffuse(int32_t percent) {
    const int a = static_cast<int>(std::lround(std::clamp(percent, 0, 100) / 100.0 * 255.0));
    return (static_cast<uint32_t>(a) << 24) | kQuadRed;
}

// A view without a copy: the byte array must outlive the span and stay unchanged meanwhile.
std::span<const uint8_t> Bytes(const QByteArray& data) {
    return {reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())};
}

// Returns null for empty input and for a failed creation, so callers test only the pointer. A
// colorKey of 0 switches keying off.
TexturePtr TextureFromBytes(Device& device, const QByteArray& encoded, int w, int h, uint32_t colorKey) {
    TexturePtr texture;
    if (encoded.isEmpty()) return texture;
    // A colour key needs a format with alpha, whatever the picture's own.
    const Format format = colorKey != 0 ? Format::A8R8G8B8 : Format::Unknown;
    if (Failed(CreateTextureFromFileInMemoryEx(device, Bytes(encoded), w, h, 0, format, Pool::Managed,
                                               TextureFilter::None, colorKey, nullptr, texture)))
        texture.reset();
    return texture;
}

// Fetches the unrotated source picture of show modes 0 to 3; an FBKlomaraA of 3 in mode 0 loads
// "jt3". The bytes come from the caller's source when one is set, else from the program's
// resources. Missing or undecodable bytes end in a null image, as does an unknown mode.
QImage TexturePicture(const TAreabackground& bg, int W, int H, const AreaTextureSource& textures) {
    const auto load = [&](const std::string& name) -> QByteArray {
        auto bytes = textures ? textures(name) : kav::win::LoadResource(name, "file");
        if (!bytes) return {};
        return QByteArray(reinterpret_cast<const char*>(bytes->data()),
                          static_cast<qsizetype>(bytes->size()));
    };
    switch (bg.FBkShowMode) {
        case 0: {
            QImage image;
            image.loadFromData(load("jt" + std::to_string(bg.FBKlomaraA)));
            return image;
        }
        case 1:
            return FirstGifFrame(load("dt" + std::to_string(bg.FBKlomaraB)));
        case 2: {
            TBmpBackgroundPictures pictures;
            QImage gradient;
            const auto& c = bg.FBKgradient;
            pictures.GetGradientBitmap(bg.FBKgradientstyle, c[0], c[1], c[2], c[3], c[4], c[5], c[6],
                                       gradient, W, H);
            return gradient;
        }
        case 3:
            return bg.FBkPicName.isEmpty() ? QImage() : QImage(bg.FBkPicName);
        default:
            return {};
    }
}

}  // namespace

// The inside stays black on purpose: makeborderbmp keys black out, which leaves only the frame or
// the dotted outline visible over the content.
QImage BorderPicture(int width, int height, int32_t border, uint32_t bordercolor, bool showborder) {
    QImage bmp(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    bmp.fill(Qt::black);
    QPainter painter(&bmp);
    if (border < 1) {
        // The guide frame: a dotted white outline on the outermost pixels.
        if (showborder) {
            painter.setPen(QPen(Qt::white, 0, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            // A one-pixel outline covers one pixel more than the rectangle's size, so at width 100
            // the rectangle is 99 wide and the right line falls on column 99, the last one.
            painter.drawRect(QRect(0, 0, width - 1, height - 1));
        }
        return bmp;
    }
    // The pen, centred on the outline one to two pixels inside, covers `border` pixels along each edge.
    const QColor colour = FromTColor(bordercolor);
    // Limiting the band to the picture's size keeps height - b and width - b from going negative.
    // At width 100 and border 4 the right band covers columns 96 to 99.
    const int b = std::min({border, width, height});
    painter.fillRect(QRect(0, 0, width, b), colour);
    painter.fillRect(QRect(0, height - b, width, b), colour);
    painter.fillRect(QRect(0, 0, b, height), colour);
    painter.fillRect(QRect(width - b, 0, b, height), colour);
    return bmp;
}

// Paints the background at the area's size, starting from a fully transparent canvas, so whatever
// the picture does not cover lets the layers beneath show through. Mode 4 is a plain colour and
// needs no source.
QImage AreaBackgroundPicture(const TAreabackground& bg, int W, int H, int32_t rotate,
                             const AreaTextureSource& textures) {
    QImage canvas(std::max(W, 1), std::max(H, 1), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (bg.FBkShowMode == 4) {
        canvas.fill(FromTColor(bg.FBkColor));
        return canvas;
    }
    const QImage source = TexturePicture(bg, W, H, textures);
    // A missing picture leaves the area transparent. The test also matters for the tiling below,
    // whose loops could not advance with a zero size.
    if (source.isNull()) return canvas;
    const QImage picture = RotatePicture(source, rotate);
    const int iw = picture.width();
    const int ih = picture.height();
    QPainter painter(&canvas);
    if (bg.FBkShowMode <= 2) {
        // Still textures, animated textures and gradients repeat from the top left. For W 250 and
        // a picture 100 wide the columns start at 0, 100 and 200, and the canvas edge cuts the
        // last one.
        for (int i = 0; i * iw < W; ++i)
            for (int j = 0; j * ih < H; ++j)
                painter.drawImage(QRect(i * iw, j * ih, iw, ih), picture);
        return canvas;
    }
    switch (bg.FBkPicShowMode) {
        case 0:
            painter.drawImage(QRect(0, 0, W, H), picture);
            break;
        case 1: {
            const double r = static_cast<double>(iw) / ih;
            int w = W, h = H;
            // The side with the smaller scale fills the area and the other follows the aspect
            // ratio. A 400 x 200 picture in 300 x 300 has scales 0.75 and 1.5, so the height
            // becomes 300 / 2 = 150 and the picture is drawn at (0, 75).
            if (static_cast<double>(H) / ih >= static_cast<double>(W) / iw)
                h = static_cast<int>(std::lround(W / r));
            else
                w = static_cast<int>(std::lround(H * r));
            painter.drawImage(QRect((W - w) / 2, (H - h) / 2, w, h), picture);
            break;
        }
        case 2: {
            int dx = (W - iw) / 2, dy = (H - ih) / 2;
            // A picture larger than the area is cropped equally on both sides: W 100 and iw 160
            // give dx -30, so 100 columns are taken from source column 30 and drawn at 0. With iw
            // 60 nothing is cropped and the picture starts at 20.
            const int sx = dx < 0 ? -dx : 0;
            const int sy = dy < 0 ? -dy : 0;
            const int sw = W < iw ? W : iw;
            const int sh = H < ih ? H : ih;
            painter.drawImage(QPoint((W - sw) / 2, (H - sh) / 2), picture, QRect(sx, sy, sw, sh));
            break;
        }
        default:
            break;
    }
    return canvas;
}

// The result is the ARGB clear colour of the off-screen target. The listed styles, and any area
// with the setting off, start fully transparent. Otherwise an area with an item gets white at zero
// alpha, and an empty one a half-transparent blue.
uint32_t AreaFillColour(int32_t areastyle, bool areaFillColorSetting, bool hasitem) {
    switch (areastyle) {
        case 5:
        case 6:
        case 11:
        case 12:
        case 17:
            return 0x00000000u;
        default:
            break;
    }
    if (!areaFillColorSetting) return 0x00000000u;
    return hasitem ? 0x00FFFFFFu : 0x800000FFu;
}

// Leaves m_areastyle alone: only Create sets it, so modifyproper cannot change an area's style.
void TVD3D_FrameStaticPreview::CopyRecord(const sBmpPreviewStreamInfo& info) {
    m_x = info.x;
    m_y = info.y;
    m_cx = info.cx;
    m_cy = info.cy;
    m_pd3dDevice = info.d3dd;
    m_bAlpha = info.calpha;
    m_border = info.border;
    m_bordercolor = info.bordercolor;
    m_showborder = info.showborder;
    m_rotate = info.rotate;
    m_transprent_clr = info.transprent_clr;
}

// Resets the item flag, the background opacity and the file-change state, then builds the border
// and the target. The quads for content, border and background are not made here;
// finalrender_static leaves those parts out until the Initialize methods have run.
void TVD3D_FrameStaticPreview::Create(const sBmpPreviewStreamInfo& info) {
    m_hasitem = false;
    m_bkAlpha = 100;
    CopyRecord(info);
    m_areastyle = info.areastyle;
    m_changfile = false;
    m_tmp_Texture.reset();
    makeborderbmp(Width(), Height());
    createstatic_backtexture();
}

// The border and the target follow the new rectangle at once. The other quads keep their old
// vertices until Initialize, Initializeborder and Initializebackground are called again.
void TVD3D_FrameStaticPreview::modifyproper(const sBmpPreviewStreamInfo& info) {
    CopyRecord(info);
    makeborderbmp(Width(), Height());
    createstatic_backtexture();
}

void TVD3D_FrameStaticPreview::modifyborder() {
    makeborderbmp(Width(), Height());
}

void TVD3D_FrameStaticPreview::makeborderbmp(int width, int height) {
    m_border_Texture.reset();
    if (!m_pd3dDevice || width <= 0 || height <= 0) return;
    const QImage bmp = BorderPicture(width, height, m_border, m_bordercolor, m_showborder);
    // The key is opaque black, so the inside of the border picture becomes transparent and does
    // not hide the content. kSizeFromFile keeps the picture's own size.
    m_border_Texture =
        TextureFromBytes(*m_pd3dDevice, EncodePng(bmp), kSizeFromFile, kSizeFromFile, 0xFF000000u);
}

void TVD3D_FrameStaticPreview::createstatic_backtexture() {
    m_staticback_Texture.reset();
    g_final_image.reset();
    if (!m_pd3dDevice || Width() <= 0 || Height() <= 0) return;
    // A render target has to live in the default pool, whose contents do not survive a device
    // reset; that is why ondevicereset calls this method again.
    if (Failed(m_pd3dDevice->CreateTexture(Width(), Height(), kUsageRenderTarget, Format::A8R8G8B8,
                                           Pool::Default, m_staticback_Texture)))
        m_staticback_Texture.reset();
    // The area's opacity sits in this quad, so it applies once to the composed content and not to
    // the separately drawn border.
    f_final_vertices = MakeQuadVertices(m_x, m_y, m_cx, m_cy, Diffuse(m_bAlpha));
    g_final_image = CreateQuadBuffer(*m_pd3dDevice, f_final_vertices);
}

void TVD3D_FrameStaticPreview::Initialize() {
    const int b = m_border;
    // These coordinates are relative to the off-screen target, whose origin is the area's top left
    // corner; the border and background quads use canvas coordinates.
    f_bmp_vertices = MakeQuadVertices(b, b, b + Width(), b + Height(), 0xFFFF0000u);
    m_bmpbuffer = m_pd3dDevice ? CreateQuadBuffer(*m_pd3dDevice, f_bmp_vertices) : nullptr;
}

void TVD3D_FrameStaticPreview::Initializeborder() {
    f_bmpborder_vertices = MakeQuadVertices(m_x, m_y, m_cx, m_cy, 0xFFFF0000u);
    m_bmpborderbuffer = m_pd3dDevice ? CreateQuadBuffer(*m_pd3dDevice, f_bmpborder_vertices) : nullptr;
}

void TVD3D_FrameStaticPreview::Initializebackground() {
    m_backgroundbuffer.reset();
    // Starts one border width inside the left and top edges and ends at the area's right and
    // bottom edges. loadbackground subtracts the border once from each side length for the same
    // reason, so the picture is drawn without scaling.
    f_bmpbackground_vertices =
        MakeQuadVertices(m_x + m_border, m_y + m_border, m_cx, m_cy, Diffuse(m_bkAlpha));
    if (m_pd3dDevice) m_backgroundbuffer = CreateQuadBuffer(*m_pd3dDevice, f_bmpbackground_vertices);
}

// True means that the picture could not be turned into a texture, and the previous one then stays.
// False is returned after a successful load and also when there is no device.
bool TVD3D_FrameStaticPreview::loadstream(const QByteArray& png) {
    if (!m_pd3dDevice) return false;
    TexturePtr texture = TextureFromBytes(*m_pd3dDevice, png, Width(), Height(), 0);
    if (!texture) return true;
    // The texture is complete before the lock is taken, so a frame waits only for the pointers to
    // change.
    std::lock_guard guard(FObjectLock);
    m_static_bmp_Texture = texture;
    m_tmp_Texture = m_static_Texture;
    m_source_texture = m_static_bmp_Texture;
    return false;
}

void TVD3D_FrameStaticPreview::loadbackground(const TAreabackground& background) {
    // The opacity lives in the vertices of the background quad, so the quad is rebuilt whenever a
    // background is loaded.
    m_bkAlpha = background.FBkAlpha;
    Initializebackground();
    if (!m_pd3dDevice) return;
    const int W = Width() - m_border;
    const int H = Height() - m_border;
    if (W <= 0 || H <= 0) return;
    const QByteArray png = EncodePng(AreaBackgroundPicture(background, W, H, m_rotate, m_textures));
    // The picture is sent as PNG without a colour key, which keeps its own transparency.
    TexturePtr texture = TextureFromBytes(*m_pd3dDevice, png, W, H, 0);
    std::lock_guard guard(FObjectLock);
    // If the creation failed, this stores null and DrawBackground skips the background.
    m_background_Texture = texture;
}

void TVD3D_FrameStaticPreview::nullbackground() {
    std::lock_guard guard(FObjectLock);
    m_background_Texture.reset();
}

// Draws one complete frame back to front under the lock. A background that fails to draw ends the
// frame, while a missing one does not.
void TVD3D_FrameStaticPreview::finalrender_static() {
    if (!m_pd3dDevice) return;
    Device& d = *m_pd3dDevice;
    std::lock_guard guard(FObjectLock);
    if (!DrawBackground(d)) return;
    if (!m_staticback_Texture || !g_final_image) return;
    // The canvas target is remembered here and restored before the composed texture is drawn,
    // since a texture cannot be read while it is still the render target.
    const auto remembered = d.GetRenderTarget();
    if (Failed(d.SetRenderTarget(m_staticback_Texture->GetSurfaceLevel()))) return;
    d.Clear({}, AreaFillColour(m_areastyle, m_areafillcolor, m_hasitem));
    // Without a picture the fill colour alone shows (an untextured quad would paint the vertex red).
    const TexturePtr& content = m_changfile ? m_tmp_Texture : m_source_texture;
    if (content && m_bmpbuffer && m_bmpborderbuffer && m_border_Texture && m_backgroundbuffer)
        DrawTexturedQuad(d, m_bmpbuffer, content);
    d.SetRenderTarget(remembered);
    if (Failed(DrawTexturedQuad(d, g_final_image, m_staticback_Texture))) return;
    // Drawn last and straight onto the canvas, so the border lies over the content and keeps its
    // full strength whatever the area's opacity.
    if (m_bmpborderbuffer && m_border_Texture) DrawTexturedQuad(d, m_bmpborderbuffer, m_border_Texture);
}

// Returns true when there is nothing to draw, so callers stop only on a real draw failure. It does
// not lock; both callers already hold FObjectLock.
bool TVD3D_FrameStaticPreview::DrawBackground(Device& d) {
    if (!m_background_Texture || !m_backgroundbuffer) return true;
    d.SetTexture(nullptr);
    return !Failed(DrawTexturedQuad(d, m_backgroundbuffer, m_background_Texture));
}

bool TVD3D_FrameStaticPreview::renderbackground() {
    if (!m_pd3dDevice) return false;
    std::lock_guard guard(FObjectLock);
    return DrawBackground(*m_pd3dDevice);
}

// Default-pool resources must be released before the device can be reset. The border, background
// and loaded still textures come from the managed pool through TextureFromBytes, so they are kept
// and need no reload.
void TVD3D_FrameStaticPreview::ondevicelost() {
    std::lock_guard guard(FObjectLock);
    m_bmpbuffer.reset();
    m_bmpborderbuffer.reset();
    m_backgroundbuffer.reset();
    m_videobuffer.reset();
    g_final_image.reset();
    m_staticback_Texture.reset();
    m_video_Texture.reset();
    m_tmp_Texture.reset();
    m_static_Texture.reset();
    m_video_Texture3DL.reset();
    m_video_Texture3DR.reset();
    m_pictransition.OnLostDevice();
    m_stereo.OnLostDevice();
}

void TVD3D_FrameStaticPreview::ondevicereset() {
    if (!m_pd3dDevice) return;
    {
        std::lock_guard guard(FObjectLock);
        // The buffers are filled from the vertex arrays kept since the last Initialize calls, so
        // no geometry is worked out again.
        m_bmpbuffer = CreateQuadBuffer(*m_pd3dDevice, f_bmp_vertices);
        m_bmpborderbuffer = CreateQuadBuffer(*m_pd3dDevice, f_bmpborder_vertices);
        m_backgroundbuffer = CreateQuadBuffer(*m_pd3dDevice, f_bmpbackground_vertices);
        m_videobuffer = CreateQuadBuffer(*m_pd3dDevice, f_video_vertices);
        m_pictransition.OnResetDevice();
        m_stereo.OnResetDevice();
    }
    // Brings back the render target and g_final_image, which ondevicelost also dropped.
    createstatic_backtexture();
}

// Goes further than ondevicelost: the managed textures, the loaded effects and finally the device
// reference go too. Later draw calls return at their device test until Create or modifyproper
// supplies a new device.
void TVD3D_FrameStaticPreview::Destory() {
    std::lock_guard guard(FObjectLock);
    m_bmpbuffer.reset();
    m_bmpborderbuffer.reset();
    m_backgroundbuffer.reset();
    g_final_image.reset();
    m_static_bmp_Texture.reset();
    m_source_texture.reset();
    m_tmp_Texture.reset();
    m_static_Texture.reset();
    m_border_Texture.reset();
    m_background_Texture.reset();
    m_staticback_Texture.reset();
    m_videobuffer.reset();
    m_video_Texture.reset();
    m_video_Texture3DL.reset();
    m_video_Texture3DR.reset();
    m_pictransition.Release();
    m_stereo.Release();
    m_pd3dDevice.reset();
}

}  // namespace kav::layers
