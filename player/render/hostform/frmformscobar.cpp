/*
 * Provides the frameless black top-level window that shows a screen. The form holds a scroll area,
 * that holds Panel1, and a container in the panel wraps the renderer's play window, so a new size
 * is passed down from SetBounds through SetPanelSize to the container. The focus setting may come
 * before or after the play window is embedded: it is remembered and applied in either order. Key
 * presses and activation are passed out to the key target and the callback.
 */
#include "player/render/hostform/frmformscobar.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>

#include "platform/win/qt_window_layer.h"
#include "player/render/messages/host_form_keys.h"

namespace kav::render {

namespace {

// Auto fill is off by default in Qt; without it a child widget would not paint the black itself.
void MakeBlack(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

Tfrmformscobar::Tfrmformscobar() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    // No owner: the screen stays up when the main window is minimised or hidden.
    setCursor(Qt::BlankCursor);
    MakeBlack(this);
    ScrollBox1_ = new QScrollArea(this);
    ScrollBox1_->setFrameShape(QFrame::NoFrame);
    ScrollBox1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MakeBlack(ScrollBox1_->viewport());
    // Created without a parent because setWidget hands it to the scroll area, which deletes it.
    Panel1_ = new QWidget();
    MakeBlack(Panel1_);
    ScrollBox1_->setWidget(Panel1_);
    pnlflashplayer_ = new QWidget(this);
    pnlflashplayer_->setGeometry(0, 79, 16, 16);
    pnlflashplayer_->hide();
}

// The renderer deletes its play window before its host form.
Tfrmformscobar::~Tfrmformscobar() = default;

void Tfrmformscobar::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromStdString(caption));
}

// Panel and form get the same size; a horizontal scroll bar appears only if SetPanelSize later
// makes the panel wider.
void Tfrmformscobar::SetBounds(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
    ScrollBox1_->setGeometry(0, 0, width, height);
    SetPanelSize(width, height);
}

void Tfrmformscobar::MoveTo(int left, int top) {
    move(left, top);
}

void Tfrmformscobar::SetPanelSize(int width, int height) {
    Panel1_->resize(width, height);
    if (container_ != nullptr) container_->setGeometry(0, 0, width, height);
}

// Wraps the window on the first call only; later calls refit and show the existing container.
void Tfrmformscobar::EmbedPlayWindow(QWindow* playWindow) {
    if (playWindow == nullptr) return;
    if (container_ == nullptr) {
        container_ = QWidget::createWindowContainer(playWindow, Panel1_);
        container_->setCursor(Qt::BlankCursor);
        playWindow_ = playWindow;
        // Applies a SetTakesFocus made before there was a play window.
        playWindow_->setFlag(Qt::WindowDoesNotAcceptFocus, !takesFocus_);
    }
    container_->setGeometry(0, 0, Panel1_->width(), Panel1_->height());
    container_->show();
}

void Tfrmformscobar::ShowForm() {
    show();
}

void Tfrmformscobar::HideForm() {
    hide();
}

bool Tfrmformscobar::IsFormVisible() const {
    return isVisible();
}

QWindow* Tfrmformscobar::FormWindow() {
    // Asking for the id makes Qt create the native window; before that windowHandle() may be null.
    winId();
    return windowHandle();
}

int32_t Tfrmformscobar::Handle() const {
    // Keeps the low 32 bits of the window id.
    return static_cast<int32_t>(const_cast<Tfrmformscobar*>(this)->winId());
}

void Tfrmformscobar::SetKeyTarget(uint64_t rendererWindow) {
    keyTarget_ = rendererWindow;
}

void Tfrmformscobar::SetLayer(kav::win::WindowLayer layer) {
    kav::win::SetWindowLayer(*this, layer);
}

void Tfrmformscobar::SetTakesFocus(bool value) {
    takesFocus_ = value;
    kav::win::SetWindowTakesFocus(*this, value);
    // A click on the embedded play window asks for the focus of its own.
    if (playWindow_ != nullptr) playWindow_->setFlag(Qt::WindowDoesNotAcceptFocus, !value);
}

void Tfrmformscobar::SetOnActivated(std::function<void()> activated) {
    activated_ = std::move(activated);
}

void Tfrmformscobar::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event for gaining and losing activation; the isActiveWindow test lets only the
    // gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && activated_) activated_();
}

void Tfrmformscobar::showEvent(QShowEvent* event) {
    // The flash player's panel is moved left by its own width, out of sight.
    pnlflashplayer_->move(pnlflashplayer_->x() - pnlflashplayer_->width(), pnlflashplayer_->y());
    QWidget::showEvent(event);
}

void Tfrmformscobar::closeEvent(QCloseEvent* event) {
    // An ignored close event makes Qt leave the window open.
    event->ignore();  // lives as long as its renderer
}

void Tfrmformscobar::keyPressEvent(QKeyEvent* event) {
    const bool control = (event->modifiers() & Qt::ControlModifier) != 0;
    // Keys the handler does not take get Qt's default treatment.
    if (!hostformkeydown(event->key(), control, static_cast<kav::win::WindowHandle>(keyTarget_))) {
        QWidget::keyPressEvent(event);
    }
}

std::unique_ptr<THostForm> createhostform() {
    return std::make_unique<Tfrmformscobar>();
}

}  // namespace kav::render
