#pragma once
// The "Output swap" dialog of a receiving card: the order of its first 24 outputs, edited in a grid.
// The receiving-card connection editor opens it with ShowChMuxDialog.
#include <QDialog>

#include "config/model/screen/screen.h"
#include "config/windows/channelmux/ch_mux_presenter.h"

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace kav::cfgwin {

class Tfm_Rxc_ChMux : public QDialog {
  public:
    // The screen and card outlive the dialog.
    Tfm_Rxc_ChMux(cfg::TScreen& screen, cfg::TRxc& rxc, win::Prompter& prompter, QWidget* parent = nullptr);

    // The dialog's controls, named as in the form.
    QTableWidget* advstrngrd_ChMux = nullptr;
    QPushButton* btn_Reset = nullptr;
    QPushButton* btn_OK = nullptr;
    QCheckBox* chk_Custom = nullptr;
    QCheckBox* chk_OddEven = nullptr;
    QCheckBox* chk_ReverseOrder = nullptr;
    QCheckBox* chk_ApplyAll = nullptr;

    TChMuxPresenter& presenter() { return presenter_; }
    cfg::TScreen& m_Screen;
    cfg::TRxc& m_Rxc;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormShow();
    void ShowRows();
    void ShowChecks();

    TChMuxPresenter presenter_;  // the UI thread's
};

// Shows the dialog for the card modally; when the operator asked for it, copies the card's output
// order to every card of the screen. True when the dialog closed with "OK".
bool ShowChMuxDialog(cfg::TScreen& screen, cfg::TRxc& rxc, win::Prompter& prompter, QWidget* parent);

}  // namespace kav::cfgwin
