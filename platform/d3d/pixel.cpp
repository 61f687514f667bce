/*
 * Fills, copies and converts 32-bit pixels, singly or by whole rows. CopyOpaqueRows chooses
 * between the two opaque copies by the size of the whole pass. Both give the same pixels: four at
 * a time under SSE2, the rest one by one, so the count need not be a multiple of four.
 */
#include "platform/d3d/pixel.h"

#include <pixman.h>

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kav::d3d {

void FillPixels(Surface& surface, const Rect& rect, uint32_t pixel) {
    if (rect.Empty()) return;
    auto* bits = reinterpret_cast<uint32_t*>(surface.Row(0));
    // pixman counts the stride in 32-bit words, hence the pitch over 4. It returns false when it
    // cannot fill, and the loop below does the work.
    if (pixman_fill(bits, surface.pitch() / 4, 32, rect.left, rect.top, rect.Width(), rect.Height(), pixel))
        return;
    for (int y = rect.top; y < rect.bottom; ++y)
        std::fill(surface.Row(y) + rect.left, surface.Row(y) + rect.right, pixel);
}

void CopyOpaque(const uint32_t* in, uint32_t* out, size_t count) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i full = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(p, full));
    }
#endif
    for (; i < count; ++i)
        out[i] = in[i] | 0xFF000000u;
}

void CopyOpaqueStreamed(const uint32_t* in, uint32_t* out, size_t count) {
    size_t i = 0;
#if defined(__SSE2__)
    // Streaming stores want sixteen-byte aligned targets: the pixels before the first such one are
    // copied as they are.
    for (; i < count && (reinterpret_cast<uintptr_t>(out + i) & 15) != 0; ++i)
        out[i] = in[i] | 0xFF000000u;
    const __m128i full = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + i), _mm_or_si128(p, full));
    }
    // Streamed stores are ordered only by a fence: whoever reads the pixels next sees them all.
    _mm_sfence();
#endif
    for (; i < count; ++i)
        out[i] = in[i] | 0xFF000000u;
}

void CopyOpaqueRows(const uint8_t* in, ptrdiff_t inPitch, uint8_t* out, ptrdiff_t outPitch, size_t count,
                    int rows) {
    // Judged by all the rows together: 256 rows of 256 pixels make 262144 bytes and are streamed.
    // A negative `rows` counts as 0 instead of wrapping to a huge size.
    const bool streamed = count * static_cast<size_t>(std::max(rows, 0)) * 4 >= kStreamedBytes;
    for (int y = 0; y < rows; ++y) {
        const auto* from = reinterpret_cast<const uint32_t*>(in + y * inPitch);
        auto* to = reinterpret_cast<uint32_t*>(out + y * outPitch);
        if (streamed) {
            CopyOpaqueStreamed(from, to, count);
        } else {
            CopyOpaque(from, to, count);
        }
    }
}

uint32_t PremultiplyArgb(uint32_t straight) {
    const uint32_t a = straight >> 24;
    // Rounds to nearest, so no channel passes alpha: 100 at alpha 128 gives 12927 / 255 = 50.
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return Argb(a, mul((straight >> 16) & 0xFF), mul((straight >> 8) & 0xFF), mul(straight & 0xFF));
}

uint32_t UnpremultiplyArgb(uint32_t premultiplied) {
    const uint32_t a = premultiplied >> 24;
    if (a == 0) return 0;
    // 50 at alpha 128 gives 12814 / 128 = 100. A channel above its alpha would pass 255 and spill
    // into its neighbour, hence the cap.
    auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return Argb(a, div((premultiplied >> 16) & 0xFF), div((premultiplied >> 8) & 0xFF),
                div(premultiplied & 0xFF));
}

}  // namespace kav::d3d
