#pragma once
// TPlayD3DRender: the renderer of one LED screen. It owns a hidden message window in the main thread,
// a play-window thread that owns the device and draws one frame per signal of its render event, the
// play window, and the host form the play window sits in. TPlayFormList keeps every renderer.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QRect>

class QEventLoop;

#include "platform/d3d/device.h"
#include "platform/d3d/presenter.h"
#include "platform/win/messages.h"
#include "player/controllers/contract/area_controller.h"
#include "player/foundation/settings/win_rect.h"
#include "player/layers/core/border_layer.h"
#include "player/output/sink/frame_sink_list.h"
#include "player/render/messages/renderer_commands.h"
#include "player/render/playback/playback_hooks.h"
#include "player/render/renderer/canvas_painters.h"
#include "player/render/renderer/edit_selection.h"
#include "player/render/renderer/final_quad.h"
#include "player/render/renderer/frame_gate.h"
#include "player/render/renderer/frame_passes.h"
#include "player/render/renderer/frame_stats.h"
#include "player/render/renderer/play_frame_state.h"
#include "player/render/renderer/play_timer_driver.h"
#include "player/render/renderer/play_window_placement.h"
#include "player/render/renderer/render_device.h"
#include "player/render/renderer/renderer_environment.h"
#include "player/render/renderer/screen_geometry.h"

namespace spdlog {
class logger;
}

namespace kav::layers {
class TVD3D_FrameBmpBackground;
}

namespace kav::model {
class TPlayD3DBillList;
}

namespace kav::render::playback {
class ProgramPlayback;
}

namespace kav::render {

class D3DRenderTHREAD;

struct RendererCreateArgs {
    kav::win::WindowHandle mainhandle = 0;
    int32_t id = 0;  // screen index
    kav::foundation::WinRect showrect;
    std::string ledname;
    int32_t rotate = 0;  // degrees
};

// The renderer keeps the routine names the rest of the player calls; the work is done by a few parts:
// RenderDevice (device and final quads), FramePasses (what each frame draws), the screen's frame
// outputs (play window, monitor, split screens, BMP capture, gigabit) and PlayWindowPlacement (the play
// window and its host form).
class TPlayD3DRender {
  public:
    // Creates the message window, the host form and the play-window thread, and returns once the play
    // window and device exist and the start-up handler has run. Throws std::runtime_error when the
    // device cannot be made. Main thread only.
    TPlayD3DRender(const RendererCreateArgs& args, RendererEnvironment env = {});
    // Teardown (Destory): ends and joins the play-window thread, then frees the rest. Main thread.
    ~TPlayD3DRender();
    TPlayD3DRender(const TPlayD3DRender&) = delete;
    TPlayD3DRender& operator=(const TPlayD3DRender&) = delete;

    // --- commands of the main window (main thread)
    void show();
    void ScreenVisible(bool hide);
    // Any thread: releases one frame.
    void setrenderevent();
    std::shared_ptr<kav::d3d::Device> getd3ddevice() const;
    // Quits the play-window thread's loop as a quit message does.
    void PostQuit();

