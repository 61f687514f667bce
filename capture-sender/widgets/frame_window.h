#pragma once
// The capture frame: a borderless, see-through window that the operator drags and sizes over the part
// of the desktop the LED screen shows, with its popup menu (also the tray icon's menu).
#include <QWidget>
#include <array>
#include <memory>

#include "capture-sender/core/frame_presenter.h"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;

namespace kav::fencel {

class FrameWindow final : public QWidget, public FrameView {
  public:
    explicit FrameWindow(FrameServices services);
    ~FrameWindow() override;

    FramePresenter& presenter() { return *presenter_; }
    QMenu& menu() { return *menu_; }
    // Puts the icon into the system tray when there is one.
    void ShowTrayIcon();

    // FrameView
    FrameRect Geometry() const override;
    void SetGeometry(const FrameRect& frame) override;
    FrameRect DisplayRect() const override;
    void SetFrameVisible(bool visible) override;
    void SetTopMost(bool topMost) override;
    void Redraw() override;
    void ShowMenuState(const FrameMenuState& menu) override;
    void Retranslate() override;
    void ShowError(const std::string& text) override;
    void CloseProgram() override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void BuildMenu();
    void OpenSetup();
    bool StartSystemMoveSize(FrameZone zone);
    void DragTo(const QPoint& globalPos);
    void UpdateOutlineMask();

    // Owned by the user thread.
    std::unique_ptr<FramePresenter> presenter_;
    QMenu* menu_ = nullptr;
    QMenu* languageMenu_ = nullptr;
    std::array<QAction*, kMenuItemCount> actions_{};
    std::array<QAction*, 17> languageActions_{};
    QSystemTrayIcon* tray_ = nullptr;
    QTimer* moveSizeSettled_ = nullptr;  // fires when a system move or size has come to rest
    bool closing_ = false;
    bool composited_ = true;  // a compositing manager blends the see-through inside with the desktop
    // A drag carried out by the window itself (when the system cannot do it).
    bool dragging_ = false;
    FrameZone dragZone_ = FrameZone::Move;
    QPoint dragStart_;
    QRect dragGeometry_;
};

}  // namespace kav::fencel
