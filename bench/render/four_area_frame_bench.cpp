// Composes 1920 x 1080 frames of a four-area program through the real renderer: a full-HD H.264
// clip in a video area, a picture sequence changing with a fade, a clock and a single line of running
// text, played by the picture-and-text, clock and running-text controllers on a renderer with an image
// output. Each frame is drawn on the play-window thread exactly as the renderer draws it (device test,
// frame passes, present).
//
// BM_FourAreaFrame/<threads>: the play-window thread's CPU time per frame as the benchmark time, with
// the band threads' CPU time and the frame's wall time as counters; min, mean and median of the
// repetitions.
// BM_FourAreaFrameAgainstScalar/<threads>: the same frame drawn with the device's scalar per-pixel
// paths (the reference) and with its vector paths, alternately in the same run; "ratio" is vector over
// scalar play-window CPU time.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/run_program.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "platform/win/guid.h"
#include "player/controllers/clock/mctrl_datetime.h"
#include "player/controllers/contract/controller_factory.h"
#include "player/controllers/pictext/mctrl_pictext.h"
#include "player/controllers/scroll/mctrl_scroll.h"
#include "player/foundation/shared/random_source.h"
#include "player/foundation/shared/transition_list.h"
#include "player/model/clock/datetime_element.h"
#include "player/model/core/app_context.h"
#include "player/model/core/element_container.h"
#include "player/model/core/play_page.h"
#include "player/model/picture/picture_element.h"
#include "player/model/singleline/single_line_element.h"
#include "player/render/renderer/play_d3d_render.h"
#include "testing/temp_program_folder.h"

namespace kav::render {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Frames drawn after the start before any is timed: the areas load their first pictures.
constexpr int kWarmFrames = 150;
// Between two frames the play-window thread rests as it would at 50 frames a second, so that the
// controllers' own threads get the frame lock.
constexpr auto kFrameGap = 4ms;

// The areas: the video left, the pictures right of it, the running text under the video, the clock
// under the pictures. Together they cover the screen.
struct Place {
    int x, y, w, h;
};
constexpr Place kVideo{0, 0, 1440, 810};
constexpr Place kPictures{1440, 0, 480, 810};
constexpr Place kText{0, 810, 1440, 270};
constexpr Place kClock{1440, 810, 480, 270};

double Seconds(clockid_t id) {
    timespec ts{};
    ::clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU seconds of the device's band threads (named "kav-band") of this process.
double BandThreadSeconds() {
    double total = 0;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name != "kav-band") continue;
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long ns = 0;
        stat >> ns;
        total += static_cast<double>(ns) * 1e-9;
    }
    return total;
}

QImage Picture(int seed, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor::fromHsv((seed * 90) % 360, 200, 230));
    g.setColorAt(1, QColor::fromHsv((seed * 90 + 150) % 360, 220, 90));
    p.fillRect(image.rect(), g);
    p.setBrush(QColor(255, 255, 255, 180));
    p.drawEllipse(QPoint(w / 2, h / 2), w / 3, h / 5);
    return image;
}

// One fade in the transition list: every picture change of the sequence fades.
kav::foundation::TransitionList FadeList() {
    return kav::foundation::TransitionList::Parse(
        R"({"TransitionVersion":"1","TransitionCount":1,
        "Transitionlist":[{"TransitionName":"A","Transitionindex":0}],
        "TransitionDirection":[{"Transitionindex":0,"Direction":[{"Name":"a","FxName":"fade"}]}]})");
}

// The program folder, the media, the program and the renderer playing it; made once per process.
class FourAreaRig {
  public:
    FourAreaRig() {
        kav::model::RegisterPictureKind(elements_);
        kav::model::RegisterClockKind(elements_);
        kav::model::RegisterSingleLineKind(elements_);
        kav::controllers::RegisterPicTextController(controllers_);
        kav::controllers::RegisterClockController(controllers_);
        kav::controllers::RegisterScrollController(controllers_);
        MakeMedia();
        MakeRenderer();
    }

    ~FourAreaRig() {
        if (!renderer_) return;
        flags_.Set(0, true);
        renderer_->playstop();
        renderer_.reset();
    }

    TPlayD3DRender& renderer() { return *renderer_; }
    kav::d3d::SoftwareDevice& device() {
        return dynamic_cast<kav::d3d::SoftwareDevice&>(*renderer_->getd3ddevice());
    }

