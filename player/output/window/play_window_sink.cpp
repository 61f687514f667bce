#include "player/output/window/play_window_sink.h"

namespace kav::output {

void PlayWindowSink::Deliver(const FinishedFrame& frame) {
    if (frame.swapChain) frame.swapChain->Present();
}

}  // namespace kav::output
