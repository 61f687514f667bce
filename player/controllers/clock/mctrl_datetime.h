#pragma once
// TMCtrlDatetime: the controller of "datetime" (clock) and "timer" areas (kind "3"). The area's
// first element draws its current picture into a PNG; the clock thread asks it for a fresh picture
// once a second, turns it into a texture of the inner size and counts the area's play time. Each
// frame shows the newest picture over the element's optional background, inside the area's border,
// through the area texture and the final quad.
#include <atomic>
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
class TMDateTimeN;
class TMTimer;
}  // namespace kav::model

namespace kav::controllers {

// The clock thread of one area.
struct threadtimeshow {
    int32_t f_index = 0;                     // the play window's stop flag (the owner's Formid)
    int32_t fparentid = 0;                   // the play window; kept only
    std::string fcaption;                    // the area's unique id; kept only
    int32_t F_PlayMode = 2;                  // the program page's play mode
    int32_t f_times = 0;                     // run times R
    int32_t f_timeunit = 1;                  // seconds per run U
    std::atomic<int32_t> FPlayTimeCount{0};  // seconds counted (one per cycle, not while paused)
    std::atomic<int32_t> cycles{0};          // cycles run since the start
    std::atomic<bool> fpause{false};         // no pictures and no counting while set
    std::atomic<bool> floadfinish{false};    // false while a picture is being built
    QByteArray bmpstream;                    // the element's PNG, copied
    kav::layers::TexturePtr thread_Texture;  // the texture made from it
    TWorkerThread worker;

    bool pause() const { return fpause.load(); }
    void set_pause(bool v) { fpause = v; }
    bool loadfinish() const { return floadfinish.load(); }
};

class TMCtrlDatetime final : public TAreaTextureController {
  public:
    // `gStaticTime` is the seconds per run of the area in play modes 1 and 2 (the "gStaticTime"
    // setting); the environment must outlive the controller.
    TMCtrlDatetime(const ControllerEnvironment& env, int32_t gStaticTime);
    ~TMCtrlDatetime() override;
    TMCtrlDatetime(const TMCtrlDatetime&) = delete;
    TMCtrlDatetime& operator=(const TMCtrlDatetime&) = delete;

    std::string_view KindCode() const override;

    void Open(const ControllerOpenArgs& args) override;
    void play() override;
    void pause() override;
    // Waits (bounded) for the play window's stop flag, ends the clock thread and frees the layers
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
    bool FOneElementBusy() const { return FOneElementBusy_.load(); }
    bool fshow_bkpic() const { return fshow_bkpic_; }
    int32_t playmode() const { return FPlaymode_; }
    int32_t PlayTimeSet() const { return FPlayTimeSet_; }
    // The area's unique id, taken at Open.
    const std::string& FZoneID() const { return fzoneid_; }
    // The clock thread, null before play and after the stop.
    const threadtimeshow* fshowthread() const { return fshowthread_.get(); }
    kav::layers::TexturePtr g_show_Texture() const;
    const kav::layers::TQuadVertices& inner_vertices() const { return g_bmp_vertices; }
    kav::layers::TVD3D_FrameBmpBackground* D3D_bmpBackground() const { return D3D_bmpBackground_.get(); }

  private:
    void play_datime();
    void Execute(std::stop_token stop, threadtimeshow& thread);
    // Asks the element for a fresh picture and publishes its texture; false when there is none.
    bool BuildPicture(threadtimeshow& thread);
    void InitializeoriginalTexture();
    void nulltexture();
    void setbmpbuffer_position();
    void showbmptexture(const kav::layers::TexturePtr& texture);
    void DrawArea(bool changed);
    void CreateBackground();

    const int32_t gStaticTime_;

    // Taken at Open beyond the shared fields.
    bool FHasPic_ = false;
    bool fshow_bkpic_ = false;
    // The area's first element (kept alive while the clock thread draws it).
    std::shared_ptr<kav::model::TElement> element_;
    kav::model::TMDateTimeN* tshowdatetime = nullptr;
    kav::model::TMTimer* tshowtimer = nullptr;

    // Play state beyond the published flags.
    std::atomic<bool> FOneElementBusy_{false};

    // Drawing; FObjectLock guards the pictures and everything the draw uses.
    mutable std::mutex FObjectLock;
    kav::layers::TexturePtr g_show_Texture_;
    kav::layers::TexturePtr g_original_Texture;
    kav::layers::TexturePtr pause_texture;
    kav::layers::TQuadVertices g_bmp_vertices{};
    kav::layers::VertexBufferPtr g_bmpbuffer;
    std::unique_ptr<kav::layers::TVD3D_FrameBorder> D3D_Frame;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpBackground> D3D_bmpBackground_;

    // Last, so that the thread ends before anything it uses goes.
    std::unique_ptr<threadtimeshow> fshowthread_;
};

// Registers TMCtrlDatetime under kind "3" ("datetime" and "timer" areas); the seconds per run come
// from the program's "gStaticTime" setting when a controller is created.
class ControllerFactory;
void RegisterClockController(ControllerFactory& factory);

}  // namespace kav::controllers
