// Whole programs played on a renderer's play window: picture areas through the picture-and-text
// controller, program changes by the play timer, pause, stop, the urgent and empty checks and the
// play-list menu, a flash-text area that finds no movie beside a picture, with the presented frames
// read back from the image output.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "platform/win/guid.h"
#include "platform/win/messages.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/contract/placeholder_controller.h"
#include "player/controllers/contract/tests/null_area_controller.h"
#include "player/controllers/flashtext/mctrl_flashtext.h"
#include "player/controllers/pictext/mctrl_pictext.h"
#include "player/foundation/messages/main_window_messages.h"
#include "player/foundation/messages/play_window_messages.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/flashtext/flash_text_element.h"
#include "player/model/picture/picture_element.h"
#include "player/render/messages/render_messages.h"
#include "player/render/playback/program_playback.h"
#include "player/render/renderer/play_d3d_render.h"
#include "player/render/renderer/tests/renderer_fixture.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::render {
namespace {

using kav::controllers::ControllerEnvironment;
using kav::controllers::ControllerOpenArgs;
using testing::Args;
using testing::CapturedLog;
using testing::RunFrames;
using namespace std::chrono_literals;

// The usual screen of these tests, small so that frames are quick. A test that needs another size
// sets the fixture's fields before it calls Make.
constexpr int kScreenW = 64, kScreenH = 48;
// The colours are opaque and compared as whole ARGB values, so a pixel with the right colour but
// another alpha does not match.
constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kBlue = 0xFF0000FFu;
constexpr QRgb kBlack = 0xFF000000u;
constexpr QRgb kGreen = 0xFF00FF00u;

// Where the area of each program stands.
constexpr QRect kAreaA(8, 6, 24, 16);
// A covers x 8 to 31 and y 6 to 21, B covers x 36 to 55 and y 24 to 39. They share no pixel, so
// after a program change the centre of the area that left must be black.
constexpr QRect kAreaB(36, 24, 20, 16);

// A controller that records how it was stopped: with the screen's stop flag up or down.
class StopProbe final : public kav::controllers::testing::NullAreaController {
  public:
    StopProbe(const ControllerEnvironment& env, std::shared_ptr<std::vector<std::string>> log)
        : NullAreaController("1"), env_(env), log_(std::move(log)) {}
    // The line written here shows when the last owner lets go, so a test can check that a
    // controller is stopped before it is freed.
    ~StopProbe() override { log_->push_back("free " + identity_.fcaption); }
    void Open(const ControllerOpenArgs& args) override { opened_ = args; }
    void play() override { log_->push_back("play " + identity_.fcaption); }
    void pause() override { log_->push_back("pause " + identity_.fcaption); }
    // Reads the flag at the moment of the stop, for the screen named by the identity's Formid. The
    // log line therefore tells whether the flag was raised before the stop or not.
    void Stop_new() override {
        log_->push_back("stop " + identity_.fcaption +
                        (env_.StopFlagSet(identity_.Formid) ? " flag up" : " flag down"));
    }
    // Never finishes its area: programs change only by time.
    bool playover() const override { return false; }
    // Ignored, so nothing the renderer sets can make playover() true.
    void set_playover(bool) override {}
    const ControllerOpenArgs& opened() const { return opened_; }

  private:
    // Held by reference: the environment a probe is made with has to outlive it.
    const ControllerEnvironment& env_;
    std::shared_ptr<std::vector<std::string>> log_;
    ControllerOpenArgs opened_;
};

// A host form that records where it was put.
class RecordingHostForm final : public THostForm {
  public:
    void SetCaption(const std::string&) override {}
    void SetBounds(int left, int top, int width, int height) override {
        bounds = QRect(left, top, width, height);
    }
    // Moves the recorded rectangle and keeps its size, unlike SetBounds, which replaces both.
    void MoveTo(int left, int top) override { bounds.moveTo(left, top); }
    void SetPanelSize(int width, int height) override { panel = QSize(width, height); }
    void EmbedPlayWindow(QWindow*) override {}
    void ShowForm() override { visible = true; }
    void HideForm() override { visible = false; }
    bool IsFormVisible() const override { return visible; }
    QWindow* FormWindow() override { return nullptr; }
    // A fixed non-zero handle; no native window stands behind this form, and FormWindow() returns
    // null.
    int32_t Handle() const override { return 7; }
    void SetKeyTarget(uint64_t) override {}
    void SetLayer(kav::win::WindowLayer value) override { layer = value; }

    QRect bounds;
    QSize panel;
    bool visible = false;
    // Starts at a layer the placement test does not expect, so finding Below right after
    // construction proves that the renderer set it.
    kav::win::WindowLayer layer = kav::win::WindowLayer::Normal;
};

// Holds everything a renderer is given and builds it late: programs are added first and wait in
// pending_, then Make constructs the renderer and hands them over. Whatever shapes the renderer,
// such as the screen's place and size, has to be set before Make. Frames advance only when a test
// runs them, through ShowsAt or RunFrames, and posted messages arrive when events are processed.
class RendererPlaybackTest : public ::testing::Test {
  protected:
    RendererPlaybackTest() {
        elements_.Register("picture", [] { return std::make_unique<kav::model::TMPicText>(); });
        kav::controllers::RegisterPicTextController(pictext_);
        // Both factories serve the kind "picture", so the same programs can be played by the real
        // controller, which draws, or by the probe, which only records its calls.
        constexpr std::string_view kProbed[] = {"picture"};
        probes_.Register("1", kProbed, [this](const ControllerEnvironment& env) {
            return std::make_unique<StopProbe>(env, probeLog_);
        });
        // Stands in for the main window: keeps the wParam of each refresh message in order of
        // arrival, which is once events are processed.
        mainWindow_.Bind(kav::foundation::kMsgRefreshPlayButtons,
                         [this](kav::win::WParam wp, kav::win::LParam) {
                             refreshed_.push_back(static_cast<int>(wp));
                             return kav::win::LResult{0};
                         });
    }

