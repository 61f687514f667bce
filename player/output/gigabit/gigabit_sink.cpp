/*
 * A round that drew nothing becomes a repeat; otherwise the feed reads the back buffer in place.
 */
#include "player/output/gigabit/gigabit_sink.h"

#include <mutex>

#include "platform/d3d/surface.h"

namespace kav::output {

void GigabitSink::Deliver(const FinishedFrame& frame) {
    if (frame.stage == FrameStage::Unchanged) {
        feed_.RepeatScreenFrame(screen_);
        return;
    }
    if (!frame.backBuffer) return;
    kav::d3d::Surface& surface = *frame.backBuffer;
    // Held until PutScreenFrame returns, because BgraFrame points into the surface.
    std::lock_guard lock(surface.mutex());
    surface.WriteDeferredFill();
    feed_.PutScreenFrame(
        screen_, BgraFrame{surface.bytes().data(), surface.width(), surface.height(), surface.pitch()});
}

}  // namespace kav::output
