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
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/picture/picture_element.h"
#include "testing/temp_program_folder.h"
#include "testing/wait_until.h"

namespace kav::controllers {
namespace {

using namespace std::chrono_literals;

constexpr int kW = 32, kH = 32;

class PicTextVideo : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { dir_ = std::make_unique<kav::testing::TempDir>(); }
    static void TearDownTestSuite() { dir_.reset(); }

    // A one-second clip (or a short GIF) of one colour, made with the ffmpeg command line when first asked
    // for.
    static std::string Clip(const std::string& name, const std::string& colour) {
        const auto path = dir_->path() / name;
        if (!std::filesystem::exists(path)) {
            QProcess ffmpeg;
            QStringList arguments{"-y",
                                  "-loglevel",
                                  "error",
                                  "-f",
                                  "lavfi",
                                  "-i",
                                  QString::fromStdString("color=c=" + colour + ":size=32x32:rate=10")};
            if (path.extension() == ".gif") {
                arguments << "-t"
                          << "0.3";
            } else {
                arguments << "-t"
                          << "1"
                          << "-c:v"
                          << "libx264"
                          << "-pix_fmt"
                          << "yuv420p";
            }
            arguments << QString::fromStdString(path.string());
            ffmpeg.start("/usr/bin/ffmpeg", arguments);
            EXPECT_TRUE(ffmpeg.waitForFinished(60000));
            EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
        }
        return path.string();
    }

    void Build(const std::vector<std::string>& files) {
        kav::model::RegisterPictureKind(factory_);
        page_ = std::make_unique<kav::model::TPlayD3DBillList>("program", 1, clock_);
        page_->FPlayMode = 2;
        page_->FPlayMainTimes = 1;
        page_->fPlayAreaList.push_back(std::make_unique<kav::model::TElementContainer>(
            "video", 0, 0, "program", "pid", "area", 0, 0, kW, kH, factory_));
        auto& area = *page_->fPlayAreaList.front();
        area.SetECuniqulid("area-0");
        for (size_t i = 0; i < files.size(); ++i) {
            auto* e = dynamic_cast<kav::model::TMPicText*>(
                area.AddItem("v" + std::to_string(i), "video", "pid", "vid" + std::to_string(i)));
            ASSERT_NE(e, nullptr);
            e->FFileStyle = files[i].ends_with(".gif") ? kav::model::kPicGif : kav::model::kPicVideo;
            e->FRealFileName = files[i];
            e->SetInterval(0);
        }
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
        controller_->SetIdentity({"area-0", 0, "area-0", 1});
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
            device_->SetRenderTarget(device_->GetBackBuffer());
            controller_->setcopyinfo({0, 0, kW, kH, -1, false});
            controller_->refreshfinalposition(0, 0);
            controller_->draw2DSence(true);
            std::this_thread::sleep_for(2ms);
        });
    }

    // Position of the first log line that starts with `prefix` and ends with `file`, or -1.
    int LogIndex(const std::string& prefix, const std::string& file) {
        std::lock_guard guard(logMutex_);
        for (size_t i = 0; i < log_.size(); ++i) {
            const auto& line = log_[i];
            if (line.rfind(prefix, 0) == 0 && line.size() >= file.size() &&
                line.compare(line.size() - file.size(), file.size(), file) == 0)
                return static_cast<int>(i);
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

}  // namespace
}  // namespace kav::controllers
