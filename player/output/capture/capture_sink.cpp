/*
 * Turns a snapshot request into one saved frame: Control sets a flag, and Deliver clears it,
 * copies the frame and passes the image on for saving.
 */
#include "player/output/capture/capture_sink.h"

#include <mutex>

#include <QCoreApplication>

#include "player/output/capture/capture_bmp.h"

namespace kav::output {

bool CaptureSink::Control(OutputCommand command, const OutputScreen& /*screen*/) {
    if (command != OutputCommand::Snapshot) return false;
    requested_ = true;
    return true;
}

void CaptureSink::Deliver(const FinishedFrame& frame) {
    // The buffer is tested first, so a frame without one leaves the request pending. Several
    // requests before the next frame yield a single file.
    if (!frame.backBuffer || !requested_.exchange(false)) return;
    QImage image;
    {
        std::lock_guard lock(frame.backBuffer->mutex());
        // Must come before the copy.
        frame.backBuffer->WriteDeferredFill();
        image = CaptureImage(*frame.backBuffer);
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) {
        SaveCaptureBmp(image, screen_);
        return;
    }
    // Writing the file would hold the next frame back.
    QMetaObject::invokeMethod(
        app, [image, screen = screen_] { SaveCaptureBmp(image, screen); }, Qt::QueuedConnection);
}

}  // namespace kav::output
