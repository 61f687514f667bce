// Composes 1920 x 1080 (and 3840 x 2160) frames of a four-area program through the real renderer, as
// the player plays it: a full-HD H.264 clip in a video area, a picture sequence changing through the
// player's own transition list (every transition of it in turn, one after another without a pause), a
// clock, and a line of text running through its movement effect; played by the picture-and-text,
// clock and running-text controllers on a renderer with an image output. Each frame is drawn on the
// play-window thread exactly as the renderer draws it (device test, frame passes, present). Two
// layouts: the four areas tiled, and three areas over a full-screen video.
//
// BM_FourAreaFrame/<layout>/<threads>/<scale>/<speed>: the play-window thread's CPU time per frame as the
// benchmark time, with the band threads' CPU time, the two together ("cpu_ms") and the frame's wall
// time as counters, and the whole process's CPU time per frame period (the areas' own threads, which
// draw the pictures' transitions, and the video's included) with the cores it kept busy; "runs" counts the
// runs a frame hands over to the band threads and "caller_share" is the part of their bands that the
// play-window thread drew itself (about one band in `threads` when the threads share the work evenly,
// near 0 when the play-window thread waits while its band threads draw); min, mean and median
// of the repetitions. Layout 0 is tiled, 1 is over the video; scale 1 is a 1920 x 1080 screen, 2 a 3840 x
// 2160 one (the areas twice as wide and high); speed is the running text's speed level, 2 a whole pixel
// a frame, 1 a pixel and a half; "program_share" is the share of a screen a frame that the device left
// to the effects' pixel programs instead of drawing it through their rows (0, or the repetition fails).
// BM_FourAreaFrameWholeList/<layout>/1/<scale>/<speed>: the same frames on one thread, each repetition
// one pass of the whole transition list (from a transition picked until as many more as the list
// has were picked, about 700 frames), so that every repetition and every row draws the same mix of
// transitions: a repetition of 100 frames sees three or four of them, and a radial blur or a
// checkerboard draws its area at four to seven times the cost of a roll, so that the median of seven
// such repetitions of one build moved between 4.0 and 5.9 ms from one run to the next.
// "frames" counts the frames of the pass, "cpu_ms" is the mean CPU time of a frame of it.
// BM_FourAreaFrameAgainstScalar/<layout>/<threads>: the same
// frame drawn with the device's scalar per-pixel paths (the reference) and with its vector paths, alternately
// in the same run; "ratio" is vector over scalar CPU time of all drawing threads.
// BM_FourAreaFrameAgainstOneThread/<layout>/<threads>: blocks of frames drawn on one thread (the
// reference) and then on `threads`, alternately in the same run, so that a shared machine's busy and
// quiet spells fall on both; the frame's wall time on `threads` as the benchmark time, and "cpu_ratio"
// and "wall_ratio" of all drawing threads' CPU time and of the frame's wall time against one thread.
//
// Every repetition fails when an area drew nothing: each area's pixels must not be one colour, and the
// running text, the video and the pictures must have changed over the repetition (or over untimed
// frames drawn after it, for at most five seconds). The program then names each failed repetition
// when the benchmarks end and exits with 1; the "faults" counter counts them in each benchmark's
// figures.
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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/run_program.h"
#include "platform/d3d/band_pool.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "platform/win/guid.h"
#include "platform/win/resources.h"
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

// The areas: the pictures right, the running text at the bottom left, the clock under the pictures.
// Tiled, the video fills the rest; over the video, the video fills the screen under the other three.
struct Place {
    int x, y, w, h;
};
enum Layout : int { kTiled = 0, kOverVideo = 1 };
constexpr Place kTiledVideo{0, 0, 1440, 810};
constexpr Place kFullVideo{0, 0, kWidth, kHeight};
constexpr Place kPictures{1440, 0, 480, 810};
constexpr Place kText{0, 810, 1440, 270};
constexpr Place kClock{1440, 810, 480, 270};