    // --- program playback (main thread)
    // Enters play: places the host form for play, stops the edit previews, makes the split outputs.
    void playinit();
    // Starts play by schedule, or resumes when paused.
    void playstart();
    // playinit and playstart with the operation flag held (message 2036).
    void playstart_memu();
    // Plays the program at that index from the play-list menu; switches when one already plays.
    void playstart_memu_select(int32_t proid);
    // Toggle pause of play by schedule / of play-list play.
    void playpause();
    void playselectpause();
    // Stops play and gives the window back to the editor (fplaymode 0). The caller raises the
    // screen's stop flag first; playstop_memu does so itself (message 2037).
    void playstop();
    void playstop_memu();
    // Message 4030: the next track of the playing program's music.
    void playnextmusic();
    // Message 2047.
    void onprogramchange(int32_t code, int32_t program);
    bool hasspotpro() const;
    bool hasnullpro() const;
    int32_t fplaymode_style() const;
    bool bpauseplay() const;
    // The play-list menu's items; the main window builds its menu from them and reports clicks.
    std::vector<kav::render::playback::PlayListItem> PlayListMenu() const;
    void playlistmenuclick(size_t item);
    int32_t fPlayCount() const { return fPlayCount_; }
    void set_fPlayCount(int32_t count) { fPlayCount_ = count; }
    bool fshowbackground() const { return fshowbackground_; }
    void set_fshowbackground(bool value) { fshowbackground_ = value; }
    EditSelection& Selection() { return selection_; }
    // Frees every program, last to first, and sets fPlayCount to 0.
    void freeproject();
    // Stops the edit previews, then frees every program.
    void clearallproject();
    // Shows the notification banner over whatever plays / stops and frees it (and counts it).
    void playnotifi_info();
    void stopnotifi_info();
    bool bnotifi() const { return bnotifi_; }
    // Places and shows the host form for editing; resetplaywindow forwards to it.
    void restoreplaywindow();
    void resetplaywindow() { restoreplaywindow(); }
    // The play window may be dragged with the screen (false while a large screen scrolls).
    bool ScreenMove() const { return placement_.ScreenMove(); }
    kav::render::playback::ProgramPlayback& Playback() { return *playback_; }
    PlayTimerDriver& Timer_Play() { return *timerPlay_; }
    PlayTimerDriver& Timer_Project() { return *timerProject_; }

    // --- settings (main thread)
    // Replaces the settings the renderer reads; the frame passes take them from their next frame.
    // Not while the caller holds the frame lock.
    void UpdateSettings(const RendererSettings& settings);
    const RendererSettings& Settings() const { return env_.settings; }

    // --- size, position and rotation (main thread)
    void rsetrendersize(int x, int y, int w, int h, bool newcreate);
    void setrenderlt(int x, int y);
    void setscreenrotate();  // after frotate was changed
    // The full-screen quad of the null-program picture (takes the frame lock).
    void makenullproquad();
    void set_frotate(int32_t degrees) { geometry_.rotate = degrees; }

    // --- outputs: commands passed on to the screen's frame outputs (main thread)
    void CreateMonitor();
    void FreeMonitor();
    bool MonitorOpen() const { return sinks_.IsOpen(kav::output::FrameOutputId::Monitor); }
    // Saves the next composed frame as the screen's BMP snapshot.
    void capturebmp();
    // Split outputs: made when play starts, removed when it stops.
    void createspltscreen();
    void freespltscreen();
    void showspltscreen(bool vis);  // true hides
    // Main thread: the output takes `command`; false when it had nothing to do.
    bool ControlOutput(kav::output::FrameOutputId output, kav::output::OutputCommand command);
    const kav::output::FrameSinkList& Outputs() const { return sinks_; }

