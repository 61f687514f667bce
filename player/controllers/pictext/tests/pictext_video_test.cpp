// Video elements of a picture area, played through the real video texture on small generated clips.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/pictext/mctrl_pictext.h"
#include "player/controllers/pictext/tests/pictext_harness.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/picture/picture_element.h"
#include "player/model/weather/tests/loopback_http_server.h"
#include "testing/quarters.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;

constexpr int kW = 32, kH = 32;

// The colour a clip's pixel shows, within what the video coding changes.
std::string ColourName(QRgb c) {
    return kav::testing::QuarterColourName(c, 47);
}

// How the area and its page are set up.
struct AreaSetup {
    int32_t width = kW;
    int32_t height = kH;
    int32_t rotate = 0;
    int32_t proCount = 1;
    int32_t mainTimes = 1;
    // Runs for every element once its file is set.
    std::function<void(kav::model::TMPicText&)> element = nullptr;
};

class PicTextVideo : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { dir_ = std::make_unique<kav::testing::TempDir>(); }
    static void TearDownTestSuite() { dir_.reset(); }

    // Runs the ffmpeg command line with `arguments` (the output file last) unless `name` exists; answers
    // the file's path.
    static std::string Made(const std::string& name, QStringList arguments) {
        const auto path = dir_->path() / name;
        if (!std::filesystem::exists(path)) {
            QProcess ffmpeg;
            arguments.prepend("error");
            arguments.prepend("-loglevel");
            arguments.prepend("-y");
            arguments << QString::fromStdString(path.string());
            ffmpeg.start("/usr/bin/ffmpeg", arguments);
            EXPECT_TRUE(ffmpeg.waitForFinished(60000));
            EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        }
        return path.string();
    }

    // A one-second clip (or a short GIF) of one colour.
    static std::string Clip(const std::string& name, const std::string& colour) {
        QStringList arguments{"-f", "lavfi", "-i",
                              QString::fromStdString("color=c=" + colour + ":size=32x32:rate=10")};
        if (name.ends_with(".gif"))
            arguments << "-t"
                      << "0.3";
        else
            arguments << "-t"
                      << "1"
                      << "-c:v"
                      << "libx264"
                      << "-pix_fmt"
                      << "yuv420p";
        return Made(name, arguments);
    }

    void Build(const std::vector<std::string>& files, const AreaSetup& setup = {}) {
        setup_ = setup;
        kav::model::RegisterPictureKind(factory_);
        page_ = std::make_unique<kav::model::TPlayD3DBillList>("program", 1, clock_);
        page_->FPlayMode = 2;
        page_->FPlayMainTimes = setup.mainTimes;
        page_->fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            "video", 0, 0, "program", "pid", "area", 0, 0, setup.width, setup.height, factory_));
        auto& area = *page_->fPlayAreaList.front();
        area.SetECuniqulid("area-0");
        area.SetRotate(setup.rotate);
        for (size_t i = 0; i < files.size(); ++i) {
            auto* e = dynamic_cast<kav::model::TMPicText*>(
                area.AddItem("v" + std::to_string(i), "video", "pid", "vid" + std::to_string(i)));
            ASSERT_NE(e, nullptr);
            e->FFileStyle = files[i].ends_with(".gif") ? kav::model::kPicGif : kav::model::kPicVideo;
            e->FRealFileName = files[i];
            e->SetInterval(0);
            if (setup.element) setup.element(*e);
        }
        transitions_ = testing::FadeList();
        env_.transitions = &transitions_;
        env_.random = std::make_shared<kav::foundation::ReseededRandomSource>();
        // The decoder plays the clips at their own pace, so the controller's threads poll in real time.
        env_.clock = &kav::win::SystemClock();
        env_.stopFlags = &flags_;
        env_.logInfo = [this](std::string_view text) {
            std::lock_guard guard(logMutex_);
            log_.emplace_back(text);
        };
        env_.processMessages = [] {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                QCoreApplication::processEvents();
        };
        env_.videoLoadBefore = true;
        env_.waitBound = std::chrono::seconds(20);
        device_ = kav::d3d::SoftwareDevice::Create({64, 64, kav::d3d::Format::A8R8G8B8, nullptr});
        device_->SetRenderStates(kav::d3d::RenderStates::Player());
        ControllerFactory factory;
        RegisterPicTextController(factory);
        controller_ = factory.CreateForElementType("video", env_);
        controller_->SetIdentity({"area-0", 0, "area-0", setup.proCount});
        ControllerOpenArgs args;
        args.aContainer = &area;
        args.playlist = page_.get();
        args.d3dDevice = device_;
        controller_->Open(args);
        controller_->play();
    }

    void TearDown() override {
        if (controller_) {
            flags_.Set(0, true);
            controller_->Stop_new();
            controller_.reset();
        }
    }

    TMCtrlPicText& pictext() { return static_cast<TMCtrlPicText&>(*controller_); }
    kav::model::TMPicText& element(int i) {
        return dynamic_cast<kav::model::TMPicText&>(*page_->fPlayAreaList.front()->ElementList[i].element);
    }

    // Draws frames until `done` holds (bounded: the decoder runs on its own threads in real time).
    bool FramesUntil(const std::function<bool()>& done) {
        return kav::testing::StepUntil(done, [this] {
            QCoreApplication::processEvents();
            DrawFrame();
            std::this_thread::sleep_for(2ms);
        });
    }

    // One frame of the renderer for the area's own entry, on a black frame; answers the frame.
    QImage DrawFrame() {
        device_->SetRenderTarget(device_->GetBackBuffer());
        device_->Clear({}, 0xFF000000u);
        controller_->setcopyinfo({0, 0, setup_.width, setup_.height, -1, false});
        controller_->refreshfinalposition(0, 0);
        controller_->draw2DSence(true);
        frame_ = kav::d3d::SurfaceToImage(*device_->GetBackBuffer());
        return frame_;
    }
    // The name of the colour at the centre of the area in the last frame drawn.
    std::string Centre() const { return ColourName(frame_.pixel(setup_.width / 2, setup_.height / 2)); }
    // Position of the `nth` log line (from 0) that starts with `prefix` and ends with `file`, or -1.
    int LogIndex(const std::string& prefix, const std::string& file, int nth = 0) {
        std::lock_guard guard(logMutex_);
        for (size_t i = 0; i < log_.size(); ++i) {
            const auto& line = log_[i];
            if (line.rfind(prefix, 0) == 0 && line.ends_with(file) && nth-- == 0) return static_cast<int>(i);
        }
        return -1;
    }
    int CountLines(const std::string& prefix, const std::string& file) {
        std::lock_guard guard(logMutex_);
        return static_cast<int>(std::count_if(log_.begin(), log_.end(), [&](const std::string& line) {
            return line.rfind(prefix, 0) == 0 && line.ends_with(file);
        }));
    }

    static inline std::unique_ptr<kav::testing::TempDir> dir_;
    kav::testing::TempProgramFolder program_;
    AreaSetup setup_;
    QImage frame_;
    kav::foundation::TransitionList transitions_;
    kav::win::ManualClock clock_;
    PlayStopFlags flags_{1};
    kav::model::ElementFactory factory_;
    std::unique_ptr<kav::model::TPlayD3DBillList> page_;
    ControllerEnvironment env_;
    std::shared_ptr<kav::d3d::SoftwareDevice> device_;
    std::unique_ptr<TAreaController> controller_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

