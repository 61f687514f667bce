#pragma once
// A program page with a picture-and-text area, its page packs, a device and the controller, and the
// renderer's frame loop, the area's threads on a clock that moves one frame period with every frame.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/d3d/d3dx.h"
#include "platform/d3d/software_device.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/testing/area_rig.h"
#include "player/controllers/contract/testing/paced_clock.h"
#include "player/controllers/pictext/mctrl_pictext.h"
#include "player/layers/sequence/tests/pack_fixture.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/picture/picture_element.h"

namespace kav::controllers::testing {

constexpr int kScreen = 64;
constexpr int kW = 40, kH = 30;
constexpr int kLeft = 8, kTop = 10;
constexpr QRgb kPages[2][2] = {{0xFFFF0000u, 0xFF00FF00u}, {0xFF0000FFu, 0xFFFFFF00u}};
constexpr QRgb kBackdrop = 0xFF808080u;

inline kav::foundation::TransitionList FadeList() {
    return kav::foundation::TransitionList::Parse(R"({"TransitionVersion":"1","TransitionCount":2,
        "Transitionlist":[{"TransitionName":"A","Transitionindex":0},{"TransitionName":"B","Transitionindex":1}],
        "TransitionDirection":[{"Transitionindex":0,"Direction":[{"Name":"a","FxName":"fade"}]},
          {"Transitionindex":1,"Direction":[{"Name":"a","FxName":"fade"}]}]})");
}

struct PlaySetup {
    int32_t mode = 2;
    bool governing = true;
    int32_t zoneTimes = 1;
    int32_t mainTimes = 1;
    int32_t proCount = 1;
    int32_t areas = 1;
    int32_t elements = 2;
    int32_t alpha = 100;
    // "text" or "cell" areas get `elements` elements with their packs made here; the picture area
    // kinds get none (the test adds its own).
    std::string areaType = "text";
};

// One program page with a text, cell or picture area (and further empty areas), its page packs, a
// device and the
// controller, and the renderer's frame loop. The area's threads run on a clock that moves one frame
// period with every frame drawn.
class Harness : ProgramHome, public AreaRig {
  public:
    explicit Harness(const PlaySetup& s) {
        const bool pages = s.areaType == "text" || s.areaType == "cell";
        if (pages)
            factory_.Register(s.areaType, [] { return std::make_unique<kav::model::TElement>(); });
        else
            kav::model::RegisterPictureKind(factory_);
        page_.FPlayMode = s.mode;
        page_.FPlayZoneTimes = s.zoneTimes;
        page_.FPlayMainTimes = s.mainTimes;
        page_.FPlayZoneUsid = s.governing ? "area-0" : "area-other";
        for (int a = 0; a < s.areas; ++a)
            AddArea(s.areaType, a, kLeft, kTop, kW, kH).SetECuniqulid("area-" + std::to_string(a));
        area().SetAlpha(s.alpha);
        area().SetPName("Area one");
        for (int e = 0; pages && e < s.elements; ++e) {
            const std::string id = "elem" + std::to_string(e);
            PagedElement(area().AddItem("e" + std::to_string(e), s.areaType, "pid", id));
            WritePack(id + (s.areaType == "text" ? ".txfpic" : ".txcpic"),
                      {kPages[e % 2][0], kPages[e % 2][1]});
        }
        transitions_ = FadeList();
        env_.processMessages = [this] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) {
                QCoreApplication::processEvents();
            } else if (raiseStopOnPumpAfterPlayOver_ && controller_->playover()) {
                // The renderer's stop arrives while the area waits after its play-over.
                flags_.Set(0, true);
            }
        };
        env_.clock = &frameClock_;
        frameClock_.SetPump([] { QCoreApplication::processEvents(); });
        env_.cacheFolder = cache_.path();
        env_.transitions = &transitions_;
        env_.random = std::make_shared<kav::foundation::ReseededRandomSource>();
        env_.framePeriod = 100;
        env_.areaNullTime = 1;
        env_.waitBound = std::chrono::hours(1000);
        CreateController(kScreen, s.areaType, RegisterPicTextController, s.proCount);
    }

    // The element enters its pages with the fade, 16 per frame, and holds each for a second.
    static kav::model::TElement* PagedElement(kav::model::TElement* element) {
        element->SetStunt(1);
        element->SetSpeed(2);
        element->SetInterval(1);
        return element;
    }
    // A page pack in the page-cache folder of one area-sized page of each colour.
    void WritePack(const std::string& name, const std::vector<QRgb>& colours) {
        std::vector<QImage> pages;
        for (QRgb colour : colours)
            pages.push_back(kav::layers::testing::SolidPage(kW, kH, colour));
        kav::layers::testing::WritePack(cache_.path() / name, pages);
    }

    // The controller reaches transitions_ and raiseStopOnPumpAfterPlayOver_: it stops before they go.
    ~Harness() { StopController(); }

    TMCtrlPicText& pictext() { return static_cast<TMCtrlPicText&>(*controller_); }
    TAreaController& controller() { return *controller_; }

    // One frame of the renderer for the area's own entry, a frame period after the last; answers the
    // colour at the area's centre.
    QRgb Frame() {
        EXPECT_TRUE(frameClock_.Advance(std::chrono::milliseconds(env_.framePeriod)))
            << "a thread of the area did not come back to its sleep";
        QCoreApplication::processEvents();
        ClearFrame(kBackdrop);
        controller_->setcopyinfo({kLeft, kTop, kW, kH, -1, false});
        controller_->refreshfinalposition(kLeft, kTop);
        controller_->draw2DSence(true);
        ++frames_;
        return BackBufferImage().pixel(kLeft + kW / 2, kTop + kH / 2);
    }

    // Draws frames until `done` holds; false when it did not before the test deadline.
    template <typename Pred>
    bool RunUntil(Pred done) {
        return PumpUntil(done, [this] { NotePage(Frame()); });
    }

    // A page counts once a frame shows exactly its colour (a frame between pages shows a blend or the
    // backdrop).
    void NotePage(QRgb c) {
        if (std::find(std::begin(kPages[0]), std::end(kPages[0]), c) != std::end(kPages[0]) ||
            std::find(std::begin(kPages[1]), std::end(kPages[1]), c) != std::end(kPages[1])) {
            if (seen_.empty() || seen_.back() != c) seen_.push_back(c);
        }
    }

    // Plays until the controller has come back to element 0 from the last element (one whole loop),
    // or until the area has stopped on its last element.
    bool RunOneLoop() {
        bool wasLast = false;
        return RunUntil([&] {
            const int id = pictext().fplayid();
            if (id >= 1) wasLast = true;
            return (wasLast && id == 0 && pictext().FOneElementBusy()) || pictext().AtListEnd();
        });
    }

    // Time the area's clock has moved since the harness was made.
    std::chrono::nanoseconds Elapsed() const { return frameClock_.Elapsed(); }

    PacedClock frameClock_;
    kav::foundation::TransitionList transitions_;
    std::vector<QRgb> seen_;
    int frames_ = 0;
    std::atomic<bool> raiseStopOnPumpAfterPlayOver_{false};
};

}  // namespace kav::controllers::testing
