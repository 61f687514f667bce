#pragma once
// TElementPictureController: what the clock, timer and sensor controllers share. The area's first
// element draws its current picture into a PNG; a worker thread of the kind asks it for fresh pictures
// and turns them into textures of the inner size; each frame shows the newest one over the element's
// optional background, inside the area's border, through the area texture and the final quad. The
// kinds give the element call, the thread's cycle and the draw of the area.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <QByteArray>

#include "player/controllers/contract/area_texture_controller.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/layers/background/background_layer.h"
#include "player/layers/core/border_layer.h"

namespace kav::model {
class TElement;
struct ElementBackground;
}  // namespace kav::model

namespace kav::controllers {

// The picture thread of one area.
struct TPictureThread {
    // Set before the thread starts; read only afterwards.
    int32_t f_index = 0;     // the play window's stop flag (the owner's Formid)
    int32_t fparentid = 0;   // the play window; kept only
    std::string fcaption;    // the area's unique id; kept only
    int32_t F_PlayMode = 2;  // the program page's play mode
    int32_t f_times = 0;     // run times R
    int32_t f_timeunit = 1;  // seconds per run U

    // Written by the thread, read by the controller and tests.
    std::atomic<int32_t> FPlayTimeCount{0};  // cycles counted (not while paused)
    std::atomic<int64_t> buildMs{0};         // building time accounted since the last report (sensor)
    std::atomic<int32_t> cycles{0};          // cycles run since the start
    std::atomic<bool> floadfinish{false};    // false while a picture is being built

    // Written by the controller (pause, device loss), read by the thread.
    std::atomic<bool> fpause{false};

    // The thread only.
    QImage picture;                          // the element's picture, shared
    kav::layers::TexturePtr thread_Texture;  // the texture made from it

    TWorkerThread worker;

    bool pause() const { return fpause.load(); }
    void set_pause(bool v) { fpause = v; }
    bool loadfinish() const { return floadfinish.load(); }
};

class TElementPictureController : public TAreaTextureController {
  public:
    ~TElementPictureController() override;
    TElementPictureController(const TElementPictureController&) = delete;
    TElementPictureController& operator=(const TElementPictureController&) = delete;

    void play() override;
    void pause() override;
    // Waits (bounded) for the play window's stop flag, ends the thread and frees the layers and
    // pictures.
    void Stop_new() override;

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
    // The picture thread, null before play and after the stop.
    const TPictureThread* fshowthread() const { return fshowthread_.get(); }
    kav::layers::TexturePtr g_show_Texture() const;
    const kav::layers::TQuadVertices& inner_vertices() const { return g_bmp_vertices; }
    kav::layers::TVD3D_FrameBmpBackground* D3D_bmpBackground() const { return D3D_bmpBackground_.get(); }

  protected:
    // `gStaticTime` is the seconds per run of the area in play modes 1 and 2. The inner quad carries
    // the area's opacity as well as the final quad: the picture goes into the area texture with it and
    // the area texture onto the screen with it again. The environment must outlive the controller.
    TElementPictureController(const ControllerEnvironment& env, int32_t gStaticTime,
                              std::string_view logName);

    // Opens the area: the area texture and the transparent first picture, then, for an area of one of
    // the kind's types, the first element (null without one) with the background `backgroundOf` gives
    // for it, the border and the opened state. False for an area of another type, left unopened when
    // `otherTypeOpens` is false.
    bool OpenPictureArea(const ControllerOpenArgs& args, AreaTypes types, bool otherTypeOpens,
                         const kav::model::ElementBackground* (*backgroundOf)(kav::model::TElement*));

    // The kind's parts: the element's fresh picture into `picture` (false for none), the thread's cycle,
    // the picture kept at a pause, and the area's content drawn under the lock.
    virtual bool ElementPicture(QImage& picture) = 0;
    virtual void Execute(std::stop_token stop, TPictureThread& thread) = 0;
    virtual kav::layers::TexturePtr PausePicture() const = 0;
    virtual void DrawArea(bool changed) = 0;
    // The pictures DrawArea draws, first `under` and then `over`, where the area texture holds nothing
    // else once they are drawn (it is cleared first): while they stay the same, the area texture is
    // shown as it is instead of being drawn again. None where the draw depends on anything else (a
    // background that moves or builds up, an area not cleared); the area is then drawn every frame.
    struct AreaPictures {
        kav::layers::TexturePtr under;
        kav::layers::TexturePtr over;
        bool operator==(const AreaPictures&) const = default;
    };
    virtual std::optional<AreaPictures> PicturesToDraw() const { return std::nullopt; }

    // Ends the thread; the kinds call it first in their destructors, since the thread runs their parts.
    void EndThread();
    // Asks the element for a fresh picture and publishes its texture; false when there is none.
    bool BuildPicture(TPictureThread& thread);
    void showbmptexture(const kav::layers::TexturePtr& texture);
    void DrawBackground(bool changed);
    void DrawBorder();

    const int32_t gStaticTime_;
    const std::string logName_;

    // Main thread, taken at Open.
    bool FHasPic_ = false;
    bool fshow_bkpic_ = false;
    // The area's first element (kept alive while the thread draws it); null without one.
    std::shared_ptr<kav::model::TElement> element_;

    // Written by play on the main thread, read by the draw.
    std::atomic<bool> FOneElementBusy_{false};

    // Guarded by the draw lock (drawLock_): the pictures, the quads and the layers the draw uses.
    kav::layers::TexturePtr g_show_Texture_;  // the newest picture the thread made
    kav::layers::TexturePtr g_original_Texture;
    kav::layers::TexturePtr pause_texture;
    kav::layers::TQuadVertices g_bmp_vertices{};
    kav::layers::VertexBufferPtr g_bmpbuffer;
    std::unique_ptr<kav::layers::TVD3D_FrameBorder> D3D_Frame;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpBackground> D3D_bmpBackground_;

    // Last, so that the thread ends before anything it uses goes.
    std::unique_ptr<TPictureThread> fshowthread_;

  private:
    // Draws the area into its texture unless the texture holds the pictures to draw already.
    void DrawOrKeepArea(bool changed);

    // Guarded by drawLock_: the pictures the area texture holds (PicturesToDraw), none when it must be
    // drawn; the references keep the pictures, so that no new one can take the place of one of them.
    std::optional<AreaPictures> drawnPictures_;

    void StartThread();
    void InitializeoriginalTexture();
    void setbmpbuffer_position();
    void CreateBackground(const kav::model::ElementBackground* background);
};

}  // namespace kav::controllers
