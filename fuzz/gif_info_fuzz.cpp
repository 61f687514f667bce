// GIF files of GIF elements: frame count, delay, size and the first frame written as a bitmap.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "fuzz/offscreen_gui.h"
#include "player/foundation/pagepack/gif_info.h"
#include "testing/temp_program_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kav::fuzz::StartOffscreenGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kav::testing::TempDir folder;
    const auto gif = folder / "input.gif";
    // The temporary stream closes the file at the end of the statement, so the reader finds all
    // bytes on disk.
    std::ofstream(gif, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    kav::foundation::Out_gifInfo info;
    info.outfile = folder / "first.gpic";
    try {
        // Only a std::system_error counts as an ordinary refusal of the input; an exception of
        // another type leaves the function and ends the run.
        kav::foundation::GetGifFileInfo(gif, 64, 32, info);
    } catch (const std::system_error&) {
    }
    return 0;
}
