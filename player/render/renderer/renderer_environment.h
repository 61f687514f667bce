#pragma once
// What a renderer takes from the rest of the program: its settings as a value, the screen table, the
// main window's and the desktop's live state, the gigabit output it feeds, the logger and the clock, and
// how its device, output and host form are made. Every member has a harmless default.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QRect>

#include "platform/d3d/device.h"
#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "platform/win/window_layer.h"
#include "player/controllers/contract/area_controller.h"
#include "player/controllers/contract/controller_environment.h"
#include "player/controllers/contract/play_stop_flags.h"
#include "player/foundation/settings/settings_store.h"
#include "player/foundation/settings/splitter_file.h"
#include "player/render/playback/playback_hooks.h"
#include "player/render/renderer/renderer_settings.h"

class QWindow;

namespace spdlog {
class logger;
}

namespace kav::controllers {
class ControllerFactory;
}

namespace kav::output {
class GigabitFeed;
}

namespace kav::render {

// The borderless form that a renderer's play window sits in on the desktop. Implemented with
// widgets outside the core renderer.
class THostForm {
  public:
    virtual ~THostForm() = default;
    virtual void SetCaption(const std::string& caption) = 0;
    // Places the form (desktop coordinates) and sizes its panel to the same size.
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual void MoveTo(int left, int top) = 0;
    virtual void SetPanelSize(int width, int height) = 0;
    // Puts the play window into the panel at (0, 0).
    virtual void EmbedPlayWindow(QWindow* playWindow) = 0;
    virtual void ShowForm() = 0;
    virtual void HideForm() = 0;
    virtual bool IsFormVisible() const = 0;
    // The form's own window, for placing it on a monitor.
    virtual QWindow* FormWindow() = 0;
    virtual int32_t Handle() const = 0;
    // Where the form's key commands go (the renderer's message window).
    virtual void SetKeyTarget(uint64_t rendererWindow) = 0;
    // Puts the form into a stacking layer: below the ordinary windows while it is the edit canvas (so
    // that a click on it never hides the main window), above them while it plays with the setting
    // DesktopMost; forms that cannot do so ignore it.
    virtual void SetLayer(kav::win::WindowLayer layer) { (void)layer; }
    // Whether a click gives the form the keyboard focus. Window managers lay a focused undecorated
    // window of a monitor's size over every other window, the main window included: the edit canvas,
    // which needs no keys, never takes the focus, nor does a play window that covers a whole monitor.
    virtual void SetTakesFocus(bool value) { (void)value; }
    // Called on the main thread when the form becomes the active window (a click on it); forms that
    // cannot tell ignore it.
    virtual void SetOnActivated(std::function<void()> activated) { (void)activated; }
};

enum class RendererOutput {
    Window,  // frames are painted into the play window
    Image,   // frames are kept in an image (tests, headless runs)
};

// The main window's live state a renderer follows.
struct MainWindowState {
    // The blank-screen flag (play-window thread).
    std::function<bool()> blanked = [] { return false; };
    // The play flag: every screen was pre-rendered before play started (main thread).
    std::function<bool()> systemInPlayState = [] { return false; };
    // The window's rectangle (a first monitor window is centred on it); null: an empty one.
    std::function<QRect()> rect;
    // The screen's host form became the active window (main thread); null: nothing. The main window
    // comes back over a play window the operator clicked, so that the play tool bar stays in reach.
    std::function<void()> hostFormActivated;
};

// The desktop a shown screen is placed on (main thread).
struct DesktopQueries {
    // The number of monitors.
    std::function<int()> displayCount = [] { return 1; };
    // The desktop's size (the host form scrolls over a larger screen); null: the primary screen's.
    std::function<QRect()> rect;
};

// The screen's entry in the split table the main window keeps (main thread).
struct SplitEntry {
    // The screen's split settings; null: none.
    std::function<kav::foundation::TScreenSplitShow()> read;
    // The screen was resized: the entry takes the new size and is no longer active.
    std::function<void(int32_t width, int32_t height)> resized;
};

// What the renderer calls around the start of play (main thread).
struct PlayStartHooks {
    // Pre-renders the screen's content (under the busy indicator); null: the renderer converts its
    // own programs with the program's pack writers.
    std::function<void()> convertPlayFiles;
    // Stops the edit-canvas previews that run (video, GIF, date-time) when play begins.
    std::function<void()> stopEditPreviews;
};

struct RendererEnvironment {
    // The settings at creation; TPlayD3DRender::UpdateSettings replaces them.
    RendererSettings settings;

    // The screen table; the play-window thread writes its screen's handles. May be null.
    std::vector<kav::foundation::screenlist>* screens = nullptr;
    MainWindowState mainWindow;
    DesktopQueries desktop;
    SplitEntry split;
    // The statistics line's switch (play-window thread); null: the program's flag.
    const std::atomic<bool>* statistics = nullptr;
    // The gigabit output the screen's finished frames go to; null: none. Outlives the renderer.
    kav::output::GigabitFeed* gigabit = nullptr;
    // Devices: null makes the software device.
    std::function<std::shared_ptr<kav::d3d::Device>(const kav::d3d::PresentParameters&)> createDevice;
    RendererOutput output = RendererOutput::Window;
    // The host form; null runs without one (the play window stands alone on the desktop).
    std::function<std::unique_ptr<THostForm>()> createHostForm;
    std::shared_ptr<spdlog::logger> logger;  // null: the program logger
    kav::win::Clock* clock = nullptr;        // null: the system clock

    // --- program playback
    // Creates the area controllers by kind code; null: no area gets a controller.
    kav::controllers::ControllerFactory* controllerFactory = nullptr;
    // What the controllers take; none: the program's environment. Its clock, stop flags and log line
    // default to the renderer's.
    std::optional<kav::controllers::ControllerEnvironment> controllerEnvironment;
    // The screens' stop flags; null: the program's.
    kav::controllers::PlayStopFlags* stopFlags = nullptr;
    PlayStartHooks playStart;
    // The program music player and the background music.
    kav::render::playback::MusicHooks music;
    // When set, makes the music hooks instead, given the renderer's message window: the program
    // music player posts 4030 there at the end of each track.
    std::function<kav::render::playback::MusicHooks(kav::win::WindowHandle rendererWindow)> createMusic;
    // The notification banner: a new banner controller opened on the play window and device with
    // the program's notification settings; null: no banner.
    std::function<std::shared_ptr<kav::controllers::TAreaController>(
        kav::win::WindowHandle playWindow, std::shared_ptr<kav::d3d::Device> device)>
        createBanner;
};

}  // namespace kav::render
