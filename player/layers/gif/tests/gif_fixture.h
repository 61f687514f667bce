#pragma once
// Test helper: small animated GIFs of solid frames with chosen delays, written byte by byte.
#include <cstdint>
#include <vector>

#include <QByteArray>

namespace kav::layers::testing {

// Palette of the written GIFs: index 0 red, 1 green, 2 blue, 3 white.
inline constexpr uint32_t kGifPalette[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

struct GifFrameSpec {
    int colourIndex;
    uint16_t delay;  // hundredths of a second
};

inline QByteArray MakeGif(int w, int h, const std::vector<GifFrameSpec>& frames) {
    QByteArray out("GIF89a");
    auto put16 = [&out](int v) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>((v >> 8) & 0xFF));
    };
    put16(w);
    put16(h);
    out.append(static_cast<char>(0x91));  // global table of 4 colours
    out.append('\0');
    out.append('\0');
    for (uint32_t c : kGifPalette) {
        out.append(static_cast<char>((c >> 16) & 0xFF));
        out.append(static_cast<char>((c >> 8) & 0xFF));
        out.append(static_cast<char>(c & 0xFF));
    }
    for (const GifFrameSpec& f : frames) {
        out.append("\x21\xF9\x04\x04", 4);  // graphic control: keep the frame, no transparency
        put16(f.delay);
        out.append('\0');
        out.append('\0');
        out.append(static_cast<char>(0x2C));
        put16(0);
        put16(0);
        put16(w);
        put16(h);
        out.append('\0');
        out.append(static_cast<char>(2));  // minimum code size
        // Codes of 3 bits: a clear code before every two pixels keeps the table from growing.
        std::vector<uint8_t> data;
        uint32_t acc = 0;
        int bits = 0;
        auto code = [&](uint32_t c) {
            acc |= c << bits;
            bits += 3;
            while (bits >= 8) {
                data.push_back(static_cast<uint8_t>(acc & 0xFF));
                acc >>= 8;
                bits -= 8;
            }
        };
        const int pixels = w * h;
        for (int i = 0; i < pixels; ++i) {
            if (i % 2 == 0) code(4);
            code(static_cast<uint32_t>(f.colourIndex));
        }
        code(5);
        if (bits > 0) data.push_back(static_cast<uint8_t>(acc & 0xFF));
        for (size_t i = 0; i < data.size(); i += 255) {
            const size_t n = std::min<size_t>(255, data.size() - i);
            out.append(static_cast<char>(n));
            out.append(reinterpret_cast<const char*>(data.data() + i), static_cast<qsizetype>(n));
        }
        out.append('\0');
    }
    out.append(static_cast<char>(0x3B));
    return out;
}

// A small file that decodes large: a screen of w x h and `frames` images of one pixel each (colour
// index 1 on the first, 2 on the next and so on round the palette), each shown for `delay`.
inline QByteArray MakeSparseGif(int w, int h, int frames, uint16_t delay = 2) {
    QByteArray out("GIF89a");
    auto put16 = [&out](int v) {
        out.append(static_cast<char>(v & 0xFF));
        out.append(static_cast<char>((v >> 8) & 0xFF));
    };
    put16(w);
    put16(h);
    out.append(static_cast<char>(0x91));
    out.append('\0');
    out.append('\0');
    for (uint32_t c : kGifPalette) {
        out.append(static_cast<char>((c >> 16) & 0xFF));
        out.append(static_cast<char>((c >> 8) & 0xFF));
        out.append(static_cast<char>(c & 0xFF));
    }
    for (int i = 0; i < frames; ++i) {
        out.append("\x21\xF9\x04\x04", 4);
        put16(delay);
        out.append('\0');
        out.append('\0');
        out.append(static_cast<char>(0x2C));
        put16((i * 7) % w);
        put16((i * 3) % h);
        put16(1);
        put16(1);
        out.append('\0');
        // Code size 2, codes of 3 bits: clear (4), the colour, end (5).
        const uint32_t bits = 4u | ((static_cast<uint32_t>(1 + i % 3)) << 3) | (5u << 6);
        out.append(static_cast<char>(2));
        out.append(static_cast<char>(2));
        out.append(static_cast<char>(bits & 0xFF));
        out.append(static_cast<char>(bits >> 8));
        out.append('\0');
    }
    out.append(static_cast<char>(0x3B));
    return out;
}

}  // namespace kav::layers::testing
