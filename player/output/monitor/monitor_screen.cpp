/*
 * Puts one screen's picture in a desktop window whose place survives between runs. The constructor
 * settles the rectangle, builds the window, hooks an event filter to it and then creates the
 * presenter that Present hands frames to. From then on window events drive the rest: a move or
 * resize writes the rectangle back, and a close posts the screen's index to the main window.
 */
#include "player/output/monitor/monitor_screen.h"
#include "player/foundation/messages/main_window_messages.h"

#include <functional>

#include <QEvent>

#include "player/foundation/settings/monitor_file.h"
#include "player/output/window/play_window.h"

namespace kav::output {

namespace {

// Tells the monitor when the operator closes its window or finishes moving or sizing it.
class MonitorWindowWatcher final : public QObject {
  public:
    MonitorWindowWatcher(TMonitorScreen& owner, std::function<void()> closed)
        : owner_(owner), closed_(std::move(closed)) {}
    // Returning false at the end lets the window still handle each event itself; this filter just
    // listens.
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Close:
                closed_();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                owner_.SaveRect();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    TMonitorScreen& owner_;
    std::function<void()> closed_;
};

}  // namespace

// With no margins, a main window at left 100, 800 wide, and a 300-wide screen give a centre of
// 500, so left 350 and right 650.
kav::foundation::WinRect FirstMonitorRect(const QRect& mainWindow, int screenWidth, int screenHeight,
                                          const QMargins& frame) {
    const int cx = mainWindow.left() + mainWindow.width() / 2;
    const int cy = mainWindow.top() + mainWindow.height() / 2;
    const int left = cx - screenWidth / 2;
    const int top = cy - screenHeight / 2;
    return {left - frame.left(), top - frame.top(), left + screenWidth + frame.right(),
            top + screenHeight + frame.bottom()};
}

TMonitorScreen::TMonitorScreen(int32_t id, const std::string& caption, int gw, int gh,
                               kav::win::WindowHandle mainhandle, const QRect& mainWindow,
                               std::filesystem::path file)
    : g_index_(id), mainhandle_(mainhandle), file_(file.empty() ? kav::foundation::MonitorFilePath() : file) {
    kav::foundation::WinRect rect;
    // A true result means the rectangle still has to be computed, so it is centred and stored at
    // once.
    g_firstcreate_ = kav::foundation::LoadMonitorWindowRect(file_, g_index_, rect);
    if (g_firstcreate_) {
        rect = FirstMonitorRect(mainWindow, gw, gh, QMargins());
        kav::foundation::SaveMonitorWindowRect(file_, g_index_, rect.left, rect.top, rect.right, rect.bottom);
    }
    g_d3dWindow_ = new PlayWindow();
    g_d3dWindow_->setFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    g_d3dWindow_->setTitle(QString::fromStdString(caption));
    // "Width" and "Height" hold the right and bottom edges.
    g_d3dWindow_->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    auto* watcher = new MonitorWindowWatcher(*this, [this] {
        if (!g_editmode_) {
            kav::win::PostMessage(mainhandle_, kav::foundation::kMsgMonitorClosed,
                                  static_cast<kav::win::WParam>(g_index_));
        }
        // Set even when nothing was posted, so a repeated close event stays silent.
        g_editmode_ = true;  // one notice per window
    });
    // The window owns the watcher, so deleting the window in the destructor also ends the
    // watcher's reference to this object.
    watcher->setParent(g_d3dWindow_);
    g_d3dWindow_->installEventFilter(watcher);
    g_d3dWindow_->show();
    presenter_ = std::make_shared<WindowPresenter>(g_d3dWindow_);
}

TMonitorScreen::~TMonitorScreen() {
    // Let go of the presenter first, since it was built on the window pointer deleted next.
    presenter_.reset();
    if (g_d3dWindow_ != nullptr) {
        delete g_d3dWindow_;
        g_d3dWindow_ = nullptr;
    }
}

void TMonitorScreen::SaveRect() {
    if (g_d3dWindow_ == nullptr) return;
    const QRect r = g_d3dWindow_->geometry();
    // Left plus width, because QRect::right() is one less than the edge stored here.
    kav::foundation::SaveMonitorWindowRect(file_, g_index_, r.left(), r.top(), r.left() + r.width(),
                                           r.top() + r.height());
}

void TMonitorScreen::Present(const kav::d3d::Surface& backBuffer) {
    if (presenter_) presenter_->Present(backBuffer);
}

}  // namespace kav::output