TEST_F(PicTextVideo, SecondVideoIsOpenedWhileTheFirstPlaysAndStartsWhenItEnds) {
    const std::string first = Clip("first.mp4", "red");
    const std::string second = Clip("second.mp4", "blue");
    Build({first, second});
    ASSERT_TRUE(FramesUntil([&] { return pictext().fplayid() == 1 && pictext().FOneElementBusy(); }));
    const int firstOpened = LogIndex("load ok:", first);
    const int secondOpened = LogIndex("load ok:", second);
    const int firstFreed = LogIndex("destory ok:", first);
    ASSERT_GE(firstOpened, 0);
    ASSERT_GE(secondOpened, 0);
    ASSERT_GE(firstFreed, 0);
    EXPECT_LT(firstOpened, secondOpened);
    EXPECT_LT(secondOpened, firstFreed);           // opened in advance, before the first video ended
    EXPECT_EQ(CountLines("load ok:", second), 1);  // and not opened again at its turn
    EXPECT_NE(element(0).Fthreadid, element(1).Fthreadid);
    // The second video plays to its end and closes the list.
    EXPECT_TRUE(FramesUntil([&] { return controller_->playover(); }));
    EXPECT_GE(LogIndex("destory ok:", second), 0);
}

TEST_F(PicTextVideo, UnopenableFileIsLoggedAndTheAreaGoesOn) {
    const std::string missing = (dir_->path() / "missing.mp4").string();
    const std::string second = Clip("second.mp4", "blue");
    Build({missing, second});
    ASSERT_TRUE(FramesUntil([&] { return LogIndex("load ok:", second) >= 0 && pictext().fplayid() == 1; }));
    EXPECT_GE(LogIndex("load error:", missing), 0);
    EXPECT_EQ(LogIndex("load ok:", missing), -1);
}

