#pragma once
// TMCtrlMessageText: the notification banner. A strip along the bottom of a play window that shows
// the operator's message over whatever the screen plays, scrolling to the left or right or as held
// pages, over an optional background colour or picture, for a set number of passes or endlessly. It
// owns a static picture layer for the background and the message layer for the text; a worker thread
// prepares the background picture and the text strip, and a watcher thread reports when the passes
// are done so that the owner removes the banner.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QImage>

#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/controllers/contract/area_controller_state.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/foundation/messages/play_window_messages.h"
#include "player/foundation/settings/settings_store.h"
#include "player/layers/core/layer_types.h"

namespace kav::layers {
class TVD3D_FrameStaticbmp;
class TVD3D_FrameBmpScrollMessage;
}  // namespace kav::layers

namespace kav::controllers {

// The banner's background as the worker paints it.
struct tscrollbkinfo {
    std::string BkPicName;      // empty: a plain colour
    int32_t BkPicShowMode = 0;  // 0 stretch, 1 keep aspect ratio, 2 natural size centred and cut
    int32_t FContainerwidth = 0;
    int32_t FContainerheight = 0;
    int32_t FContainerBkAlpha = 100;  // percent
    int32_t FContainerBkColor = 0;    // 0x00BBGGRR
    int32_t FContainerRotate = 0;
};

// What the banner takes from the program around it.
struct BannerEnvironment {
    // Paces the worker's and the watcher's polls; null: the system clock.
    kav::win::Clock* clock = nullptr;
    // The text strip of the scroll modes: the whole message as one line on black, as an encoded
    // picture. Null: the banner renders it from the record with the notification text renderer.
    std::function<QByteArray(const kav::foundation::tnotification_msg& message)> textStrip;
    // Called once on the watcher thread when the passes are done; it must not stop the banner itself
    // (the owner does so later, on its own thread). Null: posts kMsgPlayWindowNotificationDone (wParam
    // 1, lParam 0) to the play window.
    std::function<void(TAreaController& banner)> onComplete;
    // The longest Stop_new waits for each thread to end.
    std::chrono::milliseconds waitBound{10000};
};

// The background picture of the banner, painted by the background record: the picture file placed
// by its show mode, or the colour, at the record's opacity. Throws std::runtime_error when the
// picture file cannot be read; a null picture for an empty size.
QImage makebackgroundpicture(const tscrollbkinfo& info);

// The static-mode strip: the message (line breaks removed) laid out in pages of width x height in
// the record's font and put side by side on black.
QImage renderstatictext(const kav::foundation::tnotification_msg& message, int32_t width, int32_t height);

// The banner height of one line of the message in its font at that width (0 without width).
int32_t MeasureBannerHeight(const kav::foundation::tnotification_msg& message, int32_t width);

// The speed factor of the message layer for a run style and speed index; indexes outside 0..7 are
// clamped into it.
float BannerSpeed(int32_t runStyle, int32_t speedIndex);

class TMCtrlMessageText final : public TAreaControllerState {
  public:
    explicit TMCtrlMessageText(BannerEnvironment env = {});
    // Stops the banner when the owner did not.
    ~TMCtrlMessageText() override;
    TMCtrlMessageText(const TMCtrlMessageText&) = delete;
    TMCtrlMessageText& operator=(const TMCtrlMessageText&) = delete;

    // Places the banner at the bottom of a play window of windowWidth x windowHeight with the
    // record's margins and height, creates its layers and starts the watcher.
    void Open(kav::win::WindowHandle screenhandle, int32_t windowWidth, int32_t windowHeight,
              kav::layers::DevicePtr d3dDevice, const kav::foundation::tnotification_msg& cur_message);

    // --- TAreaController
    std::string_view KindCode() const override { return {}; }
    // Opens on the play window with the record given before (SetMessage) and the size of the
    // device's back buffer.
    void Open(const ControllerOpenArgs& args) override;
    void play() override;
    void pause() override;
    void Stop_new() override;
    void setcopyinfo(const CopyEntry&) override {}
    void refreshfinalposition(int32_t, int32_t) override {}
    void refreshfinalpositionnew(int32_t, int32_t, int32_t, int32_t) override {}
    void refreshposition(int32_t, int32_t) override {}
    // Draws the background and the text into the current render target (render thread).
    int32_t draw2DSence(bool changed = true) override;
    void ondevicelost() override;
    void ondevicereset() override;
    // The banner never ends a program.
    bool playover() const override { return false; }
    void set_playover(bool) override {}
    kav::win::WindowHandle WinHandle() const override { return 0; }

    void SetMessage(const kav::foundation::tnotification_msg& message) { fcurmessage = message; }

    // --- state, for the owner and tests
    int32_t fa_left() const { return fa_left_; }
    int32_t fa_top() const { return fa_top_; }
    int32_t fa_width() const { return fa_width_; }
    int32_t fa_height() const { return fa_height_; }
    int32_t fcurplaystunt() const { return fcurplaystunt_; }
    bool fcurplaybk() const { return fcurplaybk_; }
    bool fshowbk() const { return fshowbk_.load(); }
    // The text strip is loaded into the message layer.
    bool TextLoaded() const;
    // The message layer has finished its passes.
    bool MessageComplete() const;
    // The worker has ended after its passes were done (freed by the watcher).
    bool WorkerRemoved() const { return workerRemoved_.load(); }
    kav::layers::TVD3D_FrameBmpScrollMessage* MessageLayer() const { return D3D_scrollbmpMessage.get(); }
    kav::layers::TVD3D_FrameStaticbmp* BackgroundLayer() const { return D3D_bmpbk.get(); }
    const kav::foundation::tnotification_msg& Message() const { return fcurmessage; }

  private:
    struct Worker;
    void InitializeoriginalTexture();
    void playarea();
    void RunWorker(std::stop_token stop, Worker& worker);
    void RunWatcher(std::stop_token stop);

    BannerEnvironment env_;
    kav::win::Clock& clock_;
    int32_t fa_left_ = 0;
    int32_t fa_top_ = 0;
    int32_t fa_width_ = 0;
    int32_t fa_height_ = 0;
    bool FHasPic = false;
    kav::win::WindowHandle FParenthandle = 0;
    int32_t fcurplaystunt_ = 0;
    bool fcurplaybk_ = false;
    std::atomic<bool> fshowbk_{false};
    std::atomic<bool> workerRemoved_{false};
    // Guards the layers, the worker's presence and the blank texture against the frame.
    mutable std::recursive_mutex CS;
    std::unique_ptr<kav::layers::TVD3D_FrameStaticbmp> D3D_bmpbk;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpScrollMessage> D3D_scrollbmpMessage;
    kav::layers::DevicePtr g_pd3dDevice;
    kav::layers::VertexBufferPtr g_bmpbuffer;
    kav::layers::TQuadVertices vertices_{};
    tscrollbkinfo bkinformation;
    kav::foundation::tnotification_msg fcurmessage;
    kav::layers::TexturePtr g_original_Texture;
    std::unique_ptr<Worker> fscrollshowthread;
    std::unique_ptr<TWorkerThread> checkareathread;
};

// The banner as the renderer's banner creator makes it: opened on the play window and device (its
// size taken from the device's back buffer) with the record, not yet playing. Null without a device.
std::shared_ptr<TAreaController> CreateNotificationBanner(kav::win::WindowHandle playWindow,
                                                          std::shared_ptr<kav::d3d::Device> device,
                                                          const kav::foundation::tnotification_msg& message,
                                                          BannerEnvironment env = {});

}  // namespace kav::controllers
