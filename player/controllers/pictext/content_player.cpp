#include "player/controllers/pictext/content_player.h"

#include "player/model/picture/picture_element.h"

namespace kav::controllers {

StyleRoute RouteOfPictureStyle(int32_t fileStyle) {
    using enum kav::model::PicFileStyle;
    switch (fileStyle) {
        case kPicPicture:
        case kPicTextFile:
        case kPicRtf:
        case kPicWord:
            return {ContentKind::Pages, true, true};
        // Pages of text and cell tables in a picture area make the page layer but play nothing.
        case kPicCellPages:
        case kPicTextPages:
            return {ContentKind::Pages, true, false};
        case kPicGif:
            return {ContentKind::Gif, true, true};
        // Plays on the layer of the area's GIF elements; nothing without one.
        case kPicGifPath:
            return {ContentKind::Gif, false, true};
        case kPicVideo:
        case kPicStreamUrl:
            return {ContentKind::Video, true, true};
        default:
            return {};
    }
}

}  // namespace kav::controllers