// The running text's speed levels: 2 moves it a whole pixel a frame, 1 a pixel and a half (its
// progress lands on a whole pixel every other frame), 3 half a pixel.
constexpr int kWholePixelSpeed = 2;
constexpr int kPixelAndHalfSpeed = 1;

// The screen's size as a multiple of full HD: 1, or 2 for 3840 x 2160 (the same clip, the pictures
// made at the larger area's size).
Place Scaled(const Place& p, int scale) {
    return Place{p.x * scale, p.y * scale, p.w * scale, p.h * scale};
}

// Picks every transition of the list in turn, and every direction and mask of it over time: each
// range asked for has a turn of its own, so that the direction drawn after a transition does not
// move the next transition on (one turn for all left 8 of the 22 transitions out and came back to
// the same 14). The areas' threads ask from their own threads.
class CyclingRandom final : public kav::foundation::RandomSource {
  public:
    int RandomRange(int from, int to) override {
        if (to <= from) return from;
        std::lock_guard lock(mutex_);
        return from + (turns_[{from, to}]++ % (to - from));
    }
    // How many numbers of from .. to - 1 were drawn.
    int Drawn(int from, int to) {
        std::lock_guard lock(mutex_);
        return turns_[{from, to}];
    }

  private:
    std::mutex mutex_;
    std::map<std::pair<int, int>, int> turns_;  // guarded by mutex_
};

// The player's own transition list, from the built-in resources.
kav::foundation::TransitionList PlayerTransitions() {
    const auto text = kav::win::LoadResourceText("transitionlist", "file");
    if (!text) throw std::runtime_error("the built-in transition list is missing");
    return kav::foundation::TransitionList::Parse(*text);
}

// A copy of the back buffer's pixels.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Why an area looks as if it drew nothing, or empty when every area drew.
std::string AreaFault(const char* name, const Place& at, const Shot& first, const Shot& last, bool moves) {
    bool uniform = true, changed = false;
    const uint32_t corner = last.At(at.x, at.y);
    for (int y = at.y; y < at.y + at.h; ++y) {
        for (int x = at.x; x < at.x + at.w; ++x) {
            uniform = uniform && last.At(x, y) == corner;
            changed = changed || last.At(x, y) != first.At(x, y);
        }
    }
    if (uniform) return std::string(name) + " area is one colour: it drew nothing";
    if (moves && !changed) return std::string(name) + " area did not change over the repetition";
    return {};
}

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

// The program folder, the media, the program and the renderer playing it; made once per process.
class FourAreaRig {
  public:
    FourAreaRig(Layout layout, int scale, int textSpeed)
        : layout_(layout), scale_(scale), textSpeed_(textSpeed) {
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

    Layout layout() const { return layout_; }
    int scale() const { return scale_; }
    int textSpeed() const { return textSpeed_; }
    // The rig as the fault list names it.
    std::string Name() const {
        return std::string(layout_ == kTiled ? "tiled" : "over the video") +
               (scale_ == 2 ? ", 3840 x 2160" : ", 1920 x 1080") + ", text speed " +
               std::to_string(textSpeed_);
    }
    TPlayD3DRender& renderer() { return *renderer_; }
    // The transitions an area picks from at random: the list's first size - 6.
    int RandomTransitions() const { return static_cast<int>(transitions_.transitions.size()) - 6; }
    // How many of them the areas have picked so far: the picture area one for each picture, the video
    // one each time its clip starts again.
    int TransitionsPicked() const { return random_->Drawn(0, RandomTransitions()); }
    kav::d3d::SoftwareDevice& device() {
        return dynamic_cast<kav::d3d::SoftwareDevice&>(*renderer_->getd3ddevice());
    }

    struct FrameTimes {
        double playCpu = 0;
        double bandCpu = 0;
        double wall = 0;
        // The whole process over the frame's period (the rest before it included): the areas' own
        // threads draw their pictures and ask the band threads for help too.
        double processCpu = 0;
        double period = 0;
        double Cpu() const { return playCpu + bandCpu; }
    };

    // The frame last presented.
    Shot Shown() {
        Shot f;
        const QImage image = renderer_->ImageOutput() ? renderer_->ImageOutput()->LastFrame() : QImage();
        if (image.isNull() || image.depth() != 32) return f;
        f.width = image.width();
        f.height = image.height();
        f.pixels.resize(static_cast<size_t>(f.width) * f.height);
        for (int y = 0; y < f.height; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            std::copy_n(row, f.width, f.pixels.begin() + static_cast<ptrdiff_t>(y) * f.width);
        }
        return f;
    }

    // Whether the frames show an area that drew nothing; each such fault joins the process's fault
    // list, which main reports when the benchmarks end.
    bool Fault(const Shot& first, const Shot& last) const;

    // The frame shown at a repetition's end. A picture area stands still between two transitions
    // while its next picture loads, which can outlast a repetition of fast frames: while an area looks
    // as if it drew nothing, more frames are drawn, untimed, until it moved or five seconds passed.
    Shot ShownOnceMoved(const Shot& first) {
        Shot last = Shown();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!FaultText(first, last).empty() && std::chrono::steady_clock::now() < deadline) {
            Frame();
            last = Shown();
        }
        return last;
    }

