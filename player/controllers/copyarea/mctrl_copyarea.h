#pragma once
// TMCtrlCopyarea: the controller of "copy" areas (kind "11") that show a rectangle of the desktop
// live. The capture thread reads the rectangle from the X server once per drawn frame into a texture
// of the rectangle's size; each frame draws the newest capture into the area texture, copies it by
// the entry's copy style (stretched, fitted with bars of the copy background colour, or unscaled and
// cut) and puts the copy on the screen with the final quad.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "common/x11grab/x11_screen_grabber.h"
#include "player/controllers/contract/area_texture_controller.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/layers/core/border_layer.h"

namespace kav::model {
class TElement;
class TMCopyarea;
}  // namespace kav::model

namespace kav::controllers {

// The kind code the renderer files this controller under.
inline constexpr std::string_view kKindCopyarea = "11";

// The desktop rectangle to capture, and the part of it that lies on the screen.
struct CopyCapturePlan {
    kav::common::GrabRect grab;  // on the screen, in desktop pixels; empty when nothing can be read
    int32_t offsetX = 0;         // where the grabbed part goes in the capture texture
    int32_t offsetY = 0;
};

// Clips the rectangle (x, y, w, h) to a screen of the given size.
CopyCapturePlan PlanCopyCapture(int32_t x, int32_t y, int32_t w, int32_t h, int32_t screenWidth,
                                int32_t screenHeight);

// Play-over unit in milliseconds: CopyStaytime x 500 in play modes 1 and 2, else 1.
int32_t CopyTimeUnit(int32_t playmode, int32_t copyStaytime);

// The capture thread of one area.
struct threadcopyhow {
    // Set before the thread starts; read only afterwards.
    int32_t f_index = 0;     // the play window's stop flag (the owner's Formid)
    int32_t fparentid = 0;   // the play window; kept only
    std::string fcaption;    // the area's unique id
    int32_t F_PlayMode = 2;  // the program page's play mode
    int32_t f_times = 0;     // run times R
    int32_t f_timeunit = 1;  // milliseconds per run

    // Written by the capture thread, read by the controller and tests.
    std::atomic<int32_t> FPlayTimeCount{0};  // milliseconds counted (not while paused)
    std::atomic<int32_t> captures{0};        // captures made since the start
    std::atomic<int32_t> passes{0};          // wake-ups taken since the start
    std::atomic<bool> floadfinish{false};    // set at the end of the first pass, stays set
    std::atomic<bool> waiting{false};        // the thread waits for the next frame's wake-up

    // Written by the controller (pause, device loss), read by the capture thread.
    std::atomic<bool> fpause{false};  // no capture and no counting while set

    // The wake-up for the next capture (auto-reset): guarded by eventLock.
    std::mutex eventLock;
    std::condition_variable_any eventCv;
    bool m_hConvert = false;

    // Capture thread only: the X connection, the pixels of one grab and the capture texture, all
    // made once when the thread starts.
    std::unique_ptr<kav::common::X11ScreenGrabber> grabber;
    std::vector<std::uint8_t> m_pBits;
    kav::layers::TexturePtr thread_Texture;
    CopyCapturePlan plan;

    TWorkerThread worker;

    // Asks for the next capture.
    void setsyn() {
        {
            std::lock_guard guard(eventLock);
            m_hConvert = true;
        }
        eventCv.notify_all();
    }
};

class TMCtrlCopyarea final : public TAreaTextureController {
  public:
    // `display` names the X server to read (the DISPLAY variable when empty); the environment must
    // outlive the controller.
    explicit TMCtrlCopyarea(const ControllerEnvironment& env, std::string display = {});
    ~TMCtrlCopyarea() override;
    TMCtrlCopyarea(const TMCtrlCopyarea&) = delete;
    TMCtrlCopyarea& operator=(const TMCtrlCopyarea&) = delete;

    std::string_view KindCode() const override;

    void Open(const ControllerOpenArgs& args) override;
    void play() override;
    void pause() override;
    // Waits (bounded) for the play window's stop flag, wakes and ends the capture thread and frees the
    // pictures.
    void Stop_new() override;

    // Every entry is copied by its style, whether it is the area's own entry or a copy.
    int32_t draw2DSence(bool changed) override;

    void ondevicelost() override;
    void ondevicereset() override;

    kav::win::WindowHandle WinHandle() const override { return 0; }

    // For the renderer's diagnostics and for tests: the capture thread, null before play and after
    // the stop.
    const threadcopyhow* fshowthread() const { return fshowthread_.get(); }

  private:
    void play_copy();
    void Execute(std::stop_token stop, threadcopyhow& thread);
    bool initcapture(threadcopyhow& thread);
    void capturedesktop(threadcopyhow& thread);
    void showbmptexture(const kav::layers::TexturePtr& texture);
    void LogOnce(const std::string& text);

    const std::string display_;

    // Main thread, taken at Open.
    std::shared_ptr<kav::model::TElement> element_;  // kept alive while the thread reads it
    kav::model::TMCopyarea* tshowcopyarea = nullptr;
    int32_t Copysource_x = 0, Copysource_y = 0, Copysource_w = 0, Copysource_h = 0;
    int32_t CopyStaytime = 0;

    // Written by play on the main thread, read by the draw.
    std::atomic<bool> FOneElementBusy_{false};
    // Whether the "nothing to capture" line was written (any thread).
    std::atomic<bool> loggedNothing_{false};

    // Guarded by the draw lock (drawLock_): the pictures, the quad and the border the draw uses.
    kav::layers::TexturePtr g_show_Texture;
    kav::layers::TexturePtr g_original_Texture;
    kav::layers::TexturePtr pause_texture;
    kav::layers::TQuadVertices g_bmp_vertices{};
    kav::layers::VertexBufferPtr g_bmpbuffer;
    std::unique_ptr<kav::layers::TVD3D_FrameBorder> D3D_Frame;

    // Last, so that the thread ends before anything it uses goes.
    std::unique_ptr<threadcopyhow> fshowthread_;
};

class ControllerFactory;
// Registers TMCtrlCopyarea under kind "11" ("copy" areas), reading the program's own X display.
void RegisterCopyareaController(ControllerFactory& factory);

}  // namespace kav::controllers
