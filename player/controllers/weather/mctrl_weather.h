#pragma once
// TMCtrlWeather: the controller of "weather" areas (kind "9"). The area's first element renders the
// current weather of its city into a strip of pages; the weather page thread asks it for a fresh strip
// at the start of every cycle, cuts it into the weather layer's pages, and the layer shows each page
// once, through a transition or scrolling. When a cycle has shown its last page the area counts as
// played and the next cycle starts with a newly rendered strip. The element's background is drawn in
// a texture of its own straight into the frame; the pages and the border go through the area texture.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

#include "platform/win/messages.h"
#include "player/controllers/contract/area_frame_layers.h"
#include "player/controllers/contract/area_texture_controller.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/layers/weather/weather_page_layer.h"

namespace kav::model {
class TMWeather;
}

namespace kav::controllers {

// The kind code the renderer files this controller under.
inline constexpr std::string_view kKindWeather = "9";

// The weather page thread of one area.
struct threadbmplistshow_weather {
    int32_t F_index = 0;                   // the play window's stop flag
    std::atomic<bool> f_over{false};       // end the thread's work
    std::atomic<bool> floadfinish{false};  // the current strip is loaded into the layer
    std::atomic<int32_t> cycles{0};        // strips loaded so far
    TWorkerThread worker;

    bool loadfinish() const { return floadfinish.load(); }
    bool over() const { return f_over.load(); }
};

class TMCtrlWeather final : public TAreaTextureController {
  public:
    explicit TMCtrlWeather(const ControllerEnvironment& env);
    ~TMCtrlWeather() override;

    std::string_view KindCode() const override;
    void Open(const ControllerOpenArgs& args) override;
    void play() override;
    void pause() override;
    void Stop_new() override;

    int32_t draw2DSence(bool changed) override;
    void ondevicelost() override;
    void ondevicereset() override;

    kav::win::WindowHandle WinHandle() const override { return FWinHandle ? FWinHandle->handle() : 0; }

    // For diagnostics and tests.
    bool FHasPic() const { return FHasPic_; }
    bool FOneElementBusy() const { return FOneElementBusy_.load(); }
    kav::layers::TVD3D_FrameBmpWeather* D3D_bmpWeather() const { return D3D_bmpWeather_.get(); }
    const threadbmplistshow_weather* fbmplistshowthread() const { return fbmplistshowthread_.get(); }
    // How long the page thread waits for the main thread to render a strip.
    void set_renderWaitBound(std::chrono::milliseconds bound) { renderWait_ = bound; }

  private:
    // The background quad follows the final quad while the area plays a background.
    void MoveWithFinalQuad(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) override;
    void play_weather();
    void Execute(std::stop_token stop, threadbmplistshow_weather& thread);
    // One cycle's strip into the layer; false when nothing could be rendered.
    void LoadCycle(std::stop_token stop, threadbmplistshow_weather& thread);
    // Runs `call` on the main thread through the hidden window and waits for it, bounded by
    // renderWait_ and the stop request; false when it did not run in that time.
    bool RunOnMainThread(std::stop_token stop, std::function<void()> call);
    void RunMainThreadTasks();
    void LogOnce(std::atomic<bool>& logged, const std::string& line) const;
    void BuildBackgroundQuad(int32_t p_left, int32_t p_top);
    void CreateBackgroundTexture();

    // Main thread, taken at Open.
    bool FHasPic_ = false;
    std::string FPlayname;
    int32_t fbkalpha = 100;
    std::chrono::milliseconds renderWait_{10000};
    // The area's first element (not owned); rendered on the main thread only.
    kav::model::TMWeather* tshowweather = nullptr;
    std::unique_ptr<kav::win::MessageWindow> FWinHandle;

    // Written by play on the main thread, read by the draw.
    std::atomic<bool> FOneElementBusy_{false};
    std::atomic<bool> fcurplaybk{false};
    // Each problem is logged once.
    mutable std::atomic<bool> renderFailureLogged_{false};
    mutable std::atomic<bool> emptyStripLogged_{false};
    mutable std::atomic<bool> drawFailureLogged_{false};

    // Tasks the page thread hands to the main thread.
    std::mutex tasksLock_;
    std::deque<std::shared_ptr<std::packaged_task<void()>>> tasks_;

    // The draw lock (drawLock_): the pictures, quads, textures and layers.
    kav::layers::TexturePtr g_original_Texture;
    kav::layers::TexturePtr g_null_texture;
    kav::layers::TQuadVertices g_bmp_vertices{};
    kav::layers::VertexBufferPtr g_bmpbuffer;
    kav::layers::TexturePtr g_area_backgound_texture;
    kav::layers::TQuadVertices g_backgound_final_vertices{};
    kav::layers::VertexBufferPtr g_backgound_finalbuffer;
    TAreaFrameLayers frame_;  // border and background layer
    std::unique_ptr<kav::layers::TVD3D_FrameBmpWeather> D3D_bmpWeather_;

    // Last, so that the thread ends before anything it uses goes.
    std::unique_ptr<threadbmplistshow_weather> fbmplistshowthread_;
};

class ControllerFactory;
// Registers TMCtrlWeather under kind "9" ("weather" areas).
void RegisterWeatherController(ControllerFactory& factory);

}  // namespace kav::controllers
