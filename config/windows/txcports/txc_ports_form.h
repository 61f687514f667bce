#pragma once
// The send-card port area pages: one tab per sending card (Tfrm_Txc_Parameters in each) and the
// "Load to send card" button.
#include <array>

#include <QWidget>

#include "config/windows/txcports/txc_ports_presenter.h"

class QGroupBox;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace kav::cfgwin {

// One card's offset and port areas.
class Tfrm_Txc_Parameters : public QWidget {
  public:
    Tfrm_Txc_Parameters(TTxcParamsPresenter& presenter, QWidget* parent);

    // Shows the presenter's view; Collect() takes the fields back into it.
    void Render();
    void Collect();

    QSpinBox* rzspnedt_LcdX = nullptr;
    QSpinBox* rzspnedt_LcdY = nullptr;
    struct PortControls {
        QGroupBox* group = nullptr;
        QSpinBox* x = nullptr;  // rzspnedt_Port<n>_X
        QSpinBox* y = nullptr;
        QSpinBox* w = nullptr;
        QSpinBox* h = nullptr;
    };
    std::array<PortControls, kMaxCardPorts> ports;

  private:
    TTxcParamsPresenter& presenter_;  // owned by the pages' presenter, which outlives the frame
};

class Tfrm_Txcs_Parameters : public QWidget {
  public:
    Tfrm_Txcs_Parameters(const TConfigPageContext& context, win::Prompter& prompter, QWidget* parent);

    // Builds the tabs from the configuration.
    void InitFrameInfo(cfg::TTx& tx);
    void btn_SetupClick();

    TTxcsParamsPresenter& presenter() { return presenter_; }
    Tfrm_Txc_Parameters* CardFrame(int i) const { return frames_[static_cast<std::size_t>(i)]; }

    QTabWidget* tabs = nullptr;  // ts_Txc0 .. ts_Txc3
    QPushButton* btn_Setup = nullptr;

  private:
    // UI thread only.
    TTxcsParamsPresenter presenter_;
    std::array<Tfrm_Txc_Parameters*, kMaxPortTabs> frames_{};  // m_frm_TxcParams0 .. 3, made on first use
};

}  // namespace kav::cfgwin
