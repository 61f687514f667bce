#pragma once
// The "User mode" dialog of the console: the tabs "Fixed mode" (one sub-tab per splicing arrangement
// with "Fixed mode 1" to "Fixed mode 4") and "User mode" (the buttons "User mode 1" to "User mode 8",
// each with the menu "Save user mode", "Read user mode", "Clear user mode", "Setup user mode", and
// the list of the parameters read), over TQIVUserModePresenter. Its requests report to the dialog's
// own window; each report then goes on to `forward` (the console's reply handler).
#include <QDialog>
#include <array>
#include <functional>

#include "config/videoproc/ui/usermodepage/user_mode_presenter.h"
#include "platform/win/messages.h"

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace kav::vp {

class TFQIV_UserMode : public QDialog {
  public:
    TFQIV_UserMode(TQIVUserModeEnvironment env, std::function<void(const link::TStatusReport&)> forward,
                   QWidget* parent = nullptr);

    TQIVUserModePresenter& Presenter() { return presenter_; }
    win::WindowHandle Handle() const { return window_.handle(); }
    void ShowView();

    std::array<QToolButton*, 8> userModeButtons{};                  // rztb_Mode_User_1 ..
    std::array<std::array<QPushButton*, 4>, 3> fixedModeButtons{};  // vertical, horizontal, field
    QListWidget* lst_Mode_User = nullptr;
    QLabel* rzstspn_CommunicationInfo = nullptr;

  private:
    void OnStatus(win::LParam id);

    // All on the user-interface thread.
    link::TLinkGuard& guard_;
    TQIVUserModePresenter presenter_;
    std::function<void(const link::TStatusReport&)> forward_;
    win::MessageWindow window_;  // receives message 1124 of the dialog's requests
};

// Opens the dialog modally over the console's state.
void ShowQIVUserModeDialog(TQIVUserModeEnvironment env,
                           std::function<void(const link::TStatusReport&)> forward, QWidget* parent);

}  // namespace kav::vp
