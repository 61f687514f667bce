// The database frame (kind 9).
#include "player/kinds/database/database_area_kind.h"

#include "player/editors/areaframe/canvas_previews.h"
#include "player/editors/database/frame/database_frame_form.h"
#include "player/kinds/registry/area_frame_pages.h"
#include "player/model/database/database_element.h"

namespace kav::kinds {

namespace {

using namespace kav::editors::areaframe;

class DatabaseFramePage final : public AreaFramePage {
  public:
    DatabaseFramePage(const AreaFrameHost& host, QWidget* page) {
        kav::editors::database::DatabaseFrameWiring wiring;
        wiring.base = host.base;
        wiring.previewBitmap = CanvasAreaBitmap(host);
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

std::unique_ptr<AreaFramePage> MakeDatabaseFramePage(const AreaFrameHost& host, QWidget* page) {
    return std::make_unique<DatabaseFramePage>(host, page);
}

}  // namespace

void DatabaseAreaKind::RegisterFramePages(AreaFramePages& pages) {
    pages.Add(kav::model::kDatabaseAreaType, 10, &MakeDatabaseFramePage);
}

}  // namespace kav::kinds
