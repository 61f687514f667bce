#pragma once
// The console's "EDID" page (rztbsht_EDID): the input list, the width, height and refresh-rate edits
// of the chosen input and "Send", over TQIVEdidPresenter.
#include <array>

#include "config/videoproc/ui/edidpage/edid_presenter.h"
#include "config/videoproc/ui/widgets/qiv_page_widget.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kav::vp {

class TQIVEdidPage : public TQIVPageWidget {
  public:
    explicit TQIVEdidPage(TQIVPageEnvironment env, QWidget* parent = nullptr);

    void Translate() override;
    void Sync() override;
    TQIVEdidPresenter& presenter() { return presenter_; }

    // Controls (owned by the page's widget tree).
    QComboBox* cbb_EDID_Source = nullptr;
    std::array<TRzSpinEditEx*, 3> edits{};  // width, height, rate
    QPushButton* rzbtbtn_EDID_Send = nullptr;

  private:
    void ShowView();

    // User-interface thread.
    TQIVEdidPresenter presenter_;
    std::array<QLabel*, 4> labels_{};  // source, width, height, rate
    QWidget* allInputs_ = nullptr;     // the list, the edits and "Send"
};

}  // namespace kav::vp
