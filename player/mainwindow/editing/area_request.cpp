#include "player/mainwindow/editing/area_request.h"

#include <algorithm>
#include <memory>

#include "player/mainwindow/editing/area_kinds.h"
#include "player/mainwindow/editing/new_element_texts.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {

using kav::model::TElementContainer;

namespace {

constexpr int32_t kDiagonalStep = 8;
constexpr int32_t kSubtitleThickness = 32;

bool StartTaken(const kav::model::TPlayD3DBillList& program, int32_t x, int32_t y) {
    return std::any_of(program.fPlayAreaList.begin(), program.fPlayAreaList.end(),
                       [&](const auto& area) { return area->StartX() == x && area->StartY() == y; });
}

}  // namespace

TElementContainer* CreateRequestedArea(kav::model::TPlayD3DBillList& program, const TPasteAreaMsg& request,
                                       int32_t screenWidth, int32_t screenHeight, int32_t ownerHandle) {
    const std::optional<AreaKind> kind = AreaKindOf(request.showAreaType);
    if (!kind || kind->code == kProgramKind) return nullptr;
    int32_t x = request.showleft;
    int32_t y = request.showtop;
    int32_t w = request.showwidth;
    int32_t h = request.showheight;
    if (x == 0 && y == 0 && w == 0 && h == 0) {
        w = std::max(1, screenWidth / 2);
        h = std::max(1, screenHeight / 2);
        if (kind->code == 3) h = std::min(kSubtitleThickness, std::max(1, screenHeight));
        if (kind->code == 15) w = std::min(kSubtitleThickness, std::max(1, screenWidth));
        while (StartTaken(program, x, y) && x + kDiagonalStep + w <= screenWidth &&
               y + kDiagonalStep + h <= screenHeight) {
            x += kDiagonalStep;
            y += kDiagonalStep;
        }
    }
    auto area = std::make_unique<TElementContainer>(
        std::string(kind->type), request.showZone.Z_iIndex, request.showZone.Z_iChildIndex,
        request.showZone.Z_PlayName, request.showZone.Z_ParentPlayuniid, request.showZone.Z_ElementName, x, y,
        w, h);
    area->SetOwnerHandle(ownerHandle);
    if (IsSingleElementKind(kind->code)) {
        if (kav::model::TElement* made =
                area->AddItem(request.showZone.Z_ElementName, kind->type, area->ECuniqulid(), std::string()))
            TranslateNewElementTexts(*made);
    }
    program.fPlayAreaList.push_back(std::move(area));
    return program.fPlayAreaList.back().get();
}

}  // namespace kav::mainwindow
