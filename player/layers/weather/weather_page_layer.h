#pragma once
// TVD3D_FrameBmpWeather: the pages of a weather element shown one after another through a transition,
// or scrolled to the left (25) or upward (26). Its pages are cut from one rendered picture strip in
// memory, one below the other ("Multi-line") or side by side; a remainder smaller than a page is
// dropped. It plays its pages once per cycle. Generated pictures are transparent.
#include <QByteArray>

#include "player/layers/sequence/page_sequence_variant.h"

namespace kav::layers {

using sBmplistWeatherStreamInfo = sBmplistStreamInfo;

class TVD3D_FrameBmpWeather : public TPageSequenceVariant {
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

  private:
    bool m_showmutil = true;
};

}  // namespace kav::layers
