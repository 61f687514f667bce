#pragma once
// TMCtrlScrollArttext: the controller of "arttext" areas (kind "5"). The area's first element is an
// art text; a scroll worker rasterises it once per play into strips, hands them to the art-text
// layer and reports the area's play-over once the layer has passed the last page. Each frame draws
// the element's background, the layer's step and the border into the area texture. An area without
// elements shows its name and reports through the placeholder thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "player/controllers/arttext/art_text_strip.h"
#include "player/controllers/colorbg/threadcolorfulbk.h"
#include "player/controllers/contract/area_frame_layers.h"
#include "player/controllers/contract/area_texture_controller.h"
#include "player/controllers/contract/placeholder.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/layers/arttext/arttext_layer.h"

namespace kav::model {
class TMArtText;
}

namespace kav::controllers {

// The kind code the renderer files this controller under.
inline constexpr std::string_view kKindArtText = "5";

// The scroll worker of one play.
struct threadscrollshow {
    int32_t f_index = 0;          // the play window's stop flag
    int32_t FElementStyle = 12;   // kept only
    int32_t FCurBusyElement = 1;  // element index + 1
    std::atomic<bool> floadfinish{false};
    std::atomic<bool> f_over{false};
    std::atomic<bool> fpause{false};  // kept for the controller; the worker does not read it
    std::atomic<bool> ffailed{false};
    TWorkerThread worker;

    bool loadfinish() const { return floadfinish.load(); }
    bool over() const { return f_over.load(); }
};

class TMCtrlScrollArttext final : public TAreaTextureController {
  public:
    explicit TMCtrlScrollArttext(const ControllerEnvironment& env);
    ~TMCtrlScrollArttext() override;
    TMCtrlScrollArttext(const TMCtrlScrollArttext&) = delete;
    TMCtrlScrollArttext& operator=(const TMCtrlScrollArttext&) = delete;

    std::string_view KindCode() const override;

    void Open(const ControllerOpenArgs& args) override;
    void play() override;
    void pause() override;
    void Stop_new() override;

    int32_t draw2DSence(bool changed) override;

    void ondevicelost() override;
    void ondevicereset() override;

    kav::win::WindowHandle WinHandle() const override { return 0; }

    // State for diagnostics and tests.
    bool FHasPic() const { return FHasPic_; }
    bool FHasNull() const { return FHasNull_; }
    int32_t fcurplaystunt() const { return fcurplaystunt_; }
    bool fcurplaybkGradient() const { return fcurplaybkGradient_; }
    int32_t Extfilestyle() const { return Extfilestyle_; }
    const tarttextinfo& artinformation() const { return artinformation_; }
    kav::layers::TVD3D_FrameBmpScrollArttext* D3D_scrollbmpArttext() const {
        return D3D_scrollbmpArttext_.get();
    }
    const threadscrollshow* fscrollshowthread() const { return fscrollshowthread_.get(); }
    const threadnullshow* fnullshowthread() const { return placeholder_.thread(); }
    // The colourful background worker; null unless the element animates its colours.
    const threadcolorfulbk* fcolorfulthread() const { return fcolorfulthread_.get(); }
    kav::layers::TexturePtr bkcolorful_texture() const;

  private:
    void playarea(int32_t id);
    bool play_result(int32_t& id);
    void playareanull();
    void Execute(std::stop_token stop, threadscrollshow& thread);
    void Load(threadscrollshow& thread);
    bool Watch(threadscrollshow& thread);
    void InitializeoriginalTexture();
    void showbmptexture(const kav::layers::TexturePtr& texture);
    void DrawArea(bool changed);
    void EndWorker();
    void StartColorful(const kav::model::TMArtText& element);
    void EndColorful();

    // Taken at Open (main thread), read by the worker and the frame.
    std::shared_ptr<kav::model::TElement> element_;
    kav::model::TMArtText* tshowarttext = nullptr;
    tarttextinfo artinformation_;
    bool FHasPic_ = false;
    bool FHasNull_ = false;
    bool fcurplaybk_ = false;
    int32_t FPlayTimes_ = 0;
    int32_t Extfilestyle_ = -1;
    std::atomic<int32_t> fcurplaystunt_{0};
    std::atomic<bool> fcurplaybkGradient_{false};
    std::atomic<bool> FOneElementBusy_{false};
    std::atomic<bool> F_finish{false};

    // The draw lock (drawLock_): what the frame draws.
    kav::layers::TexturePtr g_original_Texture;
    kav::layers::TexturePtr bkcolorful_texture_;
    kav::layers::TQuadVertices g_bmp_vertices{};
    kav::layers::VertexBufferPtr g_bmpbuffer;
    TAreaFrameLayers layers_;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpScrollArttext> D3D_scrollbmpArttext_;

    // Last, so that the threads end before anything they use goes; replaced on the main thread only.
    std::unique_ptr<threadscrollshow> fscrollshowthread_;
    // The colour texture the colourful background worker paints, shared with it (main thread replaces
    // both; device loss and reset act on the target under its own lock).
    std::shared_ptr<ColorfulTarget> colorfulTarget_;
    std::unique_ptr<threadcolorfulbk> fcolorfulthread_;
    TPlaceholderRun placeholder_;
};

// Registers TMCtrlScrollArttext under kind "5" ("arttext" areas).
class ControllerFactory;
void RegisterArtTextController(ControllerFactory& factory);

}  // namespace kav::controllers