    struct FrameTimes {
        double playCpu = 0;
        double bandCpu = 0;
        double wall = 0;
    };

    // One frame on the play-window thread.
    FrameTimes Frame() {
        QApplication::processEvents();
        std::this_thread::sleep_for(kFrameGap);
        FrameTimes t;
        renderer_->RunOnPlayThread([&] {
            const double band0 = BandThreadSeconds();
            const double wall0 = Seconds(CLOCK_MONOTONIC);
            const double cpu0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
            renderer_->TestDeviceAndRender();
            t.playCpu = Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
            t.wall = Seconds(CLOCK_MONOTONIC) - wall0;
            t.bandCpu = BandThreadSeconds() - band0;
        });
        return t;
    }

  private:
    void MakeMedia() {
        clip_ = (media_.path() / "clip.mp4").string();
        if (!kav::bench::RunProgram({"/usr/bin/ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                     "testsrc2=size=1920x1080:rate=25", "-t", "4", "-c:v", "libx264",
                                     "-preset", "ultrafast", "-pix_fmt", "yuv420p", clip_})) {
            throw std::runtime_error("ffmpeg could not make the clip");
        }
        for (int i = 0; i < 3; ++i) {
            const auto file = media_.path() / ("picture" + std::to_string(i) + ".png");
            Picture(i, 960, 1620).save(QString::fromStdString(file.string()), "PNG");
            pictures_.push_back(file.string());
        }
        ticker_ = (media_.path() / "ticker.orvs").string();
        std::ofstream(ticker_) << "<html><body style=\"background:#000000\"><p style=\"color:#ff4040;"
                                  "font-size:150px;font-family:DejaVu Sans\"><b>Running text across the "
                                  "bottom of the screen, drawn from its page pack</b></p></body></html>";
    }

    kav::model::TElementContainer& AddArea(kav::model::TPlayD3DBillList& program, const std::string& type,
                                           const Place& at) {
        auto area = std::make_unique<kav::model::TElementContainer>(type, 0, 0, program.FPlayName,
                                                                    program.FPlayUniqustr, type + " area",
                                                                    at.x, at.y, at.w, at.h, elements_);
        area->SetECuniqulid(kav::win::NewGuidText());
        program.fPlayAreaList.push_back(std::move(area));
        return *program.fPlayAreaList.back();
    }

    void MakeProgram() {
        auto program = std::make_unique<kav::model::TPlayD3DBillList>(
            "four areas", kav::model::kNormalProgram, kav::win::SystemClock());
        program->FPlayUniqustr = kav::win::NewGuidText();
        program->FPlayMode = kav::model::kPlayFixedTime;
        program->FPlayTime = 3600;

        auto& video = AddArea(*program, "video", kVideo);
        program->FPlayZoneUsid = video.ECuniqulid();
        auto* clip = dynamic_cast<kav::model::TMPicText*>(
            video.AddItem("clip", "video", program->FPlayUniqustr, kav::win::NewGuidText()));
        clip->FFileStyle = kav::model::kPicVideo;
        clip->FRealFileName = clip_;
        clip->FLoopPlayback = true;
        clip->SetInterval(0);

        auto& pictures = AddArea(*program, "picture", kPictures);
        for (size_t i = 0; i < pictures_.size(); ++i) {
            auto* e = dynamic_cast<kav::model::TMPicText*>(pictures.AddItem(
                "p" + std::to_string(i), "picture", program->FPlayUniqustr, kav::win::NewGuidText()));
            e->FFileStyle = kav::model::kPicPicture;
            e->FRealFileName = pictures_[i];
            e->SetStunt(1);  // fades in
            e->SetSpeed(2);
            e->SetInterval(1);
        }

        auto& clock = AddArea(*program, "datetime", kClock);
        clock.AddItem("clock", "datetime", program->FPlayUniqustr, kav::win::NewGuidText());

        auto& text = AddArea(*program, "singletext", kText);
        auto* line = dynamic_cast<kav::model::TMSingleLine*>(
            text.AddItem("line", "singletext", program->FPlayUniqustr, kav::win::NewGuidText()));
        line->SetDirection(0);  // runs to the left
        line->SetSpeed(2);
        line->SetFileName("ticker.orvs");
        line->SetRealFileName(ticker_);

        program_ = std::move(program);
    }

