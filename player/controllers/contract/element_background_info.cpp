#include "player/controllers/contract/element_background_info.h"

#include "player/model/core/element_background.h"

namespace kav::controllers {

kav::layers::sbkbmpfileinfo BackgroundFileInfo(const kav::model::ElementBackground& b) {
    kav::layers::sbkbmpfileinfo info;
    info.bkmode = b.FBkShowMode;
    info.bkcolor = static_cast<uint32_t>(b.FBkColor);
    info.bkgradient_index = b.FBKgradientstyle;
    info.bkgradient_colora = static_cast<uint32_t>(b.FBKgradientA);
    info.bkgradient_colorb = static_cast<uint32_t>(b.FBKgradientB);
    info.bkgradient_colorc = static_cast<uint32_t>(b.FBKgradientC);
    info.bkgradient_colord = static_cast<uint32_t>(b.FBKgradientD);
    info.bkgradient_colore = static_cast<uint32_t>(b.FBKgradientE);
    info.bkgradient_colorf = static_cast<uint32_t>(b.FBKgradientF);
    info.bkgradient_colorg = static_cast<uint32_t>(b.FBKgradientG);
    info.bkfile_name = QString::fromStdString(b.FBkPicName);
    info.bkfile_style = b.FBkPicShowMode;
    info.bkmode_custom_index_a = b.FBKlomaraA;
    info.bkmode_custom_index_b = b.FBKlomaraB;
    return info;
}

}  // namespace kav::controllers
