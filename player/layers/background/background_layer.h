#pragma once
// TVD3D_FrameBmpBackground: the background of a program page or an area: a built-in still or
// animated texture, a gradient, a picture file or one colour, each at an alpha in percent. A
// conversion turns the settings into page textures once; each frame then draws one quad and, for an
// animated texture, steps through the pages by their frame delays (always looping), the frames of an
// animated texture made a few at a time as they come to be shown.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>
#include <QString>

#include "player/layers/core/layer_effect.h"
#include "player/layers/core/quad_layer.h"
#include "player/layers/gif/gif_frame_window.h"

namespace kav::layers {

struct sbkBmpStreamInfo {
    DevicePtr d3dd;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t rotate = 0;
    float calpha = 100.0f;  // percent
};

struct sbkbmpfileinfo {
    int32_t bkmode = 4;  // 0 still texture, 1 animated texture, 2 gradient, 3 picture file, 4 one colour
    uint32_t bkcolor = 0;
    int32_t bkgradient_index = 0;
    uint32_t bkgradient_colora = 0;
    uint32_t bkgradient_colorb = 0;
    uint32_t bkgradient_colorc = 0;
    uint32_t bkgradient_colord = 0;
    uint32_t bkgradient_colore = 0;
    uint32_t bkgradient_colorf = 0;
    uint32_t bkgradient_colorg = 0;
    QString bkfile_name;
    int32_t bkmode_custom_index_a = 0;
    int32_t bkmode_custom_index_b = 0;
    int32_t bkfile_style = 0;  // 0 stretch, 1 fit, 2 centre, 3 tile
};

class TVD3D_FrameBmpBackground : public TQuadLayer {
  public:
    // Reads a built-in texture resource ("jt" or "dt" and a number); nothing when there is none.
    using TextureSource = std::function<std::optional<std::vector<uint8_t>>(std::string_view name)>;

    TVD3D_FrameBmpBackground() : TQuadLayer(100.0f) {}
    TVD3D_FrameBmpBackground(const TVD3D_FrameBmpBackground&) = delete;
    TVD3D_FrameBmpBackground& operator=(const TVD3D_FrameBmpBackground&) = delete;

    void Create(const sbkBmpStreamInfo& sbmpinfo);
    void Destory();
    // Recomputes the quad and its vertex buffer; keeps the textures.
    void Initialize();
    void initbkfileinfro(const sbkbmpfileinfo& sbmpfileinfo);
    // A new rectangle, device and alpha (not the rotation), applied at once.
    void initbkinfro(const sbkBmpStreamInfo& sbmpinfo);
    // Rebuilds the pages from the settings. A built-in texture that does not exist throws
    // std::runtime_error; the layer then keeps showing its plain texture.
    void Convertbackgroundfile();
    // Draws one frame and steps the pages; the static variant draws without stepping.
    void shazzam_effect();
    void shazzam_effect_static();
    void stop() { m_stop = true; }
    TexturePtr GetCurtexture();
    void ondevicelost();
    void ondevicereset();

    // Published properties beyond the rectangle and Alpha (in percent).
    bool Pause() const { return m_pause; }
    void set_Pause(bool v) { m_pause = v; }
    bool startplay() const { return m_startplay; }
    void set_startplay(bool v) { m_startplay = v; }
    int32_t runinterval() const { return m_interval; }
    void set_runinterval(int32_t v) { m_interval = v; }
    int32_t runspeed() const { return m_speed; }
    void set_runspeed(int32_t v) { m_speed = v; }
    // Whole milliseconds per drawn frame; values below 1 count as 1.
    int32_t FramePeriod() const { return m_frameperiod; }
    void set_FramePeriod(int32_t v) { m_frameperiod = v; }
    // Where built-in textures come from (by default the program's built-in "file" resources).
    void set_TextureSource(TextureSource source) { m_textures = std::move(source); }

    // Read-only view of the play state.
    int32_t pagecount() const { return m_bitmap_pagecount; }
    int32_t curindex() const { return m_bitmap_curindex; }
    const std::vector<uint32_t>& FrameTimeArr() const { return m_FrameTimeArr; }
    TexturePtr page(int32_t i) const;
    TexturePtr original_Texture() const { return m_original_Texture; }

  private:
    void startaddbkbmpstream();
    void finishaddbkbmpstream();
    void Convert_customfile(int style);
    void Convert_gradientcolor();
    void Convert_outfile();
    void Convert_singlecolor();
    void blacktexture();
    void errorbitmap();
    void resetrender();
    bool load_transitions();
    void OnePage(const QByteArray& png);
    int ComposeAlpha() const;
    std::vector<uint8_t> LoadTexture(const std::string& name) const;

    int32_t m_realwidth = 0;
    int32_t m_realheight = 0;

    sbkbmpfileinfo m_settings;
    int32_t m_rotate = 0;

    // The pages, and the frames of an animated texture in place of them (both under FObjectLock).
    std::vector<TexturePtr> m_BMP_Texture_array;
    std::unique_ptr<GifFrameWindow> m_frames;
    std::vector<uint32_t> m_FrameTimeArr;
    int32_t m_bitmap_pagecount = 0;
    int32_t m_bitmap_curindex = 0;
    int64_t m_interval_len = 0;
    TexturePtr m_original_Texture;
    TexturePtr m_BMP_Texture;
    int32_t m_interval = 0;
    int32_t m_speed = 0;

    bool m_startinterval = false;
    std::atomic<bool> m_startplay{false};
    std::atomic<bool> m_loadeffectfile_finish{false};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_pause{false};

    TLayerEffect m_effect{"BmpBackground"};
    double m_realprogress = 100.0;
    int32_t m_showlength = 0;
    std::mutex FObjectLock;
    int32_t m_frameperiod = 16;
    TextureSource m_textures;
};

}  // namespace kav::layers
