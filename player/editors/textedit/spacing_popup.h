#pragma once
// TfrmProgress: the spacing popup of the text page editors. A borderless track bar 0-16 whose every
// change is sent to the editor window `edithandle` as WM_SPACING_VALUE (wParam its style); it closes
// and frees itself when it loses activation.
#include <QWidget>

#include <cstdint>

#include "platform/win/messages.h"
#include "player/editors/textedit/multiline_editor.h"

class QSlider;

namespace kav::editors::textedit {

class TfrmProgress : public QWidget {
  public:
    explicit TfrmProgress(QWidget* parent = nullptr);

    SpacingKind style = SpacingKind::Line;
    kav::win::WindowHandle edithandle = 0;
    bool Popup = true;
    bool update = false;

    // As the transparency popup's placement, then right by half the control's width and up by half
    // its height.
    void PopupAtControl(const QWidget& control, int32_t position);

    QSlider* TrackBar1 = nullptr;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kav::editors::textedit
