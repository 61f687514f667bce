#pragma once
// The output and input resolution groups of generation-0 models over TQIVResolutionPresenter: the
// LED-screen page shows the "LED screen parameter" and "Output resolution" groups (with the two output
// mode buttons), the EDID page the "DVI" and "HDMI" groups; each group has its "Send".
#include <array>
#include <vector>

#include "config/videoproc/ui/resolutionpage/resolution_presenter.h"
#include "config/videoproc/ui/widgets/qiv_page_widget.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kav::vp {

class TQIVResolutionPage : public TQIVPageWidget {
  public:
    // `ports`: the groups this page shows, in order.
    TQIVResolutionPage(TQIVPageEnvironment env, std::vector<TQIVResolutionPort> ports,
                       QWidget* parent = nullptr);

    void Translate() override;
    void Sync() override;
    TQIVResolutionPresenter& presenter() { return presenter_; }

    // Controls (owned by the page's widget tree), by TQIVResolutionPort; null for a group not shown.
    QRadioButton* rzrdbtn_M_Reso_Auto = nullptr;  // with the output group
    QRadioButton* rzrdbtn_M_Reso_User = nullptr;
    std::array<QGroupBox*, kQIVResolutionPortCount> groups{};
    std::array<QComboBox*, kQIVResolutionPortCount> presetLists{};               // none for the LED screen
    std::array<std::array<TRzSpinEditEx*, 3>, kQIVResolutionPortCount> edits{};  // width, height, rate
    std::array<QPushButton*, kQIVResolutionPortCount> sendButtons{};

  private:
    void ShowView();

    // User-interface thread.
    TQIVResolutionPresenter presenter_;
    std::vector<TQIVResolutionPort> ports_;
    std::array<std::array<QLabel*, 4>, kQIVResolutionPortCount> labels_{};  // list, width, height, rate
};

}  // namespace kav::vp
