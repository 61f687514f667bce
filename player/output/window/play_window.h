#pragma once
// The play window: a borderless top-level window that shows the renderer's presented frames, and the
// presenter that hands frames to it. The window lives in the GUI thread (Qt allows windows nowhere
// else); the presenter may be called from any thread and queues each frame to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QImage>
#include <QPointer>
#include <QWindow>

#include "platform/d3d/presenter.h"
#include "platform/d3d/taken_frames.h"
#include "player/output/window/x11_shared_frames.h"

class QBackingStore;

namespace kav::output {

// A mouse or key event of the play window, as its window procedure takes it.
struct PlayWindowInput {
    enum class Kind { MouseMove, LButtonDown, LButtonUp, RButtonUp, KeyDown };
    Kind kind = Kind::MouseMove;
    QPoint client;  // play-window pixels
    QPoint global;  // desktop pixels
    int key = 0;    // Windows virtual-key code of a key-down (letters and digits as their ASCII)
    bool control = false;
};

class PlayWindow final : public QWindow {
  public:
    PlayWindow();
    ~PlayWindow() override;
    // Takes the next frame to show and repaints (GUI thread).
    void SetFrame(QImage frame);
    // Memory the X server shows frames from without a copy on this side; null where there is none.
    // Fixed at construction, read by any thread.
    const std::shared_ptr<X11SharedFrames>& SharedFrames() const { return shared_; }
    QImage Frame() const { return frame_; }
    // The window procedure that takes its mouse and key events (GUI thread); none: they are dropped.
    void SetInputHandler(std::function<void(const PlayWindowInput&)> handler) { input_ = std::move(handler); }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Paint();
    // Copies an opaque frame of the window's own size straight into the window's image, the unused
    // byte of every pixel made full alpha; false (nothing done) for any other frame, which is painted.
    bool CopyFrameAsItStands();
    // Has the X server lay a frame in shared memory of the window's size into the window; false
    // (nothing done) for any other frame.
    bool PutSharedFrame();
    const std::shared_ptr<X11SharedFrames> shared_;
    std::unique_ptr<QBackingStore> store_;
    QImage frame_;
    std::function<void(const PlayWindowInput&)> input_;
};

// Copies each presented back buffer and queues it to the window, scaled to the window's size when
// they differ; the window shows the newest frame when it gets to it. Does nothing once the window is
// gone. The copy is written into one of the frames sent
// before once the window has let go of it, so that presenting does not allocate (and fault in) a new
// frame every time; with band threads at hand the rows are copied by all of them.
//
// A back buffer that need not keep its picture is not copied: its pixels go to the window as they are
// and it gets the pixels of a frame the window has let go of in their place. An X8R8G8B8 frame keeps
// its unused bytes as drawn; the window lays an RGB32 image down as opaque whatever they hold. Where
// the window has shared frames, the pixels that go round lie in that memory.
class WindowPresenter final : public kav::d3d::Presenter {
  public:
    explicit WindowPresenter(PlayWindow* window);
    void Present(const kav::d3d::Surface& backBuffer) override;
    void Present(const kav::d3d::Surface& backBuffer, const kav::d3d::BandRunner& bands) override;
    void PresentDiscarding(kav::d3d::Surface& backBuffer, const kav::d3d::BandRunner& bands) override;

  private:
    // Hands `frame` to the window.
    void Queue(QImage frame);

    // The frame waiting for the window, shared with the call queued to show it. While a call is
    // queued, a newer frame takes the waiting one's place instead of queueing another call: a GUI
    // thread kept busy for a while holds one frame back, not every frame presented meanwhile.
    struct Waiting {
        std::mutex mutex;  // both fields
        QImage frame;
        bool queued = false;
    };

    // A frame of this size and format that nobody else holds, taken out of sent_ (or new); mutex_ held.
    QImage TakeFreeFrameLocked(int width, int height, QImage::Format format);

    QPointer<PlayWindow> window_;
    // Guarded by mutex_: the frames sent before, kept to be written again.
    std::mutex mutex_;
    std::vector<QImage> sent_;
    const std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
    // The back buffers' pixels handed to the window without a copy.
    kav::d3d::TakenFrames taken_;
};

// The back buffer as an image (premultiplied ARGB32); the caller holds the surface's lock.
QImage CopySurfaceImage(const kav::d3d::Surface& surface);

}  // namespace kav::output
