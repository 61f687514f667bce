#pragma once
// A program page with one single-line or vertical text area, its page packs, a software device and
// the area's controller, drawn frame by frame the way the renderer does.
#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/scroll/mctrl_scroll.h"
#include "player/layers/sequence/tests/pack_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/singleline/single_line_element.h"
#include "testing/temp_program_folder.h"

namespace kav::controllers::testing {

constexpr int kScreen = 64;
constexpr int kW = 40, kH = 10;
constexpr int kLeft = 4, kTop = 20;
constexpr QRgb kColours[2] = {0xFFFF0000u, 0xFF0000FFu};

struct AreaSetup {
    std::string type = "singletext";
    std::function<void(ControllerFactory&)> registerKind = RegisterScrollController;
    std::vector<int32_t> directions{0, 0};
    int32_t interval = 1;
    bool headtail = false;
    int32_t proCount = 1;
};

class Harness {
  public:
    explicit Harness(const AreaSetup& s) : page_("program", 1, clock_) {
        kav::model::RegisterSingleLineKind(factory_);
        page_.FPlayMode = 2;
        page_.FPlayMainTimes = 1;
        page_.FPlayZoneUsid = "area-0";
        page_.fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            s.type, 0, 0, "program", "pid", "area", kLeft, kTop, kW, kH, factory_));
        area().SetECuniqulid("area-0");
        area().SetHeadtail(s.headtail);
        for (size_t e = 0; e < s.directions.size(); ++e) {
            const std::string id = "line" + std::to_string(e);
            auto* element = dynamic_cast<kav::model::TMSingleLine*>(area().AddItem(id, s.type, "pid", id));
            element->SetDirection(s.directions[e]);
            element->SetSpeed(0);  // 2 pixels a frame
            element->SetInterval(s.interval);
            kav::layers::testing::WritePack(cache_.path() / (id + ".txspic"),
                                            {kav::layers::testing::SolidPage(kW, kH, kColours[e % 2])}, kW);
        }
        env_.stopFlags = &flags_;
        env_.clock = &clock_;
        env_.logInfo = [](std::string_view) {};
        env_.processMessages = [] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                QCoreApplication::processEvents();
        };
        env_.cacheFolder = cache_.path();
        env_.framePeriod = 40;
        env_.waitBound = std::chrono::hours(1000);
        device_ = kav::d3d::SoftwareDevice::Create({kScreen, kScreen, kav::d3d::Format::A8R8G8B8, nullptr});
        device_->SetRenderStates(kav::d3d::RenderStates::Player());
        ControllerFactory factory;
        s.registerKind(factory);
        controller_ = factory.CreateForElementType(s.type, env_);
        ControllerIdentity identity;
        identity.fcaption = "area-0";
        identity.fPlayZoneUsid = "area-0";
        identity.ProCount = s.proCount;
        controller_->SetIdentity(identity);
    }
    ~Harness() {
        flags_.Set(0, true);
        if (controller_->Opened()) controller_->Stop_new();
    }

    kav::model::TElementContainer& area() { return *page_.fPlayAreaList.front(); }
    TMCtrlScroll& scroll() { return static_cast<TMCtrlScroll&>(*controller_); }

    void OpenAndPlay() {
        ControllerOpenArgs args;
        args.aContainer = &area();
        args.playlist = &page_;
        args.d3dDevice = device_;
        controller_->Open(args);
        controller_->play();
    }

    // One frame of the renderer for the area's own entry (through the one drawing interface).
    QImage Frame() {
        QCoreApplication::processEvents();
        device_->SetRenderTarget(device_->GetBackBuffer());
        device_->Clear({}, 0xFF000000u);
        controller_->DrawEntry({kLeft, kTop, kW, kH, -1, false}, true);
        return kav::d3d::SurfaceToImage(*device_->GetBackBuffer()).copy(kLeft, kTop, kW, kH);
    }

    template <typename Pred>
    bool RunUntil(Pred done, int limit = 20000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
            std::this_thread::yield();
        }
        return done();
    }

    kav::win::ManualClock clock_;
    kav::testing::TempDir cache_;
    PlayStopFlags flags_{1};
    kav::model::ElementFactory factory_;
    kav::model::TPlayD3DBillList page_;
    ControllerEnvironment env_;
    std::shared_ptr<kav::d3d::SoftwareDevice> device_;
    std::unique_ptr<TAreaController> controller_;
};

}  // namespace kav::controllers::testing
