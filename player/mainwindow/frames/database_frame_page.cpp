// The database frame (kind 9).
#include "player/editors/database/frame/database_frame_form.h"
#include "player/mainwindow/frames/area_frame_pages.h"
#include "player/mainwindow/frames/canvas_previews.h"

namespace kav::mainwindow {

namespace {

class DatabaseFramePage final : public AreaFramePage {
  public:
    DatabaseFramePage(const AreaFrameHost& host, QWidget* page) {
        kav::editors::database::DatabaseFrameWiring wiring;
        wiring.base = host.base;
        // The preview is supplied as a wiring member built from the host, so the frame needs no
        // access to the main window for it.
        wiring.previewBitmap = CanvasAreaBitmap(host);
        // The prompter is dereferenced here without a test, so the host must have it set before
        // this page is made. The wiring is moved from and not used again.
        frame_ = new kav::editors::database::TframDatabase(*host.prompter, std::move(wiring), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::database::TframDatabase* frame_;  // owned by the page
};

}  // namespace

std::unique_ptr<AreaFramePage> MakeDatabaseFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<DatabaseFramePage>(host, page);
}

}  // namespace kav::mainwindow
