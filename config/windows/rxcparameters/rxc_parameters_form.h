#pragma once
// The receiving-card parameters dialog "Receiver card parameters": adds cards to, or modifies one card
// of, a screen of complex connection; opens the output offset and data-group expansion dialogs.
#include <array>

#include <QDialog>

#include "config/windows/rxcparameters/rxc_parameters_presenter.h"

class QGroupBox;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kav::cfgwin {

class Tfm_Rxc_Parameters : public QDialog {
  public:
    Tfm_Rxc_Parameters(cfg::TTx& tx, win::Prompter& prompter, TComplexListHost& host,
                       cfg::PortCountLookup portCount = {}, QWidget* parent = nullptr);

    // Before showing: the inputs (the boxes of a modified card follow from it) and the buttons.
    void SetInput(const TRxcParametersInput& input);
    void SetTxcAndPortButtonStatus(int txcord, int portord);
    TRxcParametersPresenter& presenter() { return presenter_; }

    // The dialog's controls, named as in the form.
    QSpinBox* rzspnedt_RxcNo = nullptr;
    QSpinBox* rzspnedt_X = nullptr;
    QSpinBox* rzspnedt_Y = nullptr;
    QSpinBox* rzspnedt_Width = nullptr;
    QSpinBox* rzspnedt_Height = nullptr;
    QGroupBox* grpbx_TxcLst = nullptr;
    QGroupBox* grpbx_PortLst = nullptr;
    std::array<QToolButton*, 4> spnbtn_Txc{};
    std::array<QToolButton*, 4> spnbtn_Port{};
    QToolButton* spbtn_Offset = nullptr;
    QToolButton* spbtn_Swap = nullptr;
    QPushButton* btn_OK = nullptr;
    QPushButton* btn_Cancel = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Translate();
    void ShowBoxes();
    void ReadBoxes();
    void ShowButtons();
    void spbtn_OffsetClick();
    void spbtn_SwapClick();
    void btn_OKClick();

    // All owned by the UI thread.
    cfg::TTx& tx_;
    win::Prompter& prompter_;
    TRxcParametersPresenter presenter_;
};

}  // namespace kav::cfgwin
