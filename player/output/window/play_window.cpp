#include "player/output/window/play_window.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <QBackingStore>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include "platform/d3d/frame_copy.h"
#include "platform/d3d/pixel.h"
#include "platform/d3d/surface.h"

namespace kav::output {

PlayWindow::PlayWindow() : shared_(X11SharedFrames::Open()), store_(std::make_unique<QBackingStore>(this)) {
    setSurfaceType(QSurface::RasterSurface);
    setFlags(Qt::Window | Qt::FramelessWindowHint);
}

PlayWindow::~PlayWindow() {
    // The server may still be reading the frame shown; the X connection outlives the window.
    if (shared_) shared_->Close();
}

void PlayWindow::SetFrame(QImage frame) {
    // The frame shown goes back to be drawn again once let go: the server must have read it.
    if (shared_) shared_->WaitForPut();
    frame_ = std::move(frame);
    if (isExposed()) Paint();
}

void PlayWindow::exposeEvent(QExposeEvent*) {
    if (isExposed()) Paint();
}

void PlayWindow::resizeEvent(QResizeEvent* event) {
    store_->resize(event->size());
}

namespace {

PlayWindowInput MouseInput(PlayWindowInput::Kind kind, const QMouseEvent& event) {
    PlayWindowInput input;
    input.kind = kind;
    input.client = event.position().toPoint();
    input.global = event.globalPosition().toPoint();
    input.control = (event.modifiers() & Qt::ControlModifier) != 0;
    return input;
}

}  // namespace

void PlayWindow::mousePressEvent(QMouseEvent* event) {
    if (input_ && event->button() == Qt::LeftButton)
        input_(MouseInput(PlayWindowInput::Kind::LButtonDown, *event));
}

void PlayWindow::mouseMoveEvent(QMouseEvent* event) {
    if (input_) input_(MouseInput(PlayWindowInput::Kind::MouseMove, *event));
}

void PlayWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!input_) return;
    if (event->button() == Qt::LeftButton) input_(MouseInput(PlayWindowInput::Kind::LButtonUp, *event));
    if (event->button() == Qt::RightButton) input_(MouseInput(PlayWindowInput::Kind::RButtonUp, *event));
}

void PlayWindow::keyPressEvent(QKeyEvent* event) {
    if (!input_) return;
    PlayWindowInput input;
    input.kind = PlayWindowInput::Kind::KeyDown;
    // Letters as their upper-case ASCII code, as virtual-key codes are; Escape as 27.
    const int key = event->key();
    input.key = key == Qt::Key_Escape ? 27 : (key >= Qt::Key_A && key <= Qt::Key_Z) ? key : key & 0xFFFF;
    input.control = (event->modifiers() & Qt::ControlModifier) != 0;
    input_(input);
}

bool PlayWindow::CopyFrameAsItStands() {
    if (frame_.isNull() || frame_.format() != QImage::Format_RGB32) return false;
    QPaintDevice* device = store_->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image) return false;
    auto& image = static_cast<QImage&>(*device);
    const bool opaqueOrPremultiplied = image.format() == QImage::Format_RGB32 ||
                                       image.format() == QImage::Format_ARGB32_Premultiplied ||
                                       image.format() == QImage::Format_ARGB32;
    // An image shared with another holder would be copied by the first write, and the copy never shown.
    if (!opaqueOrPremultiplied || image.size() != frame_.size() || !image.isDetached()) return false;
    // The two images' rows may differ in length.
    kav::d3d::CopyOpaqueRows(frame_.constBits(), frame_.bytesPerLine(), image.bits(), image.bytesPerLine(),
                             static_cast<size_t>(frame_.width()), frame_.height());
    return true;
}

bool PlayWindow::PutSharedFrame() {
    if (!shared_ || frame_.size() != size() || devicePixelRatio() != 1.0) return false;
    return shared_->Put(static_cast<uint32_t>(winId()), frame_);
}

