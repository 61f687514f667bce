#pragma once
// The screens' renderers as the main window keeps them: one renderer per configured LED screen (index
// = screen index) in the renderer list, the render pacer, the controller factory the renderers create
// their area controllers with, the split table, the Hide button's state and the monitor windows.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/foundation/settings/settings_store.h"
#include "player/foundation/settings/splitter_file.h"
#include "player/render/canvas/edit_canvas.h"
#include "player/render/canvas/screen_canvas.h"
#include "player/render/renderer/play_d3d_render.h"
#include "player/render/renderer/renderer_environment.h"

namespace spdlog {
class logger;
}

namespace kav::render {
class TBasicRender;
}

namespace kav::mainwindow {

// Makes the environment of the renderer of screen `screen`. The play windows add the settings, the screen
// table, the split entry and the desktop's display count to what it returns.
using RendererEnvironmentFactory = std::function<kav::render::RendererEnvironment(int32_t screen)>;

// The program's environment: frames painted into a window that sits in the borderless host form.
kav::render::RendererEnvironment WindowRendererEnvironment(int32_t screen);

struct PlayWindowsConfig {
    kav::foundation::KavrinovaSettings* settings = nullptr;  // screens, display choice, frame period
    kav::win::Clock* clock = nullptr;                        // null: the system clock
    RendererEnvironmentFactory environment;                  // null: WindowRendererEnvironment
    std::shared_ptr<spdlog::logger> logger;                  // null: the program logger
    bool startPacer = true;                                  // tests release frames themselves
    // The canvas of each play window: how its popup menu is shown, whether a dialog is open (the play
    // window then ignores the mouse), what "Control panel" does, and whether it opens a preview pipe.
    kav::render::canvas::MenuPresenter canvasMenu;
    std::function<bool()> dialogOpen;
    std::function<void()> raiseMainWindow;
    bool previewPipe = true;
};

class PlayWindows {
  public:
    explicit PlayWindows(PlayWindowsConfig config);
    // Stops the pacer before the renderers go.
    ~PlayWindows();
    PlayWindows(const PlayWindows&) = delete;
    PlayWindows& operator=(const PlayWindows&) = delete;

    // One renderer per configured screen, created in screen order; each one's play and message window
    // handles go into the screen list. A renderer that cannot be made throws std::runtime_error.
    void addallform_d3d(kav::win::WindowHandle mainhandle);
    // The renderer of one added screen with a new split entry (not shown yet: the caller adds its tab
    // and first program, then calls `show`).
    kav::render::TPlayD3DRender& AddAForm_d3d(kav::win::WindowHandle mainhandle, int32_t Index, int32_t ileft,
                                              int32_t itop, int32_t iwidth, int32_t iheight, int32_t irotate,
                                              const std::string& name);
    // Removes the renderer at `Index` (the list destroys it) and its split entry.
    void DelAForm_d3d(int32_t Index);
    // Stops the pacer and destroys every renderer, the last first.
    void FreeAll();

    // Every renderer takes the settings as they stand in the store now; after the user changed one.
    void UpdateRendererSettings();
    // The screen tiles the canvases of later renderers show (the main window's loaded wallpapers).
    void SetScreenTiles(const kav::layers::ScreenTiles& tiles) { screenTiles_ = tiles; }

    void showallform_d3d();
    // True hides every play window, false shows them.
    void hideallplaywindow(bool vis);
    // The render pacer at the display's frame period; started unless the configuration says not to.
    void createbasicrender();

    // Monitor windows.
    bool AnyMonitorOpen() const;
    void OpenMonitors();
    void CloseMonitors();
    // A monitor window closed by its own frame (message 4035).
    void FreeMonitor(int32_t screen);

    int32_t Count() const { return forms_.Count(); }
    kav::render::TPlayD3DRender* gscreenrender(int32_t screen) const { return forms_.GetForm_d3d(screen); }
    kav::render::TPlayFormList& forms() { return forms_; }
    const kav::render::TBasicRender* gbasicrender() const { return gbasicrender_.get(); }
    kav::controllers::ControllerFactory& controllerFactory() { return *controllerFactory_; }
    std::vector<kav::foundation::TScreenSplitShow>& splitTable() { return splitTable_; }
    // The edit canvas of a screen's play window; null when the screen has none.
    std::shared_ptr<kav::render::canvas::EditCanvas> canvas(int32_t screen) const;
    // The whole canvas of a screen's play window (frame, mouse, menu, pipe); null when the screen has none.
    kav::render::canvas::ScreenCanvas* screenCanvas(int32_t screen) const;

  private:
    std::unique_ptr<kav::render::TPlayD3DRender> MakeRenderer(kav::win::WindowHandle mainhandle, int32_t id,
                                                              const kav::foundation::screenlist& screen);

    PlayWindowsConfig config_;
    kav::foundation::KavrinovaSettings& settings_;
    kav::win::Clock& clock_;
    std::shared_ptr<spdlog::logger> logger_;
    std::shared_ptr<kav::controllers::ControllerFactory> controllerFactory_;
    std::vector<kav::foundation::TScreenSplitShow> splitTable_;
    kav::render::TPlayFormList forms_;
    // The edit canvas of each renderer, removed before its renderer; main thread.
    std::map<const kav::render::TPlayD3DRender*, std::shared_ptr<kav::render::canvas::ScreenCanvas>>
        canvases_;
    std::unique_ptr<kav::render::TBasicRender> gbasicrender_;
    kav::layers::ScreenTiles screenTiles_;  // main thread
};

}  // namespace kav::mainwindow
