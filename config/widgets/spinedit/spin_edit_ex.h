#pragma once
// The numeric spin edit of the library's parameter windows, the video-processor console and its
// dialogs: a spin box that never takes a typed "-" and whose text can be neither cut nor pasted (by
// keys, the context menu or the middle button); copying still works.
#include <QSpinBox>

namespace kav::cfgui {

class TRzSpinEditEx : public QSpinBox {
  public:
    explicit TRzSpinEditEx(QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static bool IsCutOrPaste(const QKeyEvent* event);
};

}  // namespace kav::cfgui
