#pragma once
// The picture control of the layout canvas: a child widget of the console's picture scroll box that
// shows the canvas's picture, passes the pointer to it, and opens its right-click menu when the
// right button is released.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "config/videoproc/ui/canvas/img_size_move.h"

class QMenu;

namespace kav::vp {

class TCanvasPictureWidget : public QWidget {
  public:
    explicit TCanvasPictureWidget(QWidget* parent);

    void SetCanvas(TImgSizeMove* canvas) { canvas_ = canvas; }
    void SetPicture(const QImage& picture);
    // The menu as it opens now (the canvas decides what shows), each command wired to the canvas.
    std::unique_ptr<QMenu> MakeMenu();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    TImgSizeMove* canvas_ = nullptr;  // the canvas this picture belongs to; outlives its events
    QImage picture_;
};

// The canvas with its picture control inside `parent`: what the console creates once and keeps.
class TLayoutCanvas : public TCanvasPicture {
  public:
    TLayoutCanvas(const tinputinfo& imginput, QWidget& parent, TCanvasImageCommands* commands);
    ~TLayoutCanvas() override;
    TLayoutCanvas(const TLayoutCanvas&) = delete;
    TLayoutCanvas& operator=(const TLayoutCanvas&) = delete;

    TImgSizeMove& Canvas() { return *canvas_; }
    // The picture control; null once its parent has been destroyed.
    TCanvasPictureWidget* PictureWidget() { return picture_.data(); }

    int32_t ParentWidth() const override;
    int32_t ParentHeight() const override;
    void Place(int32_t left, int32_t top, int32_t width, int32_t height) override;
    void Repaint(const QImage& picture) override;
    void SetPointer(TCanvasPointer pointer) override;

  private:
    // All on the user-interface thread. The picture belongs to its parent widget (which may go
    // first); the canvas goes before the picture.
    QPointer<QWidget> parent_;
    QPointer<TCanvasPictureWidget> picture_;
    std::unique_ptr<TImgSizeMove> canvas_;
};

}  // namespace kav::vp
