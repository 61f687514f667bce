/*
 * Shows one cut of a screen's picture in its own window. The caller brackets its drawing with
 * Renderstart and Renderend; the swap chain's Present then leads to CutPresenter, which copies out
 * the cut and queues it to the window's thread. The window is owned here by a raw pointer, and the
 * presenter only watches it through a QPointer.
 */
#include "player/output/split/split_screen.h"

#include <QPointer>

#include "platform/d3d/surface.h"
#include "player/output/window/play_window.h"

namespace kav::output {

using namespace kav::d3d;

std::atomic<bool>& SplitReadyFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}

// Cuts the source rectangle out of each presented picture and queues it to the split window.
class TSplitScreen::CutPresenter final : public Presenter {
  public:
    CutPresenter(PlayWindow* window, QRect cut) : window_(window), cut_(cut) {}
    void Present(const Surface& backBuffer) override {
        // The cut is in back-buffer pixels. Where it reaches beyond the picture, QImage::copy
        // fills with zero pixels.
        QImage frame = CopySurfaceImage(backBuffer).copy(cut_);
        {
            // The lock covers only last_, which Last() may read from another thread. QImage shares
            // its pixels, so this assignment copies none.
            std::lock_guard lock(mutex_);
            last_ = frame;
        }
        QPointer<PlayWindow> window = window_;
        // Checked here and again in the queued call, because the window can be deleted between
        // queuing and running.
        if (window.isNull()) return;
        QMetaObject::invokeMethod(
            window.data(),
            [window, frame = std::move(frame)]() mutable {
                if (!window.isNull()) window->SetFrame(std::move(frame));
            },
            Qt::QueuedConnection);
    }
    QImage Last() const {
        std::lock_guard lock(mutex_);
        return last_;
    }

  private:
    QPointer<PlayWindow> window_;
    QRect cut_;
    mutable std::mutex mutex_;
    QImage last_;
};

TSplitScreen::TSplitScreen(int id, int sw, int sh, const QRect& srcrect, const QRect& dstrect,
                           std::shared_ptr<Device> device)
    : g_index_(id), g_caprect_(srcrect), g_dstrect_(dstrect), g_pd3dDevice_(std::move(device)) {
    g_d3dWindow_ = new PlayWindow();
    g_d3dWindow_->setFlags(Qt::Tool | Qt::FramelessWindowHint);
    g_d3dWindow_->setCursor(Qt::BlankCursor);
    g_d3dWindow_->setGeometry(dstrect);
    presenter_ = std::make_shared<CutPresenter>(g_d3dWindow_, srcrect);
    // Without a device or a swap chain the back buffer stays null. The window is still made and
    // shown, and Renderstart answers kInvalidCall.
    if (g_pd3dDevice_ &&
        Succeeded(g_pd3dDevice_->CreateAdditionalSwapChain({sw, sh, Format::X8R8G8B8, presenter_},
                                                           g_D3DSwapChain9_)) &&
        g_D3DSwapChain9_) {
        g_D3DSwapChainBackBuffer_ = g_D3DSwapChain9_->GetBackBuffer();
    }
    g_d3dWindow_->show();
    g_createok_ = true;
}

TSplitScreen::~TSplitScreen() {
    g_createok_ = false;
    // Deleting the window clears the presenter's QPointer, so a presenter that outlives it drops
    // its frames.
    delete g_d3dWindow_;
}

HResult TSplitScreen::Renderstart() {
    if (!g_D3DSwapChainBackBuffer_) return kInvalidCall;
    return g_pd3dDevice_->SetRenderTarget(g_D3DSwapChainBackBuffer_);
}

HResult TSplitScreen::Renderend() {
    if (!g_D3DSwapChain9_) return kInvalidCall;
    return g_D3DSwapChain9_->Present();
}

void TSplitScreen::showvisible(bool vis) {
    // The argument means hide, hence the negation.
    if (g_d3dWindow_ != nullptr) g_d3dWindow_->setVisible(!vis);
}

QImage TSplitScreen::LastFrame() const {
    return presenter_->Last();
}

}  // namespace kav::output
