#pragma once
// TMCtrlSensor: the controller of "sensor" areas (kind "6"), a live temperature or humidity read-out.
// The area's first element draws the current reading into a PNG; the sensor thread asks it for a
// fresh picture every 200 ms plus the building time, turns it into a texture of the inner size and
// accounts the area's play time. Each frame shows the newest picture over the element's optional
// background, inside the area's border, through the area texture and the final quad.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <QByteArray>

#include "player/controllers/contract/area_texture_controller.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/layers/background/background_layer.h"
#include "player/layers/core/border_layer.h"

namespace kav::model {
class TElement;
class TMSensorTH;
}  // namespace kav::model

namespace kav::controllers {

// The sensor thread of one area.
struct threadsensorshow {
    // Set before the thread starts; read only afterwards.
    int32_t f_index = 0;     // the play window's stop flag (the owner's Formid)
    int32_t fparentid = 0;   // the play window; kept only
    std::string fcaption;    // the area's unique id; kept only
    int32_t F_PlayMode = 2;  // the program page's play mode
    int32_t f_times = 0;     // run times R
    int32_t f_timeunit = 1;  // seconds per run U

    // Written by the sensor thread, read by the controller and tests.
    std::atomic<int32_t> FPlayTimeCount{0};  // 200 ms cycles counted (not while paused)
    std::atomic<int64_t> buildMs{0};         // milliseconds spent building pictures since the last report
    std::atomic<int32_t> cycles{0};          // cycles run since the start
    std::atomic<bool> floadfinish{false};    // false while a picture is being built

    // Written by the controller (pause, device loss), read by the sensor thread.
    std::atomic<bool> fpause{false};  // no play time is counted while set

    // Sensor thread only.
    QByteArray bmpstream;                    // the element's PNG, copied
    kav::layers::TexturePtr thread_Texture;  // the texture made from it

    TWorkerThread worker;

    bool pause() const { return fpause.load(); }
    void set_pause(bool v) { fpause = v; }
    bool loadfinish() const { return floadfinish.load(); }
};

class TMCtrlSensor final : public TAreaTextureController {
  public:
    // `gStaticTime` is the seconds per run of the area in play modes 1 and 2 (the "gStaticTime"
    // setting); the environment must outlive the controller.
    TMCtrlSensor(const ControllerEnvironment& env, int32_t gStaticTime);
    ~TMCtrlSensor() override;
    TMCtrlSensor(const TMCtrlSensor&) = delete;
    TMCtrlSensor& operator=(const TMCtrlSensor&) = delete;

    std::string_view KindCode() const override;

    void Open(const ControllerOpenArgs& args) override;
    void play() override;
    void pause() override;
    // Waits (bounded) for the play window's stop flag, ends the sensor thread and frees the layers
    // and pictures.
    void Stop_new() override;

    void setcopyinfo(const CopyEntry& entry) override;
    // The final quad at (p_left, p_top) with the given size; the renderer calls it for every entry.
    void refreshfinalpositionnew(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) override;
    int32_t draw2DSence(bool changed) override;

    void ondevicelost() override;
    void ondevicereset() override;

    // No hidden window.
    kav::win::WindowHandle WinHandle() const override { return 0; }

    // Play state, for the renderer's diagnostics and for tests.
    bool FHasPic() const { return FHasPic_; }
    bool fshow_bkpic() const { return fshow_bkpic_; }
    // The sensor thread, null before play and after the stop.
    const threadsensorshow* fshowthread() const { return fshowthread_.get(); }
    const kav::layers::TQuadVertices& inner_vertices() const { return g_bmp_vertices; }

  private:
    void play_temphumi();
    void Execute(std::stop_token stop, threadsensorshow& thread);
    // Asks the element for a fresh picture and publishes its texture; false when there is none.
    bool BuildPicture(threadsensorshow& thread);
    void InitializeoriginalTexture();
    void setbmpbuffer_position();
    void showbmptexture(const kav::layers::TexturePtr& texture);
    void DrawArea(bool changed);
    void CreateBackground();

    const int32_t gStaticTime_;

    // Main thread, taken at Open.
    bool FHasPic_ = false;
    bool fshow_bkpic_ = false;
    // The area's first element (kept alive while the sensor thread draws it); null without one.
    std::shared_ptr<kav::model::TElement> element_;
    kav::model::TMSensorTH* tshowSensor = nullptr;

    // Written by play on the main thread, read by the draw.
    std::atomic<bool> FOneElementBusy_{false};

    // Guarded by FObjectLock: the pictures, the quads and the layers the draw uses.
    mutable std::mutex FObjectLock;
    kav::layers::TexturePtr g_humitp_Texture;
    kav::layers::TexturePtr g_original_Texture;
    kav::layers::TexturePtr pause_texture;
    kav::layers::TQuadVertices g_bmp_vertices{};
    kav::layers::VertexBufferPtr g_bmpbuffer;
    std::unique_ptr<kav::layers::TVD3D_FrameBorder> D3D_Frame;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpBackground> D3D_bmpBackground;

    // Last, so that the thread ends before anything it uses goes.
    std::unique_ptr<threadsensorshow> fshowthread_;
};

// Registers TMCtrlSensor under kind "6" ("sensor" areas); the seconds per run come from the
// program's "gStaticTime" setting when a controller is created.
class ControllerFactory;
void RegisterSensorController(ControllerFactory& factory);

}  // namespace kav::controllers
