#pragma once
// TMCtrlPicText: the controller of "picandtext", "picture", "video", "text" and "cell" areas (kind
// "1"). It sequences the area's elements: each goes to the content player its file style routes to
// (page packs, GIF animations, videos; the placeholder when the area has no element), an
// area-complete watcher moves on when the player's element is over, and the end of the list is
// counted by the page's play mode.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/win/messages.h"
#include "player/controllers/contract/area_texture_controller.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/controllers/pictext/content_player.h"
#include "player/controllers/pictext/pictext_stage.h"
#include "player/layers/core/border_layer.h"
#include "player/layers/core/static_picture_layer.h"
#include "player/layers/sequence/page_sequence_layer.h"

namespace kav::model {
class TElement;
class TMPicText;
}  // namespace kav::model

namespace kav::controllers {

// The kind code the renderer files this controller under.
inline constexpr std::string_view kKindPicText = "1";

class GifPlayer;
class PagePackPlayer;
class PlaceholderPlayer;
class VideoPlayer;

// The area-complete watcher.
struct threadareacomplete {
    std::atomic<bool> fpause{false};
    TWorkerThread worker;
};

class TMCtrlPicText final : public TAreaTextureController, private PicTextStage {
  public:
    explicit TMCtrlPicText(const ControllerEnvironment& env);
    ~TMCtrlPicText() override;
    TMCtrlPicText(const TMCtrlPicText&) = delete;
    TMCtrlPicText& operator=(const TMCtrlPicText&) = delete;

    std::string_view KindCode() const override;

    void Open(const ControllerOpenArgs& args) override;
    void play() override;
    void pause() override;
    void Stop_new() override;

    int32_t draw2DSence(bool changed) override;
    bool StillFrame() override;
    void PassStillFrame(const CopyEntry& entry, bool own) override;

    void ondevicelost() override;
    void ondevicereset() override;

    // While set the watcher starts no further element: the area holds its current picture until
    // the program changes or the hold is lifted.
    void set_playstatic(bool value) override { Fplaystatic = value; }
    bool playstatic() const { return Fplaystatic.load(); }
    kav::win::WindowHandle WinHandle() const override;

    // Play state, for the renderer's diagnostics and for tests.
    int32_t fplayid() const { return fplayid_.load(); }
    int32_t fcurplaystyle() const { return fcurplaystyle_.load(); }
    int32_t FPlayTimes() const { return FPlayTimes_.load(); }
    bool F_finish() const { return F_finish_.load(); }
    bool FOneElementBusy() const { return FOneElementBusy_.load(); }
    bool FHasNull() const { return placeholder_ != nullptr; }
    bool FHasPic() const;
    bool FHasdoc() const;
    bool FHasGif() const;
    bool FHasMovie() const;
    // The end of the list has left the area on its last picture until the renderer stops it.
    bool AtListEnd() const { return listEnded_.load(); }
    bool placeholderRunning() const;
    kav::layers::TexturePtr original_Texture() const;
    kav::layers::TVD3D_FrameBmpMutil* D3D_bmplist() const;
    kav::layers::TVD3D_FrameStaticbmp* D3D_BmpStatic() const;
    const kav::layers::TQuadVertices& picture_vertices() const { return g_bmp_vertices; }

