#include "platform/d3d/yv12.h"

#include <algorithm>
#include <array>

namespace kav::d3d {

namespace {

// Channel values are kept in millionths, so that the six-decimal coefficients are exact and the
// rounding is that of the real number.
constexpr int32_t kOne = 1000000;

struct Coefficients {
    std::array<int32_t, 256> luma{};  // 1.164383 (Y - 16), plus one half for rounding
    std::array<int32_t, 256> redV{};
    std::array<int32_t, 256> greenU{};
    std::array<int32_t, 256> greenV{};
    std::array<int32_t, 256> blueU{};
};

constexpr Coefficients MakeCoefficients() {
    Coefficients c;
    for (int i = 0; i < 256; ++i) {
        c.luma[i] = 1164383 * (i - 16) + kOne / 2;
        c.redV[i] = 1596027 * (i - 128);
        c.greenU[i] = -391762 * (i - 128);
        c.greenV[i] = -812968 * (i - 128);
        c.blueU[i] = 2017232 * (i - 128);
    }
    return c;
}

constexpr Coefficients kCoefficients = MakeCoefficients();

// A channel in millionths (the half already added) as a byte: rounded down, clamped.
constexpr uint32_t ChannelByte(int32_t millionths) {
    return std::min<uint32_t>(static_cast<uint32_t>(std::max(millionths, 0)) / kOne, 255);
}

// Red depends on luma and V only, blue on luma and U only: both are looked up ready-made (64 KiB
// each); green, which needs all three, is worked out.
struct PlaneTables {
    std::array<std::array<uint8_t, 256>, 256> red{};   // [Y][V]
    std::array<std::array<uint8_t, 256>, 256> blue{};  // [Y][U]
};

constexpr PlaneTables MakePlaneTables() {
    PlaneTables t;
    for (int y = 0; y < 256; ++y) {
        for (int c = 0; c < 256; ++c) {
            t.red[y][c] = static_cast<uint8_t>(ChannelByte(kCoefficients.luma[y] + kCoefficients.redV[c]));
            t.blue[y][c] = static_cast<uint8_t>(ChannelByte(kCoefficients.luma[y] + kCoefficients.blueU[c]));
        }
    }
    return t;
}

constexpr PlaneTables kPlaneTables = MakePlaneTables();

// The chroma of one sample, shared by the pixels that use it.
struct Chroma {
    uint8_t u;
    uint8_t v;
    int32_t green;
};

inline Chroma ChromaOf(uint8_t u, uint8_t v) {
    return {u, v, kCoefficients.greenU[u] + kCoefficients.greenV[v]};
}

inline uint32_t Convert(uint8_t y, const Chroma& c) {
    return 0xFF000000u | uint32_t{kPlaneTables.red[y][c.v]} << 16 |
           ChannelByte(kCoefficients.luma[y] + c.green) << 8 | kPlaneTables.blue[y][c.u];
}

}  // namespace

uint32_t Yv12ToArgb(uint8_t y, uint8_t u, uint8_t v) {
    return Convert(y, ChromaOf(u, v));
}

void Yv12RowToArgb(const Surface& surface, int y, int left, std::span<uint32_t> out) {
    const std::span<const uint8_t> bytes = surface.bytes();
    const int pitch = surface.pitch();
    const int height = surface.height();
    const uint8_t* luma = bytes.data() + static_cast<size_t>(y) * pitch + left;
    const int count = static_cast<int>(out.size());
    if (height < 2) {
        for (int i = 0; i < count; ++i)
            out[i] = Convert(luma[i], ChromaOf(128, 128));
        return;
    }
    const int chromaPitch = pitch / 2;
    const size_t vStart = static_cast<size_t>(height) * pitch;
    const size_t uStart = vStart + static_cast<size_t>(height / 2) * chromaPitch;
    const size_t chromaRow = static_cast<size_t>(std::min(y / 2, height / 2 - 1)) * chromaPitch;
    const uint8_t* v = bytes.data() + vStart + chromaRow;
    const uint8_t* u = bytes.data() + uStart + chromaRow;
    // The last chroma column serves a picture of odd width to its end.
    const int lastChroma = chromaPitch - 1;
    auto chromaAt = [&](int i) {
        const int c = std::min((left + i) / 2, lastChroma);
        return ChromaOf(u[c], v[c]);
    };
    int i = 0;
    if (left % 2 != 0 && count > 0) {
        out[0] = Convert(luma[0], chromaAt(0));
        i = 1;
    }
    for (; i + 1 < count; i += 2) {
        const Chroma c = chromaAt(i);
        out[i] = Convert(luma[i], c);
        out[i + 1] = Convert(luma[i + 1], c);
    }
    if (i < count) out[i] = Convert(luma[i], chromaAt(i));
}

}  // namespace kav::d3d
