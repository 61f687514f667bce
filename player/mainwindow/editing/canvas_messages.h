#pragma once
// What the edit canvas, its selection frame and the property frames report to the main window
// (messages 42769, 42770, 42772 and 2066), and the handlers that bring the tree selection and the
// selected program's areas in step. Redrawing an area's preview and rebuilding its page cache are the
// renderer's; the handlers reach them through CanvasHooks.
#include <cstdint>
#include <functional>

#include "platform/win/messages.h"
#include "player/foundation/messages/area_change_records.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/mainwindow/editing/tree_editor.h"
#include "player/render/canvas/canvas_records.h"

namespace kav::mainwindow {

// The main window's numbers of the messages below (the property frames name 42772 through here).
using kav::foundation::kMsgAreaEffectChanged;
using kav::foundation::kMsgAreaPropertyChanged;
using kav::foundation::kMsgAreaRect;
using kav::foundation::kMsgAreaSelect;

// Message 42769: a press on the play window (level 0), on no area (1) or on an area (2); and message
// 42770: the selection frame was moved or resized (right and bottom exclusive). The canvas's records.
using TCanvasSelectMsg = kav::render::canvas::TAreaSelectMsg;
using TCanvasFrameMsg = kav::render::canvas::TAreaRectMsg;

// Messages 42772 and 2066: an area's properties / its preview's effect changed. The property frames'
// records.
using kav::foundation::TAreaChangeMsg;
using kav::foundation::TAreaStuntMsg;

// The renderer and window operations the handlers use; an unset one is skipped.
struct CanvasHooks {
    std::function<kav::win::WindowHandle()> currentWindow;       // the current screen's play window
    std::function<void(kav::win::WindowHandle)> switchToWindow;  // make that screen's tab active
    std::function<void(TreeNode&)> selectNode;                   // select in the tree, run the selection
    std::function<void(int32_t)> updateareaimage_content;        // redraw the area's static preview
    std::function<void(int32_t)> updateareaimage_position;       // re-apply place and size only
    std::function<void(int32_t, int32_t, int32_t, int32_t)>
        updateareaimage_stunt;                      // index, speed, dir, effect
    std::function<void(int32_t)> rebuildPageCache;  // the area's selected element, waited for
    std::function<bool()> videoPreviewRuns;
};

class CanvasMessages {
  public:
    CanvasMessages(std::function<EditScreen()> current, CanvasHooks hooks)
        : current_(std::move(current)), hooks_(std::move(hooks)) {}

    void WMCanvasSelect(const TCanvasSelectMsg& msg);
    void WMCanvasFrameChanged(const TCanvasFrameMsg& msg);
    void WMAreaPropertyChanged(const TAreaChangeMsg& msg);
    void WMAreaEffectChanged(const TAreaStuntMsg& msg);

    // True while the handler of 42770 selects the tree node itself.
    bool areaselect() const { return areaselect_; }

  private:
    std::function<EditScreen()> current_;
    CanvasHooks hooks_;
    bool areaselect_ = false;
};

}  // namespace kav::mainwindow
