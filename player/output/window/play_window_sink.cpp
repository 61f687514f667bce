#include "player/output/window/play_window_sink.h"

namespace kav::output {

void PlayWindowSink::Deliver(const FinishedFrame& frame) {
    // The window keeps showing the frame presented before, and paints it again when exposed: a
    // still frame would only be copied and painted over itself.
    if (frame.swapChain && !frame.still) frame.swapChain->Present();
}

}  // namespace kav::output
