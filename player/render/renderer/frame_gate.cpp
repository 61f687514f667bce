/*
 * Takes and releases the frame lock, recording the owner only while the mutex is held, so a nested
 * take is noticed before it could block.
 */
#include "player/render/renderer/frame_gate.h"

#include <stdexcept>

namespace kav::render {

FrameGate::Hold FrameGate::Enter() {
    if (HeldHere()) throw std::logic_error("the frame lock is already held by this thread");
    mutex_.lock();
    owner_ = std::this_thread::get_id();
    return Hold(*this);
}

FrameGate::Hold::~Hold() {
    if (gate_ == nullptr) return;
    gate_->owner_ = std::thread::id{};
    gate_->mutex_.unlock();
}

}  // namespace kav::render
