/*
 * Joins the file, video and picture area types to the program's model and menus. One call
 * registers their shared element kind, while each type states an add-area item of its own, so the
 * user picks the type when adding the area.
 */
#include "player/kinds/media/media_area_kind.h"

#include "platform/win/gettext.h"
#include "player/model/picture/picture_element.h"

namespace kav::kinds {

void MediaAreaKind::RegisterElements(kav::model::ElementFactory& factory) {
    kav::model::RegisterPictureKind(factory);
}

void MediaAreaKind::RegisterAddAreaItems(AddAreaItems& items) {
    // The order of the three calls is visible to the user: the menus and the tool bar list a
    // kind's items as stated, so file comes first, then video, then picture.
    items.Add({.areaType = kav::model::kMediaAreaType,
               .menuName = "AddFile1",
               .menuCaption = kav::win::N_("Add File Window"),
               .popupName = "FileWindow1",
               .popupCaption = kav::win::N_("File Window"),
               .toolButton = "Ttb_file"});
    items.Add({.areaType = kav::model::kVideoAreaType,
               .menuName = "AddVideo1",
               .menuCaption = kav::win::N_("Add Video Window"),
               .popupName = "VideoWindow1",
               .popupCaption = kav::win::N_("Video Window"),
               .toolButton = "Ttb_video"});
    items.Add({.areaType = kav::model::kPictureAreaType,
               .menuName = "AddPicture1",
               .menuCaption = kav::win::N_("Add Picture Window"),
               .popupName = "PictureWindow1",
               .popupCaption = kav::win::N_("Picture Window"),
               .toolButton = "Ttb_picture"});
}

}  // namespace kav::kinds
