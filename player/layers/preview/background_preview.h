#pragma once
// TVD3D_FrameBackground_preview: the background behind a screen's edit canvas. At screen level (no
// program selected) it shows black, a picture file or one of seven built-in tiles with the screen's
// name written over them; at program level the selected program page's background (built-in still or
// animated texture, gradient, picture file or one colour), which the page background layer paints.
// Every background is painted once on the CPU into a texture of the canvas size; a frame draws one
// quad.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include <QImage>
#include <QRect>
#include <QString>

#include "player/layers/background/background_layer.h"
#include "player/layers/core/quad_layer.h"

namespace kav::layers {

// Number of built-in screen tiles ("desktopcolor0" .. "desktopcolor6").
inline constexpr int32_t kScreenTileCount = 7;
// The program's tiles as the main window loaded them; a null one is read from the resources.
using ScreenTiles = std::array<QImage, kScreenTileCount>;

struct sbkBmpStreamInfo_preview {
    DevicePtr d3dd;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;  // right edge, exclusive
    int32_t cy = 0;  // bottom edge, exclusive
    int32_t rotate = 0;
    float calpha = 100.0f;  // percent
    QString txt;            // title text: the screen's name
    ScreenTiles tiles{};    // the tiles of the screen level
};

// What to show; the defaults are those the renderer starts the canvas with.
struct sbkbmpfileinfo_preview {
    bool bkshowdestop = false;
    int32_t bkstyle = 0;     // 0 screen level, 1 program level
    int32_t bkscreenid = 0;  // screen level: -1 picture file, 0..6 built-in tile
    int32_t bkmode = 0;      // program level: 0 still, 1 animated texture, 2 gradient, 3 file, 4 colour
    uint32_t bkcolor = 0xCC6600;
    int32_t bkgradient_index = 1;
    uint32_t bkgradient_colora = 0x0000FF;
    uint32_t bkgradient_colorb = 0x0097F3;
    uint32_t bkgradient_colorc = 0x00FFFF;
    uint32_t bkgradient_colord = 0x00FF00;
    uint32_t bkgradient_colore = 0xFFFF00;
    uint32_t bkgradient_colorf = 0xFF0000;
    uint32_t bkgradient_colorg = 0xFF00FF;
    QString bkfile_name;
    int32_t bkmode_custom_index_a = 1;
    int32_t bkmode_custom_index_b = 1;
    int32_t bkfile_style = 0;  // 0 stretch, 1 fit, 2 centre, 3 tile
};

// The built-in screen tile of that number; a null picture when there is none.
QImage ScreenTile(int32_t id);

// Covers `rect` of `canvas` with copies of `tile` at its own size on a grid anchored at the rectangle's
// origin, then writes `title` five times in white 12-point Tahoma on black: in the four corners and
// centred.
void DrawTile(QImage& canvas, QRect rect, const QImage& tile, const QString& title);

// Where DrawTile writes the title of extent `text` on a rectangle of `size`: top-left, top-right,
// bottom-left, bottom-right and centre.
std::array<QPoint, 5> TitlePositions(QSize size, QSize text);

// The screen-level picture of W x H: black when showdesktop is off, the picture file by its fit style
// over opaque black for id -1 (black when the file is missing or unreadable), the tile with the title
// for ids 0..6 (from `tiles` when it holds that one, else from the resources), and black for any other
// id.
QImage ScreenBackgroundPicture(bool showdesktop, int32_t id, const QString& file, int32_t filestyle, int W,
                               int H, const QString& title, const ScreenTiles* tiles = nullptr);

class TVD3D_FrameBackground_preview : public TQuadLayer {
  public:
    TVD3D_FrameBackground_preview() : TQuadLayer(100.0f) {}

    void Create(const sbkBmpStreamInfo_preview& info);
    void Initialize();
    // A new rectangle, title, device, alpha and rotation; the caller then calls Initialize.
    void updateD3D(const sbkBmpStreamInfo_preview& info);
    void initbkfileinfro(const sbkbmpfileinfo_preview& info);
    // Rebuilds the textures of the copied settings.
    void Convertbackgroundfile();
    // Rebuilds only the screen-level texture from bkscreen_selid, bkscreenfilename and the flag.
    void updatedesktop(bool showdesktop);
    // One frame of the program-level background / of the screen-level texture.
    void shazzam_effect();
    void shazzam_screen();
    void stop();
    void ondevicelost();
    void ondevicereset();
    void Destory();

    // Published properties the renderer uses; the setters only store.
    QString titletxt() const { return m_txt; }
    void set_titletxt(const QString& v) { m_txt = v; }
    QString bkscreenfilename() const { return m_settings.bkfile_name; }
    void set_bkscreenfilename(const QString& v) { m_settings.bkfile_name = v; }
    int32_t bkscreen_selid() const { return m_settings.bkscreenid; }
    void set_bkscreen_selid(int32_t v) { m_settings.bkscreenid = v; }
    // Where the built-in textures of the program level come from.
    void set_textureresDll(TVD3D_FrameBmpBackground::TextureSource source);
    void set_FramePeriod(int32_t ms) { m_program.set_FramePeriod(ms); }

    // Read-only views for the canvas and its tests.
    const sbkbmpfileinfo_preview& settings() const { return m_settings; }
    TexturePtr desktop_Texture() const;
    const TVD3D_FrameBmpBackground& program() const { return m_program; }

  private:
    void Convert_screencustomfile();

    // --- Caller's thread (conversions) and play-window thread (draws); textures under FObjectLock.
    QString m_txt;
    ScreenTiles m_tiles;
    int32_t m_rotate = 0;
    sbkbmpfileinfo_preview m_settings;
    int32_t m_realwidth = 0;
    int32_t m_realheight = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_startplay{false};
    mutable std::mutex FObjectLock;
    TexturePtr m_desktop_Texture;
    // The program level: the page background layer over the same rectangle.
    TVD3D_FrameBmpBackground m_program;
};

}  // namespace kav::layers
