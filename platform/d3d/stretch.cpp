#include "platform/d3d/stretch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/d3d/pixel.h"
#include "platform/d3d/yv12.h"

namespace kav::d3d {

namespace {

#if defined(__SSE2__)
// The four channels of a pixel side by side (blue, green, red, alpha), each as 0..1, so that the
// filter does the same float operations on all of them at once.
struct Channels4 {
    __m128 v;
};

inline Channels4 Channels(uint32_t p) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(p));
    const __m128i words = _mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero);
    return {_mm_mul_ps(_mm_cvtepi32_ps(words), _mm_set1_ps(1.0f / 255.0f))};
}

inline Channels4 Weighted(Channels4 a, float ka, Channels4 b, float kb) {
    return {_mm_add_ps(_mm_mul_ps(a.v, _mm_set1_ps(ka)), _mm_mul_ps(b.v, _mm_set1_ps(kb)))};
}

// Each channel clamped to 0..1 and rounded to the nearest level (a half to even), as ToByte does.
inline uint32_t Pack(Channels4 c) {
    const __m128 round = _mm_set1_ps(8388608.0f);
    __m128 v = _mm_min_ps(_mm_max_ps(c.v, _mm_setzero_ps()), _mm_set1_ps(1.0f));
    v = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255.0f)), round), round);
    const __m128i words = _mm_cvttps_epi32(v);
    const __m128i shorts = _mm_packs_epi32(words, words);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(shorts, shorts)));
}
#else
// The four channels of a pixel (blue, green, red, alpha), each as 0..1.
struct Channels4 {
    float c[4];
};

inline Channels4 Channels(uint32_t p) {
    Channels4 out;
    for (int i = 0; i < 4; ++i)
        out.c[i] = static_cast<float>((p >> (8 * i)) & 0xFF) * (1.0f / 255.0f);
    return out;
}

inline Channels4 Weighted(Channels4 a, float ka, Channels4 b, float kb) {
    Channels4 out;
    for (int i = 0; i < 4; ++i)
        out.c[i] = a.c[i] * ka + b.c[i] * kb;
    return out;
}

inline uint32_t Pack(Channels4 c) {
    uint32_t p = 0;
    for (int i = 0; i < 4; ++i)
        p |= ToByte(c.c[i]) << (8 * i);
    return p;
}
#endif

// The two neighbouring source pixels that one target column (or row) mixes, with their weights.
struct Tap {
    int first;
    int second;
    float keep;  // weight of `first`
    float take;  // weight of `second`
};

// Target pixel centres mapped onto source pixel centres; outside ones repeat the edge.
Tap LinearTap(int i, int sourceSize, int destSize) {
    const double f = (i + 0.5) * sourceSize / destSize - 0.5;
    const int i0 = static_cast<int>(std::floor(f));
    const float t = static_cast<float>(f - i0);
    return {std::clamp(i0, 0, sourceSize - 1), std::clamp(i0 + 1, 0, sourceSize - 1), 1 - t, t};
}

// The source pixel whose area holds the target pixel's centre.
int PointIndex(int i, int sourceSize, int destSize) {
    return std::clamp(static_cast<int>((i + 0.5) * sourceSize / destSize), 0, sourceSize - 1);
}

// Where each target column reads, worked out once for all rows.
template <typename Map>
auto PerColumn(int count, Map map) {
    std::vector<decltype(map(0))> columns(static_cast<size_t>(count));
    for (int x = 0; x < count; ++x)
        columns[x] = map(x);
    return columns;
}

void CopySameSize(SourceRows& rows, Surface& dest, const Rect& dr, uint32_t alpha) {
    for (int y = 0; y < rows.height(); ++y) {
        uint32_t* out = dest.Row(dr.top + y) + dr.left;
        rows.CopyRow(y, std::span(out, static_cast<size_t>(dr.Width())));
        if (alpha != 0) CopyOpaque(out, out, static_cast<size_t>(dr.Width()));
    }
}

void StretchPoint(SourceRows& rows, Surface& dest, const Rect& dr, uint32_t alpha) {
    const int dw = dr.Width();
    const auto columns = PerColumn(dw, [&](int x) { return PointIndex(x, rows.width(), dw); });
    for (int y = 0; y < dr.Height(); ++y) {
        const uint32_t* in = rows.Row(PointIndex(y, rows.height(), dr.Height()));
        uint32_t* out = dest.Row(dr.top + y) + dr.left;
        for (int x = 0; x < dw; ++x)
            out[x] = in[columns[x]] | alpha;
    }
}

void StretchLinear(SourceRows& rows, Surface& dest, const Rect& dr, uint32_t alpha) {
    const int dw = dr.Width();
    const auto columns = PerColumn(dw, [&](int x) { return LinearTap(x, rows.width(), dw); });
    // The filter is separable: each source row is mixed across once into the target's columns, and
    // every target row then mixes two of those rows.
    RowPair<Channels4> mixedRows;
    auto mixedRow = [&](int y) {
        return mixedRows.Get(y, static_cast<size_t>(dw), [&](int row, std::span<Channels4> out) {
            const uint32_t* in = rows.Row(row);
            for (int x = 0; x < dw; ++x) {
                const Tap& tx = columns[x];
                out[x] = Weighted(Channels(in[tx.first]), tx.keep, Channels(in[tx.second]), tx.take);
            }
        });
    };
    for (int y = 0; y < dr.Height(); ++y) {
        const Tap ty = LinearTap(y, rows.height(), dr.Height());
        const Channels4* upper = mixedRow(ty.first);
        const Channels4* lower = mixedRow(ty.second);
        uint32_t* out = dest.Row(dr.top + y) + dr.left;
        for (int x = 0; x < dw; ++x)
            out[x] = Pack(Weighted(upper[x], ty.keep, lower[x], ty.take)) | alpha;
    }
}

}  // namespace

SourceRows::SourceRows(const Surface& surface, const Rect& rect) : surface_(surface), rect_(rect) {}

void SourceRows::CopyRow(int y, std::span<uint32_t> out) const {
    const int row = rect_.top + y;
    if (surface_.format() == Format::YV12) {
        Yv12RowToArgb(surface_, row, rect_.left, out);
        return;
    }
    const uint32_t* in = surface_.Row(row) + rect_.left;
    if (surface_.format() == Format::X8R8G8B8) {
        CopyOpaque(in, out.data(), out.size());
    } else {
        std::memcpy(out.data(), in, out.size() * sizeof(uint32_t));
    }
}

const uint32_t* SourceRows::Row(int y) {
    // Premultiplied ARGB is read in place.
    if (surface_.format() == Format::A8R8G8B8) return surface_.Row(rect_.top + y) + rect_.left;
    return rows_.Get(y, static_cast<size_t>(width()),
                     [this](int row, std::span<uint32_t> out) { CopyRow(row, out); });
}

void StretchPixels(const Surface& source, const Rect& sr, Surface& dest, const Rect& dr,
                   TextureFilter filter) {
    SourceRows rows(source, sr);
    const uint32_t alpha = dest.format() == Format::X8R8G8B8 ? 0xFF000000u : 0u;
    if (sr.Width() == dr.Width() && sr.Height() == dr.Height()) {
        CopySameSize(rows, dest, dr, alpha);
    } else if (filter != TextureFilter::Linear) {
        StretchPoint(rows, dest, dr, alpha);
    } else {
        StretchLinear(rows, dest, dr, alpha);
    }
}

}  // namespace kav::d3d
