#pragma once
// TMCtrlFlashText: the controller of "flashtext" areas (kind "10"). Each element names a flash text
// list file; the controller wraps its text into lines, loads the element's effect movie, hands it the
// lines through "addText" and counts the movie's "ChangeText" calls: the n-th of n lines ends the
// element. A capture thread turns the movie's current frame into a texture once per drawn frame.
// With several elements the next one starts on message 2106 to the hidden window; an area without
// elements shows its name and reports its play-over through the placeholder thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win/clock.h"
#include "platform/win/messages.h"
#include "player/controllers/contract/area_frame_layers.h"
#include "player/controllers/contract/area_texture_controller.h"
#include "player/controllers/contract/placeholder.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/controllers/flashtext/flash_player_control.h"

namespace kav::controllers {

// The kind code the renderer files this controller under.
inline constexpr std::string_view kKindFlashText = "10";

// The capture thread of one element.
struct threadflashtextshow {
    explicit threadflashtextshow(kav::win::Clock& clock) : f_flashevent(false, false, clock) {}

    // Written by the controller, read by the thread.
    std::atomic<bool> f_pause{false};
    std::atomic<bool> f_over{false};
    std::atomic<bool> f_flashplayover{false};
    // The capture request (an auto-reset event): requests that come while a capture runs coalesce.
    kav::win::Event f_flashevent;
    // The thread's own.
    kav::layers::TexturePtr thread_Texture;
    std::atomic<int32_t> captures{0};
    TWorkerThread worker;

    void Signal() { f_flashevent.Set(); }
};

class TMCtrlFlashText final : public TAreaTextureController {
  public:
    // The environment must outlive the controller.
    explicit TMCtrlFlashText(const ControllerEnvironment& env);
    ~TMCtrlFlashText() override;
    TMCtrlFlashText(const TMCtrlFlashText&) = delete;
    TMCtrlFlashText& operator=(const TMCtrlFlashText&) = delete;

    std::string_view KindCode() const override;

    void Open(const ControllerOpenArgs& args) override;
    void play() override;
    void pause() override;
    void Stop_new() override;

    int32_t draw2DSence(bool changed) override;

    void ondevicelost() override;
    void ondevicereset() override;

    kav::win::WindowHandle WinHandle() const override;

    // The movie's request handler (main thread): counts "ChangeText" calls against the lines.
    void flashcall(const std::string& request);
    // Moves the current movie's clock on (main thread; the hidden window's timer does it in play).
    void AdvanceMovie(std::chrono::milliseconds elapsed);

    // State for the renderer's diagnostics and for tests.
    int32_t fplayid() const { return fplayid_.load(); }
    int32_t fflashpagecount() const { return fflashpagecount_.load(); }
    int32_t fflashpageindex() const { return fflashpageindex_.load(); }
    bool fflashplayover() const { return fflashplayover_.load(); }
    bool floadfinish() const { return floadfinish_.load(); }
    bool FHasNull() const { return FHasNull_; }
    bool FHasPic() const { return FHasPic_; }
    int32_t FPlayTimes() const { return FPlayTimes_; }
    // The request handed to the current movie (empty when none was).
    const std::string& lastRequest() const { return lastRequest_; }
    const TFlashPlayerControl* fflashplayer() const { return fflashplayer_.get(); }
    const threadnullshow* fnullshowthread() const { return placeholder_.thread(); }
    kav::layers::TexturePtr g_show_Texture() const;

  private:
    void playarea(int32_t id);
    bool play_result(int32_t& id);
    void playareanull();
    void playswf(const std::string& filename, int32_t areaw, int32_t areah, int32_t stunt, int32_t speed,
                 int32_t interval);
    void createflash(int32_t areaw, int32_t areah);
    void freeflash();
    void NextElement();
    void StartCapture();
    void EndCapture();
    void Execute(std::stop_token stop, threadflashtextshow& thread);
    void Capture(threadflashtextshow& thread);
    void CaptureFailed(const char* what);
    void DrawArea(bool changed);
    void InitializeoriginalTexture();
    void showbmptexture(const kav::layers::TexturePtr& texture);

    // Main thread: the hidden window, the movie and the element sequence.
    std::unique_ptr<kav::win::MessageWindow> FWinHandle;
    std::unique_ptr<TFlashPlayerControl> fflashplayer_;
    std::chrono::steady_clock::time_point lastAdvance_{};
    std::string lastRequest_;
    int32_t Findex_ = 0;
    int32_t FFilecount_ = 0;
    bool FHasPic_ = false;
    bool FHasNull_ = false;
    int32_t FPlayTimes_ = 0;
    std::atomic<bool> captureFailureLogged_{false};

    // Written on the main thread, read by the frame and capture threads.
    std::atomic<int32_t> fplayid_{0};
    std::atomic<int32_t> fflashpagecount_{1};
    std::atomic<int32_t> fflashpageindex_{1};
    std::atomic<bool> fflashplayover_{false};
    std::atomic<bool> floadfinish_{false};
    std::atomic<bool> fcurplaybk_{false};
    std::atomic<bool> FOneElementBusy_{false};

    // The draw lock (drawLock_): the pictures, quads and layers the frame draws.
    kav::layers::TexturePtr g_original_Texture;
    kav::layers::TexturePtr g_null_texture;
    kav::layers::TexturePtr g_show_Texture_;
    kav::layers::TQuadVertices g_bmp_vertices{};
    kav::layers::VertexBufferPtr g_bmpbuffer;
    TAreaFrameLayers layers_;

    // Last, so that the threads end before anything they use goes. The capture thread is replaced
    // on the main thread only; the frame thread signals it under drawLock_.
    std::unique_ptr<threadflashtextshow> flashshowthread;
    TPlaceholderRun placeholder_;
};

// Registers TMCtrlFlashText under kind "10" ("flashtext" areas).
class ControllerFactory;
void RegisterFlashTextController(ControllerFactory& factory);

}  // namespace kav::controllers
