/*
 * Declares a GIF layer whose work falls into two parts: a load in three calls,
 * startaddgifbmpstream, Convertgiffile and finishaddgifbmpstream, and the drawing by
 * shazzam_effect. Some flags, such as stop, pause and load-finished, are atomic and may be touched
 * from different threads. The other properties are plain fields whose accessors take no lock, so
 * they must not be set while another thread uses them. The effect and mask names live in the
 * TLayerEffect member rather than in the layer.
 */
#pragma once
// TVD3D_FrameBmpgif: one animated GIF inside an area. Every frame is decoded once, placed on an
// area-sized opaque picture (stretch, fit, centre or tile), turned by the area's rotation and made a
// texture; the frames are then shown one after another, each for the draws its delay asks for.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>

#include "player/render/layers/core/layer_effect.h"
#include "player/render/layers/core/layer_types.h"

namespace kav::layers {

// As default-made it has no device and an area of 0 by 0, which the caller fills in; there is no
// colour key, no rotation, and the alpha is 1.
struct sgifBmpStreamInfo {
    DevicePtr d3dd;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t transprent_clr = kNoColorKey;
    int32_t rotate = 0;
    float calpha = 1.0f;
};

class TVD3D_FrameBmpgif {
  public:
    TVD3D_FrameBmpgif() = default;
    // The mutex and the atomics rule out copying anyway, and declaring the copy operations leaves
    // no implicit move either. The object stays where it was made, so a container that relocates
    // its elements has to hold pointers.
    TVD3D_FrameBmpgif(const TVD3D_FrameBmpgif&) = delete;
    TVD3D_FrameBmpgif& operator=(const TVD3D_FrameBmpgif&) = delete;

    void Create(const sgifBmpStreamInfo& info);
    void Initialize();
    // One load, on the owner's loading thread: start, decode, finish.
    int startaddgifbmpstream();
    void Convertgiffile();
    int finishaddgifbmpstream();
    bool load_transitions();
    // Draws one frame: 0 when drawn, 1 when nothing was drawn or the frames have just ended.
    int shazzam_effect();
    TexturePtr GetCurtexture();
    int resetrender();
    void errorbitmap();
    // Composes one frame picture of B_Width x B_height by placement mode imode into m_bimagestream.
    void SetBMP_GDIPicture(const QImage& Filebmp, int b_Alpha, int B_Width, int B_height, int32_t colorkey,
                           int imode);
    void ondevicelost();
    void ondevicereset();
    void Destory();

    // Published properties.
    int32_t x() const { return m_x; }
    int32_t y() const { return m_y; }
    int32_t cx() const { return m_cx; }
    int32_t cy() const { return m_cy; }
    void set_x(int32_t v) { m_x = v; }
    void set_y(int32_t v) { m_y = v; }
    void set_cx(int32_t v) { m_cx = v; }
    void set_cy(int32_t v) { m_cy = v; }
    bool loop() const { return m_loop; }
    void set_loop(bool v) { m_loop = v; }
    // Property and field names part ways here: runspeed is m_speed, runeffect is m_element_effect
    // and runinterval is m_interval.
    int32_t runspeed() const { return m_speed; }
    void set_runspeed(int32_t v) { m_speed = v; }
    int32_t runeffect() const { return m_element_effect; }
    void set_runeffect(int32_t v) { m_element_effect = v; }
    int32_t runinterval() const { return m_interval; }
    void set_runinterval(int32_t v) { m_interval = v; }
    const std::string& fxname() const { return m_effect.m_fxname; }
    // Stores the name in m_effect and loads nothing by itself.
    void set_fxname(std::string v) { m_effect.m_fxname = std::move(v); }
    const std::string& ResMaskfile() const { return m_effect.m_ResMaskfile; }
    void set_ResMaskfile(std::string v) { m_effect.m_ResMaskfile = std::move(v); }
    int32_t rotate() const { return m_rotate; }
    void set_rotate(int32_t v) { m_rotate = v; }
    // Kept apart from cx and cy, which describe the area; it starts at 0 and has no setter.
    int32_t bmp_width() const { return m_realwidth; }
    int32_t bmp_height() const { return m_realheight; }
    int32_t transprent_clr() const { return m_transprent_clr; }
    void set_transprent_clr(int32_t v) { m_transprent_clr = v; }
    bool startplay() const { return m_startplay; }
    void set_startplay(bool v) { m_startplay = v; }
    float Alpha() const { return m_bAlpha; }
    void set_Alpha(float v) { m_bAlpha = v; }
    int32_t element_count() const { return m_element_count; }
    void set_element_count(int32_t v) { m_element_count = v; }
    const std::filesystem::path& filename() const { return m_filename; }
    void set_filename(std::filesystem::path v) { m_filename = std::move(v); }
    bool TranstionsComplete() const { return m_TranstionsComplete; }
    void set_TranstionsComplete(bool v) { m_TranstionsComplete = v; }
    bool Loadeffectfile_finish() const { return m_loadeffectfile_finish; }
    void set_Loadeffectfile_finish(bool v) { m_loadeffectfile_finish = v; }
    TexturePtr original_Texture() const { return m_original_Texture; }
    void set_original_Texture(TexturePtr v) { m_original_Texture = std::move(v); }
    TexturePtr BMP_Texture() const { return m_BMP_Texture; }
    bool Pause() const { return m_pause; }
    void set_Pause(bool v) { m_pause = v; }
    int32_t Areastyle() const { return m_areastyle; }
    void set_Areastyle(int32_t v) { m_areastyle = v; }
    // Whole milliseconds per drawn frame; values below 1 count as 1.
    int32_t FramePeriod() const { return m_frameperiod; }
    // Stores v unchanged, so FramePeriod() can read back 0 or a negative value; the floor of 1 is
    // not applied here.
    void set_FramePeriod(int32_t v) { m_frameperiod = v; }
    // Only raises the flag and returns at once: it does not wait for a running load and releases
    // nothing.
    void stop() { m_stop = true; }

