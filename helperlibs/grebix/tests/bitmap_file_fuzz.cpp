// libFuzzer entry: any bytes handed over as a bitmap file image.
#include <cstddef>
#include <cstdint>
#include <span>

#include "helperlibs/grebix/bitmap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = kav::grebix::DecodeBitmapFile(std::span(data, size));
    if (picture && picture->rgb.size() != static_cast<std::size_t>(picture->width) * picture->height * 3)
        __builtin_trap();
    return 0;
}
