#pragma once
// The page of a kind whose frame is one form: showing an area hands it to the form's addcontent,
// a language switch to its translate. A kind's maker makes the form on the page and wraps it here.
#include <memory>

#include "player/editors/areaframe/area_frame_page.h"

namespace kav::editors::areaframe {

// Whether showing an area first clears the form's "background picture changed" mark.
enum class PictureMark { Clear, Keep };

template <class Frame, PictureMark kMark = PictureMark::Clear>
class FormFramePage : public AreaFramePage {
  public:
    // Lays `frame` (made on `page` and owned by it) over the page.
    FormFramePage(Frame* frame, QWidget* page) : frame_(frame) { PlaceFrameOnPage(page, frame); }
    void Show(const AreaFrameTarget& target) override {
        if constexpr (kMark == PictureMark::Clear) frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  protected:
    Frame& form() const { return *frame_; }

  private:
    Frame* frame_;  // owned by the page
};

template <PictureMark kMark = PictureMark::Clear, class Frame>
std::unique_ptr<AreaFramePage> MakeFormFramePage(Frame* frame, QWidget* page) {
    return std::make_unique<FormFramePage<Frame, kMark>>(frame, page);
}

}  // namespace kav::editors::areaframe
