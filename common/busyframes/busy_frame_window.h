#pragma once
// The spinner's window: a frameless, translucent 36 x 36 top-level widget whose content is only ever
// the last frame handed to it. An animation thread never touches the widget itself but posts each
// finished frame with PostFrame, which queues it to the widget's (GUI) thread for painting.
#include <QImage>
#include <QWidget>

namespace kav::common {

class BusyFrameWindow : public QWidget {
  public:
    // `extraFlags` are added to the tool, frameless and stay-on-top flags.
    explicit BusyFrameWindow(Qt::WindowFlags extraFlags = {});

    // Thread-safe: queues `frame` to the GUI thread, which makes it the window's content and repaints.
    void PostFrame(QImage frame);
    // The content shown now (GUI thread).
    const QImage& CurrentFrame() const { return current_; }
    // Number of frames received so far (GUI thread).
    int FramesShown() const { return framesShown_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // GUI thread.
    QImage current_;
    int framesShown_ = 0;
};

}  // namespace kav::common
