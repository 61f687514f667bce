#pragma once
// What the tests of the element-picture controllers (clock, timer, sensor) share: one program page
// with one area of the kind, the test clock, the stop flags, a software device, and the controller
// driven the way the renderer drives it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <memory>
#include <string>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "player/controllers/contract/area_controller.h"
#include "player/controllers/contract/controller_environment.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "testing/stepped_clock.h"
#include "testing/temp_program_folder.h"

namespace kav::controllers::testing_support {

using kav::testing::SteppedClock;

inline constexpr int kRigScreen = 128;
inline constexpr int kRigLeft = 4, kRigTop = 6;
inline constexpr int kRigW = 112, kRigH = 40;
inline constexpr QRgb kRigBackdrop = 0xFF000000u;

struct PicturePage {
    std::string type;
    bool withElement = true;
    int32_t mode = 2;
    bool governing = true;
    int32_t zoneTimes = 1;
    int32_t mainTimes = 1;
    int32_t playTime = 600;
    int32_t border = 0;
    int32_t alpha = 100;
};

class PictureAreaRig {
  public:
    explicit PictureAreaRig(kav::win::Clock::WallTime start) : clock_(start) {
        env_.clock = &clock_;
        env_.stopFlags = &flags_;
        env_.processMessages = [] { QCoreApplication::processEvents(); };
        env_.waitBound = std::chrono::hours(1000);
        device_ =
            kav::d3d::SoftwareDevice::Create({kRigScreen, kRigScreen, kav::d3d::Format::A8R8G8B8, nullptr});
        device_->SetRenderStates(kav::d3d::RenderStates::Player());
    }
    ~PictureAreaRig() { StopController(); }
    // Raises the stop flag, stops and frees the controller; a rig whose element reads members of its
    // own calls it first in its destructor.
    void StopController() {
        if (!controller_) return;
        flags_.Set(0, true);
        controller_->Stop_new();
        controller_.reset();
    }
    PictureAreaRig(const PictureAreaRig&) = delete;
    PictureAreaRig& operator=(const PictureAreaRig&) = delete;

    // The page with its one area ("area-0") and, when asked, its element; answers the element.
    kav::model::TElement* MakePage(const PicturePage& p) {
        page_.FPlayMode = p.mode;
        page_.FPlayZoneTimes = p.zoneTimes;
        page_.FPlayMainTimes = p.mainTimes;
        page_.FPlayTime = p.playTime;
        page_.FPlayZoneUsid = p.governing ? "area-0" : "area-other";
        page_.fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            p.type, 0, 0, "program", "pid", "area", kRigLeft, kRigTop, kRigW, kRigH, factory_));
        area().SetECuniqulid("area-0");
        area().SetBorderWidth(p.border);
        area().SetBorderColor(0x00FF00);  // GDI green
        area().SetAlpha(p.alpha);
        return p.withElement ? area().AddItem("e0", p.type, "pid", "elem0") : nullptr;
    }
    // Takes the controller and writes its identity as the renderer does.
    void SetController(std::unique_ptr<TAreaController> controller) {
        controller_ = std::move(controller);
        ControllerIdentity identity;
        identity.fcaption = "area-0";
        identity.fPlayZoneUsid = page_.FPlayZoneUsid;
        controller_->SetIdentity(identity);
    }

    kav::model::TElementContainer& area() { return *page_.fPlayAreaList.front(); }
    TAreaController& controller() { return *controller_; }
    template <typename T>
    T& element() {
        return dynamic_cast<T&>(*area().ElementList.front().element);
    }

    void Open() {
        ControllerOpenArgs args;
        args.aContainer = &area();
        args.playlist = &page_;
        args.d3dDevice = device_;
        controller_->Open(args);
    }
    // Opens, plays and waits until the thread has made its first picture and sleeps.
    void OpenAndPlay() {
        Open();
        controller_->play();
        ASSERT_TRUE(clock_.WaitForSleeps(1));
    }

    // One frame of the renderer for an entry; answers the entry's rectangle of the frame.
    QImage Frame(const CopyEntry& entry) {
        device_->SetRenderTarget(device_->GetBackBuffer());
        device_->Clear({}, kRigBackdrop);
        controller_->setcopyinfo(entry);
        controller_->refreshfinalpositionnew(entry.p_left, entry.p_top, entry.p_width, entry.p_height);
        controller_->draw2DSence(!entry.p_iscopy);
        return kav::d3d::SurfaceToImage(*device_->GetBackBuffer())
            .copy(entry.p_left, entry.p_top, entry.p_width, entry.p_height);
    }
    // The area's own entry.
    QImage Frame() { return Frame({kRigLeft, kRigTop, kRigW, kRigH, -1, false}); }

    kav::testing::TempProgramFolder program_;
    SteppedClock clock_;
    PlayStopFlags flags_{1};
    kav::model::ElementFactory factory_;
    kav::model::TPlayD3DBillList page_{"program", 1, clock_};
    ControllerEnvironment env_;
    std::shared_ptr<kav::d3d::SoftwareDevice> device_;
    std::unique_ptr<TAreaController> controller_;
};

// The pixels that differ from the backdrop.
inline int InkCount(const QImage& frame) {
    int count = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (frame.pixel(x, y) != kRigBackdrop) ++count;
    return count;
}

}  // namespace kav::controllers::testing_support
