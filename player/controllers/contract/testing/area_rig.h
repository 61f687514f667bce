#pragma once
// What every area controller test sets up the way the renderer does: a program page with its areas, the
// controller environment (manual clock, stop flags, captured log), a software device, the controller
// made through the factory, and the frame loop that draws the area until a condition holds.
// A test's harness derives from it, fills the page and the environment, then creates the controller.
#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::controllers::testing {

// A program folder of its own while the harness lives; a harness that wants it names it as its first
// base so that it is there before anything else.
struct ProgramHome {
    kav::testing::TempProgramFolder program_;
};

class AreaRig {
  public:
    AreaRig() : page_("program", 1, clock_) {
        env_.clock = &clock_;
        env_.stopFlags = &flags_;
        env_.logInfo = [this](std::string_view text) {
            std::lock_guard guard(logMutex_);
            log_.emplace_back(text);
        };
    }
    AreaRig(const AreaRig&) = delete;
    AreaRig& operator=(const AreaRig&) = delete;
    ~AreaRig() { StopController(); }

    kav::model::TElementContainer& area() { return *page_.fPlayAreaList.front(); }

    // Adds an area of `type` at the given place to the page.
    kav::model::TElementContainer& AddArea(const std::string& type, int index, int left, int top, int w,
                                           int h) {
        page_.fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            type, index, 0, "program", "pid", "area", left, top, w, h, factory_));
        return *page_.fPlayAreaList.back();
    }

    // The device of a square screen, then the controller for `type` from a factory `registerKind` fills,
    // identified as the page's area 0.
    void CreateController(int screen, const std::string& type,
                          const std::function<void(ControllerFactory&)>& registerKind, int32_t proCount) {
        device_ = kav::d3d::SoftwareDevice::Create({screen, screen, kav::d3d::Format::A8R8G8B8, nullptr});
        device_->SetRenderStates(kav::d3d::RenderStates::Player());
        ControllerFactory factory;
        registerKind(factory);
        controller_ = factory.CreateForElementType(type, env_);
        ControllerIdentity identity;
        identity.fcaption = "area-0";
        identity.Formid = 0;
        identity.fPlayZoneUsid = page_.FPlayZoneUsid;
        identity.ProCount = proCount;
        controller_->SetIdentity(identity);
    }

    // Raises the stop flag and stops the controller. A harness whose own fields the controller reaches
    // (through the environment) calls it in its destructor, before those fields go.
    void StopController() {
        flags_.Set(0, true);
        if (controller_ && controller_->Opened()) controller_->Stop_new();
        controller_.reset();
    }

    // Opens the controller on the page's first area, drawing with `device` (the rig's own by default),
    // and plays it.
    void OpenAndPlay(kav::layers::DevicePtr device = nullptr) {
        ControllerOpenArgs args;
        args.aContainer = &area();
        args.playlist = &page_;
        args.d3dDevice = device ? std::move(device) : device_;
        controller_->Open(args);
        controller_->play();
    }

    // Starts a frame: the back buffer as the target, cleared to `backdrop`.
    void ClearFrame(QRgb backdrop) {
        device_->SetRenderTarget(device_->GetBackBuffer());
        device_->Clear({}, backdrop);
    }
    QImage BackBufferImage() { return kav::d3d::SurfaceToImage(*device_->GetBackBuffer()); }

    // One frame of the renderer for an entry of the area, through the one drawing interface: the area's
    // own entry, or (`own` false) a further entry that shows it again elsewhere; answers the whole back
    // buffer.
    QImage DrawEntryFrame(int left, int top, int w, int h, QRgb backdrop, bool own = true) {
        ClearFrame(backdrop);
        controller_->DrawEntry({left, top, w, h, -1, false}, own);
        return BackBufferImage();
    }

    // Calls `frame` until `done` holds; false when it did not before `limit` passed.
    template <typename Pred, typename Frame>
    static bool PumpUntil(Pred done, Frame frame,
                          std::chrono::milliseconds limit = kav::testing::kWaitLimit) {
        return kav::testing::StepUntil(
            done,
            [&] {
                frame();
                std::this_thread::yield();
            },
            limit);
    }

    bool Logged(const std::string& line) {
        std::lock_guard guard(logMutex_);
        return std::find(log_.begin(), log_.end(), line) != log_.end();
    }
    size_t LogCount() {
        std::lock_guard guard(logMutex_);
        return log_.size();
    }
    std::vector<std::string> Log() {
        std::lock_guard guard(logMutex_);
        return log_;
    }

    // Owned by the test's thread; the controller's threads reach the clock, flags and log through env_.
    kav::win::ManualClock clock_;
    kav::testing::TempDir cache_;
    PlayStopFlags flags_{1};
    kav::model::ElementFactory factory_;
    kav::model::TPlayD3DBillList page_;
    ControllerEnvironment env_;
    std::shared_ptr<kav::d3d::SoftwareDevice> device_;
    std::unique_ptr<TAreaController> controller_;

    // Guards log_, which the controller's threads append to.
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace kav::controllers::testing
