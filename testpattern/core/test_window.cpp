/*
 * Runs the test window on a thread of its own and lets the host thread steer it through a message
 * queue. CreateTestWindow starts the thread, which opens the surface and then loops: a queued
 * message if there is one, otherwise surface events, a wait and a picture. A pattern change sends
 * a pause, writes the pattern state and sends a resume; the sender blocks until the message is
 * handled, so that state has no lock of its own. FreeTestWindow, Escape or a destroyed window
 * posts a quit, and the thread closes the queue as it ends.
 */
#include "testpattern/core/test_window.h"

#include <system_error>

namespace kav::probix {

TestWindowLibrary::TestWindowLibrary(TestWindowServices services) : services_(std::move(services)) {}

TestWindowLibrary::~TestWindowLibrary() {
    FreeTestWindow();
}

// Returns 1 once the thread has started, not once the window is open; a failure to open goes to
// reportFailure on the window thread. The mode is reset here, so a pattern has to be chosen after
// this call.
std::int32_t TestWindowLibrary::CreateTestWindow(int x, int y, int width, int height, bool rawOutput,
                                                 std::string adapterName) {
    // One window at a time: an earlier one is closed first.
    FreeTestWindow();
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    rawOutput_ = rawOutput;
    adapterName_ = std::move(adapterName);
    drawMode_ = DrawMode::None;
    background_ = 0xFF000000;
    paused_ = false;
    escaped_ = false;
    {
        std::lock_guard lock(queueMutex_);
        queue_.clear();
        queueOpen_ = true;
        // A stop request cannot be taken back, so a new window needs a new source.
        quitRequested_ = std::stop_source();
    }
    // Set before the thread starts, so that it cannot overwrite the false left by a thread that
    // ends quickly.
    running_ = true;
    try {
        thread_ = std::jthread([this](std::stop_token stop) { WindowThread(stop); });
    } catch (const std::system_error&) {
        CloseQueue();
        running_ = false;
        return -1;
    }
    return 1;
}

void TestWindowLibrary::FreeTestWindow() {
    // A thread that ended by itself, for instance after Escape, is still joinable: the post finds
    // the queue closed and the join just collects it. The window thread must not call this, as it
    // cannot join itself.
    if (!thread_.joinable()) return;
    PostToWindow(Message::Quit);
    thread_.join();
    thread_ = std::jthread();
}

std::int32_t TestWindowLibrary::ShowLineMode(const ProbixLineRecord& record) {
    SendToWindow(Message::Pause);
    drawMode_ = DrawMode::LineGrid;
    background_ = 0xFF000000u | (static_cast<std::uint32_t>(record.backRed & 0xFF) << 16) |
                  (static_cast<std::uint32_t>(record.backGreen & 0xFF) << 8) |
                  static_cast<std::uint32_t>(record.backBlue & 0xFF);
    PrepareLineMode(lines_, record, width_, height_);
    return static_cast<std::int32_t>(SendToWindow(Message::Resume));
}

std::int32_t TestWindowLibrary::ShowColorSpeed(std::int32_t speed) {
    const std::int32_t delay = speed * kColorSpeedUnitMs;
    // Atomic, so no pause is needed. Speed 2 stores and returns 148; colorWaitMs adds 16, which
    // makes 164 ms per picture.
    colorDelayMs_ = delay;
    return delay;
}

std::int32_t TestWindowLibrary::ShowColorMode(std::int32_t mode, std::uint8_t value, std::uint8_t red,
                                              std::uint8_t green, std::uint8_t blue) {
    SendToWindow(Message::Pause);
    drawMode_ = DrawMode::Color;
    ApplyColorMode(colors_, mode, value, red, green, blue);
    return static_cast<std::int32_t>(SendToWindow(Message::Resume));
}

void TestWindowLibrary::ShowGradientMode(std::int32_t type, std::uint32_t kind) {
    SendToWindow(Message::Pause);
    drawMode_ = DrawMode::Gradient;
    QImage tile = GradientTile(type, kind);
    // A type without a picture keeps the previous one.
    if (!tile.isNull()) {
        gradientTile_ = std::move(tile);
        gradient_ = width_ > 0 && height_ > 0 ? TileOver(gradientTile_, width_, height_) : QImage();
    }
    SendToWindow(Message::Resume);
}

// Blocks until the window thread has handled the message or closed the queue, so the window thread
// itself must not call it. Serials are handed out and queued under one lock, hence in order, and a
// completed serial at or above this one means this message is done.
std::intptr_t TestWindowLibrary::SendToWindow(Message message) {
    std::unique_lock lock(queueMutex_);
    if (!queueOpen_) return 0;
    const std::uint64_t serial = nextSerial_++;
    queue_.push_back({message, true, serial});
    queueDone_.wait(lock, [&] { return lastCompleted_ >= serial || !queueOpen_; });
    return 0;
}

void TestWindowLibrary::PostToWindow(Message message) {
    std::lock_guard lock(queueMutex_);
    if (!queueOpen_) return;
    queue_.push_back({message, false, nextSerial_++});
    // A quit also cuts short the wait of the picture in progress.
    if (message == Message::Quit) quitRequested_.request_stop();
}

bool TestWindowLibrary::TakeMessage(Pending& out) {
    std::lock_guard lock(queueMutex_);
    if (queue_.empty()) return false;
    out = queue_.front();
    queue_.pop_front();
    return true;
}

void TestWindowLibrary::CompleteMessage(const Pending& pending) {
    {
        std::lock_guard lock(queueMutex_);
        lastCompleted_ = std::max(lastCompleted_, pending.serial);
    }
    queueDone_.notify_all();
}

// Dropping the messages and waking the senders go together: a sender whose message is dropped
// would otherwise wait forever.
void TestWindowLibrary::CloseQueue() {
    {
        std::lock_guard lock(queueMutex_);
        queueOpen_ = false;
        queue_.clear();
    }
    queueDone_.notify_all();
}

void TestWindowLibrary::HandleMessage(Message message) {
    switch (message) {
        case Message::Pause:
            paused_ = true;
            break;
        case Message::Resume:
            paused_ = false;
            break;
        case Message::Quit:
            break;
    }
}

void TestWindowLibrary::HandleSurfaceEvents(WindowSurface& surface) {
    for (SurfaceEvent event : surface.PollEvents()) {
        if (event == SurfaceEvent::EscapePressed) {
            // Escape closes the window once; later presses before the end change nothing.
            if (escaped_.exchange(true)) continue;
            paused_ = true;
            PostToWindow(Message::Quit);
        } else if (event == SurfaceEvent::Destroyed) {
            PostToWindow(Message::Quit);
        }
    }
}

bool TestWindowLibrary::Wait(int milliseconds, std::stop_token stop) {
    if (milliseconds <= 0) return !stop.stop_requested();
    return services_.clock->SleepFor(std::chrono::milliseconds(milliseconds), stop);
}

// Watches quitRequested_ and not the thread's own stop token, so a stop request on the jthread
// alone does not end the loop; a posted quit does.
void TestWindowLibrary::WindowThread(std::stop_token) {
    std::stop_token quit;
    {
        std::lock_guard lock(queueMutex_);
        quit = quitRequested_.get_token();
    }
    std::string error;
    std::unique_ptr<WindowSurface> surface =
        services_.openSurface ? services_.openSurface({x_, y_, width_, height_}, error) : nullptr;
    if (!surface) {
        if (services_.reportFailure) services_.reportFailure(error);
    } else {
        picture_ = QImage(width_, height_, QImage::Format_RGB32);
        picture_.fill(background_);
        const bool raw = rawOutput_ && !adapterName_.empty();
        if (raw) raw_.Start(adapterName_, width_, height_);
        surface->Show();
        for (;;) {
            Pending pending{};
            if (TakeMessage(pending)) {
                HandleMessage(pending.message);
                // Comes after the handling, so that a sender released from a pause finds paused_
                // set and no picture in progress.
                CompleteMessage(pending);
                if (pending.message == Message::Quit) break;
                continue;
            }
            HandleSurfaceEvents(*surface);
            // The raw output sends as fast as the pattern's own wait allows.
            if (!raw) Wait(1, quit);
            RenderTestFrame(*surface, quit);
        }
        if (raw) raw_.Stop();
        surface.reset();
        picture_ = QImage();
    }
    // Also reached when no surface could be opened, which releases a host thread already waiting
    // for its pause.
    CloseQueue();
    running_ = false;
}

void TestWindowLibrary::RenderTestFrame(WindowSurface& surface, std::stop_token stop) {
    if (paused_) return;
    switch (drawMode_) {
        case DrawMode::Color: {
            // The wait comes before the state moves on, so a wait cut short by a quit leaves the
            // ramp counter where it was.
            if (!Wait(colorWaitMs(), stop)) return;
            DrawColorPicture(picture_, NextColorPicture(colors_), services_.translate);
            break;
        }
        case DrawMode::None:
            picture_.fill(background_);
            if (!Wait(kStillPictureWaitMs, stop)) return;
            break;
        case DrawMode::LineGrid:
            picture_.fill(background_);
            if (!Wait(lines_.record.frameDelay, stop)) return;
            DrawLineGrid(picture_, lines_);
            break;
        case DrawMode::Gradient:
            picture_.fill(background_);
            if (!Wait(kStillPictureWaitMs, stop)) return;
            // The tiled picture may stem from an earlier window of another size; it is then made
            // anew from the kept tile.
            if (gradient_.size() != picture_.size() && !gradientTile_.isNull())
                gradient_ = TileOver(gradientTile_, picture_.width(), picture_.height());
            // Without a gradient picture the drawing fails: nothing is sent or shown.
            if (gradient_.isNull()) return;
            picture_ = gradient_.copy();
            break;
    }
    if (raw_.started()) raw_.Send(picture_);
    surface.Present(picture_);
    ++picturesRendered_;
}

}  // namespace kav::probix
