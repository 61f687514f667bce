#pragma once
// The "Send card configuration" dialog (input resolution, DVI frame rate, 3D switch) and the "3D
// setting" dialog. Both are modal and made for one use.
#include <QDialog>

#include "config/windows/txcresolution/txc_resolution_presenter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;

namespace kav::cfgwin {

class Tfm_TxcResolution : public QDialog {
  public:
    // `tx` is the configuration whose first sending card is set (m_Tx).
    Tfm_TxcResolution(api::LibraryState& state, win::Prompter& prompter, cfg::TTx& tx,
                      QWidget* parent = nullptr);
    ~Tfm_TxcResolution() override;

    TTxcResolutionPresenter& presenter() { return presenter_; }
    void Render();

    QComboBox* cbb_DVIFrame = nullptr;
    QRadioButton* radbtn_Recommended = nullptr;
    QComboBox* cbb_Resolution = nullptr;
    QRadioButton* radbtn_Custom = nullptr;
    QSpinBox* rzspnedt_Resolution_W = nullptr;
    QSpinBox* rzspnedt_Resolution_H = nullptr;
    QLabel* lbl_Clk = nullptr;
    QCheckBox* chk_3D = nullptr;
    QPushButton* btn_3D = nullptr;
    QPushButton* btn_Setup = nullptr;
    QStatusBar* statbr_Status = nullptr;

  private:
    void btn_3DClick();

    // UI thread only; the state outlives the dialog.
    api::LibraryState& state_;
    win::MessageWindow window_;  // receives message 1124 of the requests it queues
    TTxcResolutionPresenter presenter_;
};

class Tfm_3DSetting : public QDialog {
  public:
    Tfm_3DSetting(api::LibraryState& state, cfg::TTxc& txc, QWidget* parent = nullptr);
    ~Tfm_3DSetting() override;

    T3DSettingPresenter& presenter() { return presenter_; }
    void Render();

    QRadioButton* rb_LeftFirst = nullptr;
    QRadioButton* rb_RightFirst = nullptr;
    QSpinBox* spedt_DelayTime = nullptr;
    QLabel* lbl_DelayTime_ms = nullptr;
    QPushButton* btn_Setup = nullptr;
    QStatusBar* statbr_Status = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // UI thread only.
    win::MessageWindow window_;
    T3DSettingPresenter presenter_;
};

}  // namespace kav::cfgwin
