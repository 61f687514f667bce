/*
 * Shows a renderer's back buffer in a frameless raster window. Present copies the surface into an
 * image on the calling thread, then queues that image to the window's own thread, where SetFrame
 * stores it and Paint draws it. The stored frame lets a later expose repaint without a new
 * Present.
 */
#include "player/render/renderer/play_window.h"

#include <cstring>

#include <QBackingStore>
#include <QPainter>
#include <QResizeEvent>

#include "platform/d3d/surface.h"

namespace kav::render {

PlayWindow::PlayWindow() : store_(std::make_unique<QBackingStore>(this)) {
    setSurfaceType(QSurface::RasterSurface);
    setFlags(Qt::Window | Qt::FramelessWindowHint);
}

PlayWindow::~PlayWindow() = default;

void PlayWindow::SetFrame(QImage frame) {
    frame_ = std::move(frame);
    if (isExposed()) Paint();
}

void PlayWindow::exposeEvent(QExposeEvent*) {
    if (isExposed()) Paint();
}

void PlayWindow::resizeEvent(QResizeEvent* event) {
    store_->resize(event->size());
}

void PlayWindow::Paint() {
    const QRect rect(QPoint(0, 0), size());
    if (rect.isEmpty()) return;
    store_->beginPaint(rect);
    {
        // The painter must be gone before endPaint, so it lives in a block of its own.
        QPainter painter(store_->paintDevice());
        painter.fillRect(rect, Qt::black);
        if (!frame_.isNull()) painter.drawImage(rect, frame_);
    }
    store_->endPaint();
    store_->flush(rect);
}

WindowPresenter::WindowPresenter(PlayWindow* window) : window_(window) {}

void WindowPresenter::Present(const kav::d3d::Surface& backBuffer) {
    if (window_.isNull()) return;
    QImage frame = CopySurfaceImage(backBuffer);
    // The queued call may run after the window is gone, so the guarded pointer is tested again
    // there.
    QPointer<PlayWindow> window = window_;
    QMetaObject::invokeMethod(
        window.data(),
        [window, frame = std::move(frame)]() mutable {
            if (!window.isNull()) window->SetFrame(std::move(frame));
        },
        Qt::QueuedConnection);
}

QImage CopySurfaceImage(const kav::d3d::Surface& surface) {
    QImage image(surface.width(), surface.height(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    const bool opaque = surface.format() == kav::d3d::Format::X8R8G8B8;
    for (int y = 0; y < surface.height(); ++y) {
        auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(y));
        // Rows are copied one by one because the image and the surface may pad their rows
        // differently.
        std::memcpy(dst, surface.Row(y), static_cast<size_t>(surface.width()) * 4);
        if (opaque) {
            // The X byte holds no alpha, so it is set to full: 0x00123456 becomes 0xFF123456.
            for (int x = 0; x < surface.width(); ++x)
                dst[x] |= 0xFF000000u;
        }
    }
    return image;
}

}  // namespace kav::render
