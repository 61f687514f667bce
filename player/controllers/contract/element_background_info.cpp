/*
 * Turns two records with different field names into the one structure the background layer takes.
 * Each overload gathers its fields into a BackgroundChoice, and FileInfo does the mapping from
 * there, so a change to the mapping reaches elements and pages alike.
 */
#include "player/controllers/contract/element_background_info.h"

#include <string>

#include "player/model/core/element_background.h"
#include "player/model/core/play_page.h"

namespace kav::controllers {
namespace {

// What an element's and a program page's backgrounds both state, under their own field names.
struct BackgroundChoice {
    // Both overloads fill this by position, so the member order must match their lists; two
    // swapped int32_t members would still compile.
    int32_t mode;
    int32_t colour;
    int32_t gradientStyle;
    kav::model::GradientColours gradient;
    // A reference is enough because the object lives only for the call to FileInfo, which makes
    // its own QString.
    const std::string& picture;
    int32_t pictureStyle;
    int32_t textureA;
    int32_t textureB;
};

kav::layers::sbkbmpfileinfo FileInfo(const BackgroundChoice& c) {
    kav::layers::sbkbmpfileinfo info;
    info.bkmode = c.mode;
    // The cast keeps the bit pattern, so a negative colour is not rejected: -1 becomes 0xFFFFFFFF.
    info.bkcolor = static_cast<uint32_t>(c.colour);
    info.bkgradient_index = c.gradientStyle;
    info.bkgradient_colora = static_cast<uint32_t>(c.gradient[0]);
    info.bkgradient_colorb = static_cast<uint32_t>(c.gradient[1]);
    info.bkgradient_colorc = static_cast<uint32_t>(c.gradient[2]);
    info.bkgradient_colord = static_cast<uint32_t>(c.gradient[3]);
    info.bkgradient_colore = static_cast<uint32_t>(c.gradient[4]);
    info.bkgradient_colorf = static_cast<uint32_t>(c.gradient[5]);
    info.bkgradient_colorg = static_cast<uint32_t>(c.gradient[6]);
    // fromStdString reads the bytes as UTF-8, so a name in another encoding would come out wrong.
    info.bkfile_name = QString::fromStdString(c.picture);
    info.bkfile_style = c.pictureStyle;
    info.bkmode_custom_index_a = c.textureA;
    info.bkmode_custom_index_b = c.textureB;
    return info;
}

}  // namespace

kav::layers::sbkbmpfileinfo BackgroundFileInfo(const kav::model::ElementBackground& b) {
    return FileInfo({b.FBkShowMode, b.FBkColor, b.FBKgradientstyle, b.Colours(), b.FBkPicName,
                     b.FBkPicShowMode, b.FBKlomaraA, b.FBKlomaraB});
}

kav::layers::sbkbmpfileinfo BackgroundFileInfo(const kav::model::TPlayD3DBillList& p) {
    return FileInfo({p.FBackMode, p.FBackColor_single, p.FBackGradientstyle, p.BackColours(),
                     p.FBackPicFileName, p.FPicShowMode, p.FBackcustom_indexA, p.FBackcustom_indexB});
}

}  // namespace kav::controllers
