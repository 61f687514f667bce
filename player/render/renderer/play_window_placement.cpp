/*
 * Makes, places and tears down a renderer's play window and the optional host form around it.
 * MakeHostForm and MakePlayWindow come first, then Show embeds the window in the form, and
 * PlaceForPlay or PlaceForEdit stacks and sizes the form for the current mode. Where no form
 * exists, showing, hiding and moving act on the play window itself. The rectangle is read from the
 * shared screen geometry at each call, so a change there takes effect at the next placing.
 */
#include "player/render/renderer/play_window_placement.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/win/gettext.h"
#include "player/output/window/play_window.h"
#include "player/render/renderer/render_output.h"

namespace kav::render {

namespace {

// Height of a horizontal (width of a vertical) scroll bar of the host form.
constexpr int kScrollBarExtent = 17;

// True when `rect` (desktop coordinates) covers one of the monitors whole.
bool CoversAMonitor(const QRect& rect) {
    // The whole monitor must lie inside: at the same origin, 1920x1080 covers a 1920x1080 monitor,
    // 1919x1080 does not.
    for (const QScreen* screen : QGuiApplication::screens())
        if (rect.contains(screen->geometry())) return true;
    return false;
}

}  // namespace

// The environment and the geometry are kept by reference and must outlive this object; the title
// is its own copy.
PlayWindowPlacement::PlayWindowPlacement(const RendererEnvironment& env, const ScreenGeometry& geometry,
                                         std::string title)
    : env_(env), geometry_(geometry), title_(std::move(title)) {}

PlayWindowPlacement::~PlayWindowPlacement() {
    Close();
}

void PlayWindowPlacement::MakeHostForm(kav::win::WindowHandle keyTarget) {
    // Without a factory, or when it returns null, hostForm_ stays empty and the later calls fall
    // back to the play window.
    if (!env_.createHostForm) return;
    hostForm_ = env_.createHostForm();
    if (!hostForm_) return;
    hostForm_->HideForm();
    hostForm_->SetBounds(geometry_.left, geometry_.top, geometry_.width, geometry_.height);
    hostForm_->SetKeyTarget(keyTarget);
    // It is shown first as the edit canvas.
    hostForm_->SetLayer(kav::win::WindowLayer::Below);
    hostForm_->SetTakesFocus(false);
    if (env_.mainWindow.hostFormActivated) hostForm_->SetOnActivated(env_.mainWindow.hostFormActivated);
}

int32_t PlayWindowPlacement::MakePlayWindow(const std::string& caption) {
    const int width = geometry_.width;
    const int height = geometry_.height;
    window_ = std::make_unique<kav::output::PlayWindow>();
    window_->setTitle(QString::fromStdString(caption));
    window_->setGeometry(0, 0, width, height);
    // Asking for winId makes Qt create the native window now, before it is shown.
    const auto id = static_cast<int32_t>(window_->winId());
    if (hostForm_) hostForm_->SetPanelSize(width, height);
    return id;
}

void PlayWindowPlacement::Close() {
    window_.reset();
    hostForm_.reset();
}

void PlayWindowPlacement::PlaceOnMonitor() {
    // With fewer than two displays, or no way to count them, the monitor is 0 whatever the setting
    // says.
    const int monitor = (env_.desktop.displayCount ? env_.desktop.displayCount() : 1) < 2
                            ? 0
                            : env_.settings.backgroundPlayMonitor;
    QWindow* window = hostForm_ ? hostForm_->FormWindow() : window_.get();
    PlaceWindowOnMonitor(window, monitor, geometry_.left, geometry_.top, geometry_.width, geometry_.height);
}

void PlayWindowPlacement::Show() {
    if (!window_) return;
    if (hostForm_) {
        hostForm_->SetCaption(title_);
        hostForm_->ShowForm();
        // The window is embedded before it is shown, so it does not first appear as a separate
        // window on the desktop.
        hostForm_->EmbedPlayWindow(window_.get());
    }
    window_->show();
    PlaceOnMonitor();
}

void PlayWindowPlacement::SetHidden(bool hide) {
    if (hostForm_) {
        if (hide) {
            hostForm_->HideForm();
        } else {
            hostForm_->ShowForm();
        }
    } else if (window_) {
        window_->setVisible(!hide);
    }
}

void PlayWindowPlacement::MoveTo(int left, int top) {
    if (hostForm_) {
        hostForm_->MoveTo(left, top);
    } else if (window_) {
        window_->setPosition(left, top);
    }
}

void PlayWindowPlacement::PlaceForPlay() {
    if (!hostForm_) return;
    hostForm_->SetBounds(geometry_.left, geometry_.top, geometry_.width, geometry_.height);
    hostForm_->SetCaption(title_);
    // Playing, the screen is stacked as any window, or above the others with the setting DesktopMost.
    hostForm_->SetLayer(env_.settings.desktopMost ? kav::win::WindowLayer::Above
                                                  : kav::win::WindowLayer::Normal);
    // A form that covers a monitor whole does not take the focus; a smaller one does.
    hostForm_->SetTakesFocus(
        !CoversAMonitor(QRect(geometry_.left, geometry_.top, geometry_.width, geometry_.height)));
    PlaceOnMonitor();
}

void PlayWindowPlacement::PlaceForEdit() {
    // The edit canvas lies under every ordinary window: it may cover the whole desktop, and a click on
    // it must not bury the main window and its dialogs.
    if (hostForm_) {
        hostForm_->SetLayer(kav::win::WindowLayer::Below);
        hostForm_->SetTakesFocus(false);
    }
    QRect desktop;
    if (env_.desktop.rect) {
        desktop = env_.desktop.rect();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        desktop = screen->geometry();
    }
    const int left = geometry_.left, top = geometry_.top, width = geometry_.width, height = geometry_.height;
    // On a 1920x1080 desktop a 3840x1080 screen at left 0 is wider; the same screen at left 100 is
    // not and is placed as an ordinary one.
    const bool wider = desktop.width() < width && left == 0;
    const bool taller = desktop.height() < height && top == 0;
    const bool largeScreen = env_.settings.largeScreenEdit;
    if (largeScreen && !desktop.isEmpty() && (wider || taller)) {
        screenMove_ = false;
        if (hostForm_) {
            // In that example the form gets 1920 by 1097 (1080 + 17 for the scroll bar), while the
            // panel below keeps the full 3840x1080 to scroll over. PlaceOnMonitor is not called in
            // this branch, since it would size the form to the whole screen again.
            if (wider) hostForm_->SetBounds(0, top, desktop.width(), height + kScrollBarExtent);
            if (taller) hostForm_->SetBounds(left, 0, width + kScrollBarExtent, desktop.height());
            hostForm_->SetPanelSize(width, height);
        }
    } else {
        screenMove_ = true;
        if (hostForm_) hostForm_->SetBounds(left, top, width, height);
        PlaceOnMonitor();
    }
    if (window_) window_->show();
}

}  // namespace kav::render
