// The colours of a full-HD 4:2:0 picture converted at its own size into a 32-bit frame surface by the
// video's own path (PictureScaler, as the video texture draws a picture straight onto the frame or into
// its texture), against the scaling library converting the same picture into the same rows in the same
// iteration ("ratio": ours over the library's, thread CPU time). A run whose frame was not written is
// an error. The argument is the number of pictures converted in turn: 1 keeps the picture in the
// caches; 12 has each picture come from memory, as the player's do (the decoder's pictures go round
// while a few are decoded ahead), and the library then converts another of them than ours in the same
// iteration, which has not just brought ours into the caches.
// BM_ScaledToFrame: the same pictures, 12 in turn, scaled to 1440 x 810 as the player's video area of a
// four-area program draws them: into a texture of that size (argument 0) or into that rectangle of a
// full-HD frame, part of each row (argument 1), against the library scaling the same picture to the same
// size (bilinear) in the same iteration. A run that left rows of the rectangle unwritten is an error.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/reference_ratio.h"
#include "platform/d3d/surface.h"
#include "player/video/video/picture_scaler.h"

namespace kav::playcontrol {
namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr uint32_t kUnwritten = 0x00123456u;

// A picture with every level in its planes.
struct BenchPicture {
    explicit BenchPicture(int seed) {
        for (int p = 0; p < 3; ++p) {
            planes[p].resize(p == 0 ? kWidth * kHeight : kWidth * kHeight / 4);
            for (size_t i = 0; i < planes[p].size(); ++i)
                planes[p][i] = static_cast<uint8_t>((i * (7 + 6 * p) + i / kWidth + seed) % 256);
            picture.data[p] = planes[p].data();
            picture.linesize[p] = p == 0 ? kWidth : kWidth / 2;
        }
    }
    std::vector<uint8_t> planes[3];
    TFXPicture picture;
};

// `count` pictures, each with its own levels.
std::vector<BenchPicture> BenchPictures(int count) {
    std::vector<BenchPicture> pictures;
    pictures.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pictures.emplace_back(i);
    return pictures;
}

// The library's conversion of `picture` into `rows`, `pitch` bytes apart, at the context's sizes.
void LibraryConvert(SwsContext* library, const TFXPicture& picture, uint8_t* rows, int pitch) {
    const uint8_t* const in[4] = {picture.data[0], picture.data[1], picture.data[2], nullptr};
    const int strides[4] = {picture.linesize[0], picture.linesize[1], picture.linesize[2], 0};
    uint8_t* const out[4] = {rows, nullptr, nullptr, nullptr};
    const int outStrides[4] = {pitch, 0, 0, 0};
    sws_scale(library, in, strides, 0, kHeight, out, outStrides);
}

// Every `step`-th row of `rect` of `frame` set to a pixel no conversion gives.
void MarkUnwritten(kav::d3d::Surface& frame, const kav::d3d::Rect& rect, int step) {
    for (int y = rect.top; y < rect.bottom; y += step)
        std::fill(frame.Row(y) + rect.left, frame.Row(y) + rect.right, kUnwritten);
}

// Whether the rows MarkUnwritten marked were all written since.
bool MarkedRowsWritten(kav::d3d::Surface& frame, const kav::d3d::Rect& rect, int step) {
    for (int y = rect.top; y < rect.bottom; y += step) {
        if (std::any_of(frame.Row(y) + rect.left, frame.Row(y) + rect.right,
                        [](uint32_t p) { return p == kUnwritten; }))
            return false;
    }
    return true;
}

void BM_Yuv420ToFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<BenchPicture> pictures = BenchPictures(count);
    int next = 0;
    // Frames of their own for each, as the player's frames go round: neither writes rows the other has
    // just written.
    kav::d3d::Surface frame(kWidth, kHeight, kav::d3d::Format::X8R8G8B8, kav::d3d::Pool::Default, 0, 1);
    kav::d3d::Surface libraryFrame(kWidth, kHeight, kav::d3d::Format::X8R8G8B8, kav::d3d::Pool::Default, 0,
                                   1);
    SwsContext* library = sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUV420P, kWidth, kHeight,
                                         AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (library == nullptr) {
        state.SkipWithError("no library conversion");
        return;
    }
    PictureScaler scaler;
    const kav::d3d::Rect whole{0, 0, kWidth, kHeight};
    bool written = true;
    kav::bench::MeasureAgainstReference(
        state, kav::bench::BenchClock::kThreadCpu,
        [&] {
            next = (next + 1) % count;
            LibraryConvert(library, pictures[static_cast<size_t>((next + count / 2) % count)].picture,
                           reinterpret_cast<uint8_t*>(libraryFrame.Row(0)), libraryFrame.pitch());
        },
        [&] {
            // Untimed: a frame holding none of the picture.
            MarkUnwritten(frame, whole, 97);
        },
        [&] {
            written =
                scaler.Draw(pictures[static_cast<size_t>(next)].picture, whole, frame, whole) && written;
        });
    sws_freeContext(library);
    if (!written || !MarkedRowsWritten(frame, whole, 97))
        state.SkipWithError("the picture did not reach the frame");
}
BENCHMARK(BM_Yuv420ToFrame)->Arg(1)->Arg(12)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ScaledToFrame(benchmark::State& state) {
    constexpr int kCount = 12;
    constexpr int kAreaWidth = 1440, kAreaHeight = 810;
    const bool inFrame = state.range(0) != 0;
    const std::vector<BenchPicture> pictures = BenchPictures(kCount);
    int next = 0;
    const kav::d3d::Rect area = inFrame ? kav::d3d::Rect{240, 135, 240 + kAreaWidth, 135 + kAreaHeight}
                                        : kav::d3d::Rect{0, 0, kAreaWidth, kAreaHeight};
    kav::d3d::Surface frame(inFrame ? kWidth : kAreaWidth, inFrame ? kHeight : kAreaHeight,
                            kav::d3d::Format::X8R8G8B8, kav::d3d::Pool::Default, 0, 1);
    std::vector<uint32_t> libraryRows(static_cast<size_t>(kAreaWidth) * kAreaHeight);
    SwsContext* library = sws_getContext(kWidth, kHeight, AV_PIX_FMT_YUV420P, kAreaWidth, kAreaHeight,
                                         AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (library == nullptr) {
        state.SkipWithError("no library scaling");
        return;
    }
    PictureScaler scaler;
    const kav::d3d::Rect whole{0, 0, kWidth, kHeight};
    bool written = true;
    kav::bench::MeasureAgainstReference(
        state, kav::bench::BenchClock::kThreadCpu,
        [&] {
            next = (next + 1) % kCount;
            LibraryConvert(library, pictures[static_cast<size_t>((next + kCount / 2) % kCount)].picture,
                           reinterpret_cast<uint8_t*>(libraryRows.data()), kAreaWidth * 4);
        },
        [&] {
            // Untimed: a rectangle holding none of the picture.
            MarkUnwritten(frame, area, 73);
        },
        [&] {
            written = scaler.Draw(pictures[static_cast<size_t>(next)].picture, whole, frame, area) && written;
        });
    sws_freeContext(library);
    if (!written || !MarkedRowsWritten(frame, area, 73))
        state.SkipWithError("the picture did not reach the rectangle");
}
BENCHMARK(BM_ScaledToFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace kav::playcontrol
