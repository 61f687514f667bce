#pragma once
// The LED-screen page of the console (rztbsht_LED_H on "LED screen parameter"): the splicing mode,
// equal or unequal splicing, the frame rate, the total size and the four output rectangles, "Send"
// and "Cancel", over the LED-screen presenter. While shown the page follows the console (a device
// read back or chosen, a request running) by polling the presenter from its event loop.
#include <QWidget>
#include <array>

#include "config/videoproc/ui/ledscreen/led_screen_presenter.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimer;

namespace kav::vp {

class TRzSpinEditEx;

class TQIVLedScreenPage : public QWidget {
  public:
    explicit TQIVLedScreenPage(TQIVLedScreenEnvironment env, QWidget* parent = nullptr);

    // The texts in the current language, the values of the current device.
    void Reload();
    TQIVLedScreenPresenter& presenter() { return presenter_; }

    // Controls (owned by the page's widget tree).
    QComboBox* cbb_Splic_mode = nullptr;
    QRadioButton* rzrdbtn_Splic_Equal = nullptr;
    QRadioButton* rzrdbtn_Splic_Unequal = nullptr;
    QComboBox* cbb_LED_Freq = nullptr;
    QStackedWidget* rzpgcntrl_Splicing = nullptr;
    std::array<TRzSpinEditEx*, kLedEditCount> edits{};  // RzSpinEditEx_LED_W .. RzSpinEditEx_LED_Out4_Y
    QPushButton* rzbtbtn_LEDscreen1 = nullptr;          // "Send"
    QPushButton* rzbtbtn_LEDScreen_Close = nullptr;     // "Cancel"

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowView();
    void Translate();
    void Sync();

    // User-interface thread.
    TQIVLedScreenPresenter presenter_;
    QTimer* sync_ = nullptr;
    QLabel* modeLabel_ = nullptr;
    QLabel* frequencyLabel_ = nullptr;
    QGroupBox* screen_ = nullptr;
    std::array<QGroupBox*, 4> outputs_{};
    std::array<QLabel*, 2> totalLabels_{};
    std::array<std::array<QLabel*, 4>, 4> outputLabels_{};
    std::array<std::array<QLabel*, 3>, 4> splicingTexts_{};
};

}  // namespace kav::vp
