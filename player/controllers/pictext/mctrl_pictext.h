#pragma once
// TMCtrlPicText: the controller of "picandtext", "picture", "video", "text" and "cell" areas (kind
// "1"). It plays the area's elements one after another: page packs through the page-sequence layer,
// the element background of text and cell areas, and a placeholder picture when the area has no
// element. A page thread loads each element, an area-complete watcher starts the next one, and the
// end of the list is counted by the page's play mode.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/win/messages.h"
#include "player/controllers/contract/area_texture_controller.h"
#include "player/controllers/contract/placeholder.h"
#include "player/controllers/contract/worker_thread.h"
#include "player/layers/background/background_layer.h"
#include "player/layers/core/border_layer.h"
#include "player/layers/core/static_picture_layer.h"
#include "player/layers/gif/gif_layer.h"
#include "player/layers/sequence/page_sequence_layer.h"
#include "player/video/video/video_texture.h"

namespace kav::model {
class TElement;
class TMPicText;
}  // namespace kav::model

namespace kav::controllers {

// The page thread of the current page element.
struct threadbmplistshow {
    int32_t FCurBusyElement = 0;  // element index + 1
    int32_t FElementStyle = 0;
    std::atomic<bool> f_over{false};
    std::atomic<bool> floadfinish{false};
    TWorkerThread worker;
};

// A video slot: the thread that opens, plays, watches and frees one video.
struct threadmovieshow {
    int32_t m_id = 0;       // element index
    int32_t floadmode = 0;  // 0 the current element, 1 a preload
    kav::playcontrol::sffmpegMovieInfo gMovieInfo;
    std::string fileName;
    int32_t volume = 100;
    bool useEffect = false;
    int32_t speed = 0;
    bool fhasurl = false;
    bool furldurbool = true;
    std::mutex textureLock;  // the draw uses the texture, the thread frees it
    std::unique_ptr<kav::playcontrol::TVideoTextureFFmpeg> F_ffmpegmovie;
    std::shared_ptr<kav::playcontrol::TThreadMessageQueue> queue =
        std::make_shared<kav::playcontrol::TThreadMessageQueue>();
    std::atomic<bool> fplay{false};
    std::atomic<bool> f_over{false};
    std::atomic<bool> floadfinish{false};
    std::atomic<bool> m_movieload{false};
    std::atomic<bool> m_moviefree{false};
    std::atomic<bool> f_manulstop{false};
    std::atomic<bool> f_loaderror{false};
    TWorkerThread worker;
};

// The area-complete watcher.
struct threadareacomplete {
    std::atomic<bool> fpause{false};
    TWorkerThread worker;
};

class TMCtrlPicText final : public TAreaTextureController {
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

    void setcopyinfo(const CopyEntry& entry) override;
    void refreshfinalpositionnew(int32_t p_left, int32_t p_top, int32_t p_width, int32_t p_height) override;
    int32_t draw2DSence(bool changed) override;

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
    bool FHasNull() const { return FHasNull_; }
    bool FHasPic() const { return FHasPic_; }
    bool FHasdoc() const { return FHasdoc_; }
    bool FHasGif() const { return FHasGif_; }
    bool FHasMovie() const { return FHasMovie_; }
    // The end of the list has left the area on its last picture until the renderer stops it.
    bool AtListEnd() const { return listEnded_.load(); }
    bool placeholderRunning() const { return fnullshowthread_.load(); }
    kav::layers::TexturePtr original_Texture() const;
    kav::layers::TVD3D_FrameBmpMutil* D3D_bmplist() const { return D3D_bmplist_.get(); }
    kav::layers::TVD3D_FrameStaticbmp* D3D_BmpStatic() const { return D3D_BmpStatic_.get(); }
    const kav::layers::TQuadVertices& picture_vertices() const { return g_bmp_vertices; }

  private:
    enum class AreaKind { None, Picture, Text, Cell };

    int32_t ElementCount() const;
    kav::model::TElement* ElementAt(int32_t index) const;
    // The element at `index` as a picture element; null outside the list or for another class.
    kav::model::TMPicText* PicAt(int32_t index) const;

