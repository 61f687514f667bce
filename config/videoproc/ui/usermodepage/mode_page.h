#pragma once
// The console's "Mode setting" page (rztbsht_Mode): the device's current mode (edt_Mode_Current), the
// tab "Fixed mode" with one sub-tab per splicing arrangement ("Vertical splicing", "Horizontal
// splicing", "Field splicing", each with "Fixed mode 1" to "Fixed mode 4") and the tab "User mode"
// (the buttons "User mode 1" to "User mode 8", each with the menu "Save user mode", "Read user mode",
// "Clear user mode", "Setup user mode", and the list of the parameters read), over
// TQIVUserModePresenter. It follows the current device while it is shown: the tab and sub-tab of the
// device's mode open and its button is pressed.
#include <QWidget>
#include <array>
#include <functional>

#include "config/videoproc/ui/usermodepage/user_mode_presenter.h"
#include "config/videoproc/ui/widgets/page_texts.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kav::vp {

class TQIVModePage : public QWidget {
  public:
    // `enabled`: the console's enabling of the page (current mode and user modes); may be empty (on).
    TQIVModePage(TQIVUserModeEnvironment env, std::function<bool()> enabled, QWidget* parent = nullptr);

    TQIVUserModePresenter& Presenter() { return presenter_; }
    // A report of the console's requests (the parameters of a user mode read).
    void OnConsoleReport(const link::TStatusReport& report);
    // The presenter's view in the controls.
    void ShowView();

    QWidget* rzpnl_Mode_Current = nullptr;
    QLineEdit* edt_Mode_Current = nullptr;
    QTabWidget* rzpgcntrl_Mode = nullptr;
    QTabWidget* rzpgcntrl_Mode_Fixed = nullptr;
    std::array<QToolButton*, 8> userModeButtons{};  // rztb_Mode_User_1 ..
    // By TFixedModeGroup: "Fixed mode 1" .. "Fixed mode 4" and the hidden fifth button.
    std::array<std::array<QPushButton*, 5>, 3> fixedModeButtons{};
    QListWidget* lst_Mode_User = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void Sync();

    // All on the user-interface thread.
    TQIVUserModePresenter presenter_;
    std::function<bool()> enabled_;
    TQIVPageTexts texts_;
    std::array<QWidget*, 3> fixedSheets_{};  // by TFixedModeGroup
    QWidget* fixedTab_ = nullptr;            // rztbsht_Mode_Fixed
    QWidget* userTab_ = nullptr;             // rztbsht_Mode_User
    bool filling_ = false;                   // the page writes its controls
};

}  // namespace kav::vp
