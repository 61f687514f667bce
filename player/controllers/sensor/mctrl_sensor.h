#pragma once
// TMCtrlSensor: the controller of "sensor" areas (kind "6"), a live temperature or humidity read-out.
// The area's first element draws the current reading into a PNG; the sensor thread asks it for a
// fresh picture every 200 ms plus the building time, turns it into a texture of the inner size and
// accounts the area's play time. Each frame shows the newest picture over the element's optional
// background, inside the area's border, through the area texture and the final quad.
#include <cstdint>

#include "player/controllers/clock/element_picture_controller.h"

namespace kav::model {
class TMSensorTH;
}  // namespace kav::model

namespace kav::controllers {

// The kind code the renderer files this controller under.
inline constexpr std::string_view kKindSensor = "6";

// The sensor thread of one area: FPlayTimeCount counts 200 ms cycles, buildMs the building time.
using threadsensorshow = TPictureThread;

class TMCtrlSensor final : public TElementPictureController {
  public:
    // `gStaticTime` is the seconds per run of the area in play modes 1 and 2 (the "gStaticTime"
    // setting); the environment must outlive the controller.
    TMCtrlSensor(const ControllerEnvironment& env, int32_t gStaticTime);
    ~TMCtrlSensor() override;

    std::string_view KindCode() const override;
    void Open(const ControllerOpenArgs& args) override;

  private:
    bool ElementPicture(QImage& picture) override;
    void Execute(std::stop_token stop, TPictureThread& thread) override;
    kav::layers::TexturePtr PausePicture() const override {
        return g_show_Texture_ ? g_show_Texture_ : g_original_Texture;
    }
    void DrawArea(bool changed) override;

    // Main thread, taken at Open: the area's first element (not owned); null without one.
    kav::model::TMSensorTH* tshowSensor = nullptr;
};

// Registers TMCtrlSensor under kind "6" ("sensor" areas); the seconds per run come from the
// program's "gStaticTime" setting when a controller is created.
class ControllerFactory;
void RegisterSensorController(ControllerFactory& factory);

}  // namespace kav::controllers
