#pragma once
// The busy indicator's window: a frameless, translucent 36 x 36 top-level widget. Its content is only
// ever the last frame handed to it; the animation thread never touches the widget itself but posts
// each finished frame with PostFrame, which queues it to the widget's (GUI) thread for painting, and
// on an X server puts it into the native window directly (see kav::common::BusyAnimation).
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>

#include "common/busyframes/busy_frame_window.h"
#include "common/busyframes/circle_frames.h"
#include "platform/win/messages.h"

namespace kav::mainwindow {

using kav::common::BusyFormPosition;
using kav::common::kBusyFormSize;

class TFrmwait final : public kav::common::BusyFrameWindow {
  public:
    TFrmwait();

    QPointer<QWidget> fparenthandle;            // the window the spinner is centred over
    kav::win::WindowHandle fmessagehandle = 0;  // receives message 2034
    int32_t fopcode = -1;                       // first message argument; -1: no message
    int32_t fopcode2 = 0;                       // second message argument

    // Places the form centred over the parent's screen rectangle (see BusyFormPosition).
    void PlaceOverParent();
};

}  // namespace kav::mainwindow
