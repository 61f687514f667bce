/*
 * Draws the capture frame and passes mouse, menu, show and close events to the presenter, which
 * answers through the view methods implemented here. A left press is offered to the window system
 * as a move or resize; if it declines, the window follows the mouse itself from the stored start
 * position. Both ways end in MoveSizeEnded, the first after a timer has seen no movement for a
 * while, the second on release. Closing has two passes: a close that CloseProgram did not start is
 * refused and handed to t2Click, while one it did start shuts the presenter down and quits.
 */
#include "capture-sender/widgets/frame_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include "capture-sender/core/languages.h"
#include "capture-sender/widgets/setup_dialog.h"
#include "common/x11grab/compositor.h"
#include "platform/win/gettext.h"
#include "platform/win/qt_text.h"

namespace kav::fencel {
namespace {

// Tray icon hint.
constexpr const char* kTrayHint = "千兆网截屏工具";
// Kept untranslated and passed through Tr when shown, so that it follows the language chosen at
// that time.
constexpr const char* kErrorCaption = "Prompt";
// A system move or size counts as finished when the frame has not moved for this long.
constexpr int kMoveSizeSettleMs = 300;

using kav::win::Tr;

// English captions of the menu items, in MenuItem order.
constexpr std::array<const char*, kMenuItemCount> kMenuCaptions = {
    "Window top most", "Show frame",     "Auto hide frame", "Show Text", "Setup",
    "Start Capscreen", "Stop Capscreen", "Languages",       "Exit",
};

// A corner gives two edges, so both dimensions change. Move gives no edge at all, which DragTo
// relies on to leave the size alone.
Qt::Edges EdgesOf(FrameZone zone) {
    switch (zone) {
        case FrameZone::Left:
            return Qt::LeftEdge;
        case FrameZone::Right:
            return Qt::RightEdge;
        case FrameZone::Top:
            return Qt::TopEdge;
        case FrameZone::TopLeft:
            return Qt::TopEdge | Qt::LeftEdge;
        case FrameZone::TopRight:
            return Qt::TopEdge | Qt::RightEdge;
        case FrameZone::Bottom:
            return Qt::BottomEdge;
        case FrameZone::BottomLeft:
            return Qt::BottomEdge | Qt::LeftEdge;
        case FrameZone::BottomRight:
            return Qt::BottomEdge | Qt::RightEdge;
        case FrameZone::Move:
            break;
    }
    return {};
}

// Opposite sides and opposite corners share a cursor; the forward diagonal runs from top left to
// bottom right.
Qt::CursorShape CursorOf(FrameZone zone) {
    switch (zone) {
        case FrameZone::Left:
        case FrameZone::Right:
            return Qt::SizeHorCursor;
        case FrameZone::Top:
        case FrameZone::Bottom:
            return Qt::SizeVerCursor;
        case FrameZone::TopLeft:
        case FrameZone::BottomRight:
            return Qt::SizeFDiagCursor;
        case FrameZone::TopRight:
        case FrameZone::BottomLeft:
            return Qt::SizeBDiagCursor;
        case FrameZone::Move:
            break;
    }
    return Qt::SizeAllCursor;
}

// Whether a compositing manager blends see-through windows with the desktop (always so off X11).
bool DesktopComposites() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    return kav::common::X11CompositorRunning();
}

QIcon TrayIcon() {
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so it is cleared before the two outlines are drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 4));
    painter.drawRect(2, 2, 28, 28);
    painter.setPen(QPen(Qt::red, 2, Qt::DashDotDotLine));
    painter.drawRect(6, 6, 20, 20);
    return QIcon(pixmap);
}

}  // namespace

FrameWindow::FrameWindow(FrameServices services) : QWidget(nullptr, Qt::FramelessWindowHint) {
    // Without this attribute the alpha values painted in paintEvent would not let the desktop show
    // through.
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, move events would arrive only while a button is held, and neither the
    // cursor nor MouseMoved would follow a hovering pointer.
    setMouseTracking(true);
    setMinimumSize(1, 1);
    moveSizeSettled_ = new QTimer(this);
    moveSizeSettled_->setSingleShot(true);
    moveSizeSettled_->setInterval(kMoveSizeSettleMs);
    // The presenter does not exist yet at this point. That does no harm, as the lambda looks it up
    // when the timer fires and the timer is first started by a mouse press.
    connect(moveSizeSettled_, &QTimer::timeout, this, [this] { presenter_->MoveSizeEnded(); });
    composited_ = DesktopComposites();
    // The order matters: the menu's handlers call the presenter, and the menu must be complete
    // before FormCreate so that a call back to ShowMenuState or Retranslate finds its actions.
    presenter_ = std::make_unique<FramePresenter>(*this, std::move(services));
    BuildMenu();
    presenter_->FormCreate();
}

