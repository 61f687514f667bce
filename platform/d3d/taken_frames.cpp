/*
 * Lends a back buffer's pixels out as an image by trading buffers. Take gets a buffer of equal
 * size from the spares, swaps it into the surface and wraps the finished pixels in a QImage; when
 * the last copy of that image goes, GiveBack returns them to the spares for a later frame.
 */
#include "platform/d3d/taken_frames.h"

#include <utility>

#include "platform/d3d/presenter.h"
#include "platform/d3d/surface.h"

namespace kav::d3d {

TakenFrames::TakenFrames() : TakenFrames(Allocate{}) {}

TakenFrames::TakenFrames(Allocate allocate) : spares_(std::make_shared<Spares>(std::move(allocate))) {}

PixelBytes TakenFrames::Spares::Take(size_t size) {
    Allocate allocate;
    {
        std::lock_guard lock(mutex_);
        std::erase_if(spares_, [size](const PixelBytes& spare) { return spare.size() != size; });
        if (!spares_.empty()) {
            PixelBytes bytes = std::move(spares_.back());
            spares_.pop_back();
            return bytes;
        }
        // Copied so that the allocator runs without the mutex, and a thread giving back an image
        // need not wait for it.
        allocate = allocate_;
    }
    if (allocate) {
        PixelBytes bytes = allocate(size);
        if (bytes.size() == size) return bytes;
        // A block of the wrong size counts as a failure too; calls that start later go straight to
        // ordinary memory.
        std::lock_guard lock(mutex_);
        allocate_ = nullptr;
    }
    return PixelBytes(size);
}

void TakenFrames::Spares::Give(PixelBytes bytes) {
    // A reader holds a frame and perhaps one on its way to it: a few buffers go round.
    constexpr size_t kKept = 3;
    std::lock_guard lock(mutex_);
    // With an allocator set, the back buffer's own first pixels are let go here instead of going
    // round.
    if (allocate_ && !bytes.allocated()) return;
    if (spares_.size() < kKept) spares_.push_back(std::move(bytes));
}

void TakenFrames::GiveBack(void* info) {
    std::unique_ptr<Held> held(static_cast<Held*>(info));
    held->spares->Give(std::move(held->bytes));
}

QImage TakenFrames::Take(Surface& backBuffer) {
    if (backBuffer.format() != Format::X8R8G8B8 && backBuffer.format() != Format::A8R8G8B8) return {};
    auto held = std::make_unique<Held>(Held{spares_->Take(backBuffer.bytes().size()), spares_});
    if (!backBuffer.ExchangeBytes(held->bytes)) {
        spares_->Give(std::move(held->bytes));
        return {};
    }
    QImage image(held->bytes.data(), backBuffer.width(), backBuffer.height(), backBuffer.pitch(),
                 FrameFormatOf(backBuffer), &TakenFrames::GiveBack, held.get());
    // The image gives the pixels back when it goes; a null image never took them.
    if (!image.isNull()) static_cast<void>(held.release());
    return image;
}

}  // namespace kav::d3d
