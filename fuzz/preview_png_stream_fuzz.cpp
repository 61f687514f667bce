// The preview pipe's picture splitter: the bytes arrive in pieces whose sizes the input's first byte
// chooses; every picture handed on is a whole PNG within the limit.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "player/render/canvas/png_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kav::render::canvas;
    if (size == 0) return 0;
    const size_t piece = 1 + data[0] % 64;
    constexpr size_t kLimit = 64 * 1024;
    PngStreamSplitter splitter(kLimit);
    const auto bytes = std::as_bytes(std::span(data + 1, size - 1));
    for (size_t at = 0; at < bytes.size(); at += piece) {
        std::vector<std::vector<std::byte>> pictures;
        const PngStreamError error =
            splitter.Feed(bytes.subspan(at, std::min(piece, bytes.size() - at)), pictures);
        for (const auto& png : pictures) {
            if (png.size() < 8 || png.size() > kLimit || std::memcmp(png.data(), "\x89PNG", 4) != 0)
                __builtin_trap();
        }
        if (splitter.Pending() > kLimit) __builtin_trap();
        if (error != PngStreamError::None) break;
    }
    return 0;
}
