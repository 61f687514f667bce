#pragma once
// TfrmGaugebar: the transparency popup. A borderless track bar 0-100 that reports its position to
// the window `edithandle` with WM_GAUGE_VALUE when the mouse is released on it, and closes and frees
// itself when it loses activation.
#include <QWidget>

#include <cstdint>

#include "platform/win/messages.h"
#include "player/editors/framebase/frame_messages.h"

class QSlider;

namespace kav::editors::framebase {

class TfrmGaugebar : public QWidget {
  public:
    explicit TfrmGaugebar(QWidget* parent = nullptr);

    // --- set by the opener (UI thread)
    GaugeStyle style = GaugeStyle::AreaAlpha;
    kav::win::WindowHandle edithandle = 0;
    int32_t editPosition = 100;
    bool Popup = true;
    bool update = false;  // notifications on once the opener has placed the popup

    // Places the popup below (or above) the rectangle and shows it.
    void PopupAt(const QRect& screenRect);
    // The track bar takes editPosition; then below the control.
    void PopupAtControl(const QWidget& control);
    void PopupAtMouse();

    QSlider* rckbr_Manual = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Report();
};

}  // namespace kav::editors::framebase