    // Elements.
    void playarea(int32_t id);
    void playareanull();
    bool play_result(int32_t& id);
    void StartPageElement(int32_t id, int32_t style, int32_t stunt, int32_t direction, bool pickTransition);
    void PageThreadExecute(std::stop_token stop, threadbmplistshow& thread);
    bool LoadPages(threadbmplistshow& thread);
    void WatcherPass();
    // Publishes a new page or GIF thread for element `id` in `slot` and starts `body` on it.
    void StartElementThread(std::shared_ptr<threadbmplistshow>& slot, int32_t id, int32_t style,
                            void (TMCtrlPicText::*body)(std::stop_token, threadbmplistshow&));
    // Takes the thread out of `slot` and ends it (bounded wait).
    void FreeElementThread(std::shared_ptr<threadbmplistshow>& slot);
    // The element of `slot` is over: frees its thread and starts the next element.
    void PlayNextElement(std::shared_ptr<threadbmplistshow>& slot);
    // Pauses or resumes the running element (or the placeholder) and the watcher.
    void SetContentPause(bool paused);
    void RunOnMainThread(const std::function<void()>& call);

    // GIF animations.
    void StartGifElement(int32_t id, int32_t style);
    void GifThreadExecute(std::stop_token stop, threadbmplistshow& thread);

    // Videos.
    bool nextplayid(int32_t id) const;
    void loadvideofile_info(int32_t id, int32_t mode);
    void MovieThreadExecute(std::stop_token stop, threadmovieshow& thread);
    void FreeMovie(threadmovieshow& thread, bool ended);
    bool WatchVideoEnd();
    void DrawVideo();
    std::shared_ptr<threadmovieshow> Slot(int32_t index);
    std::mutex& VideoLock() const;

    // Pictures.
    void InitializeoriginalTexture();
    void create_originaltexture();
    void nulltexture();
    void InitializepicTexture(bool hasvideo);
    void setbmpbuffer_position(bool hasvideo);
    void showoldtexture();
    void showniltexture();
    void showbmptexture(const kav::layers::TexturePtr& texture, bool video);
    void SetOriginal(kav::layers::TexturePtr texture);
    void DrawContent(bool changed);
    void ClearAreaTexture(uint32_t argb);

    std::unique_ptr<kav::win::MessageWindow> FWinHandle;

    // Taken at Open beyond the shared fields.
    AreaKind areaKind_ = AreaKind::None;

    // Play state.
    std::atomic<bool> Fplaystatic{false};
    std::atomic<bool> F_finish_{false};
    std::atomic<bool> FOneElementBusy_{false};
    std::atomic<int32_t> FPlayTimes_{0};
    std::atomic<int32_t> fplayid_{0};
    std::atomic<int32_t> fcurplaystyle_{-1};
    std::atomic<int32_t> fcurplaystunt_{0};
    std::atomic<bool> fcurplaybk_{false};
    std::atomic<bool> fchangbk_{true};
    std::atomic<bool> fistplay_{false};
    std::atomic<bool> lastplay_hasvideo_{false};
    std::atomic<bool> fnullshowthread_{false};
    std::atomic<bool> listEnded_{false};
    bool started_ = false;
    bool FHasNull_ = false, FHasPic_ = false, FHasdoc_ = false, FHasGif_ = false, FHasMovie_ = false;

    // Drawing.
    std::mutex CS;
    mutable std::mutex originalLock_;  // guards the replacement of g_original_Texture
    kav::layers::TexturePtr g_original_Texture;
    kav::layers::TexturePtr g_nil_Texture;
    kav::layers::TQuadVertices g_bmp_vertices{};
    kav::layers::VertexBufferPtr g_bmpbuffer;
    std::unique_ptr<kav::layers::TVD3D_FrameBorder> D3D_Frame;
    std::unique_ptr<kav::layers::TVD3D_FrameStaticbmp> D3D_BmpStatic_;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpMutil> D3D_bmplist_;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpgif> D3D_bmpgif_;
    std::unique_ptr<kav::layers::TVD3D_FrameBmpBackground> D3D_bmpBackground;

    // Threads.
    std::mutex threadsLock_;  // guards the page-thread pointer between the watcher and the draw
    std::shared_ptr<threadbmplistshow> fbmplistshowthread;
    std::shared_ptr<threadbmplistshow> fgifshowthread;  // the GIF thread has the page thread's fields
    std::unique_ptr<threadareacomplete> checkareathread;
    std::unique_ptr<threadnullshow> fnullshow_;
    std::array<std::shared_ptr<threadmovieshow>, 2> fmoviethread;  // guarded by threadsLock_
    std::atomic<int32_t> curvideothreadindex{0};
    std::atomic<bool> needvideoloader{false};
    std::atomic<bool> videodisplay{false};
    std::atomic<bool> initnewsize{false};
    std::atomic<bool> createvideo{false};
    kav::layers::VertexBufferPtr g_bmpvideobuffer;
    mutable std::mutex ownVideoLock_;
};

// Registers TMCtrlPicText under kind "1".
class ControllerFactory;
void RegisterPicTextController(ControllerFactory& factory);

}  // namespace kav::controllers