  private:
    std::string FaultText(const Shot& first, const Shot& last) const {
        if (first.width != kWidth * scale_ || last.width != kWidth * scale_) return "no frame was presented";
        // Over the video, the video's own pixels are those left of the pictures and above the text.
        const Place videoSeen = layout_ == kTiled ? kTiledVideo : Place{0, 0, kText.w, kPictures.h};
        for (const std::string& fault : {AreaFault("video", At(videoSeen), first, last, true),
                                         AreaFault("picture", At(kPictures), first, last, true),
                                         AreaFault("text", At(kText), first, last, true),
                                         AreaFault("clock", At(kClock), first, last, false)}) {
            if (!fault.empty()) return fault;
        }
        return {};
    }

  public:
    // One frame on the play-window thread.
    FrameTimes Frame() {
        const double process0 = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        const double start = Seconds(CLOCK_MONOTONIC);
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
        t.processCpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - process0;
        t.period = Seconds(CLOCK_MONOTONIC) - start;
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

        auto& video = AddArea(*program, "video", At(layout_ == kTiled ? kTiledVideo : kFullVideo));
        program->FPlayZoneUsid = video.ECuniqulid();
        auto* clip = dynamic_cast<kav::model::TMPicText*>(
            video.AddItem("clip", "video", program->FPlayUniqustr, kav::win::NewGuidText()));
        clip->FFileStyle = kav::model::kPicVideo;
        clip->FRealFileName = clip_;
        clip->FLoopPlayback = true;
        clip->SetInterval(0);

        auto& pictures = AddArea(*program, "picture", At(kPictures));
        for (size_t i = 0; i < pictures_.size(); ++i) {
            auto* e = dynamic_cast<kav::model::TMPicText*>(pictures.AddItem(
                "p" + std::to_string(i), "picture", program->FPlayUniqustr, kav::win::NewGuidText()));
            e->FFileStyle = kav::model::kPicPicture;
            e->FRealFileName = pictures_[i];
            e->SetStunt(0);  // a transition of the list
            e->SetSpeed(2);
            e->SetInterval(0);  // the next transition at once
        }

        auto& clock = AddArea(*program, "datetime", At(kClock));
        clock.AddItem("clock", "datetime", program->FPlayUniqustr, kav::win::NewGuidText());

        auto& text = AddArea(*program, "singletext", At(kText));
        auto* line = dynamic_cast<kav::model::TMSingleLine*>(
            text.AddItem("line", "singletext", program->FPlayUniqustr, kav::win::NewGuidText()));
        line->SetDirection(0);  // runs to the left
        line->SetSpeed(textSpeed_);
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
        c.random = random_;
        c.transitions = &transitions_;
        c.framePeriod = 20;
        c.waitBound = 20s;
        env.controllerEnvironment = c;
        RendererCreateArgs args;
        args.showrect = {0, 0, kWidth * scale_, kHeight * scale_};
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

    // An area's place on this rig's screen.
    Place At(const Place& p) const { return Scaled(p, scale_); }

    Layout layout_;
    int scale_;
    int textSpeed_;
    kav::testing::TempProgramFolder home_;
    kav::testing::TempDir media_;
    std::string clip_;
    std::vector<std::string> pictures_;
    std::string ticker_;
    kav::controllers::PlayStopFlags flags_{1};
    kav::model::ElementFactory elements_;
    kav::controllers::ControllerFactory controllers_;
    kav::foundation::TransitionList transitions_ = PlayerTransitions();
    std::shared_ptr<CyclingRandom> random_ = std::make_shared<CyclingRandom>();
    kav::win::MessageWindow mainWindow_;
    std::unique_ptr<kav::model::TPlayD3DBillList> program_;
    std::unique_ptr<TPlayD3DRender> renderer_;
};

// Every fault found in this process, in order; main prints them and fails. A failed repetition is not
// skipped through the benchmark library: its statistics (1.7) crash when the first repetition of a
// benchmark is skipped. Its figures stay in, and the "faults" counter counts it.
std::vector<std::string>& Faults() {
    static std::vector<std::string> faults;
    return faults;
}

bool FourAreaRig::Fault(const Shot& first, const Shot& last) const {
    std::string fault = FaultText(first, last);
    if (fault.empty()) return false;
    Faults().push_back(Name() + ": " + fault);
    return true;
}

// The rig lives from the first benchmark that needs it until main ends it, before the application.
std::unique_ptr<FourAreaRig>& RigSlot() {
    static std::unique_ptr<FourAreaRig> rig;
    return rig;
}

// One renderer at a time: a benchmark of another layout, size or text speed ends the rig of this one.
FourAreaRig& Rig(const benchmark::State& state) {
    const Layout wanted = state.range(0) == kOverVideo ? kOverVideo : kTiled;
    const int scale = state.range(2) == 2 ? 2 : 1;
    const int speed = static_cast<int>(state.range(3));
    if (RigSlot() &&
        (RigSlot()->layout() != wanted || RigSlot()->scale() != scale || RigSlot()->textSpeed() != speed)) {
        RigSlot().reset();
    }
    if (!RigSlot()) RigSlot() = std::make_unique<FourAreaRig>(wanted, scale, speed);
    return *RigSlot();
}

// The share of the frames' effect pixels (of every area, counted from `before`) that the device left
// to the effects' pixel programs, which every effect of the program is drawn without; a share above
// 0 is a fault of the repetition.
double ProgramShare(FourAreaRig& rig, uint64_t before, double frames) {
    const double pixels = static_cast<double>(rig.device().ProgramPixelsDrawn() - before);
    const double screen = static_cast<double>(kWidth) * kHeight * rig.scale() * rig.scale();
    return pixels / (screen * frames);
}

bool ProgramFault(const FourAreaRig& rig, double share) {
    if (share == 0) return false;
    Faults().push_back(rig.Name() + ": the device left " + std::to_string(share * 100) +
                       "% of a screen a frame to the effects' pixel programs");
    return true;
}

void BM_FourAreaFrame(benchmark::State& state) {
    FourAreaRig& rig = Rig(state);
    rig.device().SetDrawThreads(static_cast<int>(state.range(1)));
    rig.device().SetPixelPaths(kav::d3d::PixelPaths::Vector);
    const Shot first = rig.Shown();
    double band = 0, wall = 0, cpu = 0, process = 0, period = 0;
    const kav::d3d::BandPool::Counts bands0 = rig.device().BandsDrawn();
    const uint64_t program0 = rig.device().ProgramPixelsDrawn();
    for (auto _ : state) {
        const FourAreaRig::FrameTimes t = rig.Frame();
        state.SetIterationTime(t.playCpu);
        band += t.bandCpu;
        wall += t.wall;
        cpu += t.Cpu();
        process += t.processCpu;
        period += t.period;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["band_cpu_ms"] = band * 1e3 / n;
    state.counters["cpu_ms"] = cpu * 1e3 / n;
    state.counters["wall_ms"] = wall * 1e3 / n;
    state.counters["process_cpu_ms"] = process * 1e3 / n;
    state.counters["cores"] = period > 0 ? process / period : 0.0;
    const kav::d3d::BandPool::Counts bands1 = rig.device().BandsDrawn();
    const auto callerBands = static_cast<double>(bands1.callerBands - bands0.callerBands);
    const auto threadBands = static_cast<double>(bands1.threadBands - bands0.threadBands);
    state.counters["runs"] = static_cast<double>(bands1.runs - bands0.runs) / n;
    state.counters["caller_share"] =
        callerBands + threadBands > 0 ? callerBands / (callerBands + threadBands) : 0.0;
    const double programShare = ProgramShare(rig, program0, n);
    state.counters["program_share"] = programShare;
    const bool programFault = ProgramFault(rig, programShare);
    state.counters["faults"] = rig.Fault(first, rig.ShownOnceMoved(first)) || programFault ? 1 : 0;
}

void BM_FourAreaFrameAgainstScalar(benchmark::State& state) {
    FourAreaRig& rig = Rig(state);
    rig.device().SetDrawThreads(static_cast<int>(state.range(1)));
    const Shot first = rig.Shown();
    double scalar = 0, vector = 0, scalarWall = 0, vectorWall = 0;
    for (auto _ : state) {
        rig.device().SetPixelPaths(kav::d3d::PixelPaths::Scalar);
        const FourAreaRig::FrameTimes reference = rig.Frame();
        rig.device().SetPixelPaths(kav::d3d::PixelPaths::Vector);
        const FourAreaRig::FrameTimes candidate = rig.Frame();
        state.SetIterationTime(candidate.playCpu);
        scalar += reference.Cpu();
        vector += candidate.Cpu();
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
    state.counters["faults"] = rig.Fault(first, rig.ShownOnceMoved(first)) ? 1 : 0;
}

// Frames drawn at most for one pass of the transition list, whatever happens to the picking.
constexpr int kMostListFrames = 20000;

void BM_FourAreaFrameWholeList(benchmark::State& state) {
    FourAreaRig& rig = Rig(state);
    rig.device().SetDrawThreads(static_cast<int>(state.range(1)));
    rig.device().SetPixelPaths(kav::d3d::PixelPaths::Vector);
    const Shot first = rig.Shown();
    const uint64_t program0 = rig.device().ProgramPixelsDrawn();
    double play = 0, cpu = 0, wall = 0;
    int frames = 0;
    bool whole = false;
    for (auto _ : state) {
        // The frames from the next transition picked until the list has come round once more.
        const int start = rig.TransitionsPicked() + 1;
        while (rig.TransitionsPicked() < start && frames < kMostListFrames)
            rig.Frame();
        const int end = start + rig.RandomTransitions();
        while (rig.TransitionsPicked() < end && frames < kMostListFrames) {
            const FourAreaRig::FrameTimes t = rig.Frame();
            play += t.playCpu;
            cpu += t.Cpu();
            wall += t.wall;
            ++frames;
        }
        whole = rig.TransitionsPicked() >= end;
        state.SetIterationTime(frames > 0 ? play / frames : 0.0);
    }
    const double n = std::max(frames, 1);
    state.counters["cpu_ms"] = cpu * 1e3 / n;
    state.counters["wall_ms"] = wall * 1e3 / n;
    state.counters["frames"] = frames;
    const double programShare = ProgramShare(rig, program0, n);
    state.counters["program_share"] = programShare;
    bool fault = ProgramFault(rig, programShare);
    if (!whole) {
        Faults().push_back(rig.Name() + ": the transition list did not come round within " +
                           std::to_string(kMostListFrames) + " frames");
        fault = true;
    }
    state.counters["faults"] = rig.Fault(first, rig.ShownOnceMoved(first)) || fault ? 1 : 0;
}

// Frames of each side of a block in BM_FourAreaFrameAgainstOneThread, after one untimed frame that
// starts the band threads anew.
constexpr int kBlockFrames = 10;

void BM_FourAreaFrameAgainstOneThread(benchmark::State& state) {
    FourAreaRig& rig = Rig(state);
    rig.device().SetPixelPaths(kav::d3d::PixelPaths::Vector);
    const int threads = static_cast<int>(state.range(1));
    const Shot first = rig.Shown();
    double oneCpu = 0, oneWall = 0, manyCpu = 0, manyWall = 0;
    // The same frames of one block on one thread and then on `threads`, so that both sides see the
    // same spell of a shared machine.
    auto block = [&rig](int drawThreads, double& cpu, double& wall) {
        rig.device().SetDrawThreads(drawThreads);
        rig.Frame();
        for (int i = 0; i < kBlockFrames; ++i) {
            const FourAreaRig::FrameTimes t = rig.Frame();
            cpu += t.Cpu();
            wall += t.wall;
        }
    };
    for (auto _ : state) {
        double cpu = 0, wall = 0;
        block(1, oneCpu, oneWall);
        block(threads, cpu, wall);
        manyCpu += cpu;
        manyWall += wall;
        state.SetIterationTime(wall / kBlockFrames);
    }
    const double n = static_cast<double>(state.iterations()) * kBlockFrames;
    state.counters["one_cpu_ms"] = oneCpu * 1e3 / n;
    state.counters["one_wall_ms"] = oneWall * 1e3 / n;
    state.counters["cpu_ms"] = manyCpu * 1e3 / n;
    state.counters["wall_ms"] = manyWall * 1e3 / n;
    state.counters["cpu_ratio"] = oneCpu > 0 ? manyCpu / oneCpu : 0.0;
    state.counters["wall_ratio"] = oneWall > 0 ? manyWall / oneWall : 0.0;
    state.counters["faults"] = rig.Fault(first, rig.ShownOnceMoved(first)) ? 1 : 0;
}

// The least of the repetitions, reported with the mean and median (counters included).
double Least(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// Seven repetitions of manually timed milliseconds, reported as their least, mean and median.
void SevenRepetitions(benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(7)
        ->ComputeStatistics("min", Least)
        ->ReportAggregatesOnly(true);
}

// Full HD first, the text at a whole pixel and at a pixel and a half a frame, then the same program on
// a 3840 x 2160 screen.
BENCHMARK(BM_FourAreaFrame)
    ->ArgNames({"layout", "threads", "scale", "speed"})
    ->ArgsProduct({{kTiled, kOverVideo}, {1, 4}, {1}, {kWholePixelSpeed, kPixelAndHalfSpeed}})
    ->ArgsProduct({{kTiled, kOverVideo}, {1, 4}, {2}, {kWholePixelSpeed}})
    ->Iterations(100)
    ->Apply(SevenRepetitions);

// One thread, each repetition one pass of the whole transition list.
BENCHMARK(BM_FourAreaFrameWholeList)
    ->ArgNames({"layout", "threads", "scale", "speed"})
    ->ArgsProduct({{kTiled, kOverVideo}, {1}, {1}, {kWholePixelSpeed, kPixelAndHalfSpeed}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", Least)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_FourAreaFrameAgainstScalar)
    ->ArgNames({"layout", "threads", "scale", "speed"})
    ->ArgsProduct({{kTiled, kOverVideo}, {1, 4}, {1}, {kWholePixelSpeed}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

BENCHMARK(BM_FourAreaFrameAgainstOneThread)
    ->ArgNames({"layout", "threads", "scale", "speed"})
    ->ArgsProduct({{kTiled, kOverVideo}, {4}, {1}, {kWholePixelSpeed, kPixelAndHalfSpeed}})
    ->Iterations(10)
    ->Apply(SevenRepetitions);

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
    for (const std::string& fault : kav::render::Faults())
        std::fprintf(stderr, "FAILED: %s\n", fault.c_str());
    return kav::render::Faults().empty() ? 0 : 1;
}