    // A normal program with one picture area of one colour at `place`.
    kav::model::TPlayD3DBillList& AddProgram(const std::string& name, QRect place, QRgb colour,
                                             int kind = kav::model::kNormalProgram) {
        QImage image(place.width(), place.height(), QImage::Format_ARGB32);
        image.fill(colour);
        return AddPictureProgram(name, place, image, kind);
    }

    // A normal program with one picture area showing `image` at `place`.
    kav::model::TPlayD3DBillList& AddPictureProgram(const std::string& name, QRect place, const QImage& image,
                                                    int kind = kav::model::kNormalProgram) {
        // Built on the heap and passed on by pointer, so the reference returned here stays good
        // when the program moves from pending_ into the renderer's list.
        auto p = std::make_unique<kav::model::TPlayD3DBillList>(name, kind, clock_);
        p->FPlayUniqustr = kav::win::NewGuidText();
        p->FPlayMode = kav::model::kPlayFixedTime;
        // With the fixed-time mode this gives a play timer of 5000 ms, which
        // PlayTimerAlternatesTwoPrograms checks.
        p->FPlayTime = 5;
        auto area = std::make_unique<kav::model::TElementContainer>("picture", 0, 0, name, p->FPlayUniqustr,
                                                                    "area", place.x(), place.y(),
                                                                    place.width(), place.height(), elements_);
        area->SetECuniqulid(kav::win::NewGuidText());
        // The program names its zone by the area's id, so the id has to be set on the area before
        // it is copied here.
        p->FPlayZoneUsid = area->ECuniqulid();
        auto* e =
            dynamic_cast<kav::model::TMPicText*>(area->AddItem("m", "picture", "", kav::win::NewGuidText()));
        // The file takes the program's name, so programs within one test need different names: a
        // second "A" would overwrite the first one's picture. PNG keeps pixels exactly, which the
        // whole-colour comparisons rely on.
        const auto file = pictures_.path() / (name + ".png");
        image.save(QString::fromStdString(file.string()), "PNG");
        e->FFileStyle = kav::model::kPicPicture;
        e->FRealFileName = file.string();
        p->fPlayAreaList.push_back(std::move(area));
        // A plain pointer for looking up; ownership goes to pending_ and from there to the
        // renderer, so it is good only as long as that holder keeps the program.
        programs_.push_back(p.get());
        pending_.push_back(std::move(p));
        return *programs_.back();
    }

    // Builds the renderer from the fixture's state and gives it the waiting programs. Output,
    // clock, stop flags and the controller environment are replaced whatever `env` holds; its
    // other settings pass through. Playing is left to the test.
    TPlayD3DRender& Make(bool probes = false, RendererEnvironment env = {}) {
        env.output = RendererOutput::Image;
        env.clock = &clock_;
        env.stopFlags = &flags_;
        // A factory the test put into `env` wins; otherwise `probes` chooses between the recording
        // and the drawing controllers.
        if (env.controllerFactory == nullptr) env.controllerFactory = probes ? &probes_ : &pictext_;
        ControllerEnvironment c;
        c.clock = &clock_;
        c.stopFlags = &flags_;
        c.processMessages = [] { QCoreApplication::processEvents(); };
        c.cacheFolder = kav::model::CurrentAppContext().CacheFolderPath();
        c.random = std::make_shared<kav::foundation::ReseededRandomSource>();
        c.transitions = &transitions_;
        c.areaNullTime = 1;
        c.waitBound = 2s;
        env.controllerEnvironment = c;
        RendererCreateArgs args = Args(0, left_, top_, screenW_, screenH_);
        // Without this handle the refresh messages would not reach mainWindow_ and refreshed_
        // would stay empty.
        args.mainhandle = mainWindow_.handle();
        renderer_ = std::make_unique<TPlayD3DRender>(args, std::move(env));
        for (auto& p : pending_)
            renderer_->fPlayBillList().push_back(std::move(p));
        // The moved-from entries are null pointers; leaving them would put nulls into the list of
        // the next renderer made in the same test.
        pending_.clear();
        // The count is kept apart from the list, so it has to be set after the programs have been
        // moved in.
        renderer_->set_fPlayCount(static_cast<int32_t>(renderer_->fPlayBillList().size()));
        return *renderer_;
    }

    // Runs frames (and the main thread's events) until the pixel shows the colour.
    bool ShowsAt(QPoint at, QRgb colour) {
        // The condition does the stepping itself: it handles events, finishes one frame, then
        // reads it, so work posted just before can already count. That leaves the step function
        // empty. The null check comes first because no frame may have been presented yet, and
        // pixel() needs an image.
        return kav::testing::StepUntil(
            [&] {
                QCoreApplication::processEvents();
                RunFrames(*renderer_, 1);
                const QImage frame = renderer_->ImageOutput()->LastFrame();
                return !frame.isNull() && frame.pixel(at) == colour;
            },
            [] {});
    }

    // Reads the frame presented last and runs none, so it belongs after a successful ShowsAt or
    // RunFrames.
    QRgb PixelAt(QPoint at) { return renderer_->ImageOutput()->LastFrame().pixel(at); }

    // Weak pointers let a test watch the controllers without keeping them alive; expired() later
    // means that every owner has let go.
    std::vector<std::weak_ptr<kav::controllers::TAreaController>> ControllersNow() {
        std::vector<std::weak_ptr<kav::controllers::TAreaController>> out;
        for (auto& c : renderer_->Playback().Controllers())
            out.push_back(c);
        return out;
    }

