#pragma once
// The fast-switch dialog (caption "Fast mode", heading "Fast switch") over TFastSwitchPresenter. Its
// requests report to the console's window; the console passes the reports on (OnConsoleReport).
#include <QDialog>

#include "config/videoproc/ui/fastswitch/fast_switch_presenter.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kav::vp {

class TFQIV_TAKE : public QDialog {
  public:
    explicit TFQIV_TAKE(TFastSwitchEnvironment env, QWidget* parent = nullptr);

    TFastSwitchPresenter& Presenter() { return presenter_; }
    // A report of the console's window, after the console has handled it.
    void OnConsoleReport(const link::TStatusReport& report);
    void ShowView();

    QLineEdit* edt_Switch_Fast_Status = nullptr;
    QPushButton* rzbtbtn_Switch_Fast_Open = nullptr;
    QComboBox* cbb_Switch_Fast_Source = nullptr;
    QPushButton* rzbtbtn_Switch_Fast_TASK = nullptr;
    QLineEdit* edt_Switch_Fast_Current = nullptr;
    QLineEdit* edt_Switch_Fast_CurInput = nullptr;
    QLineEdit* edt_Switch_Fast_Premonitor = nullptr;
    QLineEdit* edt_Switch_Fast_PreInput = nullptr;
    QPushButton* rzbtbtn_Check_Paras = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // All on the user-interface thread.
    TFastSwitchPresenter presenter_;
};

// The console's "Fast mode" button: the dialog, modal over `console`, with the console's enable state
// and apply-to-all flag; freed when it closes.
void ShowFastSwitchDialog(TFastSwitchEnvironment env, bool enabled, bool applyAll, QWidget* console);

}  // namespace kav::vp
