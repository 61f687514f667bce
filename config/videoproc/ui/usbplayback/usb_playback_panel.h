#pragma once
// The "USB setting" panel of the "Signal source" page: the player keys "Last", "Play/Pause", "Next"
// and "Stop", the "Loop" button with its play-mode menu and the USB state, over the USB presenter.
#include <QWidget>
#include <functional>

#include "config/videoproc/ui/usbplayback/usb_playback_presenter.h"
#include "config/videoproc/ui/widgets/page_texts.h"

class QGroupBox;
class QLineEdit;
class QToolButton;

namespace kav::vp {

// What the console's feature enabling says of the panel.
struct TQIVUsbEnabled {
    bool visible = false;  // the model plays from USB
    bool enabled = false;  // and an open image shows the USB source
};

class TQIVUsbPanel : public QWidget {
  public:
    // `enabled`: asked while the panel's page is shown; may be empty (shown and enabled).
    TQIVUsbPanel(TQIVPageEnvironment env, std::function<TQIVUsbEnabled()> enabled, QWidget* parent = nullptr);

    TQIVUsbPresenter& presenter() { return presenter_; }

    // Controls (owned by the panel's widget tree).
    QToolButton* rztb_USB_Last = nullptr;
    QToolButton* rztb_USB_Play = nullptr;
    QToolButton* rztb_USB_Next = nullptr;
    QToolButton* rztb_USB_Stop = nullptr;
    QToolButton* rztb_USB_Circle = nullptr;
    QLineEdit* edt_USB_Status = nullptr;
    QGroupBox* group() const { return group_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QToolButton* AddKey(const char* name, const char* text, TQIVUsbKey key);
    void Sync();
    void ShowView();

    // User-interface thread.
    TQIVUsbPresenter presenter_;
    std::function<TQIVUsbEnabled()> enabled_;
    TQIVPageTexts texts_;
    QGroupBox* group_ = nullptr;
};

}  // namespace kav::vp