    kav::testing::TempProgramFolder home_;
    kav::testing::TempDir pictures_;
    // Time stands still unless a test sets it, so tests fire the play timer by hand instead of
    // waiting for it.
    kav::win::ManualClock clock_;
    kav::controllers::PlayStopFlags flags_{1};
    kav::model::ElementFactory elements_;
    kav::controllers::ControllerFactory pictext_;
    // One transition: a fade.
    kav::foundation::TransitionList transitions_ = kav::foundation::TransitionList::Parse(
        R"({"TransitionVersion":"1","TransitionCount":1,
        "Transitionlist":[{"TransitionName":"A","Transitionindex":0}],
        "TransitionDirection":[{"Transitionindex":0,"Direction":[{"Name":"a","FxName":"fade"}]}]})");
    kav::controllers::ControllerFactory probes_;
    std::shared_ptr<std::vector<std::string>> probeLog_ = std::make_shared<std::vector<std::string>>();
    kav::win::MessageWindow mainWindow_;
    std::vector<int> refreshed_;
    std::vector<kav::model::TPlayD3DBillList*> programs_;
    std::vector<std::unique_ptr<kav::model::TPlayD3DBillList>> pending_;
    int left_ = 0;
    int top_ = 0;
    int screenW_ = kScreenW;
    int screenH_ = kScreenH;
    // Declared last so that it is destroyed first: the renderer was given pointers to the clock,
    // the flags and the factories above, and these must still exist while it shuts down.
    std::unique_ptr<TPlayD3DRender> renderer_;
};

// Also fixes the mode numbers the other tests use: 3 after playinit, 1 after playstart, and 0 once
// stopped.
TEST_F(RendererPlaybackTest, PictureAreaIsPresentedAtItsPlace) {
    AddProgram("A", kAreaA, kRed);
    auto& r = Make();
    r.playinit();
    EXPECT_EQ(r.fplaymode(), 3);
    r.playstart();
    EXPECT_EQ(r.fplaymode(), 1);
    EXPECT_FALSE(r.foperation());
    ASSERT_TRUE(ShowsAt(kAreaA.center(), kRed));
    // QRect's bottom right is the last pixel inside: for area A that is (31, 21). So (8, 6) and
    // (31, 21) must be red, while (7, 5) and (32, 22), one step outside, must be black.
    EXPECT_EQ(PixelAt(kAreaA.topLeft()), kRed);
    EXPECT_EQ(PixelAt(kAreaA.bottomRight()), kRed);
    EXPECT_EQ(PixelAt(kAreaA.topLeft() - QPoint(1, 1)), kBlack);
    EXPECT_EQ(PixelAt(kAreaA.bottomRight() + QPoint(1, 1)), kBlack);
    // The play state is shared with the thread that draws the frames, so the tests hold the frame
    // lock while they read it.
    auto lock = r.LockFrame();
    ASSERT_EQ(r.PlayState().FCommPlayCtrlList.size(), 1u);
    EXPECT_EQ(r.PlayState().FCommPlayCtrlList[0]->KindCode(), "1");
    EXPECT_TRUE(r.PlayState().bstartplay);
}

// The frame passes drawn by the band threads give the frame one thread gives, byte for byte: a
// translucent picture scaled into its area, the area laid over the screen, the program frame put on
// the play window and presented, on a screen large enough to be drawn in bands.
TEST_F(RendererPlaybackTest, BandThreadsDrawTheFrameOneThreadDraws) {
    screenW_ = 720;
    screenH_ = 400;
    const QRect place(13, 7, 700, 380);
    QImage picture(173, 97, QImage::Format_ARGB32);
    // The values vary over the whole picture, so a row drawn wrongly by one band changes the
    // result: red runs from 0 at x 0 to 255 at x 172, green likewise down to y 96, and alpha stays
    // between 60 and 255, which makes blending matter.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 255 / 172, y * 255 / 96, (x * y) % 256, 60 + (x + 2 * y) % 196));
    // The frame once the picture has come in and the program's frame stands still, drawn from the
    // start with the given number of threads.
    const auto settledFrame = [&](int threads) {
        // The thread count goes into the name, so each run has a program and a picture file of its
        // own.
        AddPictureProgram("A" + std::to_string(threads), place, picture);
        auto& r = Make();
        r.playinit();
        r.playstart();
        // The cast to a reference throws if the device is another kind, so the test cannot go on
        // with a thread count that was not applied.
        dynamic_cast<kav::d3d::SoftwareDevice&>(*r.getd3ddevice()).SetDrawThreads(threads);
        QImage frame;
        // The condition is tested against the copy taken before the latest frame: equal images
        // mean that one more frame changed nothing. The centre must also have left black, or the
        // still, empty frames before the picture comes in would count as settled.
        kav::testing::StepUntil(
            [&] {
                return !frame.isNull() && frame.pixel(place.center()) != kBlack &&
                       r.ImageOutput()->LastFrame() == frame;
            },
            [&] {
                QCoreApplication::processEvents();
                // A deep copy, so the comparison does not depend on what the output does with its
                // own image when the next frame is presented.
                frame = r.ImageOutput()->LastFrame().copy();
                RunFrames(r, 1);
            });
        // Holds at once when the loop ended by settling; if the wait ran out instead, this reports
        // which thread count was at work.
        EXPECT_EQ(r.ImageOutput()->LastFrame(), frame) << threads << " threads: the frame did not settle";
        // The flag goes up before the stop, as the main window does it, and comes down after the
        // renderer is gone, so the next run starts with a new renderer and a lowered flag.
        flags_.Set(0, true);
        r.playstop();
        renderer_.reset();
        flags_.Set(0, false);
        return frame;
    };
    // The one-thread frame is the reference. It must show something, since equal black frames
    // would prove nothing about the bands.
    const QImage one = settledFrame(1);
    ASSERT_NE(one.pixel(place.center()), kBlack);
    for (int threads : {2, 4})
        EXPECT_EQ(settledFrame(threads), one) << threads << " threads";
}

