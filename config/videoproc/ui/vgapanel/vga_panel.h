#pragma once
// The VGA and calibration panels of the console's "Input source setting" page: VGA automatic
// adjustment and the VGA start position (rzpnl_VGA_Adjust, with RzSpinEdit_VGA_X and RzSpinEdit_VGA_Y),
// VGA-DDC writing (rzpnl_VGA_DDC) and the ADC calibrations (rzpnl_ADC, or rzpnl_VGA_ADC and
// rzpnl_CVBS_ADC for a model that calibrates its CV input apart), each shown when the connected model
// has it. A start position edit acts when it is left, and its value goes to the device one repeat
// interval after the last change.
#include <QGroupBox>
#include <array>
#include <functional>

#include "config/videoproc/ui/effects/effects_presenter.h"
#include "config/videoproc/ui/otherpage/other_settings_presenter.h"
#include "config/videoproc/ui/widgets/page_texts.h"

class QPushButton;
class QSpinBox;

namespace kav::vp {

class TQIVRepeatPump;

// Which of the panels' controls the console's feature enabling allows.
struct TQIVVgaEnabled {
    bool vga = false;  // adjustment, start position and DDC
    bool adc = false;
    bool cvbsAdc = false;
};

class TQIVVgaPanel : public QGroupBox {
  public:
    // `enabled`: asked while the panel is shown; may be empty (everything enabled).
    TQIVVgaPanel(TQIVPageEnvironment env, win::Clock& clock, std::function<TQIVVgaEnabled()> enabled,
                 QWidget* parent = nullptr);

    TQIVEffectsPresenter& start() { return start_; }

    QWidget* rzpnl_VGA_Adjust = nullptr;
    QWidget* rzpnl_VGA_DDC = nullptr;
    QWidget* rzpnl_ADC = nullptr;
    QWidget* rzpnl_VGA_ADC = nullptr;
    QWidget* rzpnl_CVBS_ADC = nullptr;
    QPushButton* rzbtbtn_VGA_Adjust = nullptr;
    QSpinBox* RzSpinEdit_VGA_X = nullptr;
    QSpinBox* RzSpinEdit_VGA_Y = nullptr;
    QPushButton* rzbtbtn_VGA_DDC = nullptr;
    QPushButton* rzbtbtn_ADC_Check = nullptr;
    QPushButton* rzbtbtn_VGA_ADC_Check = nullptr;
    QPushButton* rzbtbtn_CVBS_ADC_Check = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* AddPanel(const char* name, const char* caption);
    QSpinBox* AddStartEdit(QWidget* panel, const char* name, const char* caption, TQIVRepeatValue value);
    // The edit's text as the user left it (or as it changed): the rule of the start position.
    void StartEdited(QSpinBox* edit, TQIVRepeatValue value);
    void Sync();
    void ShowView();

    // User-interface thread.
    TQIVOtherPresenter buttons_;
    TQIVEffectsPresenter start_;
    TQIVRepeatPump* pump_ = nullptr;
    std::function<TQIVVgaEnabled()> enabled_;
    TQIVPageTexts texts_;
    bool filling_ = false;  // the panel writes its controls: their handlers do nothing
};

}  // namespace kav::vp
