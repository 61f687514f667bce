#pragma once
// TVD3D_FrameBmpScrollArttext: the layer of one art text. It takes the text rasterised as a strip of
// whole pages (and for the colourful kinds a mask strip of the same size), cuts the strips into page
// textures and draws one quad per frame through a named effect: a continuous scroll in one of four
// directions, running through n + 1 phases for n pages (page 0 enters, pages 1..n-1 follow, the
// tail phase moves the last page out by the length of its text), or static pages each held for a
// time. It reports PlayOver once the last page has been passed and starts again when looping.
#include <QByteArray>
#include <QImage>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "player/layers/core/layer_types.h"

namespace kav::layers {

// Play stunts of the layer.
enum ArtTextStunt : int32_t {
    kStuntStatic = 19,
    kStuntLeft = 20,
    kStuntUp = 21,
    kStuntRight = 22,
    kStuntDown = 23,
};

struct sscrollBmpStreamInfo {
    DevicePtr d3dd;
    int32_t x = 0;  // left, top, right, bottom
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t transprent_clr = 0;
    int32_t rotate = 0;  // 0 none, 1 180 degrees, 2 90 clockwise, 3 270 clockwise
    float calpha = 1.0f;
};

// Where page `i` of `n` lies in the strip for a stunt, in page units (column, row).
struct PageCell {
    int32_t column = 0;
    int32_t row = 0;
    bool operator==(const PageCell&) const = default;
};
PageCell PageCellOf(int32_t stunt, int32_t i, int32_t n);

class TVD3D_FrameBmpScrollArttext {
  public:
    TVD3D_FrameBmpScrollArttext() = default;
    TVD3D_FrameBmpScrollArttext(const TVD3D_FrameBmpScrollArttext&) = delete;
    TVD3D_FrameBmpScrollArttext& operator=(const TVD3D_FrameBmpScrollArttext&) = delete;

    void Create(const sscrollBmpStreamInfo& info);
    void Destory();
    // Clears the static hold, computes the quad and recreates its vertex buffer.
    void Initialize();
    // The same without clearing the hold.
    void Initializepostion();

    // Load a strip (worker thread). `wi` x `hi` is the size of the rasterised text as turned for the
    // area. Both return 0.
    int32_t loadscrollartstream(int32_t wi, int32_t hi, const QImage& showstream,
                                const QImage& showstreammask);
    int32_t loadscrollartstream_normal(int32_t wi, int32_t hi, const QImage& showstream);
    // Creates the effect `fxname`; its result.
    kav::d3d::HResult load_transitions();

    // The four draw calls (render thread): 0 after drawing through the effect or the plain texture
    // at the end, 1 otherwise.
    int32_t shazzam_effect();
    int32_t shazzam_effect_normal();
    int32_t shazzam_effect_static_colorful();
    int32_t shazzam_effect_static();
    // Draws original_Texture through the quad with the fixed pipeline.
    int32_t resetrender();

    void ondevicelost();
    void ondevicereset();
    void stop() { m_stop = true; }

    // Properties (plain values written by the controller and its worker, read by the draw).
    int32_t x() const { return m_x; }
    int32_t y() const { return m_y; }
    int32_t cx() const { return m_cx; }
    int32_t cy() const { return m_cy; }
    void Setx(int32_t v) { m_x = v; }
    void Sety(int32_t v) { m_y = v; }
    void Setcx(int32_t v) { m_cx = v; }
    void Setcy(int32_t v) { m_cy = v; }
    void Settransprent_clr(int32_t v) { m_transprent_clr = v; }
    void Setaspect_ratio(bool v) { m_aspect_ratio = v; }
    void Setbmp_size(int32_t w, int32_t h) {
        m_bmp_width = w;
        m_bmp_height = h;
    }
    float Alpha() const { return m_bAlpha; }
    void SetAlpha(float v) { m_bAlpha = v; }
    float runspeed() const { return m_speed.load(); }
    void Setrunspeed(float v) { m_speed = v; }
    int32_t runstunt() const { return m_stunt.load(); }
    void Setrunstunt(int32_t v) { m_stunt = v; }
    bool runloop() const { return m_loop; }
    void Setrunloop(bool v) { m_loop = v; }
    bool runheadtail() const { return m_headtail; }
    void Setrunheadtail(bool v) { m_headtail = v; }
    int32_t Interval() const { return m_interval.load(); }
    void SetInterval(int32_t v) { m_interval = v; }
    bool PlayOver() const { return m_playover.load(); }
    bool TranstionsComplete() const { return m_TranstionsComplete.load(); }
    void SetTranstionsComplete(bool v) { m_TranstionsComplete = v; }
    bool Loadeffectfile_finish() const { return m_loadeffectfile_finish.load(); }
    void SetLoadeffectfile_finish(bool v) { m_loadeffectfile_finish = v; }
    bool startplay() const { return m_startplay.load(); }
    void Setstartplay(bool v) { m_startplay = v; }
    bool Pause() const { return m_pause.load(); }
    void SetPause(bool v) { m_pause = v; }
    int32_t rotate() const { return m_rotate; }
    int32_t realwh() const { return m_realwh; }
    bool error() const { return m_error.load(); }
    const std::string& fxname() const { return m_fxname; }
    void Setfxname(std::string v) { m_fxname = std::move(v); }
    void SetResMaskfile(std::string v) { m_ResMaskfile = std::move(v); }
    TexturePtr original_Texture() const;
    void Setoriginal_Texture(TexturePtr t);
    void SetBMP_ColorfulTexture(TexturePtr t);

