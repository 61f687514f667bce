#pragma once
// TVD3D_FrameBmpgif: one animated GIF inside an area. Each frame is placed on an area-sized opaque
// picture (stretch, fit, centre or tile), turned by the area's rotation and made a texture when it is
// about to be shown, a few frames at a time (GifFrameWindow); the frames are shown one after another,
// each for the draws its delay asks for. An animation past the limits of GifSizeProblem is not
// played: the area shows that it is too large, and the log says why.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>

#include "player/layers/core/picture_sequence_layer.h"
#include "player/layers/gif/gif_frame_window.h"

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
    // Makes the frames about to be shown, on the owner's loading thread between draws.
    void PrepareFrames();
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
    // The texture of frame i, made now when it is not at hand.
    TexturePtr frame(int32_t i);
    const QByteArray& imagestream() const { return m_bimagestream; }
    const GifFrameWindow& frames() const { return m_frames; }

  private:
    std::atomic<bool> m_stop{false};
    int32_t m_areastyle = 0;
    // The frame picture of SetBMP_GDIPicture, as a picture.
    QImage FramePicture(const QImage& Filebmp, int b_Alpha, int B_Width, int B_height, int imode) const;
    // The one frame shown for a file that is not played.
    void ShowRefusal(const QString& text);

    GifFrameWindow m_frames;
    TexturePtr m_errorTexture;  // the frame of a file that is not played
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
