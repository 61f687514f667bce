// The media frame (kinds 1, 13 and 14 share its page): its previews play on the edited screen's canvas.
#include "player/kinds/media/media_area_kind.h"

#include "player/editors/mediaframe/media_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/picture/picture_element.h"
#include "player/render/canvas/screen_canvas.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;
using namespace kav::editors::mediaframe;
using kav::render::canvas::ScreenCanvas;

// The canvas's live previews as the media frame drives them. The canvas is looked up on every call,
// since the edited screen changes.
class CanvasMediaPreview final : public MediaPreview {
  public:
    explicit CanvasMediaPreview(std::function<ScreenCanvas*()> canvas) : canvas_(std::move(canvas)) {}
    // Gives null both when the host supplied no lookup function and when the lookup finds no
    // canvas.
    ScreenCanvas* canvas() const { return canvas_ ? canvas_() : nullptr; }

    // This and the calls below dereference canvas() without a check, so they may be made only
    // while a canvas exists. The page's wiring.preview keeps that rule by handing out this object
    // only when canvas() is not null.
    void clearpreview_play() override { canvas()->clearpreview_play(); }
    // Still pictures go to the canvas's previews() part, while starting and stopping a GIF goes
    // through the canvas itself. Keep each call on its own route when adding or changing one.
    void picplay(const TPreviewpicinfo& info) override { canvas()->previews().picplay(info); }
    void gifplay(const sgifInfo& info) override { canvas()->gifplay(info); }
    void gifstop() override { canvas()->gifstop(); }
    void gifAR(int32_t mode) override { canvas()->previews().gifAR(mode); }
    void gifspeed(int32_t index) override { canvas()->previews().gifspeed(index); }
    bool g_gifrun() const override { return canvas()->previews().g_gifrun(); }
    // Playing and stopping a video go through the canvas, but a URL and the playback settings
    // below go straight to its video() part.
    bool ffmpegplay(const TPreviewvideoinfo& info) override { return canvas()->ffmpegplay(info); }
    bool ffmpegplayurl(const TPreviewvideoinfo& info) override {
        return canvas()->video().ffmpegplayurl(info);
    }
    void ffmpegstop() override { canvas()->ffmpegstop(); }
    void ffmpegpause() override { canvas()->video().ffmpegpause(); }
    void ffmpegvolume(int32_t percent) override { canvas()->video().ffmpegvolume(percent); }
    void ffmpegloop(bool loop) override { canvas()->video().ffmpegloop(loop); }
    void ffmpegAR(int32_t mode) override { canvas()->video().ffmpegAR(mode); }
    void ffmpegrange(bool use, const std::string& start, const std::string& end) override {
        canvas()->video().ffmpegrange(use, start, end);
    }
    void ffmpegcrop(bool use, int32_t x, int32_t y, int32_t w, int32_t h) override {
        canvas()->video().ffmpegcrop(use, x, y, w, h);
    }
    void ffmpegseek(int64_t position) override { canvas()->video().ffmpegseek(position); }
    void ffmpegspeed(int32_t percent) override { canvas()->video().ffmpegspeed(percent); }
    void ffmpeg3Dupdate(const T3DinforMsg& info) override { canvas()->video().ffmpeg3Dupdate(info); }
    bool g_ffplayxrun() const override { return canvas()->video().g_ffplayxrun(); }
    void set_g_ffplayTrackChanging(bool on) override { canvas()->video().set_g_ffplayTrackChanging(on); }

  private:
    std::function<ScreenCanvas*()> canvas_;
};

// Ties the media form to the live previews. The constructor wires the form to the host and to
// preview_, Show hands it the area to edit, and PreviewProgress carries the playback position back
// to it.
class MediaFramePage final : public AreaFramePage {
  public:
    // preview_ is set up in the initializer list, before the body creates the form that may ask
    // for it.
    MediaFramePage(const AreaFrameHost& host, QWidget* page) : preview_(host.screenCanvas) {
        MediaFrameWiring wiring;
        wiring.base = host.base;
        wiring.projectFileName = host.projectFileName;
        wiring.languageId = host.languageId;
        wiring.maxTexture = host.maxTexture;
        // The form has to ask for the preview each time it needs it, since the answer turns null
        // when the canvas goes away. The lambda captures this, so the page object must stay at its
        // address and outlive any call to it; MakeMediaFramePage creates it on the heap.
        wiring.preview = [this]() -> MediaPreview* { return preview_.canvas() ? &preview_ : nullptr; };
        // The main window rebuilds the item's cache for a change of its file settings.
        wiring.reportChange = host.reportChange;
        frame_ = new TframFile(*host.prompter, std::move(wiring), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        // The form receives the address of the area, not a copy, so it works on the target's own
        // area.
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }
    void PreviewProgress(int64_t position, int64_t duration) override {
        frame_->OnPreviewProgress(position, duration);
    }

  private:
    CanvasMediaPreview preview_;
    TframFile* frame_ = nullptr;  // owned by the page
};

std::unique_ptr<AreaFramePage> MakeMediaFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<MediaFramePage>(host, page);
}

}  // namespace

void MediaAreaKind::RegisterFramePages(AreaFramePages& pages) {
    // All three types go into one Add call because each call takes a new page. Three separate
    // calls would give three pages, each with a media form of its own.
    pages.Add(&MakeMediaFramePage,
              {kav::model::kMediaAreaType, kav::model::kVideoAreaType, kav::model::kPictureAreaType});
}

}  // namespace kav::kinds