// A list whose every video fails to open is tried again only after a pause: not opened, logged and
// failed many times a second.
TEST_F(PicTextVideo, ListOfUnopenableFilesWaitsBeforeTryingAgain) {
    const std::string first = (dir_->path() / "gone-1.mp4").string();
    const std::string second = (dir_->path() / "gone-2.mp4").string();
    Build({first, second});
    ASSERT_TRUE(FramesUntil([&] { return CountLines("load error:", second) >= 1; }));
    const auto oneSecondOn = std::chrono::steady_clock::now() + 1s;
    FramesUntil([&] { return std::chrono::steady_clock::now() >= oneSecondOn; });
    EXPECT_EQ(CountLines("load error:", first), 1);
    EXPECT_EQ(CountLines("load error:", second), 1);
}

TEST_F(PicTextVideo, GifElementPlaysThroughItsLayerAndTheAreaGoesOn) {
    const std::string gif = Clip("green.gif", "green");
    const std::string second = Clip("second.mp4", "blue");
    Build({gif, second});
    ASSERT_TRUE(pictext().FHasGif());
    ASSERT_TRUE(FramesUntil([&] { return pictext().fcurplaystyle() == kav::model::kPicGif; }));
    // The GIF's frames replace the area's kept picture, then the video comes next.
    ASSERT_TRUE(FramesUntil([&] { return pictext().fplayid() == 1; }));
    ASSERT_TRUE(FramesUntil([&] { return LogIndex("load ok:", second) >= 0; }));
    EXPECT_TRUE(pictext().original_Texture() != nullptr);
}

struct TurnCase {
    int32_t rotate;
    // What the area's top-left, top-right, bottom-right and bottom-left quarters show.
    std::array<std::string, 4> quarters;
};

class PicTextVideoTurn : public PicTextVideo, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(PicTextVideoTurn, VideoQuadTurnsThePictureByTheAreaRotation) {
    const TurnCase& c = GetParam();
    const auto picture = dir_->path() / "quarters.png";
    kav::testing::QuarterPicture(32).save(QString::fromStdString(picture.string()));
    const std::string clip = Made(
        "quarters.mp4", {"-loop", "1", "-framerate", "10", "-i", QString::fromStdString(picture.string()),
                         "-t", "1", "-c:v", "libx264", "-pix_fmt", "yuv420p"});
    // A wide area: a quarter turn lays the picture's height along the area's width.
    Build({clip}, {.width = 48, .height = 32, .rotate = c.rotate});
    std::array<std::string, 4> shown;
    ASSERT_TRUE(FramesUntil([&] {
        if (frame_.isNull()) return false;
        shown = kav::testing::QuartersShown(frame_, QRect(0, 0, 48, 32), 47);
        return std::none_of(shown.begin(), shown.end(),
                            [](const std::string& name) { return name == "black" || name == "other"; });
    })) << ::testing::PrintToString(shown);
    EXPECT_EQ(shown, c.quarters) << "rotation " << c.rotate;
}

INSTANTIATE_TEST_SUITE_P(Codes, PicTextVideoTurn,
                         ::testing::Values(TurnCase{0, {"red", "green", "blue", "white"}},
                                           TurnCase{1, {"white", "blue", "green", "red"}},
                                           TurnCase{2, {"white", "red", "green", "blue"}},
                                           TurnCase{3, {"green", "blue", "white", "red"}}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                             return "Rotation" + std::to_string(info.param.rotate);
                         });

