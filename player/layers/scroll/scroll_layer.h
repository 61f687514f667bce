#pragma once
// TVD3D_FrameBmpScrollMutil: single lines of text running continuously through an area. Page packs
// of area-sized pages become unit-sized textures; in head-to-tail mode the pages of every element
// file are stitched into one strip with no gap, and a last texture joins the band's end to its
// beginning. Each frame moves the band by a fixed step chosen by the speed level, or shows the pages
// one by one for a hold time counted in frames.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <QImage>

#include "player/layers/core/effect_quad_layer.h"

namespace kav::layers {

struct sscrollBmpStreamInfo_ht {
    DevicePtr d3dd;
    int32_t x = 0;
    int32_t y = 0;
    int32_t cx = 0;
    int32_t cy = 0;
    int32_t transprent_clr = 0;
    int32_t rotate = 0;
    float calpha = 1.0f;
    bool vertical = false;
};

// One decoded page of a head-to-tail append.
struct sourpnglist {
    int32_t w = 0;  // content width: the page width, for the file's last page what is left of realwh
    int32_t h = 0;
    QImage png;
};

class TVD3D_FrameBmpScrollMutil : public TEffectQuadLayer {
  public:
    TVD3D_FrameBmpScrollMutil() : TEffectQuadLayer("BmpScrollMutil") {}
    TVD3D_FrameBmpScrollMutil(const TVD3D_FrameBmpScrollMutil&) = delete;
    TVD3D_FrameBmpScrollMutil& operator=(const TVD3D_FrameBmpScrollMutil&) = delete;

    void Create(const sscrollBmpStreamInfo_ht& sbmpinfo);
    void Destory();
    void Initialize();

    // One load on the controller's scroll thread: start, one file (single mode) or one append per
    // element file (head-to-tail mode: A for run directions 0 and 2, B for 1), finish.
    int startaddscrllbmpstream();
    void Convertscrollbmplistfilepngsingle(const std::filesystem::path& showfilename);
    void Convertscrollpngmutil_A(const std::filesystem::path& showfilename);
    void Convertscrollpngmutil_B(const std::filesystem::path& showfilename);
    int finishaddscrllbmpstream();
    bool load_transitions();

    // Per frame on the render thread: the continuous scroll (run directions 0 and 1) and the page
    // player (direction 2), each with a companion that draws without advancing.
    void shazzam_effect();
    void shazzam_effect_static();
    void shazzam_effect_directshow();
    void shazzam_effect_directshow_static();
    void resetrender();

    void stop() { m_stop = true; }

    // Published properties beyond those of the effect layer.
    int32_t transprent_clr() const { return m_transprent_clr; }
    void set_transprent_clr(int32_t v) { m_transprent_clr = v; }
    bool aspect_ratio() const { return m_aspect_ratio; }
    void set_aspect_ratio(bool v) { m_aspect_ratio = v; }
    bool runheadtail() const { return m_headtail; }
    void set_runheadtail(bool v) { m_headtail = v; }
    bool runloop() const { return m_loop; }
    void set_runloop(bool v) { m_loop = v; }
    float runspeed() const { return m_speed; }
    void set_runspeed(float v) { m_speed = v; }
    const std::string& runspeedextent() const { return m_speedextent; }
    void set_runspeedextent(std::string v) { m_speedextent = std::move(v); }
    int32_t runstunt() const { return m_stunt; }
    void set_runstunt(int32_t v) { m_stunt = v; }
    int32_t runDirection() const { return m_direction; }
    void set_runDirection(int32_t v) { m_direction = v; }
    const std::string& ResMaskfile() const { return m_ResMaskfile; }
    void set_ResMaskfile(std::string v) { m_ResMaskfile = std::move(v); }
    const std::string& filename() const { return m_filename; }
    void set_filename(std::string v) { m_filename = std::move(v); }
    bool Playover() const { return m_playover; }
    void set_Playover(bool v) { m_playover = v; }

    // Read-only view of the loaded strip and the play state.
    int32_t u_w() const { return m_u_w; }
    int32_t u_h() const { return m_u_h; }
    int32_t pagecount() const { return m_bitmap_pagecount; }
    int32_t realwh() const { return m_realwh; }
    int32_t lastwh() const { return m_lastwh; }
    int32_t showlastwh() const { return m_showlastwh; }
    int32_t showlength() const { return m_showlength; }
    const std::vector<QImage>& strip() const { return m_showlistpng; }
    TexturePtr page(int32_t i) const;
    TexturePtr lasttexture() const { return m_BMP_Texture_last; }
    double progress() const { return m_progress; }
    double realprogress() const { return m_realprogress; }
    int32_t curindex() const { return m_bitmap_curindex; }
    int32_t firstlayerindex() const { return m_firstlayerindex; }
    int32_t secondlayerindex() const { return m_secondlayerindex; }
    // Pixels per frame of a speed level: 0 gives 2.0, 1 gives 1.5, 2 gives 1.0, 3 gives 0.5; levels
    // outside 0..3 take the nearest of them.
    static float StepOf(float speed);

  private:
    struct PackPages;
    bool ReadPack(const std::filesystem::path& path, PackPages& out) const;
    void AppendStrip(const std::filesystem::path& showfilename, bool rightToLeft);
    void convertfiletotexture();
    void makelasttexturepng();
    TexturePtr maskpngtotexture(const QImage& png) const;
    TexturePtr Slot(int32_t i) const;
    bool Prologue();
    void ScrollDraw();
    void DirectShow(bool count);

    int32_t m_transprent_clr = 0;
    bool m_aspect_ratio = false;
    bool m_headtail = false;
    bool m_loop = false;
    std::atomic<bool> m_stop{false};
    float m_speed = 0;
    std::string m_speedextent;
    int32_t m_stunt = 0;
    std::vector<TexturePtr> m_BMP_Texture_array;
    TexturePtr m_BMP_Texture_last;
    std::atomic<bool> m_playover{false};
    double m_progress = 0;
    double m_realprogress = 0;
    int32_t m_showlength = 0;
    int32_t m_showlength_real = 0;
    int32_t m_realwh = 0;
    int32_t m_lastwh = 0;
    std::string m_ResMaskfile;
    std::string m_filename;
    int32_t m_u_w = 0;
    int32_t m_u_h = 0;
    std::vector<QImage> m_showlistpng;
    int32_t m_pngpageindex = -1;
    int32_t m_lastpngwh = 0;
    QImage m_lastpng;
    int32_t m_showlastwh = 0;
    QImage m_last_pngA;
    QImage m_last_pngB;
    int32_t m_bitmap_pagecount = 0;
    int32_t m_element_count = 0;
    int32_t m_bitmap_curindex = 0;
    int32_t m_firstlayerindex = 0;
    int32_t m_secondlayerindex = 0;
    bool m_run_first = false;
    int32_t m_interval_len = 0;
    bool m_startinterval = false;
    int32_t m_bitmap_index = 0;
    int32_t m_direction = 0;
    int32_t m_rotate = 0;
};

}  // namespace kav::layers
