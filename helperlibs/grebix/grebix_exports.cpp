// The capture library's C entry points. One sender serves the whole process.
#include <cstdint>
#include <span>
#include <string>

#include "helperlibs/grebix/capture_stream.h"

namespace {

kav::grebix::CaptureStream& Sender() {
    static kav::grebix::CaptureStream sender;
    return sender;
}

std::int32_t Code(kav::grebix::StreamResult result) {
    return static_cast<std::int32_t>(result);
}

}  // namespace

#define KAV_EXPORT extern "C" __attribute__((visibility("default")))

// Prepares frames of width x height pixels for screen `screen` of the card on network interface
// `adapter`. 1 when the adapter is open, 0 otherwise.
KAV_EXPORT std::int32_t Capture_start_init(std::int32_t width, std::int32_t height, std::int32_t screen,
                                           const char* adapter) {
    if (adapter == nullptr) return 0;
    return Code(Sender().Init(width, height, screen, adapter));
}

// Sends one frame given as a bitmap file image of `size` bytes. 1 when the whole frame went out.
KAV_EXPORT std::int32_t Capture_start_stream(std::int32_t size, const std::uint8_t* bytes) {
    if (bytes == nullptr || size <= 0) return 0;
    return Code(Sender().Stream(std::span(bytes, static_cast<std::size_t>(size))));
}

// Sends the card's reset frame.
KAV_EXPORT std::int32_t Capture_start_reset() {
    return Code(Sender().Reset());
}

// Opens the adapter of the last Capture_start_init again after Capture_end.
KAV_EXPORT std::int32_t Capture_start() {
    return Code(Sender().Start());
}

// Blanks the screen and closes the adapter.
KAV_EXPORT std::int32_t Capture_end() {
    return Code(Sender().End());
}
