#pragma once
// "Relay control": opens and closes the eight relay outputs of the multi-function cards, one by one
// or all together. The monitor opens it modally.
#include <array>

#include <QDialog>

#include "config/windows/mfcmonitor/mfc_relay_presenter.h"

class QPushButton;
class QStatusBar;

namespace kav::cfgwin {

class Tfm_Mfc_Relay : public QDialog {
  public:
    explicit Tfm_Mfc_Relay(TLibraryAccess access, QWidget* parent = nullptr);

    // The window's controls, named as in the form (output n at index n - 1).
    std::array<QPushButton*, 8> btn_IO_Open{};
    std::array<QPushButton*, 8> btn_IO_Close{};
    QPushButton* btn_IOAll_Open = nullptr;
    QPushButton* btn_IOAll_Close = nullptr;
    QStatusBar* statbr_Status = nullptr;

    win::WindowHandle ReportWindow() const { return window_.handle(); }

  private:
    void OnStatus(win::LParam id);

    // All owned by the UI thread.
    TMfcRelayPresenter presenter_;
    win::MessageWindow window_;  // receives message 1124 of the requests it queues
};

}  // namespace kav::cfgwin
