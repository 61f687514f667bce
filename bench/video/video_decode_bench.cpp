// Playing a ten-second full-HD H.264 clip through the video texture as the player does (player thread,
// each picture drawn into the frame when it comes, where it is converted), against the ffmpeg command
// line decoding the same clip with one thread to the null muxer in the same iteration. Each run reports
// the CPU seconds the process used as its time and, as "ratio", its CPU time over ffmpeg's; a run in
// which the pictures of the clip did not reach the frame is an error. The clip plays at its own pace,
// ten seconds a run. Presenting the frame is not part of this loop: scripts/measure-video measures the
// whole player process against the same reference.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bench/run_program.h"
#include "platform/d3d/software_device.h"
#include "platform/win/clock.h"
#include "player/video/video/video_texture.h"

namespace kav::playcontrol {
namespace {

using namespace std::chrono_literals;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrames = 250;

// The clip, made once per process in a temporary folder.
// The temporary folder of the clip, removed with everything in it when the process ends.
struct ClipFolder {
    std::filesystem::path path;
    ~ClipFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

const std::string& Clip() {
    static ClipFolder folder;
    static const std::string path = [] {
        char pattern[] = "/tmp/kav-video-bench-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (dir == nullptr) throw std::runtime_error("no temporary folder");
        folder.path = dir;
        std::string file = std::string(dir) + "/full-hd.mp4";
        const std::string source =
            "testsrc2=size=" + std::to_string(kWidth) + "x" + std::to_string(kHeight) + ":rate=25";
        if (!kav::bench::RunProgram({"/usr/bin/ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                                     source, "-frames:v", std::to_string(kFrames), "-c:v", "libx264",
                                     "-preset", "veryfast", "-pix_fmt", "yuv420p", file})) {
            throw std::runtime_error("ffmpeg could not make the clip");
        }
        return file;
    }();
    return path;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

double ChildrenCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& tv) { return static_cast<double>(tv.tv_sec) + tv.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// ffmpeg decoding the clip to the null muxer; `threads` empty for its own choice.
std::vector<std::string> FfmpegNull(const std::string& clip, const std::string& threads) {
    std::vector<std::string> arguments = {"/usr/bin/ffmpeg", "-loglevel", "error"};
    if (!threads.empty()) arguments.insert(arguments.end(), {"-threads", threads});
    arguments.insert(arguments.end(), {"-i", clip, "-f", "null", "-"});
    return arguments;
}

void BM_VideoTexture(benchmark::State& state) {
    const std::string clip = Clip();
    // At the clip's own pace, so that the frame gets every picture, as the player's does.
    kav::win::Clock& clock = kav::win::SystemClock();
    auto device = kav::d3d::SoftwareDevice::Create(
        kav::d3d::PresentParameters{kWidth, kHeight, kav::d3d::Format::X8R8G8B8, nullptr});
    device->SetRenderStates(kav::d3d::RenderStates::Player());
    // The frame's clear before each draw, black as the player's: a middle row all of it, the area drew
    // nothing (the test picture has colour on every row).
    constexpr uint32_t kClear = 0xFF000000u;
    double referenceTotal = 0;
    double candidateTotal = 0;
    for (auto _ : state) {
        const double referenceBefore = ChildrenCpuSeconds();
        if (!kav::bench::RunProgram(FfmpegNull(clip, "1"))) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        referenceTotal += ChildrenCpuSeconds() - referenceBefore;
        const double before = ProcessCpuSeconds();
        TVideoTextureFFmpeg texture(clock, {});
        sffmpegMovieInfo info;
        info.d3dd = device;
        info.cx = kWidth;
        info.cy = kHeight;
        texture.Create(info);
        texture.Initialize();
        if (texture.OpenMovie(clip, nullptr)) {
            state.SkipWithError("the clip did not open");
            return;
        }
        texture.resumemovie();
        uint64_t drawnPicture = 0;
        uint64_t draws = 0;
        while (!texture.HandleEvents()) {
            if (const uint64_t newest = texture.Pictures(); newest != drawnPicture) {
                // A scene as the player's frame is: the clear under the picture is never written.
                device->BeginScene();
                device->Clear({}, kClear);
                texture.shazzam_DrawScene();
                device->EndScene();
                const auto frame = device->GetRenderTarget();
                std::lock_guard lock(frame->mutex());
                frame->WriteDeferredFill();
                const uint32_t* middle = frame->Row(kHeight / 2);
                if (std::all_of(middle, middle + kWidth, [](uint32_t pixel) { return pixel == kClear; })) {
                    state.SkipWithError("a picture did not reach the frame");
                    return;
                }
                drawnPicture = newest;
                ++draws;
            }
            std::this_thread::sleep_for(1ms);
        }
        const uint64_t pictures = texture.Pictures();
        texture.StopMovie();
        texture.Destroy();
        const double used = ProcessCpuSeconds() - before;
        candidateTotal += used;
        state.SetIterationTime(used);
        // A busy machine may let two pictures come between two looks; most must have been drawn.
        if (pictures < static_cast<uint64_t>(kFrames) || draws < pictures * 9 / 10) {
            state.SkipWithError("the pictures of the clip did not reach the frame");
            return;
        }
    }
    state.counters["frames"] = kFrames;
    state.counters["reference_ms"] = referenceTotal * 1e3 / static_cast<double>(state.iterations());
    state.counters["ratio"] = referenceTotal > 0 ? candidateTotal / referenceTotal : 0.0;
}
BENCHMARK(BM_VideoTexture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// ffmpeg -i clip -f null -, with its own thread choice (arg 0) or one thread (arg 1).
void BM_FfmpegNull(benchmark::State& state) {
    const std::string clip = Clip();
    const std::vector<std::string> arguments = FfmpegNull(clip, state.range(0) == 1 ? "1" : "");
    for (auto _ : state) {
        const double before = ChildrenCpuSeconds();
        if (!kav::bench::RunProgram(arguments)) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        state.SetIterationTime(ChildrenCpuSeconds() - before);
    }
    state.counters["frames"] = kFrames;
}
BENCHMARK(BM_FfmpegNull)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace kav::playcontrol
