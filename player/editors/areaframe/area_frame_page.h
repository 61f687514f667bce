#pragma once
// A kind's property frame on its page of the main window's frame stack, as the kinds' folders
// (player/kinds) make it. The page is made once, on the first selection of an area of its kinds, and
// then given every selected area of those kinds.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <QImage>

#include "platform/win/messages.h"
#include "player/editors/framebase/frame_main.h"
#include "player/render/canvas/live_previews.h"

class QWidget;

namespace kav::win {
class Prompter;
}
namespace kav::model {
class TElement;
class TElementContainer;
class TPlayD3DBillList;
}  // namespace kav::model
namespace kav::render {
class TPlayD3DRender;
}
namespace kav::render::canvas {
class ScreenCanvas;
}

namespace kav::editors::areaframe {

// The selected area as the program tree names it.
struct AreaFrameTarget {
    kav::model::TElementContainer& area;
    kav::model::TPlayD3DBillList* program = nullptr;  // the area's program (copy areas list its others)
    std::string parentPlay;                           // the program node's text
    int32_t index = 0;                                // the area node's data (1-based)
    int32_t childIndex = 0;                           // the area node's index among its siblings
};

// What the main window lends the frames. Everything here runs on the GUI thread.
struct AreaFrameHost {
    kav::win::Prompter* prompter = nullptr;
    // The base frame's play window size, owner window and tree renaming.
    kav::editors::framebase::FrameMainHost base;
    // The main window's current project file.
    std::function<std::string()> projectFileName;
    // The edited screen's renderer message window (names the preview pipe; 0 none).
    std::function<kav::win::WindowHandle()> rendererWindow;
    // The current language id.
    std::function<int32_t()> languageId;
    // Tells the edited screen that the selected area's properties changed: its background and/or its
    // pages must be rebuilt before the canvas redraws it.
    std::function<void(bool changeBackground, bool changeFile)> reportChange;
    // The screen-region picker of the copy-area frame (empty when its library did not load).
    std::function<void(int32_t languageId, std::uintptr_t owner, std::array<int32_t, 4>& rect)>
        pickScreenRegion;
    // The edited screen's renderer (nullptr when the screen has none).
    std::function<kav::render::TPlayD3DRender*()> renderer;
    // The edited screen's edit canvas with its live previews (nullptr when the screen has none): the
    // frames' date-time previews and still pictures go here (canvas_previews.h).
    std::function<kav::render::canvas::ScreenCanvas*()> screenCanvas;
    // The largest texture of the display adapter (width, height).
    std::function<std::pair<int32_t, int32_t>()> maxTexture;
};

class AreaFramePage {
  public:
    virtual ~AreaFramePage() = default;
    // Binds the page's frame to `target` and fills it from the area.
    virtual void Show(const AreaFrameTarget& target) = 0;
    // Brings the frame's texts into language `languageId`.
    virtual void Translate(int32_t languageId) { (void)languageId; }
    // The live video preview's position report (message 4032), in microseconds.
    virtual void PreviewProgress(int64_t position, int64_t duration) {
        (void)position;
        (void)duration;
    }
};

// Makes a kind's frame on `page` (the frame is owned by the page widget).
using AreaFramePageFactory = std::unique_ptr<AreaFramePage> (*)(const AreaFrameHost& host, QWidget* page);

// Lays `frame` over the whole of `page`, scrolling when the page is shorter than the frame.
void PlaceFrameOnPage(QWidget* page, QWidget* frame);

}  // namespace kav::editors::areaframe
