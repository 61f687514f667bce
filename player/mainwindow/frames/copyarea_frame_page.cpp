// The copy-area frame (kind 17).
#include "player/editors/copyarea/copy_area_frame_form.h"
#include "player/mainwindow/frames/area_frame_pages.h"

namespace kav::mainwindow {

namespace {

class CopyAreaFramePage final : public AreaFramePage {
  public:
    CopyAreaFramePage(const AreaFrameHost& host, QWidget* page) {
        // The wiring is filled completely before the frame is made, because it is moved into the
        // constructor and cannot be relied on afterwards.
        kav::editors::copyarea::CopyAreaFrameWiring wiring;
        wiring.base = host.base;
        wiring.pickRegion = host.pickScreenRegion;
        // Only the language at creation; later changes reach the frame through Translate.
        wiring.languageId = host.languageId;
        frame_ = new kav::editors::copyarea::TframCopyarea(std::move(wiring), page);
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        // The other areas of the same program are the copy sources.
        frame_->addzonelist(target.program);
        // Loaded after the source list is refilled from the same target, so the frame never takes
        // in an area while still listing the sources of a previously shown program.
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::copyarea::TframCopyarea* frame_;  // owned by the page
};

}  // namespace

std::unique_ptr<AreaFramePage> MakeCopyAreaFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<CopyAreaFramePage>(host, page);
}

}  // namespace kav::mainwindow
