#pragma once
// TMCtrlDatetime: the controller of "datetime" (clock) and "timer" areas (kind "3"). The area's
// first element draws its current picture into a PNG; the clock thread asks it for a fresh picture
// once a second, turns it into a texture of the inner size and counts the area's play time. Each
// frame shows the newest picture over the element's optional background, inside the area's border,
// through the area texture and the final quad.
#include <cstdint>

#include "player/controllers/clock/element_picture_controller.h"

namespace kav::model {
class TMDateTimeN;
class TMTimer;
}  // namespace kav::model

namespace kav::controllers {

// The kind code the renderer files this controller under.
inline constexpr std::string_view kKindDatetime = "3";

// The clock thread of one area: FPlayTimeCount counts seconds.
using threadtimeshow = TPictureThread;

class TMCtrlDatetime final : public TElementPictureController {
  public:
    // `gStaticTime` is the seconds per run of the area in play modes 1 and 2 (the "gStaticTime"
    // setting); the environment must outlive the controller.
    TMCtrlDatetime(const ControllerEnvironment& env, int32_t gStaticTime);
    ~TMCtrlDatetime() override;

    std::string_view KindCode() const override;
    void Open(const ControllerOpenArgs& args) override;

  private:
    bool ElementPicture(QImage& picture) override;
    void Execute(std::stop_token stop, TPictureThread& thread) override;
    kav::layers::TexturePtr PausePicture() const override { return g_show_Texture_; }
    void DrawArea(bool changed) override;
    // A busy area without a background is cleared and shows its newest picture (twice over) or, paused,
    // the picture of the pause over it: the same until a new picture comes or the pause changes.
    std::optional<AreaPictures> PicturesToDraw() const override;

    // Main thread, taken at Open: the area's first element by its kind (not owned).
    kav::model::TMDateTimeN* tshowdatetime = nullptr;
    kav::model::TMTimer* tshowtimer = nullptr;
};

// Registers TMCtrlDatetime under kind "3" ("datetime" and "timer" areas); the seconds per run come
// from the program's "gStaticTime" setting when a controller is created.
class ControllerFactory;
void RegisterClockController(ControllerFactory& factory);

}  // namespace kav::controllers