    // --- state
    int32_t ftagid() const { return ftagid_; }
    const std::string& fwindowtitile() const { return fwindowtitile_; }
    kav::win::WindowHandle FWinHandle() const;
    // The handle of the play window's procedure (messages 2045 and 5025).
    kav::win::WindowHandle PlayWindowProcHandle() const;
    kav::win::WindowHandle Fmainhandle() const { return Fmainhandle_; }
    kav::output::PlayWindow* Fd3dWindow() const { return placement_.Window(); }
    int32_t Fclasshandle() const { return Fclasshandle_; }
    int32_t FLeft() const { return geometry_.left; }
    int32_t FTop() const { return geometry_.top; }
    int32_t FWidth() const { return geometry_.width; }
    int32_t FHeight() const { return geometry_.height; }
    int32_t frotate() const { return geometry_.rotate; }
    const QRect& fshowrect() const { return fshowrect_; }
    THostForm* g_frmscrollbar() const { return placement_.HostForm(); }
    int32_t fplaymode() const { return fplaymode_; }
    void set_fplaymode(int32_t mode) { fplaymode_ = mode; }
    bool foperation() const { return foperation_; }
    // Clearing it lets an event signalled meanwhile render its frame.
    void set_foperation(bool value);
    bool g_created3d_state() const { return g_created3d_state_; }
    bool g_devicelost() const { return g_devicelost_; }
    bool bcreate() const { return bcreate_; }
    bool bchangepro_ok() const { return passes_.bchangepro_ok(); }
    // The final quads (under the frame lock, or when no frame runs).
    const point_real& final_showpoint() const { return device_.finalShowpoint(); }
    std::shared_ptr<kav::d3d::VertexBuffer> g_final_image() const { return device_.finalImage(); }
    std::shared_ptr<kav::d3d::VertexBuffer> g_final_normal_image() const {
        return device_.finalNormalImage();
    }
    // Frames run by the play-window thread since creation.
    int FrameCount() const { return passes_.FrameCount(); }
    // Play frames shown again unchanged instead of composed.
    int StillFrameCount() const { return passes_.StillFrames(); }
    // The last presented frame when the output is an image.
    std::shared_ptr<kav::d3d::ImagePresenter> ImageOutput() const { return imageOutput_; }
    const FrameStats& Stats() const { return passes_.Stats(); }
    // The bad-pixel border the start-up made on the device; null before it ran.
    const kav::layers::TVD3D_FrameBorder* BadPixelBorder() const { return d3d_ledbadborder_.get(); }

    // The one way to the frame lock: holds the play-window thread off between frames while the caller
    // changes what it draws. Not recursive: a thread that holds it and asks again gets
    // std::logic_error.
    // The next play frame is then composed anew.
    [[nodiscard]] FrameGate::Hold LockFrame();
    // What the play pass draws. The caller holds LockFrame(); without it std::logic_error.
    PlayFrameState& PlayState();
    // The screen's programs (main thread).
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>>& fPlayBillList() { return fPlayBillList_; }
    void SetCanvasPainters(CanvasPainters painters);
    // Commands of the other subsystems, merged into the message table (2069 keeps its own handler).
    void SetCommands(RendererCommands commands);

    // Runs `f` on the play-window thread and waits for it; tests use it to let queued frames finish.
    void RunOnPlayThread(const std::function<void()>& f);

    // --- the frame passes and device handling (play-window thread; public for the thread class).
    // TestDeviceAndRender takes the frame lock; the others expect it held.
    void renderframe();
    void TestDeviceAndRender();
    void ondevicelost();
    void ondevicereset();

  private:
    // Inside a resize, under the frame lock: the canvas background at the new size, nothing selected,
    // screen level.
    void refreshcanvasaftersize();
    friend class D3DRenderTHREAD;
    bool StartPlayWindow();
    void FinishPlayWindow();
    void OnRenderEvent();
    kav::d3d::HResult created3ddevice();
    void freed3ddevice();
    // Releases what the renderer made on the device (the passes' textures, render targets, final
    // quads, swap chain) and tells the bad-pixel border of the loss.
    void ReleaseDeviceObjects();
    void onrendercreated();
    void makeledbadborder();
    void freeledbadborder();
    void playdevicelost();
    void playdevicereset();
    void LogInfo(const std::string& text) const;
    void InstallMessages();
    void MakePlayback();
    // A controller for an area of the element type from the factory, or the placeholder (logged once
    // per type) where its kind has none; null without a factory.
    std::unique_ptr<kav::controllers::TAreaController> CreateController(std::string_view elementType);
    void FreePlayback();
    // Takes the banner from the frame state and stops it.
    void StopBanner();
    // Runs a playback operation, then publishes its state and sets the timers after it.
    template <typename F>
    void RunPlayback(F&& f);
    void PublishPlayState();
    void FollowTimers();
    void makenullproimage();
    void MakeProgramBackground(const kav::model::TPlayD3DBillList& program);
    void ConvertPlayFiles();
    void waitpumping(std::chrono::milliseconds ms);