// True once the frame shows light pixels (the placeholder's white name) inside `area`.
bool ShowsNameIn(const QImage& frame, QRect area) {
    if (frame.isNull()) return false;
    // The bounds are inclusive because QRect's right and bottom are the last pixels inside.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = frame.pixel(x, y);
            // All three channels have to be above 128, so neither the red (255, 0, 0) nor the blue
            // (0, 0, 255) of the program pictures passes for the name.
            if (qRed(p) > 128 && qGreen(p) > 128 && qBlue(p) > 128) return true;
        }
    }
    return false;
}

// Both programs use the kind "picture", for which the factory has no controller: each must get a
// placeholder, yet the log may say so just once.
TEST_F(RendererPlaybackTest, AreaOfAKindWithoutControllerPlaysThePlaceholderLoggedOnce) {
    AddProgram("A", kAreaA, kRed);
    AddProgram("B", kAreaB, kBlue);
    CapturedLog log;
    RendererEnvironment env;
    env.logger = log.logger;
    kav::controllers::ControllerFactory none;  // no kind registered
    env.controllerFactory = &none;
    // The empty factory is kept because Make fills in a factory only where none was given.
    auto& r = Make(false, std::move(env));
    r.playinit();
    r.playstart();
    auto showsName = [&](QRect area) {
        return kav::testing::StepUntil(
            [&] {
                QCoreApplication::processEvents();
                RunFrames(r, 1);
                return ShowsNameIn(r.ImageOutput()->LastFrame(), area);
            },
            [] {});
    };
    ASSERT_TRUE(showsName(kAreaA));
    EXPECT_NE(PixelAt(kAreaA.center()), kRed);  // not the picture itself
    {
        auto lock = r.LockFrame();
        ASSERT_EQ(r.PlayState().FCommPlayCtrlList.size(), 1u);
        auto* placeholder =
            dynamic_cast<kav::controllers::TMCtrlPlaceholder*>(r.PlayState().FCommPlayCtrlList[0].get());
        ASSERT_NE(placeholder, nullptr);
        EXPECT_TRUE(placeholder->placeholderRunning());
    }
    // Fires the timer in place of the five seconds. The second program asks for the same missing
    // kind again, which is what puts the single log line to the test.
    r.Timer_Play().Fire();
    ASSERT_TRUE(showsName(kAreaB));
    EXPECT_FALSE(ShowsNameIn(r.ImageOutput()->LastFrame(), kAreaA));
    // Count compares whole lines, so a changed wording gives 0 here, and a line for each program
    // gives 2.
    EXPECT_EQ(log.Count("No controller plays areas of kind \"picture\"; they show the placeholder"), 1);
}

TEST_F(RendererPlaybackTest, FlashTextAreaWithoutItsMovieShowsNothingWhileTheOtherAreasPlay) {
    // No effect-movie library is loaded here: the flash-text area finds no movie for its element.
    kav::model::RegisterFlashTextKind(elements_);
    // Added to the factory that already serves pictures, so one renderer plays both areas with
    // their real controllers.
    kav::controllers::RegisterFlashTextController(pictext_);
    auto& program = AddProgram("A", kAreaA, kRed);
    // A second area in the same program, placed where B stands, so it plays at the same time as
    // the picture and does not overlap it.
    auto area = std::make_unique<kav::model::TElementContainer>("flashtext", 1, 0, "A", program.FPlayUniqustr,
                                                                "flash", kAreaB.x(), kAreaB.y(),
                                                                kAreaB.width(), kAreaB.height(), elements_);
    area->SetECuniqulid(kav::win::NewGuidText());
    // Both elements read this one list. It exists and has text, so what they lack is the movie and
    // not their input.
    const auto list = pictures_.path() / "flash.ofxt";
    std::ofstream(list) << R"({"TextList":"Hello","TextFontname":"DejaVu Sans","TextFontsize":12,)"
                        << R"("TextFontcolor":16777215})";
    // Two elements: the area moves from one failing element to the next frame after frame.
    for (const char* name : {"f1", "f2"}) {
        auto* element = dynamic_cast<kav::model::TMFlashText*>(
            area->AddItem(name, "flashtext", "", kav::win::NewGuidText()));
        ASSERT_NE(element, nullptr);
        element->SetRealFileName(list.string());
    }
    program.fPlayAreaList.push_back(std::move(area));
    CapturedLog log;
    RendererEnvironment env;
    env.logger = log.logger;
    auto& r = Make(false, std::move(env));
    r.playinit();
    r.playstart();
    ASSERT_TRUE(ShowsAt(kAreaA.center(), kRed));
    // Read after the picture has come in, so the black here belongs to a frame that was really
    // drawn.
    EXPECT_EQ(PixelAt(kAreaB.center()), kBlack);
    // Later frames, through the area's whole list and round again, still show the picture: the
    // failing area shows nothing and does not take the screen down.
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        RunFrames(r, 1);
        EXPECT_EQ(PixelAt(kAreaA.center()), kRed) << "frame " << i;
        EXPECT_EQ(PixelAt(kAreaB.center()), kBlack) << "frame " << i;
    }
    EXPECT_GE(log.Count("flashtext element 1: flash movie resource not found: FW_0"), 1);
    // Two lines for element 0 show that the area came round again: it failed on 0, went on to 1
    // and returned to 0.
    EXPECT_GE(log.Count("flashtext element 0: flash movie resource not found: FW_0"), 2);
}