    // Play position, for the controller's diagnostics and for tests.
    int32_t pagecount() const { return m_bitmap_pagecount; }
    int32_t curindex() const { return m_bitmap_curindex; }
    double progress() const { return m_progress; }
    double realprogress() const { return m_realprogress; }
    int32_t showlength() const { return m_showlength; }
    int32_t interval_len() const { return m_interval_len; }
    TexturePtr page(int32_t i) const;
    TexturePtr maskpage(int32_t i) const;
    const TQuadVertices& vertices() const { return f_bmp_vertices; }

  private:
    int32_t Load(int32_t wi, int32_t hi, const QImage& showstream, const QImage* showstreammask);
    // 0: go on under the lock; otherwise the call's result (after drawing the plain texture when
    // the effect is not ready).
    int32_t CommonStart(bool& proceed);
    int32_t Scroll(bool colourful);
    int32_t Static(bool colourful);
    void DrawPlain();
    void DrawEffect();
    void nulltexture();
    std::vector<TexturePtr> CutPages(const QImage& strip, int32_t n) const;

    // Set at Create and by the controller before play; read by the draw.
    DevicePtr m_pd3dDevice;
    int32_t m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
    int32_t m_transprent_clr = 0;
    bool m_aspect_ratio = false;
    int32_t m_bmp_width = 0, m_bmp_height = 0;
    float m_bAlpha = 1.0f;
    int32_t m_rotate = 0;
    bool m_loop = false;
    bool m_headtail = false;
    std::string m_fxname;
    std::string m_ResMaskfile;

    // Flags written across threads.
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_startplay{false};
    std::atomic<bool> m_loadeffectfile_finish{false};
    std::atomic<bool> m_TranstionsComplete{false};
    std::atomic<bool> m_playover{false};
    std::atomic<bool> m_error{false};
    std::atomic<float> m_speed{1.0f};
    std::atomic<int32_t> m_stunt{kStuntLeft};
    std::atomic<int32_t> m_interval{0};

    // FObjectLock: the effect, the pages, the textures and the play position.
    mutable std::mutex FObjectLock;
    std::shared_ptr<kav::d3d::Effect> g_pEffect;
    kav::d3d::ParamHandle BaseTexturehandel1, BaseTexturehandel2, BaseTexturehandel3, BaseTexturehandel4,
        BaseTexturehandel5, ProgressHandle, ProgressBHandle, AlphaHandle, PlayLength;
    std::vector<TexturePtr> m_BMP_Texture_array;
    std::vector<TexturePtr> m_BMP_Texture_array_white;
    TexturePtr m_original_Texture;
    TexturePtr m_null_Texture;
    TexturePtr m_BMP_ColorfulTexture;
    TQuadVertices f_bmp_vertices{};
    VertexBufferPtr m_bmpbuffer;
    int32_t m_bitmap_pagecount = 0;
    int32_t m_bitmap_curindex = 0;
    double m_progress = 0;
    double m_realprogress = 0;
    int32_t m_showlength = 0;
    int32_t m_showlength_real = 0;
    int32_t m_realwh = 0;
    float m_frame_rate = 0.25f;
    int32_t m_interval_len = 0;
    bool m_startinterval = false;
    bool m_firstrun = false;
};

}  // namespace kav::layers