    // Read-only view of the play state.
    int32_t pagecount() const { return m_bitmap_pagecount; }
    int32_t curindex() const { return m_bitmap_curindex; }
    // A reference into the layer, not a copy: it must not outlive the layer, and it follows later
    // changes of the frame times.
    const std::vector<uint32_t>& FrameTimeArr() const { return m_FrameTimeArr; }
    TexturePtr frame(int32_t i) const;
    const QByteArray& imagestream() const { return m_bimagestream; }
    bool error() const { return m_error; }

  private:
    kav::d3d::HResult DrawPlain(const TexturePtr& texture);

    TQuadVertices f_bmp_vertices{};
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_cx = 0;
    int32_t m_cy = 0;
    bool m_loop = false;
    int32_t m_transprent_clr = kNoColorKey;
    int32_t m_rotate = 0;
    int32_t m_realwidth = 0;
    int32_t m_realheight = 0;
    float m_bAlpha = 1.0f;
    std::atomic<bool> m_stop{false};
    DevicePtr m_pd3dDevice;
    VertexBufferPtr m_bmpbuffer;
    int32_t m_speed = 0;
    int32_t m_areastyle = 0;
    bool m_error = false;
    TexturePtr m_BMP_Texture;
    std::vector<TexturePtr> m_BMP_Texture_array;
    QByteArray m_bimagestream;
    std::atomic<bool> m_TranstionsComplete{false};
    TexturePtr m_original_Texture;
    double m_realprogress = 100.0;
    int32_t m_showlength = 0;
    // The text tells this kind of layer apart in the effect's error log lines.
    TLayerEffect m_effect{"Bmpgif"};
    // Not recursive: a thread that already holds it must not lock it again, not even through a
    // call to another method.
    std::mutex FObjectLock;
    std::filesystem::path m_filename;
    std::atomic<bool> m_loadeffectfile_finish{false};
    int32_t m_bitmap_pagecount = 0;
    int32_t m_bitmap_curindex = 0;
    int64_t m_interval_len = 0;
    int32_t m_interval = 0;
    bool m_startinterval = false;
    int32_t m_element_count = 0;
    int32_t m_element_effect = 0;
    std::atomic<bool> m_startplay{false};
    std::vector<uint32_t> m_FrameTimeArr;
    std::atomic<bool> m_pause{false};
    // 16 ms a draw is about 62 draws a second; a frame with a delay of 100 ms then spans a little
    // over 6 draws.
    int32_t m_frameperiod = 16;
};

}  // namespace kav::layers
