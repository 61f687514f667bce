/*
 * Looks the output up through current_ on every call and keeps no pointer between calls, so a
 * replaced output is picked up at the next frame. With none, frames are dropped and no composed
 * frame is asked for.
 */
#include "player/output/gigabit/gigabit_relay.h"

#include "player/output/gigabit/gigabit_output.h"

namespace kav::output {

bool GigabitRelay::Active() const {
    const GigabitOutput* output = current_();
    return output != nullptr && output->Active();
}

void GigabitRelay::PutScreenFrame(int32_t screen, const BgraFrame& frame) {
    if (GigabitOutput* output = current_()) output->PutScreenFrame(screen, frame);
}

void GigabitRelay::RepeatScreenFrame(int32_t screen) {
    if (GigabitOutput* output = current_()) output->RepeatScreenFrame(screen);
}

bool GigabitRelay::NeedsComposedFrame(int32_t screen) const {
    const GigabitOutput* output = current_();
    return output != nullptr && output->NeedsComposedFrame(screen);
}

}  // namespace kav::output