    // --- fixed at creation, but for env_.settings: the main thread writes it under the frame lock
    RendererEnvironment env_;
    kav::win::Clock& clock_;
    std::shared_ptr<spdlog::logger> logger_;
    kav::win::WindowHandle Fmainhandle_ = 0;
    std::string fwindowtitile_;
    int32_t ftagid_ = 0;
    // Written by the play-window thread before the constructor returns, read-only after.
    int32_t Fclasshandle_ = 0;
    int32_t playWindowId_ = 0;

    // --- any thread
    ScreenGeometry geometry_;
    std::atomic<int32_t> fplaymode_{0};
    std::atomic<bool> foperation_{false};
    std::atomic<bool> g_createok_{false};
    std::atomic<QEventLoop*> createWait_{nullptr};
    std::atomic<bool> g_createfailed_{false};
    std::atomic<bool> bcreate_{false};
    std::atomic<bool> g_resize_{false};
    std::atomic<bool> g_created3d_state_{false};
    std::atomic<bool> g_devicelost_{false};
    std::atomic<bool> fmanulstop_{false};
    std::atomic<bool> eventSet_{false};

    // --- main thread
    std::unique_ptr<kav::win::MessageWindow> FWinHandle_;
    // The play window's procedure: the handle the banner posts its end to.
    std::unique_ptr<kav::win::MessageWindow> playWndProc_;
    RendererCommands commands_;
    PlayWindowPlacement placement_;
    std::unique_ptr<D3DRenderTHREAD> D3D_Thread_;
    QRect fshowrect_;
    // Playback: the environment its controllers keep a reference to, the playback, its timers.
    kav::controllers::ControllerEnvironment controllerEnv_;
    kav::controllers::PlayStopFlags* stopFlags_ = nullptr;
    std::unique_ptr<kav::render::playback::ProgramPlayback> playback_;
    // Element types already logged as playing the placeholder.
    std::set<std::string, std::less<>> typesWithoutController_;
    std::unique_ptr<PlayTimerDriver> timerPlay_;
    std::unique_ptr<PlayTimerDriver> timerProject_;
    int32_t fPlayCount_ = 0;
    bool fshowbackground_ = false;
    EditSelection selection_;
    bool bnotifi_ = false;
    bool backGroundMusic_ = false;
    // The programs; freed under the frame lock.
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> fPlayBillList_;

    // --- play-window thread only
    bool quitTaken_ = false;
    // Made by the play-window thread before the constructor returns.
    std::shared_ptr<kav::d3d::ImagePresenter> imageOutput_;

    // --- the frame lock: held by the play-window thread through each frame and by any thread that
    // changes what the frame draws
    FrameGate frameGate_;
    RenderDevice device_{geometry_};
    // The screen's frame outputs, made with the renderer.
    kav::output::FrameSinkList sinks_;
    PlayFrameState play_;
    CanvasPainters canvas_;
    std::unique_ptr<kav::layers::TVD3D_FrameBorder> d3d_ledbadborder_;
    std::shared_ptr<kav::layers::TVD3D_FrameBmpBackground> D3D_bmpBackground_;
    FramePasses passes_;
};

// Banners stopped since the notification window last reset the count.
std::atomic<int32_t>& gnotifistopcount();

// Every renderer, in creation order (position = screen index).
class TPlayFormList {
  public:
    ~TPlayFormList();
    void AddForm_d3d(std::unique_ptr<TPlayD3DRender> form);
    // Null when `index` is not below Count().
    TPlayD3DRender* GetForm_d3d(int index) const;
    void DeleteForm_d3d(int index);
    int Count() const { return FCount_; }
    // Calls `f` for every renderer while the list cannot change (the pacer's thread uses this).
    void ForEachForm(const std::function<void(TPlayD3DRender&)>& f) const;

  private:
    mutable std::mutex mutex_;  // the vector; renderers are destroyed outside it
    std::vector<std::unique_ptr<TPlayD3DRender>> FMyformlist_;
    std::atomic<int> FCount_{0};
};

}  // namespace kav::render