void PlayWindow::Paint() {
    const QRect rect(QPoint(0, 0), size());
    if (rect.isEmpty() || PutSharedFrame()) return;
    store_->beginPaint(rect);
    if (!CopyFrameAsItStands()) {
        QPainter painter(store_->paintDevice());
        // An opaque frame covers the whole window (scaled to it when the sizes differ): no black under it.
        if (frame_.isNull() || frame_.hasAlphaChannel()) painter.fillRect(rect, Qt::black);
        if (!frame_.isNull()) painter.drawImage(rect, frame_);
    }
    store_->endPaint();
    store_->flush(rect);
}

namespace {

// Frames taken from the back buffer go round in the window's shared memory where it has some.
kav::d3d::TakenFrames TakenFramesFor(const PlayWindow* window) {
    if (window == nullptr || !window->SharedFrames()) return kav::d3d::TakenFrames();
    return kav::d3d::TakenFrames(
        [shared = window->SharedFrames()](size_t size) { return shared->Allocate(size); });
}

}  // namespace

WindowPresenter::WindowPresenter(PlayWindow* window) : window_(window), taken_(TakenFramesFor(window)) {}

void WindowPresenter::PresentDiscarding(kav::d3d::Surface& backBuffer, const kav::d3d::BandRunner& bands) {
    if (window_.isNull()) return;
    QImage frame = taken_.Take(backBuffer);
    if (frame.isNull()) {
        Present(static_cast<const kav::d3d::Surface&>(backBuffer), bands);
        return;
    }
    Queue(std::move(frame));
}

void WindowPresenter::Present(const kav::d3d::Surface& backBuffer) {
    Present(backBuffer, [](int count, const std::function<void(int)>& work) {
        for (int band = 0; band < count; ++band)
            work(band);
    });
}

QImage WindowPresenter::TakeFreeFrameLocked(int width, int height, QImage::Format format) {
    for (auto it = sent_.begin(); it != sent_.end(); ++it) {
        if (it->isDetached() && it->width() == width && it->height() == height && it->format() == format) {
            QImage frame = std::move(*it);
            sent_.erase(it);
            return frame;
        }
    }
    return QImage(width, height, format);
}

void WindowPresenter::Present(const kav::d3d::Surface& backBuffer, const kav::d3d::BandRunner& bands) {
    if (window_.isNull()) return;
    QImage frame;
    {
        std::lock_guard lock(mutex_);
        frame =
            TakeFreeFrameLocked(backBuffer.width(), backBuffer.height(), kav::d3d::FrameFormatOf(backBuffer));
    }
    if (frame.isNull()) return;
    // Held here alone: no copy.
    kav::d3d::CopyFrameInBands(backBuffer, frame.bits(), frame.bytesPerLine(), bands);
    {
        // The window holds the frame it shows and perhaps one queued to it: a few frames go round.
        constexpr size_t kKeptFrames = 3;
        std::lock_guard lock(mutex_);
        if (sent_.size() >= kKeptFrames) sent_.erase(sent_.begin());
        sent_.push_back(frame);
    }
    Queue(std::move(frame));
}

void WindowPresenter::Queue(QImage frame) {
    if (frame.isNull()) return;
    {
        std::lock_guard lock(waiting_->mutex);
        waiting_->frame = std::move(frame);
        // The call already queued shows this frame in place of the one it was queued for.
        if (std::exchange(waiting_->queued, true)) return;
    }
    QPointer<PlayWindow> window = window_;
    const bool queued = QMetaObject::invokeMethod(
        window.data(),
        [window, waiting = waiting_] {
            QImage next;
            {
                std::lock_guard lock(waiting->mutex);
                next = std::move(waiting->frame);
                waiting->frame = QImage();
                waiting->queued = false;
            }
            if (!window.isNull() && !next.isNull()) window->SetFrame(std::move(next));
        },
        Qt::QueuedConnection);
    if (!queued) {
        std::lock_guard lock(waiting_->mutex);
        waiting_->frame = QImage();
        waiting_->queued = false;
    }
}

QImage CopySurfaceImage(const kav::d3d::Surface& surface) {
    QImage image(surface.width(), surface.height(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return image;
    kav::d3d::CopyFrame(surface, image.bits(), image.bytesPerLine());
    return image;
}

}  // namespace kav::output
