#pragma once
// TVD3D_FrameBmpMutilVti: the page sequence of a vertical single-line text. Its pages are stored
// lying on their side; each is turned 90 degrees clockwise and stretched over the area before it
// becomes a texture, and its continuous scrolls always run along the area's height. Generated
// pictures (error page, end of a scroll) have black keyed out, so they are see-through.
#include "player/layers/sequence/page_sequence_variant.h"

namespace kav::layers {

using sBmplistVtiStreamInfo = sBmplistStreamInfo;

class TVD3D_FrameBmpMutilVti : public TPageSequenceVariant {
  public:
    TVD3D_FrameBmpMutilVti() : TPageSequenceVariant(Kind::VerticalText) {
        m_effect.m_log = {.transitionFailed = " BmpMutilVti effectx create error!",
                          .compileErrors = false,
                          .transitionThrew = "effectx except error!",
                          .threwCode = false,
                          .movementFailed = " BmpMutilVti effectx create error!",
                          .movementThrew = " effectx except error!"};
    }

    // Loads every page of FileName, turned onto the area.
    void Convertbmplistfilepng() { LoadPages(true); }
    // Loads only the first page, stretched over opaque black.
    void Convertpiclistfile() { LoadFirstPage(true); }
    // One encoded page turned 90 degrees clockwise and stretched over a transparent area-sized
    // picture; PNG bytes.
    static QByteArray SetBMP_GDIstreamvt(const QByteArray& Filebmp, int b_Alpha, int B_Width, int B_height,
                                         int32_t colorkey) {
        static_cast<void>(colorkey);
        return TurnPageOntoArea(QImage::fromData(Filebmp), b_Alpha, B_Width, B_height);
    }
};

}  // namespace kav::layers