FrameWindow::~FrameWindow() {
    // The presenter holds this window as its view. It is the first data member and would otherwise
    // be destroyed after the others, so it is ended here while the view is still whole.
    presenter_.reset();
}

// An action's index is its MenuItem value and also the index of its caption, so the enum,
// kMenuCaptions and this loop must be changed together. In the same way a language's id is its
// index in languageActions_, which has room for 17. The texts start empty and are filled in by
// Retranslate.
void FrameWindow::BuildMenu() {
    menu_ = new QMenu(this);
    for (std::size_t i = 0; i < kMenuItemCount; ++i) {
        const auto item = static_cast<MenuItem>(i);
        if (item == MenuItem::Languages) {
            languageMenu_ = new QMenu(menu_);
            actions_[i] = menu_->addMenu(languageMenu_);
            for (int id = 0; id < kLanguageCount; ++id) {
                QAction* action = languageMenu_->addAction(QString());
                action->setCheckable(true);
                connect(action, &QAction::triggered, this, [this, id] { presenter_->L_LanguageClick(id); });
                languageActions_[static_cast<std::size_t>(id)] = action;
            }
            continue;
        }
        QAction* action = menu_->addAction(QString());
        actions_[i] = action;
        if (item == MenuItem::TopMost || item == MenuItem::ShowFrame || item == MenuItem::AutoHideFrame ||
            item == MenuItem::ShowText) {
            action->setCheckable(true);
        }
    }
    // Ties a menu item to a presenter method given as a member pointer; the presenter is looked up
    // at the click, not when the connection is made.
    auto on = [this](MenuItem item, void (FramePresenter::*handler)()) {
        connect(actions_[static_cast<std::size_t>(item)], &QAction::triggered, this,
                [this, handler] { (presenter_.get()->*handler)(); });
    };
    on(MenuItem::TopMost, &FramePresenter::t1Click);
    on(MenuItem::ShowFrame, &FramePresenter::x1Click);
    on(MenuItem::AutoHideFrame, &FramePresenter::N2Click);
    on(MenuItem::ShowText, &FramePresenter::N5Click);
    on(MenuItem::StartCapture, &FramePresenter::f1Click);
    on(MenuItem::StopCapture, &FramePresenter::N4Click);
    on(MenuItem::Exit, &FramePresenter::t2Click);
    connect(actions_[static_cast<std::size_t>(MenuItem::Setup)], &QAction::triggered, this,
            [this] { OpenSetup(); });
    Retranslate();
}

void FrameWindow::ShowTrayIcon() {
    // tray_ then stays null, which Retranslate checks for.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    tray_ = new QSystemTrayIcon(TrayIcon(), this);
    tray_->setToolTip(Tr(kTrayHint));
    tray_->setContextMenu(menu_);
    tray_->show();
}

void FrameWindow::OpenSetup() {
    // exec() runs its own event loop until the dialog is closed, so the dialog can live on the
    // stack and reads fresh values at each opening.
    SetupDialog dialog(*presenter_, this);
    dialog.exec();
}

FrameRect FrameWindow::Geometry() const {
    const QRect g = geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void FrameWindow::SetGeometry(const FrameRect& frame) {
    // A width or height of zero or less becomes 1, in step with the minimum size set in the
    // constructor.
    setGeometry(frame.left, frame.top, std::max(1, frame.width), std::max(1, frame.height));
}

FrameRect FrameWindow::DisplayRect() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no screen the presenter still gets a rectangle of usable size.
    if (screen == nullptr) return {0, 0, 1920, 1080};
    const QRect g = screen->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
}

void FrameWindow::SetFrameVisible(bool visible) {
    setVisible(visible);
}