// Two fires make a full round: index 0 to 1, then from the end of the list back to 0. After each
// the new area must show and the old one must be black.
TEST_F(RendererPlaybackTest, PlayTimerAlternatesTwoPrograms) {
    AddProgram("A", kAreaA, kRed);
    AddProgram("B", kAreaB, kBlue);
    auto& r = Make();
    r.playinit();
    r.playstart();
    ASSERT_TRUE(ShowsAt(kAreaA.center(), kRed));
    ASSERT_TRUE(r.Timer_Play().Active());
    EXPECT_EQ(r.Timer_Play().Interval(), 5000ms);

    r.Timer_Play().Fire();
    ASSERT_TRUE(ShowsAt(kAreaB.center(), kBlue));
    EXPECT_EQ(PixelAt(kAreaA.center()), kBlack);  // A's area is gone with its program
    EXPECT_EQ(r.Playback().curPlayListIndex, 1);
    EXPECT_TRUE(r.Timer_Play().Active());

    r.Timer_Play().Fire();
    ASSERT_TRUE(ShowsAt(kAreaA.center(), kRed));
    EXPECT_EQ(PixelAt(kAreaB.center()), kBlack);
    EXPECT_EQ(r.Playback().curPlayListIndex, 0);
    // No operation may be left open once the change is complete.
    EXPECT_FALSE(r.foperation());
}

TEST_F(RendererPlaybackTest, PauseHoldsTheTimersAndResumeRestartsThem) {
    AddProgram("A", kAreaA, kRed);
    AddProgram("B", kAreaB, kBlue);
    auto& r = Make();
    r.playinit();
    r.playstart();
    ASSERT_TRUE(ShowsAt(kAreaA.center(), kRed));
    // The address is kept so that the end of the test can tell a resumed controller from a newly
    // made one.
    auto* controller = r.Playback().ControllerAt(0);
    ASSERT_NE(controller, nullptr);

    r.playpause();
    EXPECT_TRUE(r.bpauseplay());
    EXPECT_TRUE(controller->Paused());
    EXPECT_FALSE(r.Timer_Play().Active());
    // Index 0 afterwards shows that the pause held the program even against this call.
    r.Timer_Play().Fire();  // a stopped timer does not fire
    EXPECT_EQ(r.Playback().curPlayListIndex, 0);

    r.playstart();  // start while paused resumes
    EXPECT_FALSE(r.bpauseplay());
    EXPECT_FALSE(controller->Paused());
    EXPECT_TRUE(r.Timer_Play().Active());
    EXPECT_EQ(r.Playback().ControllerAt(0), controller);  // the same program, not a new start
}

TEST_F(RendererPlaybackTest, StopFreesTheControllersAndReturnsToEditing) {
    AddProgram("A", kAreaA, kRed);
    auto& r = Make();
    r.playinit();
    r.playstart();
    ASSERT_TRUE(ShowsAt(kAreaA.center(), kRed));
    // Taken before the stop, because afterwards the list they come from is no longer there to ask.
    const auto controllers = ControllersNow();
    ASSERT_EQ(controllers.size(), 1u);
    // Set to something other than 0 so that the 0 found after the stop is a reset and not the
    // starting value.
    r.Selection().fnowselectlevel = 2;

    flags_.Set(0, true);  // the main window raises the flag before it stops a screen
    r.playstop();
    EXPECT_EQ(r.fplaymode(), 0);
    EXPECT_FALSE(r.foperation());
    EXPECT_EQ(r.Selection().fnowselectlevel, 0);
    // Checked without running another frame first: once playstop returns, neither the playback nor
    // the frame's state may hold the controller.
    EXPECT_TRUE(controllers[0].expired());
    EXPECT_FALSE(r.Timer_Play().Active());
    {
        auto lock = r.LockFrame();
        EXPECT_TRUE(r.PlayState().FCommPlayCtrlList.empty());
        EXPECT_TRUE(r.PlayState().playelements.empty());
    }
    EXPECT_TRUE(r.ScreenMove());
    RunFrames(r, 2);  // the edit pass runs on without the freed controllers
    EXPECT_EQ(PixelAt(kAreaA.center()), kBlack);
}

// Unlike the test above, nothing here raises the flag by hand, so "flag up" in the log can come
// only from the path of the menu message.
TEST_F(RendererPlaybackTest, StopFromTheMenuRaisesTheStopFlagBeforeStopping) {
    AddProgram("A", kAreaA, kRed);
    auto& r = Make(/*probes=*/true);
    // Posting only queues the message; the start happens while the events are processed. No
    // playinit is called here, so the menu start has to do without one.
    ASSERT_TRUE(kav::win::PostMessage(r.FWinHandle(), kMsgPlayStartMenu));
    QCoreApplication::processEvents();
    EXPECT_EQ(r.fplaymode(), 1);
    EXPECT_FALSE(r.foperation());
    ASSERT_EQ(r.Playback().ControllerCount(), 1u);
    const auto* probe = dynamic_cast<const StopProbe*>(r.Playback().ControllerAt(0));
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->opened().d3dDevice, r.getd3ddevice());
    EXPECT_NE(probe->opened().Parenthwnd, 0u);
    // The probe logs its caption, which is expected to be the area's unique id. It is read now for
    // the lines compared after the stop.
    const std::string id = r.fPlayBillList()[0]->fPlayAreaList[0]->ECuniqulid();
    // Drops the lines from the start, so the comparison below covers the stop alone.
    probeLog_->clear();

    ASSERT_TRUE(kav::win::PostMessage(r.FWinHandle(), kMsgPlayStopMenu));
    QCoreApplication::processEvents();
    // The order counts: a stop with the flag already up, then the freeing, and nothing in between.
    EXPECT_EQ(*probeLog_, (std::vector<std::string>{"stop " + id + " flag up", "free " + id}));
    EXPECT_EQ(r.fplaymode(), 0);
}

// One set of programs and the two answers expected of it: `spot` for hasspotpro and `null` for
// hasnullpro.
struct ProgramSetCase {
    const char* name;
    std::vector<int> kinds;       // one program per entry, each with one area
    std::vector<bool> withAreas;  // whether that program keeps its area
    bool spot;
    bool null;
};

