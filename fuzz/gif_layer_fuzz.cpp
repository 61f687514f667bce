// GIF files of GIF elements as the GIF layer plays them: the file read for its layout and checked
// against the limits, its frames made as they come to be shown, a few held, the reading starting
// over at the loop.
#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz/offscreen_gui.h"
#include "player/layers/core/tests/layer_scene.h"
#include "player/layers/gif/gif_layer.h"
#include "testing/temp_program_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kav::fuzz::StartOffscreenGui(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kav::testing::TempDir folder;
    static const auto device = kav::layers::testing::PlayerDevice(24, 16);
    const auto gif = folder / "input.gif";
    std::ofstream(gif, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    kav::layers::TVD3D_FrameBmpgif layer;
    // Placement and rotation from the input's last byte, so that every way of composing is reached.
    const int choice = size > 0 ? data[size - 1] : 0;
    layer.Create({device, 0, 0, 24, 16, kav::layers::kNoColorKey, choice % 4, 1.0f});
    layer.Initialize();
    layer.set_FramePeriod(16);
    layer.set_loop(true);
    layer.set_runeffect((choice / 4) % 4);
    layer.set_runinterval(1000);
    layer.set_filename(gif);
    layer.startaddgifbmpstream();
    layer.Convertgiffile();
    layer.finishaddgifbmpstream();
    layer.GetCurtexture();
    // Enough draws to pass the end of a short animation and start it again.
    for (int draw = 0; draw < 48; ++draw) {
        layer.shazzam_effect();
        if (draw % 3 == 0) layer.PrepareFrames();
    }
    layer.Destory();
    return 0;
}
