#pragma once
// TVD3D_FrameBmpgif: one animated GIF inside an area. Every frame is decoded once, placed on an
// area-sized opaque picture (stretch, fit, centre or tile), turned by the area's rotation and made a
// texture; the frames are then shown one after another, each for the draws its delay asks for.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>

#include "player/layers/core/picture_sequence_layer.h"

namespace kav::layers {

// The GIF layer's creation record has the fields of the page-sequence layer's.
using sgifBmpStreamInfo = sBmplistStreamInfo;

class TVD3D_FrameBmpgif : public TPictureSequenceLayer {
  public:
    TVD3D_FrameBmpgif() : TPictureSequenceLayer("Bmpgif") {}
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
    void Destory();

    // Published properties beyond those of a picture sequence.
    int32_t runeffect() const { return m_element_effect; }
    void set_runeffect(int32_t v) { m_element_effect = v; }
    int32_t element_count() const { return m_element_count; }
    void set_element_count(int32_t v) { m_element_count = v; }
    const std::filesystem::path& filename() const { return m_filename; }
    void set_filename(std::filesystem::path v) { m_filename = std::move(v); }
    int32_t Areastyle() const { return m_areastyle; }
    void set_Areastyle(int32_t v) { m_areastyle = v; }
    void stop() { m_stop = true; }

    // Read-only view of the play state.
    int32_t pagecount() const { return m_bitmap_pagecount; }
    int32_t curindex() const { return m_bitmap_curindex; }
    const std::vector<uint32_t>& FrameTimeArr() const { return m_FrameTimeArr; }
    TexturePtr frame(int32_t i) const;
    const QByteArray& imagestream() const { return m_bimagestream; }

  private:
    std::atomic<bool> m_stop{false};
    int32_t m_areastyle = 0;
    std::vector<TexturePtr> m_BMP_Texture_array;
    QByteArray m_bimagestream;
    double m_realprogress = 100.0;
    int32_t m_showlength = 0;
    std::filesystem::path m_filename;
    int32_t m_bitmap_pagecount = 0;
    int32_t m_bitmap_curindex = 0;
    int64_t m_interval_len = 0;
    bool m_startinterval = false;
    int32_t m_element_count = 0;
    int32_t m_element_effect = 0;
    std::vector<uint32_t> m_FrameTimeArr;
};

}  // namespace kav::layers
