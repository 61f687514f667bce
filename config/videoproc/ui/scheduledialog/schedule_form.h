#pragma once
// The schedule dialog (caption "Schedule"): the task grid with its tool bar and buttons, the task
// panel shown while a task is added or edited, the requests "Timing", "Readback schedule" and
// "Setup schedule", and the status bar, over TQIVSchedulePresenter. Its requests report to the
// dialog's own window.
#include <QDialog>
#include <array>

#include "config/videoproc/ui/scheduledialog/schedule_presenter.h"
#include "platform/win/messages.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QTimeEdit;
class QToolButton;
class QWidget;

namespace kav::vp {

class TFQIV_Schedule : public QDialog {
  public:
    TFQIV_Schedule(TScheduleEnvironment environment, QWidget* parent = nullptr);
    ~TFQIV_Schedule() override;

    TQIVSchedulePresenter& Presenter() { return presenter_; }
    void ShowView();

    QTableWidget* advstrngrd_Schedule_TaskList = nullptr;
    QToolButton* rztb_Task_Add = nullptr;
    QToolButton* rztb_Task_Edit = nullptr;
    QToolButton* rztb_Task_Delete = nullptr;
    QPushButton* rzbtbtn_Schedule_Add = nullptr;
    QPushButton* rzbtbtn_Schedule_Edit = nullptr;
    QPushButton* rzbtbtn_Schedule_Delete = nullptr;
    QPushButton* rzbtbtn_Schedule_Timing = nullptr;
    QPushButton* rzbtbtn_Schedule_Read = nullptr;
    QPushButton* rzbtbtn_Schedule_Setup = nullptr;
    QWidget* rzpnl_Schedule_Task = nullptr;
    QLineEdit* edt_Task_Num = nullptr;
    QComboBox* cbb_Task_status = nullptr;
    QComboBox* cbb_Task_Cycle = nullptr;
    QDateEdit* rzdtmpckr_Task_Single_Date = nullptr;
    QTimeEdit* rzdtmpckr_Task_Single_Time = nullptr;
    QWidget* rzpnl_Task_Cycle_Week = nullptr;
    std::array<QCheckBox*, 7> rzchckbx_Task_Cycle_Week{};  // Monday .. Sunday
    QComboBox* cbb_Task_Mode = nullptr;
    QStackedWidget* rzpgcntrl_Task_Mode = nullptr;
    QComboBox* cbb_Task_Mode_ModeSwitch = nullptr;
    QComboBox* cbb_Task_Mode_Output = nullptr;
    QComboBox* cbb_Task_Mode_Source = nullptr;
    QPushButton* rzbtbtn_Task_OK = nullptr;
    QPushButton* rzbtbtn_Task_Change = nullptr;
    QPushButton* rzbtbtn_Task_Cancel = nullptr;
    QLabel* rzstspn_CommunicationInfo = nullptr;
    QProgressBar* rzprgrsts_Progress = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void OnStatus(win::LParam id);
    void TakePanel();

    // All on the user-interface thread.
    link::TLinkGuard& guard_;
    TQIVSchedulePresenter presenter_;
    win::MessageWindow window_;  // receives message 1124 of the dialog's requests
    bool filling_ = false;       // controls are being written: their handlers do nothing
};

}  // namespace kav::vp
