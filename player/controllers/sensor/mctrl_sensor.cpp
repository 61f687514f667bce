#include "player/controllers/sensor/mctrl_sensor.h"

#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/controller_kinds.h"
#include "player/controllers/sensor/sensor_cycle.h"
#include "player/model/core/element_background.h"
#include "player/model/sensor/sensor_element.h"

namespace kav::controllers {

namespace {

// The areas this controller plays; stated again on its registration line.
constexpr std::string_view kPlays[] = {kav::model::kSensorAreaType};

constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

const kav::model::ElementBackground* SensorBackground(kav::model::TElement* element) {
    auto* sensor = dynamic_cast<kav::model::TMSensorTH*>(element);
    return sensor ? &sensor->FBackground : nullptr;
}

}  // namespace

TMCtrlSensor::TMCtrlSensor(const ControllerEnvironment& env, int32_t gStaticTime)
    : TElementPictureController(env, gStaticTime, kav::model::kSensorAreaType) {}

TMCtrlSensor::~TMCtrlSensor() {
    EndThread();
}

std::string_view TMCtrlSensor::KindCode() const {
    return kKindSensor;
}

void TMCtrlSensor::Open(const ControllerOpenArgs& args) {
    // An area of another type opens with its border and no picture.
    if (OpenPictureArea(args, kPlays, /*otherTypeOpens=*/true, SensorBackground))
        tshowSensor = dynamic_cast<kav::model::TMSensorTH*>(element_.get());
}

bool TMCtrlSensor::ElementPicture(QImage& picture) {
    if (!tshowSensor) return false;
    tshowSensor->getpngbitmap(true);
    picture = tshowSensor->Pngshowimage();
    return true;
}

void TMCtrlSensor::Execute(std::stop_token stop, TPictureThread& thread) {
    kav::win::Clock& clock = env_.Clock();
    // Tested at the top of every cycle.
    while (!env_.StopFlagSet(thread.f_index) && !stop.stop_requested()) {
        thread.floadfinish = false;
        const auto t0 = clock.Steady();
        // Pictures go on while paused: only the play time stands still.
        BuildPicture(thread);
        thread.floadfinish = true;
        thread.buildMs += std::chrono::duration_cast<std::chrono::milliseconds>(clock.Steady() - t0).count();

        if (SensorPlayOverDue(thread.F_PlayMode, FPlayOver.load(), thread.FPlayTimeCount.load(),
                              std::chrono::milliseconds(thread.buildMs.load()), thread.f_timeunit,
                              thread.f_times)) {
            thread.FPlayTimeCount = 0;
            thread.buildMs = 0;
            FPlayOver = true;
        }
        ++thread.cycles;

        if (!clock.SleepFor(kSensorCyclePeriod, stop)) break;
        if (!thread.pause()) ++thread.FPlayTimeCount;
    }
    thread.picture = QImage();
}

void TMCtrlSensor::DrawArea(bool changed) {
    area_.ClearArea(kTransparentWhite);
    if (FHasPic_) {
        if (FOneElementBusy_) {
            DrawBackground(changed);
            if (fshowthread_->loadfinish() && g_show_Texture_) g_original_Texture = g_show_Texture_;
        }
        // One picture: while paused the kept one alone, so that the newer readings the thread goes on
        // drawing do not show through its transparent parts.
        showbmptexture(FPaused ? pause_texture : g_original_Texture);
    } else {
        showbmptexture(g_original_Texture);
    }
    DrawBorder();
}

void RegisterSensorController(ControllerFactory& factory) {
    factory.Register(kKindSensor, kPlays,
                     [](const ControllerEnvironment& env) -> std::unique_ptr<TAreaController> {
                         return std::make_unique<TMCtrlSensor>(env, env.gStaticTime);
                     });
}

}  // namespace kav::controllers