TEST_F(PicTextVideo, LastVideoOpensTheFirstInAdvanceWhenTheListStartsAgain) {
    const std::string first = Clip("first.mp4", "red");
    const std::string second = Clip("second.mp4", "blue");
    // Two programs, so that the list ends and starts again at its first video.
    Build({first, second}, {.proCount = 2, .mainTimes = 3});
    ASSERT_TRUE(FramesUntil([&] { return LogIndex("destory ok:", second) >= 0; }));
    const int reopened = LogIndex("load ok:", first, 1);
    ASSERT_GE(reopened, 0) << "the first video was not opened again";
    EXPECT_LT(reopened, LogIndex("destory ok:", second)) << "opened only after the last video ended";
    ASSERT_TRUE(
        FramesUntil([&] { return pictext().fplayid() == 1 && LogIndex("load ok:", second, 1) >= 0; }));
    EXPECT_EQ(CountLines("load ok:", first), 2) << "opened again at its turn";
}

TEST_F(PicTextVideo, StreamWithAPlayLengthEndsThere) {
    // A live source without a length: red for eight seconds, then blue.
    const std::string ts = Made(
        "live.ts", {"-f", "lavfi", "-i", "color=c=red:size=32x32:rate=10:d=8", "-f", "lavfi", "-i",
                    "color=c=blue:size=32x32:rate=10:d=30", "-filter_complex", "[0][1]concat=n=2:v=1:a=0",
                    "-c:v", "libx264", "-pix_fmt", "yuv420p", "-f", "mpegts"});
    kav::model::testing::LoopbackHttpServer server;
    server.SetStream("/live.ts", "video/mp2t", kav::testing::ReadFileText(ts));
    const std::string url = server.Base() + "/live.ts";
    // Two programs: the area stays on the stream's last picture once it has ended.
    Build({url}, {.proCount = 2, .element = [](kav::model::TMPicText& e) {
                      e.FFileStyle = kav::model::kPicStreamUrl;
                      e.FURLDuartionbool = false;
                      e.FURLDuartion = "00:00:03";
                  }});
    ASSERT_TRUE(FramesUntil([&] { return pictext().AtListEnd(); }));
    EXPECT_GE(LogIndex("load ok:", url), 0);
    EXPECT_GE(LogIndex("destory ok:", url), 0);
    DrawFrame();
    EXPECT_EQ(Centre(), "red") << "the stream played past its length";
    EXPECT_EQ(server.Requests(), std::vector<std::string>{"/live.ts"});
}

TEST_F(PicTextVideo, OnlyVideoOfTheOnlyProgramPlaysOnWithoutEnd) {
    const std::string clip = Clip("first.mp4", "red");
    Build({clip});
    ASSERT_TRUE(FramesUntil([&] { return Centre() == "red"; }));
    // Four times the clip's length.
    const auto until = std::chrono::steady_clock::now() + 4s;
    FramesUntil([&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_EQ(Centre(), "red");
    EXPECT_EQ(CountLines("load ok:", clip), 1);
    EXPECT_EQ(CountLines("destory ok:", clip), 0);
    EXPECT_EQ(pictext().fplayid(), 0);
    EXPECT_TRUE(pictext().FOneElementBusy());
    EXPECT_FALSE(controller_->playover());
}

class PicTextVideoEntry : public PicTextVideo, public ::testing::WithParamInterface<bool> {};

// The first frames of a video after the black of the area's start: without its effect the video is
// there at once, with it the video fades in over the black.
TEST_P(PicTextVideoEntry, VideoWithoutEffectIsShownAtItsFirstFrame) {
    const bool useEffect = GetParam();
    const std::string clip = Clip("first.mp4", "red");
    Build({clip}, {.element = [useEffect](kav::model::TMPicText& e) {
              e.FUseEffect = useEffect;
              e.SetStunt(1);  // the fade, when used
              e.SetSpeed(0);  // its slowest
          }});
    std::vector<std::string> shown;
    ASSERT_TRUE(FramesUntil([&] {
        if (frame_.isNull()) return false;
        if (shown.empty() || shown.back() != Centre()) shown.push_back(Centre());
        return shown.back() == "red";
    }));
    const bool blended = std::find(shown.begin(), shown.end(), "other") != shown.end();
    EXPECT_EQ(blended, useEffect) << ::testing::PrintToString(shown);
}

INSTANTIATE_TEST_SUITE_P(Effect, PicTextVideoEntry, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithEffect" : "WithoutEffect";
                         });

}  // namespace
}  // namespace kav::controllers
