/*
 * Turns the main window's paste or add request into the canvas's own description of a new area,
 * field by field.
 */
#include "player/mainwindow/editing/area_request.h"

namespace kav::mainwindow {

kav::render::canvas::NewArea NewAreaOf(const TPasteAreaMsg& request, bool placed, int32_t ownerHandle) {
    kav::render::canvas::NewArea area;
    area.showAreaType = request.showAreaType;
    // Left unset for an added area, so the canvas picks the slot and the requested numbers are
    // ignored.
    if (placed) area.rect = QRect(request.showleft, request.showtop, request.showwidth, request.showheight);
    area.Z_PlayName = request.showZone.Z_PlayName;
    area.Z_ElementName = request.showZone.Z_ElementName;
    area.Z_ParentPlayuniid = request.showZone.Z_ParentPlayuniid;
    area.Z_iChildIndex = request.showZone.Z_iChildIndex;
    area.Z_iIndex = request.showZone.Z_iIndex;
    area.ownerHandle = ownerHandle;
    return area;
}

}  // namespace kav::mainwindow
