#pragma once
// The console's "Resolution" page of generation-0 models (rztbsht_Resolution): the output mode, the
// output preset with its custom size and rate, the presets of the DVI and HDMI inputs and the LED
// screen's size and rate, each group with its "Send", over TQIVResolutionPresenter.
#include <array>

#include "config/videoproc/ui/resolutionpage/resolution_presenter.h"
#include "config/videoproc/ui/widgets/qiv_page_widget.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kav::vp {

class TQIVResolutionPage : public TQIVPageWidget {
  public:
    explicit TQIVResolutionPage(TQIVPageEnvironment env, QWidget* parent = nullptr);

    void Translate() override;
    void Sync() override;
    TQIVResolutionPresenter& presenter() { return presenter_; }

    // Controls (owned by the page's widget tree), by TQIVResolutionPort.
    QComboBox* cbb_Resolution_OutMode = nullptr;
    std::array<QGroupBox*, kQIVResolutionPortCount> groups{};
    std::array<QComboBox*, kQIVResolutionPortCount> presetLists{};
    std::array<std::array<TRzSpinEditEx*, 3>, kQIVResolutionPortCount> edits{};  // width, height, rate
    std::array<QPushButton*, kQIVResolutionPortCount> sendButtons{};

  private:
    void ShowView();

    // User-interface thread.
    TQIVResolutionPresenter presenter_;
    QLabel* modeLabel_ = nullptr;
    std::array<std::array<QLabel*, 4>, kQIVResolutionPortCount> labels_{};  // preset, width, height, rate
};

}  // namespace kav::vp
