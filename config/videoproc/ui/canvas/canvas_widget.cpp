/*
 * Connects the layout canvas to Qt. Mouse events on the picture go to TImgSizeMove in widget
 * pixels, and the canvas reaches the widgets through the TCanvasPicture overrides of
 * TLayoutCanvas, which place the picture, hand it a new image or change its cursor. A right-button
 * release also builds a menu from the canvas's item list and runs it. The parent may be destroyed
 * before TLayoutCanvas, so both widgets are held by QPointer and the overrides test them before
 * use.
 */
#include "config/videoproc/ui/canvas/canvas_widget.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace kav::vp {

TCanvasPictureWidget::TCanvasPictureWidget(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt reports moves only while a button is held, and the canvas would not see
    // the pointer hovering.
    setMouseTracking(true);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Qt no longer clears the background before paintEvent, so the picture has to cover the
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TCanvasPictureWidget::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void TCanvasPictureWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

void TCanvasPictureWidget::mousePressEvent(QMouseEvent* event) {
    if (canvas_ == nullptr) return;
    const QPoint at = event->position().toPoint();
    canvas_->imgmousedown(at.x(), at.y());
}

void TCanvasPictureWidget::mouseMoveEvent(QMouseEvent* event) {
    if (canvas_ == nullptr) return;
    const QPoint at = event->position().toPoint();
    canvas_->imgmousemove(at.x(), at.y());
}

void TCanvasPictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (canvas_ == nullptr) return;
    const QPoint at = event->position().toPoint();
    // The canvas gets the release before the menu opens, because exec runs its own event loop
    // until the menu closes.
    canvas_->imgmouseup(at.x(), at.y());
    if (event->button() == Qt::RightButton) {
        std::unique_ptr<QMenu> menu = MakeMenu();
        menu->exec(event->globalPosition().toPoint());
    }
}

namespace {

void AddItems(QMenu& menu, const std::vector<TCanvasMenuItem>& items, TImgSizeMove& canvas) {
    for (const TCanvasMenuItem& item : items) {
        QAction* action = nullptr;
        if (item.IsSeparator()) {
            action = menu.addSeparator();
        } else if (!item.children.empty()) {
            QMenu* sub = menu.addMenu(QString::fromStdString(item.caption));
            AddItems(*sub, item.children, canvas);
            action = sub->menuAction();
        } else {
            action = menu.addAction(QString::fromStdString(item.caption));
            const int32_t tag = item.tag;
            // The lambda copies the tag but refers to the canvas, so the canvas must outlive the
            // menu; the connection ends with the menu that owns the action.
            if (tag != kNoMenuTag)
                QObject::connect(action, &QAction::triggered, &menu,
                                 [&canvas, tag] { canvas.popumenuclick(tag); });
        }
        // For a submenu this is its menuAction, so hiding it removes the whole submenu from the
        // parent menu.
        action->setVisible(item.visible);
    }
}

}  // namespace

std::unique_ptr<QMenu> TCanvasPictureWidget::MakeMenu() {
    auto menu = std::make_unique<QMenu>(this);
    if (canvas_ == nullptr) return menu;
    // Comes before Menu() is read, so that the visibility the canvas settles on opening is what
    // AddItems copies.
    canvas_->popumenupopup();
    AddItems(*menu, canvas_->Menu(), *canvas_);
    return menu;
}

TLayoutCanvas::TLayoutCanvas(const tinputinfo& imginput, QWidget& parent, TCanvasImageCommands* commands)
    : parent_(&parent), picture_(new TCanvasPictureWidget(&parent)) {
    // Built in the body, after picture_ is set, so that a call the canvas makes through *this
    // during its construction finds the widget.
    canvas_ = std::make_unique<TImgSizeMove>(imginput, *this, commands);
    picture_->SetCanvas(canvas_.get());
    picture_->show();
}

TLayoutCanvas::~TLayoutCanvas() {
    canvas_.reset();
    // When the parent has already deleted the picture, data() is null and the delete does nothing.
    delete picture_.data();
}

int32_t TLayoutCanvas::ParentWidth() const {
    return parent_ ? parent_->width() : 0;
}

int32_t TLayoutCanvas::ParentHeight() const {
    return parent_ ? parent_->height() : 0;
}

void TLayoutCanvas::Place(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (picture_) picture_->setGeometry(left, top, width, height);
}

void TLayoutCanvas::Repaint(const QImage& picture) {
    if (picture_) picture_->SetPicture(picture);
}

void TLayoutCanvas::SetPointer(TCanvasPointer pointer) {
    if (!picture_) return;
    switch (pointer) {
        // Qt names the diagonals after the slashes: SizeFDiagCursor runs from top left to bottom
        // right, SizeBDiagCursor from top right to bottom left.
        case TCanvasPointer::SizeNWSE:
            picture_->setCursor(Qt::SizeFDiagCursor);
            break;
        case TCanvasPointer::SizeNESW:
            picture_->setCursor(Qt::SizeBDiagCursor);
            break;
        case TCanvasPointer::SizeWE:
            picture_->setCursor(Qt::SizeHorCursor);
            break;
        case TCanvasPointer::SizeNS:
            picture_->setCursor(Qt::SizeVerCursor);
            break;
        case TCanvasPointer::Arrow:
            picture_->setCursor(Qt::ArrowCursor);
            break;
    }
}

}  // namespace kav::vp