void FrameWindow::SetTopMost(bool topMost) {
    // Qt hides a window whose flags change, so geometry and visibility are noted first and
    // restored afterwards. A frame that was hidden stays hidden.
    const QRect kept = geometry();
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    setGeometry(kept);
    if (wasVisible) show();
}

void FrameWindow::Redraw() {
    // The mask depends on the position text and on whether it is shown, so it is renewed along
    // with the picture.
    UpdateOutlineMask();
    update();
}

// Without compositing the nearly transparent inside would show as black: the window is cut to its
// outline and its position text instead, and the desktop shows through the rest.
void FrameWindow::UpdateOutlineMask() {
    if (composited_) return;
    // Taking the inner rectangle away leaves a ring kFrameMargin wide.
    QRegion shape(rect());
    shape -= QRegion(rect().adjusted(kFrameMargin, kFrameMargin, -kFrameMargin, -kFrameMargin));
    if (presenter_->showText()) {
        // Must be the same font and size as in paintEvent, or the mask would not fit the text
        // drawn there.
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(13);
        const QFontMetrics metrics(font);
        // The text starts 10 pixels in and its halo reaches one pixel further on each side, so 22
        // extra pixels cover both: a text 150 wide gets a box 172 wide.
        shape += QRect(0, 0, metrics.horizontalAdvance(QString::fromStdString(presenter_->showinfo())) + 22,
                       metrics.height() + 22);
    }
    setMask(shape);
}

void FrameWindow::ShowMenuState(const FrameMenuState& menu) {
    for (std::size_t i = 0; i < kMenuItemCount; ++i) {
        actions_[i]->setVisible(menu.items[i].visible);
        actions_[i]->setEnabled(menu.items[i].enabled);
        // setChecked emits toggled but not triggered, so showing the state does not call the click
        // handlers again.
        if (actions_[i]->isCheckable()) actions_[i]->setChecked(menu.items[i].checked);
    }
    for (std::size_t id = 0; id < languageActions_.size(); ++id)
        languageActions_[id]->setChecked(menu.languageChecked[id]);
}

void FrameWindow::Retranslate() {
    for (std::size_t i = 0; i < kMenuItemCount; ++i)
        actions_[i]->setText(Tr(kMenuCaptions[i]));
    for (int id = 0; id < kLanguageCount; ++id) {
        // The caption is copied into a std::string to get the terminated text Tr takes; the
        // temporary lives until the statement ends.
        languageActions_[static_cast<std::size_t>(id)]->setText(
            Tr(std::string(LanguageById(id).menuText).c_str()));
    }
    // Null during construction, since BuildMenu calls this method before a tray icon can exist.
    if (tray_ != nullptr) tray_->setToolTip(Tr(kTrayHint));
}

void FrameWindow::ShowError(const std::string& text) {
    QMessageBox::critical(this, Tr(kErrorCaption), QString::fromStdString(text), QMessageBox::Ok);
}

void FrameWindow::CloseProgram() {
    // Must be set before close(), whose closeEvent would otherwise take this for a close by the
    // user and refuse it.
    closing_ = true;
    close();
}

void FrameWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Source mode replaces the old pixels with the fill, alpha included, instead of blending the
    // two. Normal blending is restored below for the lines and the translucent text.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Nearly transparent, so that the frame still takes the mouse everywhere.
    painter.fillRect(rect(), QColor(0, 0, 0, 1));
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const FencelSettings& values = presenter_->values();
    if (presenter_->showFrame()) {
        // The pen is centred on the window's edge, so about half of its 10 pixels fall inside and
        // can be seen.
        painter.setPen(QPen(ToQColor(values.outerColor), 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.drawRect(QRect(0, 0, width(), height()));
        painter.setPen(QPen(ToQColor(values.middleColor), 1, Qt::DashDotDotLine));
        painter.drawRect(QRect(2, 2, width() - 5, height() - 5));
    }
    if (presenter_->showText()) {
        QFont font(QStringLiteral("Tahoma"));
        font.setPixelSize(13);
        painter.setFont(font);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        const QString text = QString::fromStdString(presenter_->showinfo());
        // drawText takes the baseline, so the ascent is added to put the top of the text at y =
        // 10.
        const QPoint at(10, 10 + QFontMetrics(font).ascent());
        painter.setPen(QColor(0, 0, 255, 58));
        // Eight faint copies, each shifted by one pixel, form a halo that keeps the white text
        // readable on a light desktop. The middle position is left for the text itself.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                if (dx != 0 || dy != 0) painter.drawText(at + QPoint(dx, dy), text);
            }
        }
        painter.setPen(QColor(255, 255, 255, 254));
        painter.drawText(at, text);
    }
}