    void MakeRenderer() {
        MakeProgram();
        RendererEnvironment env;
        env.output = RendererOutput::Image;
        env.stopFlags = &flags_;
        env.controllerFactory = &controllers_;
        kav::controllers::ControllerEnvironment c;
        c.stopFlags = &flags_;
        c.processMessages = [] { QApplication::processEvents(); };
        c.cacheFolder = kav::model::CurrentAppContext().CacheFolderPath();
        c.random = std::make_shared<kav::foundation::ReseededRandomSource>();
        c.transitions = &transitions_;
        c.framePeriod = 20;
        c.waitBound = 20s;
        env.controllerEnvironment = c;
        RendererCreateArgs args;
        args.showrect = {0, 0, kWidth, kHeight};
        args.ledname = "LED1";
        args.mainhandle = mainWindow_.handle();
        renderer_ = std::make_unique<TPlayD3DRender>(args, std::move(env));
        renderer_->fPlayBillList().push_back(std::move(program_));
        renderer_->set_fPlayCount(1);
        renderer_->playinit();
        renderer_->playstart();
        for (int i = 0; i < kWarmFrames; ++i)
            Frame();
    }

    kav::testing::TempProgramFolder home_;
    kav::testing::TempDir media_;
    std::string clip_;
    std::vector<std::string> pictures_;
    std::string ticker_;
    kav::controllers::PlayStopFlags flags_{1};
    kav::model::ElementFactory elements_;
    kav::controllers::ControllerFactory controllers_;
    kav::foundation::TransitionList transitions_ = FadeList();
    kav::win::MessageWindow mainWindow_;
    std::unique_ptr<kav::model::TPlayD3DBillList> program_;
    std::unique_ptr<TPlayD3DRender> renderer_;
};

// The rig lives from the first benchmark that needs it until main ends it, before the application.
std::unique_ptr<FourAreaRig>& RigSlot() {
    static std::unique_ptr<FourAreaRig> rig;
    return rig;
}

FourAreaRig& Rig() {
    if (!RigSlot()) RigSlot() = std::make_unique<FourAreaRig>();
    return *RigSlot();
}

void BM_FourAreaFrame(benchmark::State& state) {
    FourAreaRig& rig = Rig();
    rig.device().SetDrawThreads(static_cast<int>(state.range(0)));
    rig.device().SetPixelPaths(kav::d3d::PixelPaths::Vector);
    double band = 0, wall = 0;
    for (auto _ : state) {
        const FourAreaRig::FrameTimes t = rig.Frame();
        state.SetIterationTime(t.playCpu);
        band += t.bandCpu;
        wall += t.wall;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["band_cpu_ms"] = band * 1e3 / n;
    state.counters["wall_ms"] = wall * 1e3 / n;
}

void BM_FourAreaFrameAgainstScalar(benchmark::State& state) {
    FourAreaRig& rig = Rig();
    rig.device().SetDrawThreads(static_cast<int>(state.range(0)));
    double scalar = 0, vector = 0, scalarWall = 0, vectorWall = 0;
    for (auto _ : state) {
        rig.device().SetPixelPaths(kav::d3d::PixelPaths::Scalar);
        const FourAreaRig::FrameTimes reference = rig.Frame();
        rig.device().SetPixelPaths(kav::d3d::PixelPaths::Vector);
        const FourAreaRig::FrameTimes candidate = rig.Frame();
        state.SetIterationTime(candidate.playCpu);
        scalar += reference.playCpu + reference.bandCpu;
        vector += candidate.playCpu + candidate.bandCpu;
        scalarWall += reference.wall;
        vectorWall += candidate.wall;
    }
    rig.device().SetPixelPaths(kav::d3d::PixelPaths::Vector);
    const double n = static_cast<double>(state.iterations());
    state.counters["scalar_cpu_ms"] = scalar * 1e3 / n;
    state.counters["vector_cpu_ms"] = vector * 1e3 / n;
    state.counters["scalar_wall_ms"] = scalarWall * 1e3 / n;
    state.counters["vector_wall_ms"] = vectorWall * 1e3 / n;
    state.counters["ratio"] = scalar > 0 ? vector / scalar : 0.0;
}

// The least of the repetitions, reported with the mean and median (counters included).
double Least(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

BENCHMARK(BM_FourAreaFrame)
    ->Arg(1)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(7)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_FourAreaFrameAgainstScalar)
    ->Arg(1)
    ->Arg(4)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace
}  // namespace kav::render

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    kav::render::RigSlot().reset();
    benchmark::Shutdown();
    return 0;
}
