/*
 * Builds and owns one renderer with its edit canvas for each configured screen, and the pacer that
 * runs over them. MakeRenderer completes a renderer's environment with the shared clock, logger,
 * settings and controller factory, makes the canvas on top of it, and the caller then puts the
 * renderer into forms_. A screen's index links its entries in the settings, the split table and
 * forms_, while canvases are found by renderer address. The environment callbacks point back into
 * this object, so the renderers must not outlive it. When a screen goes, its canvas is freed
 * before its renderer.
 */
#include "player/mainwindow/playwindows/play_windows.h"

#include <spdlog/logger.h>

#include <QObject>
#include <chrono>
#include <stdexcept>

#include "player/controllers/banner/mctrl_message_text.h"
#include "player/foundation/displays/display_list.h"
#include "player/foundation/logging/configure_logging.h"
#include "player/foundation/shared/rotation_codes.h"
#include "player/mainwindow/kinds/area_controller_kinds.h"
#include "player/render/hostform/frmformscobar.h"
#include "player/render/pacer/basic_render.h"

namespace kav::mainwindow {

namespace {

// Runs inside the constructor's initialiser list, so a null pointer is rejected before the
// settings are first used.
kav::foundation::KavrinovaSettings& RequireSettings(kav::foundation::KavrinovaSettings* settings) {
    if (!settings) throw std::invalid_argument("play windows need the settings store");
    return *settings;
}

}  // namespace

// The default when the config brings no environment function. It ignores the screen number and
// gives equal settings to each screen.
kav::render::RendererEnvironment WindowRendererEnvironment(int32_t /*screen*/) {
    kav::render::RendererEnvironment env;
    env.output = kav::render::RendererOutput::Window;
    env.createHostForm = [] { return kav::render::createhostform(); };
    return env;
}

// The initialisers read config_ and not the parameter, which has been moved from by then.
PlayWindows::PlayWindows(PlayWindowsConfig config)
    : config_(std::move(config)),
      settings_(RequireSettings(config_.settings)),
      clock_(config_.clock ? *config_.clock : kav::win::SystemClock()),
      logger_(config_.logger ? config_.logger : kav::foundation::ProgramLogger()),
      controllerFactory_(std::make_shared<kav::controllers::ControllerFactory>()) {
    // Filled in here so that MakeRenderer can call it without a check.
    if (!config_.environment) config_.environment = WindowRendererEnvironment;
    RegisterAreaControllers(*controllerFactory_);
    kav::foundation::ResetSplitTable(splitTable_, settings_.screens);
}

PlayWindows::~PlayWindows() {
    FreeAll();
}

void PlayWindows::FreeAll() {
    // The pacer was given forms_, so it has to go before the renderers in that list are deleted.
    gbasicrender_.reset();
    while (forms_.Count() > 0) {
        // The canvas goes first: it holds the renderer's play window.
        canvases_.erase(forms_.GetForm_d3d(forms_.Count() - 1));
        // Deleting from the end leaves the indexes of the remaining screens unchanged. The canvas
        // lookup above needs the renderer's address, so it comes before this line.
        forms_.DeleteForm_d3d(forms_.Count() - 1);
    }
    splitTable_.clear();
}

// The canvas is stored in canvases_ before the renderer is in forms_. Its key stays right, because
// moving the unique_ptr does not move the renderer.
std::unique_ptr<kav::render::TPlayD3DRender> PlayWindows::MakeRenderer(
    kav::win::WindowHandle mainhandle, int32_t id, const kav::foundation::screenlist& screen) {
    kav::render::RendererEnvironment env = config_.environment(id);
    env.screens = &settings_.screens;
    // A factory, clock or logger set by the config's environment function is kept and only a gap
    // is filled. The screen list, settings, display count and split callbacks are set here
    // whatever it returned.
    if (!env.controllerFactory) env.controllerFactory = controllerFactory_.get();
    if (!env.clock) env.clock = &clock_;
    if (!env.logger) env.logger = logger_;
    env.settings = kav::render::RendererSettingsOf(settings_);
    env.desktop.displayCount = [] { return kav::foundation::ActiveDisplays().totals.count; };
    // Looks the row up by id at each call instead of keeping a reference, because the table is
    // resized and erased from. An id past the end, as after FreeAll has cleared the table, gives a
    // default split.
    env.split.read = [this, id] {
        return id < static_cast<int32_t>(splitTable_.size()) ? splitTable_[static_cast<size_t>(id)]
                                                             : kav::foundation::TScreenSplitShow{};
    };
    // A resize also turns the split off: after a change to 800 by 600 the row holds screenw 800,
    // screenh 600 and splitactive false.
    env.split.resized = [this, id](int32_t width, int32_t height) {
        if (id < 0 || id >= static_cast<int32_t>(splitTable_.size())) return;
        kav::foundation::TScreenSplitShow& split = splitTable_[static_cast<size_t>(id)];
        split.screenw = width;
        split.screenh = height;
        split.splitactive = false;
    };
    if (!env.createBanner) {
        // A banner whose passes are done posts its end to the play window, whose procedure stops and
        // frees it.
        env.createBanner = [this](kav::win::WindowHandle playWindow,
                                  std::shared_ptr<kav::d3d::Device> device) {
            kav::controllers::BannerEnvironment banner;
            banner.clock = &clock_;
            return kav::controllers::CreateNotificationBanner(playWindow, std::move(device),
                                                              settings_.notification, std::move(banner));
        };
    }

    // Play start and the other edit-preview stops reach the canvas made below.
    auto canvasSlot = std::make_shared<std::weak_ptr<kav::render::canvas::ScreenCanvas>>();
    // The canvas needs a finished renderer and the renderer needs this callback first, so the slot
    // is empty now and filled once the canvas exists. It holds a weak pointer, which leaves
    // canvases_ in charge of the canvas's lifetime; once that is erased, the callback does
    // nothing.
    if (!env.playStart.stopEditPreviews)
        env.playStart.stopEditPreviews = [canvasSlot] {
            if (auto canvas = canvasSlot->lock()) canvas->clearpreview_play();
        };

    kav::render::RendererCreateArgs args;
    args.mainhandle = mainhandle;
    args.id = id;
    // The rectangle wants right and bottom edges, not sizes: left 100 with width 640 gives right
    // 740.
    args.showrect = {screen.ileft, screen.itop, screen.ileft + screen.iwidth, screen.itop + screen.iheight};
    args.ledname = screen.iname;
    args.rotate = kav::foundation::RotationCodeDegrees(screen.irotate);
    auto renderer = std::make_unique<kav::render::TPlayD3DRender>(args, std::move(env));
    // The edit canvas with its selection frame, window procedure, menu and preview pipe, drawn by the
    // preview and screen passes of the play window.
    kav::render::canvas::ScreenCanvasConfig canvasConfig;
    canvasConfig.settings = &settings_;
    canvasConfig.menu = config_.canvasMenu;
    canvasConfig.dialogOpen = config_.dialogOpen;
    canvasConfig.raiseMainWindow = config_.raiseMainWindow;
    canvasConfig.pipe = config_.previewPipe;
    // A settings change made through one canvas reaches the renderers of all screens, not just its
    // own.
    canvasConfig.settingsChanged = [this] { UpdateRendererSettings(); };
    canvasConfig.tiles = screenTiles_;
    auto canvas = std::make_shared<kav::render::canvas::ScreenCanvas>(*renderer, canvasConfig);
    *canvasSlot = canvas;
    // Keyed by address and not by index, so removing a screen leaves the other entries valid.
    canvases_[renderer.get()] = std::move(canvas);
    return renderer;
}

void PlayWindows::UpdateRendererSettings() {
    const kav::render::RendererSettings settings = kav::render::RendererSettingsOf(settings_);
    for (int32_t i = 0; i < forms_.Count(); ++i)
        if (kav::render::TPlayD3DRender* renderer = forms_.GetForm_d3d(i)) renderer->UpdateSettings(settings);
}

std::shared_ptr<kav::render::canvas::EditCanvas> PlayWindows::canvas(int32_t screen) const {
    kav::render::canvas::ScreenCanvas* c = screenCanvas(screen);
    return c ? c->canvas() : nullptr;
}

// Returns null when the screen's renderer has no canvas, and canvas() above passes that null on.
kav::render::canvas::ScreenCanvas* PlayWindows::screenCanvas(int32_t screen) const {
    const auto it = canvases_.find(gscreenrender(screen));
    return it == canvases_.end() ? nullptr : it->second.get();
}

// Uses the settings index as the renderer id and appends to forms_, so the list must be empty at
// the start for id and position to agree.
void PlayWindows::addallform_d3d(kav::win::WindowHandle mainhandle) {
    const auto count = static_cast<int32_t>(settings_.screens.size());
    for (int32_t i = 0; i < count; ++i) {
        auto renderer = MakeRenderer(mainhandle, i, settings_.screens[static_cast<size_t>(i)]);
        settings_.screens[static_cast<size_t>(i)].whandle = static_cast<int32_t>(renderer->FWinHandle());
        forms_.AddForm_d3d(std::move(renderer));
    }
}

kav::render::TPlayD3DRender& PlayWindows::AddAForm_d3d(kav::win::WindowHandle mainhandle, int32_t Index,
                                                       int32_t ileft, int32_t itop, int32_t iwidth,
                                                       int32_t iheight, int32_t irotate,
                                                       const std::string& name) {
    // Checked before anything changes, so a refused call leaves settings and tables as they were.
    // With two screens present, 2 is the one index accepted.
    if (Index != forms_.Count()) throw std::invalid_argument("a new screen is added after the last one");
    kav::foundation::screenlist screen;
    screen.index = Index;
    screen.ileft = ileft;
    screen.itop = itop;
    screen.iwidth = iwidth;
    screen.iheight = iheight;
    screen.irotate = irotate;
    screen.iname = name;
    if (settings_.screens.size() <= static_cast<size_t>(Index))
        settings_.screens.resize(static_cast<size_t>(Index) + 1);
    settings_.screens[static_cast<size_t>(Index)] = screen;

    // The split row is in place before MakeRenderer runs, because the renderer's split callbacks
    // look it up by id.
    splitTable_.resize(static_cast<size_t>(Index) + 1);
    kav::foundation::TScreenSplitShow& split = splitTable_[static_cast<size_t>(Index)];
    // The row may be left from the configured screens, as resize keeps existing rows, so it is
    // reset before the new size goes in.
    split = {};
    split.screenw = iwidth;
    split.screenh = iheight;

    auto renderer = MakeRenderer(mainhandle, Index, screen);
    settings_.screens[static_cast<size_t>(Index)].whandle = static_cast<int32_t>(renderer->FWinHandle());
    // Taken before the move below empties the pointer; the renderer itself stays where it is.
    kav::render::TPlayD3DRender& added = *renderer;
    forms_.AddForm_d3d(std::move(renderer));
    return added;
}

// An index out of range is ignored. Later split rows move down by one, so deleting screen 1 of
// three puts row 2 at position 1. The entry in settings_.screens is not touched here.
void PlayWindows::DelAForm_d3d(int32_t Index) {
    if (Index < 0 || Index >= forms_.Count()) return;
    canvases_.erase(forms_.GetForm_d3d(Index));
    forms_.DeleteForm_d3d(Index);
    if (static_cast<size_t>(Index) < splitTable_.size()) splitTable_.erase(splitTable_.begin() + Index);
}

void PlayWindows::showallform_d3d() {
    for (int32_t i = 0; i < forms_.Count(); ++i)
        forms_.GetForm_d3d(i)->show();
}

// Passes vis on as it is, with no inversion, so it is false that asks the windows to hide.
void PlayWindows::hideallplaywindow(bool vis) {
    for (int32_t i = 0; i < forms_.Count(); ++i)
        forms_.GetForm_d3d(i)->ScreenVisible(vis);
}

void PlayWindows::createbasicrender() {
    kav::render::PacerSettings pacer;
    pacer.showmode = 0;
    // A frame period of 0 or less leaves the pacer's own default in place; 20 sets 20 ms.
    if (settings_.displayCaps.framePeriodMs > 0)
        pacer.period = std::chrono::milliseconds(settings_.displayCaps.framePeriodMs);
    gbasicrender_ = std::make_unique<kav::render::TBasicRender>(forms_, pacer, clock_);
    // Without startPacer the pacer exists but does not run until something else starts it.
    if (config_.startPacer) gbasicrender_->Start();
}

bool PlayWindows::AnyMonitorOpen() const {
    for (int32_t i = 0; i < forms_.Count(); ++i)
        if (forms_.GetForm_d3d(i)->MonitorOpen()) return true;
    return false;
}

void PlayWindows::OpenMonitors() {
    for (int32_t i = 0; i < forms_.Count(); ++i)
        forms_.GetForm_d3d(i)->CreateMonitor();
}

void PlayWindows::CloseMonitors() {
    for (int32_t i = 0; i < forms_.Count(); ++i) {
        kav::render::TPlayD3DRender* r = forms_.GetForm_d3d(i);
        // The operation mark is up just while the monitor is freed. It is then set to false, not
        // back to what it was before.
        r->set_foperation(true);
        r->FreeMonitor();
        r->set_foperation(false);
    }
}

// A screen without a renderer is skipped. Unlike CloseMonitors, this leaves the operation mark
// alone.
void PlayWindows::FreeMonitor(int32_t screen) {
    if (kav::render::TPlayD3DRender* r = forms_.GetForm_d3d(screen)) r->FreeMonitor();
}

}  // namespace kav::mainwindow
