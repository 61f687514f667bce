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
#include "player/controllers/contract/testing/area_rig.h"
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
    int32_t width = kW;
    int32_t height = kH;
    int32_t border = 0;
    int32_t borderColour = 0;  // a GDI colour
    std::string name = "Area one";
};

class Harness : public AreaRig {
  public:
    explicit Harness(const AreaSetup& s) : setup_(s) {
        kav::model::RegisterSingleLineKind(factory_);
        page_.FPlayMode = 2;
        page_.FPlayMainTimes = 1;
        page_.FPlayZoneUsid = "area-0";
        AddArea(s.type, 0, kLeft, kTop, s.width, s.height);
        area().SetECuniqulid("area-0");
        area().SetBorderWidth(s.border);
        area().SetBorderColor(s.borderColour);
        area().SetPName(s.name);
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
        env_.processMessages = [] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                QCoreApplication::processEvents();
        };
        env_.cacheFolder = cache_.path();
        env_.framePeriod = 40;
        env_.waitBound = std::chrono::hours(1000);
        CreateController(kScreen, s.type, s.registerKind, s.proCount);
    }

    const AreaSetup setup_;

    TMCtrlScroll& scroll() { return static_cast<TMCtrlScroll&>(*controller_); }

    // One frame of the renderer for the area's own entry (through the one drawing interface); answers
    // the area's part of the frame.
    QImage Frame() {
        QCoreApplication::processEvents();
        return DrawEntryFrame(kLeft, kTop, setup_.width, setup_.height, 0xFF000000u)
            .copy(kLeft, kTop, setup_.width, setup_.height);
    }
    // The same for a further entry that shows the area again at (left, top).
    QImage CopyFrame(int left, int top) {
        QCoreApplication::processEvents();
        return DrawEntryFrame(left, top, setup_.width, setup_.height, 0xFF000000u, false)
            .copy(left, top, setup_.width, setup_.height);
    }

    template <typename Pred>
    bool RunUntil(Pred done) {
        return PumpUntil(done, [this] { Frame(); });
    }
};

}  // namespace kav::controllers::testing