// The presenter hears of showing changes once the change is complete, so that it may show or hide
// the frame again from there.
void FrameWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A zero timer runs from the event loop, after the current change has finished. With the
    // window as its context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this] { presenter_->ShowingChanged(); });
}

void FrameWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    QTimer::singleShot(0, this, [this] { presenter_->ShowingChanged(); });
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    // Closing the frame ends the program: stop first, as "Exit" does.
    if (!closing_) {
        presenter_->t2Click();
        event->ignore();
        return;
    }
    presenter_->FormDestroy();
    event->accept();
    // Needed because the program turns off Qt's quitting when the last window closes.
    QCoreApplication::quit();
}

// Returns false when there is no native window yet or the platform declines; the caller then
// carries out the drag itself.
bool FrameWindow::StartSystemMoveSize(FrameZone zone) {
    QWindow* window = windowHandle();
    if (window == nullptr) return false;
    return zone == FrameZone::Move ? window->startSystemMove() : window->startSystemResize(EdgesOf(zone));
}

void FrameWindow::mousePressEvent(QMouseEvent* event) {
    // Only a plain left press starts a drag: a second button held down or a modifier key leaves
    // the event to the base class.
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton ||
        event->modifiers() != Qt::NoModifier) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint at = event->position().toPoint();
    const FrameZone zone = ZoneAt(at.x(), at.y(), width(), height());
    if (StartSystemMoveSize(zone)) {
        // The window system now has the mouse, so no release event can be counted on. Each move or
        // resize restarts this timer, and its running out stands for the end.
        moveSizeSettled_->start();
        return;
    }
    // No window manager to do it: the frame follows the mouse itself.
    dragging_ = true;
    dragZone_ = zone;
    // Both starting points are kept, and DragTo works from them instead of adding up steps. Global
    // coordinates are used because local ones shift as the window moves.
    dragStart_ = event->globalPosition().toPoint();
    dragGeometry_ = geometry();
}

// An edge stops at the opposite one, so the frame keeps at least one pixel. With left 50 and width
// 200 the right column is 249; dragging the left edge by 300 gives min(350, 249) = 249, a width of
// 1.
void FrameWindow::DragTo(const QPoint& globalPos) {
    const QPoint d = globalPos - dragStart_;
    QRect g = dragGeometry_;
    const Qt::Edges edges = EdgesOf(dragZone_);
    if (dragZone_ == FrameZone::Move) g.translate(d);
    if (edges & Qt::LeftEdge) g.setLeft(std::min(g.left() + d.x(), g.right()));
    if (edges & Qt::RightEdge) g.setRight(std::max(g.right() + d.x(), g.left()));
    if (edges & Qt::TopEdge) g.setTop(std::min(g.top() + d.y(), g.bottom()));
    if (edges & Qt::BottomEdge) g.setBottom(std::max(g.bottom() + d.y(), g.top()));
    setGeometry(g);
}

void FrameWindow::mouseMoveEvent(QMouseEvent* event) {
    presenter_->MouseMoved();
    if (dragging_) {
        DragTo(event->globalPosition().toPoint());
        return;
    }
    const QPoint at = event->position().toPoint();
    setCursor(CursorOf(ZoneAt(at.x(), at.y(), width(), height())));
}

void FrameWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_ && event->button() == Qt::LeftButton) {
        // The release may lie beyond the last move event, so its position is applied before the
        // end is reported.
        DragTo(event->globalPosition().toPoint());
        dragging_ = false;
        presenter_->MoveSizeEnded();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void FrameWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Restarts a running timer but does not start one, so a move made by the program is not
    // reported as the end of a drag.
    if (moveSizeSettled_->isActive()) moveSizeSettled_->start();
}

void FrameWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (moveSizeSettled_->isActive()) moveSizeSettled_->start();
    // The mask is built from the window's rectangle and would otherwise keep the old size.
    UpdateOutlineMask();
    update();
}

void FrameWindow::contextMenuEvent(QContextMenuEvent* event) {
    menu_->popup(event->globalPos());
}

}  // namespace kav::fencel
