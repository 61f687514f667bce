#pragma once
// The small prompt the entry shows when it refuses to start: another instance runs (mode 0: "Force
// close" or "Cancel", closes itself after five seconds) or the display driver is missing (mode 1: "OK").
#include <QDialog>
#include <chrono>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QTimer;

namespace kav::app {

class TFrmInforPrompt : public QDialog {
  public:
    // `closeInterval` is Timer1's interval; `forceClose` is what "Force close" does in mode 0
    // (default: ForceCloseRunningPrograms).
    explicit TFrmInforPrompt(QWidget* parent = nullptr,
                             std::chrono::milliseconds closeInterval = std::chrono::milliseconds(5000),
                             std::function<void()> forceClose = {});

    int32_t fmode = 0;  // 0 another instance runs, 1 display driver missing or broken

    QLabel* Label1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QTimer* Timer1 = nullptr;

    void FormCreate();
    void FormShow();
    void Button1Click();
    void Button2Click();
    void Timer1Timer();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::function<void()> forceClose_;
};

// Shows the prompt in `mode` modally and frees it.
void ShowInforPrompt(int32_t mode, std::chrono::milliseconds closeInterval = std::chrono::milliseconds(5000));

}  // namespace kav::app
