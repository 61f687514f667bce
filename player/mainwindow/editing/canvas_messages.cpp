/*
 * Carries what happens on the edit canvas over to the selected program's areas and to the tree
 * selection. The frame, property and effect handlers look the area up by its index in the selected
 * program and do nothing when there is none; after that they ask for a redraw through the hooks. A
 * flag set while the frame handler selects a tree node keeps that selection from being handled
 * again as a press on the canvas.
 */
#include "player/mainwindow/editing/canvas_messages.h"

#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"

namespace kav::mainwindow {

using kav::model::TElementContainer;

namespace {

TElementContainer* SelectedArea(EditScreen& s, int32_t index) {
    kav::model::TPlayD3DBillList* program = s.selection.fselPlay;
    if (!program || index < 0 || index >= static_cast<int32_t>(program->fPlayAreaList.size())) return nullptr;
    return program->fPlayAreaList[static_cast<size_t>(index)].get();
}

template <typename F, typename... Args>
void Call(const F& f, Args... args) {
    if (f) f(args...);
}

}  // namespace

void CanvasMessages::WMCanvasSelect(const TCanvasSelectMsg& msg) {
    if (areaselect_) return;
    if (hooks_.currentWindow && msg.PlayWnd != hooks_.currentWindow())
        Call(hooks_.switchToWindow, msg.PlayWnd);
    // Read after the tab switch, so that the rest works on the screen that is current by then.
    EditScreen s = current_();
    if (msg.SelLevel == 1) {
        if (TreeNode* node = s.screen.Tree().FindProgramNodeById(s.selection.fCurProjectId)) {
            Call(hooks_.selectNode, std::ref(*node));
            s.selection.fCurProjectId = node->data;
            s.selection.fCurSelTarget = -1;
            s.selection.fnowselectlevel = node->Level();
        }
    } else if (msg.SelLevel == 2 && s.selection.fCurSelTarget != msg.AreaIndex) {
        s.selection.fCurSelTarget = msg.AreaIndex;
    }
    areaselect_ = false;
}

void CanvasMessages::WMCanvasFrameChanged(const TCanvasFrameMsg& msg) {
    EditScreen s = current_();
    if (s.selection.fnowselectlevel == 1) return;
    TElementContainer* area = SelectedArea(s, msg.AreaIndex);
    if (!area) return;
    area->SetStartX(msg.Left);
    area->SetStartY(msg.Top);
    // Right and bottom are exclusive, so the plain difference is the size: 10 to 110 is 100 wide.
    area->SetWidth(msg.Right - msg.Left);
    area->SetHeight(msg.Bottom - msg.Top);
    if (msg.SizeChanged != 0) {
        const bool video = hooks_.videoPreviewRuns && hooks_.videoPreviewRuns();
        // The cache is rebuilt before the redraw. An area without elements has no page to cache,
        // and the step is also left out while a video preview runs.
        if (!area->ElementList.empty() && !video) Call(hooks_.rebuildPageCache, msg.AreaIndex);
        Call(hooks_.updateareaimage_content, msg.AreaIndex);
    } else {
        Call(hooks_.updateareaimage_position, msg.AreaIndex);
    }
    areaselect_ = true;
    // An index of -1 means the area has no tree node to select.
    if (area->ChildIndex() != -1) {
        TreeNode* program = s.screen.Tree().FindProgramNodeById(s.selection.fCurProjectId);
        if (program && program->Child(area->ChildIndex()))
            Call(hooks_.selectNode, std::ref(*program->Child(area->ChildIndex())));
    }
    areaselect_ = false;
}

void CanvasMessages::WMAreaPropertyChanged(const TAreaChangeMsg& msg) {
    EditScreen s = current_();
    TElementContainer* area = SelectedArea(s, msg.area);
    if (!area) return;
    if (msg.changeFile != 0 && !area->ElementList.empty()) Call(hooks_.rebuildPageCache, msg.area);
    OperationGuard operation(s.screen);
    Call(hooks_.updateareaimage_content, msg.area);
}

void CanvasMessages::WMAreaEffectChanged(const TAreaStuntMsg& msg) {
    EditScreen s = current_();
    if (!SelectedArea(s, msg.area)) return;
    OperationGuard operation(s.screen);
    Call(hooks_.updateareaimage_stunt, msg.area, msg.speed, msg.direction, msg.effect);
}

}  // namespace kav::mainwindow