  private:
    // The area's border follows the final quad.
    void MoveWithFinalQuad(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) override;
    // PicTextStage: what the content players see of the controller.
    PicTextStage& Stage() { return *this; }
    const ControllerEnvironment& Env() const override { return env_; }
    const PicTextGeometry& Geometry() const override { return geometry_; }
    int32_t ProCount() const override { return identity_.ProCount; }
    int32_t ElementCount() const override;
    kav::model::TElement* ElementAt(int32_t index) const override;
    kav::model::TMPicText* PicAt(int32_t index) const override;
    bool Stopping() const override { return StopFlag(); }
    bool Stopped() const override { return FStoped; }
    bool Paused() const override { return FPaused; }
    kav::layers::TexturePtr Original() const override { return original_Texture(); }
    void SetOriginal(kav::layers::TexturePtr texture) override;
    void ShowOriginal() override { showoldtexture(); }
    void ShowPicture(const kav::layers::TexturePtr& texture, bool video) override {
        showbmptexture(texture, video);
    }
    void ShowNil() override { showniltexture(); }
    bool ShowWhole(const kav::layers::TexturePtr& texture) override { return area_.ShowWhole(texture); }
    void ClearArea(uint32_t argb) override { area_.ClearArea(argb); }
    void ResetPictureQuad(bool video) override { InitializepicTexture(video); }
    kav::layers::VertexBufferPtr MakeVideoQuad() override;
    std::mutex& DrawLock() override { return drawLock_; }
    void DropPictureQuad() override { g_bmpbuffer.reset(); }
    bool Busy() const override { return FOneElementBusy_; }
    void SetBusy(bool value) override { FOneElementBusy_ = value; }
    bool LastHadVideo() const override { return lastplay_hasvideo_; }
    void SetLastHadVideo() override { lastplay_hasvideo_ = true; }
    bool FirstPlayed() const override { return fistplay_; }
    bool IsCurrent(const PicTextContentPlayer* player) const override { return current_.load() == player; }
    void PlayNext() override;
    void RunOnMainThread(const std::function<void()>& call) override;

    // The player of a content kind; null when the area has none.
    PicTextContentPlayer* PlayerOfKind(ContentKind kind) const;
    // The player of an element's file style; null when nothing plays it.
    PicTextContentPlayer* PlayerFor(int32_t style) const;
    // The style element `id` plays as; none when there is no such element.
    std::optional<int32_t> StyleOf(int32_t id) const;

    // Elements.
    void playarea(int32_t id);
    bool play_result(int32_t& id);
    void WatcherPass(const threadareacomplete& watcher);
    // Pauses or resumes the running element (or the placeholder) and the watcher.
    void SetContentPause(bool paused);

    // Pictures.
    void InitializeoriginalTexture();
    void create_originaltexture();
    void nulltexture();
    void InitializepicTexture(bool hasvideo);
    void setbmpbuffer_position(bool hasvideo);
    void showoldtexture();
    void showniltexture();
    void showbmptexture(const kav::layers::TexturePtr& texture, bool video);

    // Main thread: serves the calls the players' threads hand to it.
    std::unique_ptr<kav::win::MessageWindow> FWinHandle;

    // Taken at Open.
    PicTextGeometry geometry_;
    // Text and cell areas: the style every element plays as; picture areas: none.
    std::optional<int32_t> listStyle_;
    bool knownArea_ = false;  // an area kind this controller plays
    // The content players (made at Open, stopped by Stop_new, each ends its threads when freed).
    std::unique_ptr<PagePackPlayer> pages_;
    std::unique_ptr<GifPlayer> gif_;
    std::unique_ptr<VideoPlayer> video_;
    std::unique_ptr<PlaceholderPlayer> placeholder_;

    // Play state (main thread and the watcher; read by the draw).
    std::atomic<bool> Fplaystatic{false};
    std::atomic<bool> F_finish_{false};
    std::atomic<bool> FOneElementBusy_{false};
    std::atomic<int32_t> FPlayTimes_{0};
    std::atomic<int32_t> fplayid_{0};
    std::atomic<int32_t> fcurplaystyle_{-1};
    std::atomic<PicTextContentPlayer*> current_{nullptr};
    std::atomic<bool> fistplay_{false};
    std::atomic<bool> lastplay_hasvideo_{false};
    std::atomic<bool> listEnded_{false};
    bool started_ = false;

    // Drawing: the draw lock, the kept picture (under its own lock), the picture quad.
    mutable std::mutex originalLock_;  // guards the replacement of g_original_Texture
    kav::layers::TexturePtr g_original_Texture;
    kav::layers::TexturePtr g_nil_Texture;
    kav::layers::TQuadVertices g_bmp_vertices{};
    kav::layers::VertexBufferPtr g_bmpbuffer;
    std::unique_ptr<kav::layers::TVD3D_FrameBorder> D3D_Frame;

    // The watcher thread.
    std::unique_ptr<threadareacomplete> checkareathread;
};

// Registers TMCtrlPicText under kind "1".
class ControllerFactory;
void RegisterPicTextController(ControllerFactory& factory);

}  // namespace kav::controllers