class ProgramSetChecks : public RendererPlaybackTest, public ::testing::WithParamInterface<ProgramSetCase> {};

TEST_P(ProgramSetChecks, UrgentAndEmptyProjectsAreRecognised) {
    const ProgramSetCase& c = GetParam();
    for (size_t i = 0; i < c.kinds.size(); ++i) {
        auto& p = AddProgram("P" + std::to_string(i), kAreaA, kRed, c.kinds[i]);
        // AddProgram gives each program an area, so the empty ones are made by taking it away
        // again, before Make hands them over.
        if (!c.withAreas[i]) p.fPlayAreaList.clear();
    }
    auto& r = Make();
    // Both answers are asked before anything plays, so they have to come from the program list
    // alone.
    EXPECT_EQ(r.hasspotpro(), c.spot);
    EXPECT_EQ(r.hasnullpro(), c.null);
}

// The kind alone decides the urgent answer: an urgent program counts even without areas. A project
// is empty with no programs or when its one program has no area, so "emptyUrgent" is both. The
// case names become test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Projects, ProgramSetChecks,
    ::testing::Values(
        ProgramSetCase{"none", {}, {}, false, true},
        ProgramSetCase{"normal", {kav::model::kNormalProgram}, {true}, false, false},
        ProgramSetCase{"emptyNormal", {kav::model::kNormalProgram}, {false}, false, true},
        ProgramSetCase{
            "urgent", {kav::model::kNormalProgram, kav::model::kUrgentProgram}, {true, true}, true, false},
        ProgramSetCase{"emptyUrgent", {kav::model::kUrgentProgram}, {false}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererPlaybackTest, PlayListMenuChoosesAndSwitchesPrograms) {
    AddProgram("A", kAreaA, kRed);
    AddProgram("B", kAreaB, kBlue);
    auto& r = Make();
    // Starts by index without a playinit before it. The style becomes 1 and the play timer stays
    // off, so the chosen program does not give way to the next.
    r.playstart_memu_select(0);
    EXPECT_EQ(r.fplaymode(), 1);
    EXPECT_EQ(r.fplaymode_style(), 1);
    // Each item holds the program's name, its index and whether it is checked.
    EXPECT_EQ(r.PlayListMenu(), (std::vector<playback::PlayListItem>{{"A", 0, true}, {"B", 1, false}}));
    EXPECT_FALSE(r.Timer_Play().Active());  // a chosen program loops without the play timer
    ASSERT_TRUE(ShowsAt(kAreaA.center(), kRed));

    // The check mark moves during the click itself; the program follows when its posted message is
    // processed, which ShowsAt does. That is why the menu is compared before the picture.
    r.playlistmenuclick(1);
    EXPECT_EQ(r.PlayListMenu(), (std::vector<playback::PlayListItem>{{"A", 0, false}, {"B", 1, true}}));
    ASSERT_TRUE(ShowsAt(kAreaB.center(), kBlue));  // the posted change ran on the message window
    EXPECT_EQ(PixelAt(kAreaA.center()), kBlack);
    EXPECT_EQ(r.Playback().curPlayListIndex, 1);
    EXPECT_EQ(refreshed_, std::vector<int>{0});

    // Clicking the checked item while paused resumes.
    r.playselectpause();
    ASSERT_TRUE(r.bpauseplay());
    r.playlistmenuclick(1);
    EXPECT_FALSE(r.bpauseplay());
    EXPECT_FALSE(r.Timer_Play().Active());  // the chosen program still loops after the resume
    // The refresh message is posted too, so the second entry appears only after this.
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed_, (std::vector<int>{0, 0}));
    EXPECT_EQ(r.Playback().curPlayListIndex, 1);
}

// The setting, whether its file exists, and the colour that should fill the screen as a result.
struct NullPictureCase {
    const char* name;
    bool nullprobk;
    bool fileExists;
    QRgb shown;  // at the screen's centre in free time
};

class NullProgramPicture : public RendererPlaybackTest,
                           public ::testing::WithParamInterface<NullPictureCase> {
  protected:
    // Sets the clock to noon on 16 December 2026; tm_mon counts from 0 and tm_year from 1900. The
    // zone is fixed to UTC so that noon is also local noon on every machine, clear of the 01:00 to
    // 02:00 period set in the test.
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 11;
        t.tm_mday = 16;
        t.tm_hour = 12;
        clock_.SetNow(std::chrono::system_clock::from_time_t(timegm(&t)));
    }
};

TEST_P(NullProgramPicture, FreeTimeShowsThePictureOnlyWhenTheSettingIsOn) {
    const NullPictureCase& c = GetParam();
    auto& p = AddProgram("A", kAreaA, kRed);
    // Plays between 01:00 and 02:00 only: at noon nothing is scheduled.
    p.ftime_Period = true;
    p.ftime_Period_startHour = 1;
    p.ftime_Period_endHour = 2;
    const auto file = pictures_.path() / "free.png";
    // In the other case the path is still passed on but leads to no file, and the screen has to
    // stay black.
    if (c.fileExists) {
        // The picture is 8 by 8 and the screen 64 by 48, so green in the corners (0, 0) and (63,
        // 47) is possible only if it was stretched.
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(kGreen);
        image.save(QString::fromStdString(file.string()), "PNG");
    }
    RendererEnvironment env;
    env.settings.nullprobk = c.nullprobk;
    env.settings.nullprobkfile = file.string();
    auto& r = Make(false, std::move(env));
    r.playinit();
    r.playstart();
    EXPECT_TRUE(r.Playback().gshowfreepro);
    // No controller at all: the program exists but its period excludes noon, so nothing may be
    // started for it.
    EXPECT_EQ(r.Playback().ControllerCount(), 0u);
    // In free time the change thread asks for a change every 15 ms, which the test clock turns into
    // a spin that holds every frame off: the stop flag ends it, and its last request is served.
    ASSERT_NE(r.Playback().D3D_Prochange_THREAD(), nullptr);
    flags_.Set(0, true);
    ASSERT_TRUE(ShowsAt(QPoint(kScreenW / 2, kScreenH / 2), c.shown));
    EXPECT_EQ(PixelAt(QPoint(0, 0)), c.shown);  // stretched over the whole screen
    EXPECT_EQ(PixelAt(QPoint(kScreenW - 1, kScreenH - 1)), c.shown);
}

