// GIF files of GIF elements: frame count, delay, size and the first frame written as a bitmap.
#include <unistd.h>

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include "player/foundation/pagepack/gif_info.h"
#include "testing/temp_program_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static const std::unique_ptr<QGuiApplication> application =
        std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kav::testing::TempDir folder;
    const auto gif = folder / "input.gif";
    std::ofstream(gif, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    kav::foundation::Out_gifInfo info;
    info.outfile = folder / "first.gpic";
    try {
        kav::foundation::GetGifFileInfo(gif, 64, 32, info);
    } catch (const std::system_error&) {
    }
    return 0;
}
