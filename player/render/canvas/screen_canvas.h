#pragma once
// Everything the edit canvas of one screen consists of, put together over its renderer: the canvas
// model and its layers, the selection frame with the canvas mouse, the play window procedure (mouse,
// keys, the canvas menu) and the preview pipe. Made and used in the user thread; the renderer's
// preview pass draws it through the painters it installs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPoint>

#include "player/foundation/settings/settings_store.h"
#include "player/render/canvas/canvas_menu.h"
#include "player/render/canvas/canvas_mouse.h"
#include "player/render/canvas/edit_canvas.h"
#include "player/render/canvas/live_previews.h"
#include "player/render/canvas/play_wnd_proc.h"
#include "player/render/canvas/preview_pipe.h"
#include "player/render/canvas/video_preview.h"
#include "player/render/renderer/play_d3d_render.h"

namespace kav::render::canvas {

// Shows the menu at a desktop point and answers the chosen command id (nullopt: none). The window
// layer provides it; without one the menu is not shown.
using MenuPresenter = std::function<std::optional<int32_t>(const std::vector<CanvasMenuItem>&, QPoint)>;

struct ScreenCanvasConfig {
    kav::foundation::KavrinovaSettings* settings =
        nullptr;  // Mouse, Showframeborder, LargeScreenEdit, screens
    MenuPresenter menu;
    std::function<bool()> dialogOpen;       // an editor or settings dialog is open
    std::function<void()> raiseMainWindow;  // "Control panel"
    bool pipe = true;                       // open the preview pipe
    // The canvas menu changed a setting in the store: every renderer takes the settings again. Null:
    // only this canvas's renderer does.
    std::function<void()> settingsChanged;
    // The screen tiles the main window loaded (null ones come from the resources).
    kav::layers::ScreenTiles tiles{};
};

class ScreenCanvas {
  public:
    ScreenCanvas(kav::render::TPlayD3DRender& renderer, ScreenCanvasConfig config);
    ~ScreenCanvas();
    ScreenCanvas(const ScreenCanvas&) = delete;
    ScreenCanvas& operator=(const ScreenCanvas&) = delete;

    const std::shared_ptr<EditCanvas>& canvas() const { return canvas_; }
    CanvasMouse& mouse() { return *mouse_; }
    PlayWndProc& proc() { return *proc_; }
    const PreviewPipe* pipe() const { return pipe_.get(); }

    // The main window's operations on the frame and the area previews.
    void updateselectrect(int32_t index);
    // The frame border setting changed: the frame's handles and the areas' guide frames follow it.
    void d3d_updatebtnshow(bool vs);
    void updateareaimage_position(int32_t index);
    void updateareaimage_content(int32_t index);
    // Follows an area's new size in the channel that runs for it.
    void FollowArea(int32_t index);
    // The live previews of the element being edited (the editors' property frames start and stop
    // them); a stopped channel gives the area its still preview back.
    LivePreviews& previews() { return *previews_; }
    void datetimeplay(const sdatetimeInfo& info, kav::model::TElement* element);
    void datetimestop();
    void gifplay(const sgifInfo& info);
    void gifstop();
    // The picture channel: the area shows its picture through the element's entry effect, again and
    // again after each hold, until picstop.
    void picplay(const TPreviewpicinfo& info);
    void picstop();
    // The live video preview (the media editor drives it); a stopped preview gives the area its
    // still picture back.
    TVideoPreview& video() { return *video_; }
    bool ffmpegplay(const TPreviewvideoinfo& info);
    void ffmpegstop();
    // Stops every live preview (before most edits and before play).
    void clearpreview_play();
    // Rebuilds the menu captions after a language change.
    void modifypopumenuLanguage() { menu_ = createpopupmenu(); }

  private:
    void showpopupmenu(QPoint at);
    void OnPipeMessage(const QByteArray& png);
    void Input(const kav::output::PlayWindowInput& input);

    // --- Set at construction; user thread.
    kav::render::TPlayD3DRender& renderer_;
    ScreenCanvasConfig config_;
    std::shared_ptr<EditCanvas> canvas_;
    // Shared with the painters of the preview pass, which may outlive a draw in flight.
    std::shared_ptr<CanvasMouse> mouse_;
    std::unique_ptr<PlayWndProc> proc_;
    std::unique_ptr<PreviewPipe> pipe_;
    std::vector<CanvasMenuItem> menu_;
    // Lives in the user thread: the live previews' pictures are delivered through it. Declared
    // before the channels so that their workers are joined before it goes.
    QObject context_;
    std::unique_ptr<LivePreviews> previews_;
    std::unique_ptr<TVideoPreview> video_;
};

}  // namespace kav::render::canvas
