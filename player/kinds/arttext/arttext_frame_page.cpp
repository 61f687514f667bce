// The art-text frame (kind 4).
#include "player/kinds/arttext/arttext_area_kind.h"

#include <QFontDatabase>

#include "player/editors/arttext/art_text_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/arttext/art_text_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

class ArtTextFramePage final : public AreaFramePage {
  public:
    ArtTextFramePage(const AreaFrameHost& host, QWidget* page) {
        kav::editors::arttext::ArtTextFrameWiring wiring;
        wiring.base = host.base;
        frame_ = new kav::editors::arttext::TframArtText(std::move(wiring), page);
        // The installed font families, as the system's font configuration lists them.
        frame_->showfontlist(QFontDatabase::families());
        PlaceFrameOnPage(page, frame_);
    }
    void Show(const AreaFrameTarget& target) override {
        frame_->frame().bimage_change = false;
        frame_->addcontent(&target.area, target.parentPlay, target.childIndex, target.index);
    }
    void Translate(int32_t languageId) override { frame_->translate(languageId); }

  private:
    kav::editors::arttext::TframArtText* frame_;  // owned by the page
};

std::unique_ptr<AreaFramePage> MakeArtTextFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<ArtTextFramePage>(host, page);
}

}  // namespace

void ArtTextAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(kav::model::kArtTextAreaType, 6, &MakeArtTextFramePage);
}

}  // namespace kav::kinds