// Green needs both the setting and the file; either one missing gives black.
INSTANTIATE_TEST_SUITE_P(Settings, NullProgramPicture,
                         ::testing::Values(NullPictureCase{"pictureOn", true, true, kGreen},
                                           NullPictureCase{"missingFile", true, false, kBlack},
                                           NullPictureCase{"settingOff", false, true, kBlack}),
                         [](const auto& info) { return std::string(info.param.name); });

// A screen position and a desktop size, with the host form's place expected once play stops.
struct EditPlaceCase {
    const char* name;
    bool largeScreenEdit;
    int left, top;
    QRect desktop;
    bool screenMove;
    QRect bounds;  // of the host form
};

class EditWindowPlacement : public RendererPlaybackTest,
                            public ::testing::WithParamInterface<EditPlaceCase> {};

TEST_P(EditWindowPlacement, StopPlacesTheHostFormForEditing) {
    const EditPlaceCase& c = GetParam();
    left_ = c.left;
    top_ = c.top;
    // The renderer owns the form; this pointer is for looking only and is good while the renderer
    // lives.
    RecordingHostForm* form = nullptr;
    RendererEnvironment env;
    env.createHostForm = [&form] {
        auto f = std::make_unique<RecordingHostForm>();
        form = f.get();
        return f;
    };
    env.settings.largeScreenEdit = c.largeScreenEdit;
    env.desktop.rect = [&] { return c.desktop; };
    // With this on, the form goes above other windows for play and below them for editing, and the
    // test follows it through both.
    env.settings.desktopMost = true;
    auto& r = Make(false, std::move(env));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->layer, kav::win::WindowLayer::Below);  // the edit canvas
    r.playinit();
    EXPECT_EQ(form->layer, kav::win::WindowLayer::Above);
    // For play the form takes the whole screen rectangle, whatever the desktop's size; the cases
    // differ only after the stop.
    EXPECT_EQ(form->bounds, QRect(c.left, c.top, kScreenW, kScreenH));
    r.playstop();
    EXPECT_EQ(form->layer, kav::win::WindowLayer::Below);
    EXPECT_EQ(r.ScreenMove(), c.screenMove);
    EXPECT_EQ(form->bounds, c.bounds);
    if (!c.screenMove) {
        EXPECT_EQ(form->panel, QSize(kScreenW, kScreenH));  // the form scrolls over it
    }
}

