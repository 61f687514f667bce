#pragma once
// TVD3D_FrameBmpWeather: the pages of a weather element shown one after another through a transition,
// or scrolled to the left (25) or upward (26). Its pages are cut from one rendered picture strip in
// memory, one below the other ("Multi-line") or side by side; a remainder smaller than a page is
// dropped. It plays its pages once per cycle. Generated pictures are transparent.
#include <QByteArray>

#include "player/layers/sequence/page_sequence_layer.h"

namespace kav::layers {

using sBmplistWeatherStreamInfo = sBmplistStreamInfo;

class TVD3D_FrameBmpWeather : private TVD3D_FrameBmpMutil {
  public:
    TVD3D_FrameBmpWeather();

    // Cuts the strip (PNG with alpha) into page textures of the layer's size; no page when the strip
    // is smaller than one page or cannot be read.
    void Convertweatherfilepng(const QByteArray& strip);

    // The strip holds its pages one below the other (true) or side by side.
    bool Bmp_Showmutil() const { return m_showmutil; }
    void set_Bmp_Showmutil(bool v) { m_showmutil = v; }
    // Scroll distance of the final scroll step (the blank tail of the last page); set after the cut.
    int32_t runlastblank() const { return m_lastblankheight; }
    void set_runlastblank(int32_t v) { m_lastblankheight = std::max(0, v); }
    int32_t Bmp_Pagecount() const { return m_bitmap_pagecount; }

    using TVD3D_FrameBmpMutil::Create;
    using TVD3D_FrameBmpMutil::Destory;
    using TVD3D_FrameBmpMutil::errorbitmap;
    using TVD3D_FrameBmpMutil::finishaddbmpstream;
    using TVD3D_FrameBmpMutil::GetCurtexture;
    using TVD3D_FrameBmpMutil::Initialize;
    using TVD3D_FrameBmpMutil::makescroll_lasttexture;
    using TVD3D_FrameBmpMutil::ondevicelost;
    using TVD3D_FrameBmpMutil::ondevicereset;
    using TVD3D_FrameBmpMutil::resetrender;
    using TVD3D_FrameBmpMutil::resetsethadereffect;
    using TVD3D_FrameBmpMutil::shazzam_effect_all;
    using TVD3D_FrameBmpMutil::startaddbmpstream;

    using TVD3D_FrameBmpMutil::Alpha;
    using TVD3D_FrameBmpMutil::bmp_height;
    using TVD3D_FrameBmpMutil::BMP_Texture;
    using TVD3D_FrameBmpMutil::bmp_width;
    using TVD3D_FrameBmpMutil::cx;
    using TVD3D_FrameBmpMutil::cy;
    using TVD3D_FrameBmpMutil::FileName;
    using TVD3D_FrameBmpMutil::FramePeriod;
    using TVD3D_FrameBmpMutil::fxname;
    using TVD3D_FrameBmpMutil::Loadeffectfile_finish;
    using TVD3D_FrameBmpMutil::loop;
    using TVD3D_FrameBmpMutil::original_Texture;
    using TVD3D_FrameBmpMutil::Pause;
    using TVD3D_FrameBmpMutil::ResMaskfile;
    using TVD3D_FrameBmpMutil::rotate;
    using TVD3D_FrameBmpMutil::runinterval;
    using TVD3D_FrameBmpMutil::runspeed;
    using TVD3D_FrameBmpMutil::runstunt;
    using TVD3D_FrameBmpMutil::set_Alpha;
    using TVD3D_FrameBmpMutil::set_cx;
    using TVD3D_FrameBmpMutil::set_cy;
    using TVD3D_FrameBmpMutil::set_FileName;
    using TVD3D_FrameBmpMutil::set_FramePeriod;
    using TVD3D_FrameBmpMutil::set_fxname;
    using TVD3D_FrameBmpMutil::set_Loadeffectfile_finish;
    using TVD3D_FrameBmpMutil::set_loop;
    using TVD3D_FrameBmpMutil::set_original_Texture;
    using TVD3D_FrameBmpMutil::set_Pause;
    using TVD3D_FrameBmpMutil::set_ResMaskfile;
    using TVD3D_FrameBmpMutil::set_rotate;
    using TVD3D_FrameBmpMutil::set_runinterval;
    using TVD3D_FrameBmpMutil::set_runspeed;
    using TVD3D_FrameBmpMutil::set_runstunt;
    using TVD3D_FrameBmpMutil::set_showAlpha_b;
    using TVD3D_FrameBmpMutil::set_showfilestyle;
    using TVD3D_FrameBmpMutil::set_startplay;
    using TVD3D_FrameBmpMutil::set_TransitionChoice;
    using TVD3D_FrameBmpMutil::set_transprent_clr;
    using TVD3D_FrameBmpMutil::set_TranstionsComplete;
    using TVD3D_FrameBmpMutil::set_x;
    using TVD3D_FrameBmpMutil::set_y;
    using TVD3D_FrameBmpMutil::showAlpha_b;
    using TVD3D_FrameBmpMutil::showfilestyle;
    using TVD3D_FrameBmpMutil::startplay;
    using TVD3D_FrameBmpMutil::transprent_clr;
    using TVD3D_FrameBmpMutil::TranstionsComplete;
    using TVD3D_FrameBmpMutil::x;
    using TVD3D_FrameBmpMutil::y;

    using TVD3D_FrameBmpMutil::curindex;
    using TVD3D_FrameBmpMutil::error;
    using TVD3D_FrameBmpMutil::FrameTimeArr;
    using TVD3D_FrameBmpMutil::holding;
    using TVD3D_FrameBmpMutil::interval_len;
    using TVD3D_FrameBmpMutil::lastblankheight;
    using TVD3D_FrameBmpMutil::page;
    using TVD3D_FrameBmpMutil::pagecount;
    using TVD3D_FrameBmpMutil::progress;
    using TVD3D_FrameBmpMutil::scrolllast;
    using TVD3D_FrameBmpMutil::showlength;
    using TVD3D_FrameBmpMutil::vertex_buffer;
    using TVD3D_FrameBmpMutil::vertices;

  private:
    bool m_showmutil = true;
};

}  // namespace kav::layers