// In "wider" the 64-pixel screen starts at the left edge of a 40-pixel desktop, so the form is cut
// to 40 and its height grows from 48 to 65. "taller" is the same turned round: height 30, width 64
// + 17 = 81. A screen that does not start at the edge, or the setting being off, leaves the full
// size even on a desktop that is too small.
INSTANTIATE_TEST_SUITE_P(
    Screens, EditWindowPlacement,
    ::testing::Values(
        EditPlaceCase{"fits", true, 0, 0, QRect(0, 0, 800, 600), true, QRect(0, 0, kScreenW, kScreenH)},
        EditPlaceCase{"settingOff", false, 0, 0, QRect(0, 0, 40, 30), true, QRect(0, 0, kScreenW, kScreenH)},
        EditPlaceCase{"wider", true, 0, 5, QRect(0, 0, 40, 600), false, QRect(0, 5, 40, kScreenH + 17)},
        EditPlaceCase{"taller", true, 5, 0, QRect(0, 0, 800, 30), false, QRect(5, 0, kScreenW + 17, 30)},
        EditPlaceCase{"widerNotAtEdge", true, 3, 0, QRect(0, 0, 40, 600), true,
                      QRect(3, 0, kScreenW, kScreenH)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererPlaybackTest, BannerIsShownOverPlayAndStoppedAndCounted) {
    ControllerEnvironment bannerEnv;
    // The probe keeps a reference to this environment, which therefore has to stay until the
    // banner is freed.
    bannerEnv.stopFlags = &flags_;
    kav::win::WindowHandle openedOn = 0;
    RendererEnvironment env;
    env.createBanner = [&](kav::win::WindowHandle playWindow, std::shared_ptr<kav::d3d::Device> device) {
        openedOn = playWindow;
        // renderer_ is still null while Make constructs it, so the comparison allows for a call
        // that early.
        EXPECT_EQ(device, renderer_ ? renderer_->getd3ddevice() : nullptr);
        auto banner = std::make_shared<StopProbe>(bannerEnv, probeLog_);
        // Formid 9 is wrong on purpose: the renderer has to put the screen's own index, 0, in its
        // place, which is checked below.
        banner->SetIdentity({.fcaption = "banner", .Formid = 9, .fPlayZoneUsid = "", .ProCount = 1});
        return banner;
    };
    auto& r = Make(false, std::move(env));
    // The counter is shared beyond this renderer, so the test compares differences and not fixed
    // numbers.
    const int32_t stoppedBefore = gnotifistopcount();
    r.playnotifi_info();
    EXPECT_NE(openedOn, 0u);
    EXPECT_TRUE(r.bnotifi());
    {
        auto lock = r.LockFrame();
        ASSERT_TRUE(r.PlayState().bnotifi);
        ASSERT_NE(r.PlayState().notification, nullptr);
        EXPECT_EQ(r.PlayState().notification->Identity().Formid, 0);  // the screen's own index
    }
    EXPECT_EQ(*probeLog_, std::vector<std::string>{"play banner"});

    r.stopnotifi_info();
    EXPECT_FALSE(r.bnotifi());
    // "flag down" shows that ending a banner leaves the screen's stop flag alone. The freeing is
    // already logged, so no frame state still holds the banner.
    EXPECT_EQ(*probeLog_, (std::vector<std::string>{"play banner", "stop banner flag down", "free banner"}));
    {
        auto lock = r.LockFrame();
        EXPECT_EQ(r.PlayState().notification, nullptr);
    }
    EXPECT_EQ(gnotifistopcount(), stoppedBefore + 1);
    r.stopnotifi_info();  // without a banner it still counts
    EXPECT_EQ(gnotifistopcount(), stoppedBefore + 2);
}

// Sends both messages to the play window's procedure, where the banner test above calls the
// renderer directly; the banner's end must leave the same log and count.
TEST_F(RendererPlaybackTest, PlayWindowProcedureEndsTheBannerOn5025AndTakesTheChangeRequestOn2045) {
    ControllerEnvironment bannerEnv;
    bannerEnv.stopFlags = &flags_;
    kav::win::WindowHandle openedOn = 0;
    RendererEnvironment env;
    env.createBanner = [&](kav::win::WindowHandle playWindow, std::shared_ptr<kav::d3d::Device>) {
        openedOn = playWindow;
        auto banner = std::make_shared<StopProbe>(bannerEnv, probeLog_);
        banner->SetIdentity({.fcaption = "banner", .Formid = 9, .fPlayZoneUsid = "", .ProCount = 1});
        return banner;
    };
    auto& r = Make(false, std::move(env));
    r.playnotifi_info();
    // The banner posts its end to the handle it was opened on: the play window's procedure.
    ASSERT_EQ(openedOn, r.PlayWindowProcHandle());
    const int32_t stoppedBefore = gnotifistopcount();
    ASSERT_TRUE(kav::win::PostMessage(openedOn, kav::foundation::kMsgPlayWindowNotificationDone, 1, 0));
    QCoreApplication::processEvents();
    EXPECT_FALSE(r.bnotifi());
    EXPECT_EQ(*probeLog_, (std::vector<std::string>{"play banner", "stop banner flag down", "free banner"}));
    EXPECT_EQ(gnotifistopcount(), stoppedBefore + 1);

    {
        auto lock = r.LockFrame();
        EXPECT_EQ(r.PlayState().bchangepro, 0);
    }
    ASSERT_TRUE(
        kav::win::PostMessage(r.PlayWindowProcHandle(), kav::foundation::kMsgPlayWindowChangeProgram));
    QCoreApplication::processEvents();
    // The request has to show in two places: in the playback and in the state the frames read. The
    // test releases no frame in between.
    EXPECT_TRUE(r.Playback().bchangepro);
    auto lock = r.LockFrame();
    EXPECT_EQ(r.PlayState().bchangepro, 1);
}

TEST_F(RendererPlaybackTest, ProgramMusicIsMadeForTheRendererWindowAndAdvancesOnTrackEnd) {
    auto& p = AddProgram("A", kAreaA, kRed);
    // Two tracks are enough to see both the step forward and the return to the first.
    p.FBackMusicList = {"one.mp3", "two.mp3"};
    p.FBackMusicvol = 40;
    kav::win::WindowHandle musicTarget = 0;
    std::vector<std::string> played;
    RendererEnvironment env;
    // The callback receives the window that track-end messages must go to, and the hook it returns
    // records file and volume instead of playing them.
    env.createMusic = [&](kav::win::WindowHandle rendererWindow) {
        musicTarget = rendererWindow;
        playback::MusicHooks hooks;
        hooks.play = [&](const std::string& file, int32_t volume) {
            played.push_back(file + " " + std::to_string(volume));
        };
        return hooks;
    };
    auto& r = Make(/*probes=*/true, std::move(env));
    // Checked before the start: the music player is made along with the renderer, not when a
    // program first plays.
    EXPECT_EQ(musicTarget, r.FWinHandle());
    r.playstart();
    EXPECT_EQ(played, std::vector<std::string>{"one.mp3 40"});
    // The player tells the renderer that a track ended.
    ASSERT_TRUE(kav::win::PostMessage(musicTarget, kMsgMusicPieceEnded));
    QCoreApplication::processEvents();
    ASSERT_TRUE(kav::win::PostMessage(musicTarget, kMsgMusicPieceEnded));
    QCoreApplication::processEvents();
    // Two track ends give three plays: one, two and one again, each at the program's volume of 40.
    EXPECT_EQ(played, (std::vector<std::string>{"one.mp3 40", "two.mp3 40", "one.mp3 40"}));
}

// Frees the project in the middle of play, without a stop first, so leaving play has to be part of
// freeproject.
TEST_F(RendererPlaybackTest, FreeprojectLeavesPlayAndEmptiesTheList) {
    AddProgram("A", kAreaA, kRed);
    AddProgram("B", kAreaB, kBlue);
    auto& r = Make();
    r.playinit();
    r.playstart();
    ASSERT_TRUE(ShowsAt(kAreaA.center(), kRed));
    const auto controllers = ControllersNow();
    // Points at a program that is about to be destroyed, so the selection must be null afterwards
    // or it would dangle.
    r.Selection().fselPlay = r.fPlayBillList()[1].get();
    r.freeproject();
    EXPECT_EQ(r.fplaymode(), 0);
    EXPECT_TRUE(controllers[0].expired());
    EXPECT_TRUE(r.fPlayBillList().empty());
    EXPECT_EQ(r.fPlayCount(), 0);
    EXPECT_EQ(r.Selection().fselPlay, nullptr);
    // Nothing in this test raised the flag, so freeproject did it itself.
    EXPECT_TRUE(flags_.IsSet(0));
}

}  // namespace
}  // namespace kav::render
